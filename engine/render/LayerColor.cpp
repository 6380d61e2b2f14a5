/*
 * Draws a node's rectangle as one quad whose four corner colours come from the virtual
 * cornerColors. The flat layer gives the corners one colour, the gradient overrides the method
 * with a blend, and both share the same draw. The init overloads end in the three-argument one,
 * which keeps colour, opacity and size in the node itself, so a later change to them shows at the
 * next draw.
 */
#include "engine/render/LayerColor.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

LayerColor* LayerColor::create() { return createRef<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return createRef<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createRef<LayerColor>(color, width, height);
}

bool LayerColor::init() {
  const Size win = Director::getInstance()->getWinSize();
  return init(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::init(const Color4B& color) {
  const Size win = Director::getInstance()->getWinSize();
  return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  // The colour is split in two because the node keeps RGB and opacity apart; cornerColors joins
  // them again from the displayed values.
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize(Size{width, height});
  return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size{width, getContentSize().height}); }
void LayerColor::changeHeight(float height) {
  setContentSize(Size{getContentSize().width, height});
}
void LayerColor::changeWidthAndHeight(float width, float height) {
  setContentSize(Size{width, height});
}

void LayerColor::cornerColors(Color4B out[4]) const {
  // Alpha is multiplied in here because the default blend, ALPHA_PREMULTIPLIED, expects colours in
  // that form.
  const Color4B c = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  out[0] = out[1] = out[2] = out[3] = c;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)flags;
  const Size& size = getContentSize();
  if (!renderer || size.isEmpty()) return;
  Color4B colors[4];
  cornerColors(colors);
  // With the premultiplied blend, four corners of alpha 0 change no pixel. Inside a stencil clip
  // the quad is still submitted, since its shape can count there even when its colour does not,
  // and another blend may alter the target at alpha 0.
  if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0 &&
      blend_ == BlendFunc::ALPHA_PREMULTIPLIED && renderer->getStencilDepth() == 0)
    return;
  RenderState state;
  // After pictures of a texture page, a layer draws from the page's white patch: the same
  // colour (vertex colour times opaque white), and the batch goes on.
  Vec2 white;
  if (Texture2D* open = renderer->getOpenBatchTexture(); open && open->getWhiteTexel(white))
    state.texture = open;
  Quad quad;
  // Corners are in the node's own space; drawQuads applies `transform`.
  quad.bl = {0.f, 0.f, colors[0], white.x, white.y};
  quad.br = {size.width, 0.f, colors[1], white.x, white.y};
  quad.tl = {0.f, size.height, colors[2], white.x, white.y};
  quad.tr = {size.width, size.height, colors[3], white.x, white.y};
  state.blend = blend_;
  // One corner at 254 is enough to make the whole quad count as translucent.
  state.opaque =
      colors[0].a == 255 && colors[1].a == 255 && colors[2].a == 255 && colors[3].a == 255;
  renderer->drawQuads(state, &quad, 1, transform);
}

// ---- gradient ---------------------------------------------------------------------------------

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
  return createRef<LayerGradient>(start, end, Vec2{0.f, -1.f});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end,
                                     const Vec2& direction) {
  return createRef<LayerGradient>(start, end, direction);
}

bool LayerGradient::init(const Color4B& start, const Color4B& end, const Vec2& direction) {
  startColor_ = Color3B{start.r, start.g, start.b};
  endColor_ = Color3B{end.r, end.g, end.b};
  startOpacity_ = start.a;
  endOpacity_ = end.a;
  direction_ = direction;
  // White at full opacity leaves the gradient unchanged, because the node's colour and opacity act
  // as a tint on top of it.
  return LayerColor::init(Color4B{255, 255, 255, 255});
}

void LayerGradient::cornerColors(Color4B out[4]) const {
  // Position of each corner along the direction, 0 at the first corner reached, 1 at the last.
  const Vec2 dir = direction_.lengthSquared() > 0.f ? direction_.getNormalized() : Vec2{0, -1};
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  float t[4];
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 4; ++i) {
    // The corners are those of a unit square, so the layer's width and height do not bend the
    // direction. For (0, -1) the values are 0, 0, -1, -1: after scaling, the top corners get k = 0
    // (start) and the bottom ones k = 1 (end).
    t[i] = corners[i].dot(dir);
    lo = std::min(lo, t[i]);
    hi = std::max(hi, t[i]);
  }
  const float span = hi - lo > 0.f ? hi - lo : 1.f;
  const Color3B& tint = getDisplayedColor();
  const float opacity = getDisplayedOpacity() / 255.f;
  for (int i = 0; i < 4; ++i) {
    const float k = (t[i] - lo) / span;
    const auto mix = [k](float a, float b) { return a + (b - a) * k; };
    // Colour and opacity are mixed unmultiplied, and alpha goes in afterwards. Red 200 to 100 at k
    // = 0.5 gives 150; a tint of 128 makes it 150/255 * 128/255, about 0.295.
    const Color4F straight{mix(startColor_.r, endColor_.r) / 255.f * tint.r / 255.f,
                           mix(startColor_.g, endColor_.g) / 255.f * tint.g / 255.f,
                           mix(startColor_.b, endColor_.b) / 255.f * tint.b / 255.f,
                           mix(startOpacity_, endOpacity_) / 255.f * opacity};
    out[i] = premultiplied(straight);
  }
}

}  // namespace engine
