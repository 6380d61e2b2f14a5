/*
 * Turns a text and its settings into one textured quad, in two stages. relayout() measures in
 * points: it picks a font, breaks lines, shrinks if asked and sets the content size. rasterize()
 * reopens the same font files at pixel size, draws outline, glyphs and shadow on a canvas, uploads
 * it and builds the quad. Setters that can change measurements run the first stage at once, while
 * those that change only pixels just set contentDirty_. The second stage waits for updateContent()
 * or draw(), which sets the raster scale before it checks that flag.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/render/FontChain.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCanvas.h"
#include "engine/render/TextPageAtlas.h"
#include "engine/render/TextShaper.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Utf8.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// Keeps a runaway text (or box) from asking for a texture the device cannot hold.
constexpr int kMaxCanvas = 4096;
// Raster scales outside this range gain nothing visible and cost memory.
constexpr float kMinRasterScale = 0.5f;
constexpr float kMaxRasterScale = 4.f;

// Both the measuring and the drawing stage take their style from here, so glyphs are drawn with
// the same style they were measured with.
int styleOf(const TTFConfig& c) {
  int style = FONT_STYLE_NORMAL;
  if (c.bold) style |= FONT_STYLE_BOLD;
  if (c.italics) style |= FONT_STYLE_ITALIC;
  if (c.underline) style |= FONT_STYLE_UNDERLINE;
  if (c.strikethrough) style |= FONT_STYLE_STRIKETHROUGH;
  return style;
}

}  // namespace

// The measurements rasterize() works from, in points at `size`, which is the size after any
// shrinking. Lines hold no alignment offset; that is worked out when drawing.
struct Label::Layout {
  std::vector<TextLine> lines;
  int size = 0;
  float lineHeight = 0.f;
  float fontHeight = 0.f;
  float width = 0.f;
  float height = 0.f;
};

// ---- creation ---------------------------------------------------------------------------------

const std::string& Label::getDefaultFontPath() { return FontChain::defaultFontPath(); }

Label* Label::create() { return createRef<Label>(); }

// Writes the fields directly, so the layout does not reflect them yet. Each caller must end in
// relayout(), either through setTTFConfig() or by calling it.
Label* Label::createBoxed(const std::string& text, const Size& dimensions,
                          TextHAlignment hAlignment, TextVAlignment vAlignment) {
  Label* label = create();
  if (!label) return nullptr;
  label->hAlignment_ = hAlignment;
  label->vAlignment_ = vAlignment;
  label->boxWidth_ = std::max(0.f, dimensions.width);
  label->boxHeight_ = std::max(0.f, dimensions.height);
  label->text_ = text;
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
  Label* label = createBoxed(text, dimensions, hAlignment, vAlignment);
  // A refused config leaves the default one in place (12 points, no path) and skips the layout, so
  // it is run here and the text appears in the default font.
  if (label && !label->setTTFConfig(TTFConfig(fontFile, fontSize))) label->relayout();
  return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, int maxLineWidth) {
  Label* label = createBoxed(text, Size::ZERO, hAlignment, TextVAlignment::TOP);
  if (!label) return nullptr;
  label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
  if (!label->setTTFConfig(config)) label->relayout();
  return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  Label* label = createBoxed(text, dimensions, hAlignment, vAlignment);
  if (!label) return nullptr;
  label->systemFont_ = true;
  label->systemFontName_ = font;
  label->config_.fontSize = fontSize >= 1.f ? fontSize : 12.f;
  label->relayout();
  return label;
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  relayout();
  return true;
}

// Defined here rather than in the header because destroying layout_ needs the complete Layout
// type.
Label::~Label() = default;

// ---- setters ----------------------------------------------------------------------------------

bool Label::setTTFConfig(const TTFConfig& config) {
  if (config.fontFilePath.empty() || config.fontSize < 1.f) return false;
  config_ = config;
  // The whole config is replaced, so an outline width set earlier by enableOutline() is lost
  // unless the new config carries one.
  config_.outlineSize = std::max(0, config.outlineSize);
  systemFont_ = false;
  relayout();
  return true;
}

void Label::setSystemFontName(const std::string& font) {
  // Size, style flags and outline still come from config_; only the choice of font file changes.
  systemFontName_ = font;
  systemFont_ = true;
  relayout();
}

void Label::setSystemFontSize(float size) {
  if (size < 1.f) return;
  config_.fontSize = size;
  relayout();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setDimensions(float width, float height) {
  boxWidth_ = std::max(0.f, width);
  boxHeight_ = std::max(0.f, height);
  relayout();
}

void Label::setMaxLineWidth(float width) {
  // Has no effect on the layout while a box width is set, since effectiveBoxWidth() prefers that
  // one.
  maxLineWidth_ = std::max(0.f, width);
  relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlignment_ && v == vAlignment_) return;
  hAlignment_ = h;
  vAlignment_ = v;
  // Line breaks and sizes do not depend on alignment, so the layout stays valid and only the
  // pixels are redrawn.
  contentDirty_ = true;
}

void Label::setOverflow(Overflow overflow) {
  overflow_ = overflow;
  relayout();
}

void Label::enableWrap(bool enable) {
  wrap_ = enable;
  relayout();
}

void Label::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  relayout();
}

void Label::setTextColor(const Color4B& color) {
  if (color == textColor_) return;
  textColor_ = color;
  contentDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
  outlineColor_ = color;
  if (outlineSize >= 0)
    config_.outlineSize = outlineSize;
  else if (config_.outlineSize == 0)
    config_.outlineSize = 1;
  // The outline takes room on both sides of the text and narrows the wrap width, so the text must
  // be measured again.
  relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
  shadow_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  shadowBlur_ = std::max(0, blurRadius);
  // The shadow is not part of the measured size. It only enlarges the canvas in rasterize(), so
  // the content size stays as it is.
  contentDirty_ = true;
}

void Label::disableEffect() {
  shadow_ = false;
  if (config_.outlineSize != 0) {
    config_.outlineSize = 0;
    relayout();
  }
  contentDirty_ = true;
}

float Label::effectiveBoxWidth() const { return boxWidth_ > 0.f ? boxWidth_ : maxLineWidth_; }

// ---- layout -----------------------------------------------------------------------------------

namespace {

std::string resolveFont(const std::string& name) {
  if (name.empty()) return {};
  return FileSystem::getInstance()->fullPathForFilename(name);
}

struct Measured {
  std::vector<TextLine> lines;
  float lineHeight = 0.f;
  float fontHeight = 0.f;
  float width = 0.f;
  float height = 0.f;
};

// Lays out at one size; false when no font opens.
bool layoutAt(const std::u32string& text, FontChain& chain, int size, int style, float wrapWidth,
              float lineSpacing, int outline, Measured& out) {
  // Opened without an outline; its width is added to the totals below instead, once per side.
  if (!chain.open(size, 0, style)) return false;
  const FontMetrics metrics = FontRasterizer::get().metrics(chain.primary());
  out.lines = TextShaper(text, chain).lines(wrapWidth);
  out.lineHeight = static_cast<float>(metrics.lineSkip) + lineSpacing;
  out.fontHeight = static_cast<float>(metrics.height);
  out.width = 0.f;
  for (const auto& line : out.lines) out.width = std::max(out.width, line.width);
  out.width += 2.f * static_cast<float>(outline);
  // Line spacing applies between lines, not after the last. Three lines with a line height of 22,
  // a font height of 18 and an outline of 1 give 22 * 2 + 18 + 2 = 64.
  out.height = out.lines.empty() ? 0.f
                                 : out.lineHeight * static_cast<float>(out.lines.size() - 1) +
                                       out.fontHeight + 2.f * static_cast<float>(outline);
  return true;
}

}  // namespace

void Label::relayout() {
  contentDirty_ = true;
  std::string primary;
  if (systemFont_) {
    primary = resolveFont(systemFontName_);
    // Searching for "old" matches both "Bold" and "bold" without a case-insensitive compare. It is
    // tried only when the name resolves to no file.
    if (primary.empty() && systemFontName_.find("old") != std::string::npos)
      primary = FontChain::boldFontPath();
  } else {
    primary = resolveFont(config_.fontFilePath);
    if (primary.empty() && !config_.fontFilePath.empty())
      Logger::writef(LogLevel::WARNING, "render",
                     "Label: no font \"%s\"; the system font is used instead",
                     config_.fontFilePath.c_str());
  }
  if (primary.empty()) primary = getDefaultFontPath();

  const int outline = config_.outlineSize;
  const int style = styleOf(config_);
  const float boxW = effectiveBoxWidth();
  // Zero stands for no wrapping. Otherwise the outline is taken off both sides, so a box of 100
  // with an outline of 3 wraps at 94; the floor of 1 keeps a thick outline from turning wrapping
  // off.
  const float wrapWidth = wrap_ && boxW > 0.f ? std::max(1.f, boxW - 2.f * outline) : 0.f;
  const std::u32string text = decodeUtf8(text_);
  FontChain chain = FontChain::startingWith(primary);

  int size = std::max(1, static_cast<int>(std::lround(config_.fontSize)));
  Measured m;
  bool ok = layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, m);
  if (!ok && primary != getDefaultFontPath()) {
    // The file is there but is not a font: show the text in the system font.
    chain = FontChain::startingWith(getDefaultFontPath());
    ok = layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, m);
  }

  const bool boxed = boxW > 0.f || boxHeight_ > 0.f;
  if (ok && overflow_ == Overflow::SHRINK && boxed && !text.empty()) {
    // A side that is not set does not limit the text. Half a point of slack absorbs rounding: in a
    // box 100 wide, 100.4 fits and 100.6 does not.
    const auto fits = [&](float w, float h) {
      return (boxW <= 0.f || w <= boxW + 0.5f) && (boxHeight_ <= 0.f || h <= boxHeight_ + 0.5f);
    };
    if (!fits(m.width, m.height)) {
      // The largest size that fits; size 1 when none does.
      int lo = 1, hi = size - 1, best = 1;
      // Binary search, which relies on smaller sizes taking less room. From size 20 it tries 10
      // first; if that fits it tries 15, and if 15 does not fit it tries 12.
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        Measured trial;
        layoutAt(text, chain, mid, style, wrapWidth, lineSpacing_, outline, trial);
        if (fits(trial.width, trial.height)) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      size = best;
      // `m` still holds the lines of the size that was too large, so the chosen size is laid out
      // once more.
      layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, m);
    }
  }
  // With no usable font the line list stays empty, and rasterize() takes that as nothing to draw.
  if (!ok) m.lines.clear();

  layout_ = std::make_unique<Layout>();
  layout_->size = size;
  layout_->lineHeight = m.lineHeight;
  layout_->fontHeight = m.fontHeight;
  layout_->width = m.width;
  layout_->height = m.height;
  layout_->lines = std::move(m.lines);
  // Each run names its font by index into this chain. rasterize() rebuilds its chains from these
  // paths in the same order, so the indices keep their meaning.
  fontPaths_ = chain.paths();

  renderingFontSize_ = static_cast<float>(size);
  lineHeight_ = m.lineHeight;
  lineCount_ = text.empty() ? 0 : static_cast<int>(layout_->lines.size());
  textSize_ = text.empty() ? Size::ZERO : Size{m.width, m.height};

  // A set box side wins over the text, except the height under RESIZE_HEIGHT. A 200 × 50 box
  // around text 80 high becomes 200 × 80 there and stays 200 × 50 in the other modes.
  Size content{
      boxW > 0.f ? boxW : textSize_.width,
      boxHeight_ > 0.f && overflow_ != Overflow::RESIZE_HEIGHT ? boxHeight_ : textSize_.height};
  // A maximum line width is only a limit for wrapping: with a limit of 200 and text 120 wide, the
  // content is 120 wide.
  if (boxWidth_ <= 0.f && maxLineWidth_ > 0.f) content.width = textSize_.width;
  setContentSize(content);
}

// ---- rasterising ------------------------------------------------------------------------------

void Label::updateContent() {
  if (contentDirty_) rasterize();
}

void Label::setRasterScale(float scale) {
  scale = std::clamp(scale, kMinRasterScale, kMaxRasterScale);
  // Tiny differences are ignored, so float noise in the scale does not cause a new rasterisation
  // on every draw.
  if (std::fabs(scale - rasterScale_) < 1e-3f) return;
  rasterScale_ = scale;
  contentDirty_ = true;
}

Rect Label::getTextureRect() const {
  if (slot_) return slot_.getRect();
  if (ownTexture_)
    return {0.f, 0.f, static_cast<float>(ownTexture_->getPixelsWide()),
            static_cast<float>(ownTexture_->getPixelsHigh())};
  return {};
}

void Label::rasterize() {
  // Cleared before any early return, so a label with nothing to draw is not tried again each
  // frame.
  contentDirty_ = false;
  // Whatever is drawn next replaces these; a text that draws nothing lets them go now.
  const auto drawNothing = [this] {
    slot_.reset();
    ownTexture_ = nullptr;
  };
  if (!layout_ || layout_->lines.empty() || text_.empty()) return drawNothing();
  const Layout& layout = *layout_;
  // The layout is in points; the pixels are drawn `s` times finer, so that the texture maps
  // one texel to one pixel of the window and the text stays as sharp as the window allows.
  const float s = rasterScale_;
  const int outline = config_.outlineSize;
  const int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * s))) : 0;
  const int style = styleOf(config_);
  const int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.size) * s)));
  FontRasterizer& rasterizer = FontRasterizer::get();

  FontChain fill;
  fill.setPaths(fontPaths_);
  if (!fill.open(pixelSize, 0, style)) return drawNothing();
  // Fonts that are not open get a 0 entry to keep this list aligned with the font indices in the
  // runs.
  std::vector<int> ascents;
  for (std::size_t f = 0; f < fill.size(); ++f)
    ascents.push_back(fill.isOpen(f) ? rasterizer.metrics(fill.face(f)).ascent : 0);
  FontChain stroke;
  stroke.setPaths(fontPaths_);
  // If the outline faces do not open, the glyphs are still drawn alone, with the outline's margin
  // kept around them.
  const bool outlined =
      outline > 0 && outlineColor_.a > 0 && stroke.open(pixelSize, outlinePx, style);

  const Size& content = getContentSize();
  const float W = content.width, H = content.height;
  // Text block placement in points, y down from the content's top.
  float blockTop = 0.f;
  // The offset is negative when the text is taller than the content: a height of 40 with 60 of
  // centred text gives -10, so it sticks out equally at both ends.
  if (vAlignment_ == TextVAlignment::CENTER)
    blockTop = (H - layout.height) * 0.5f;
  else if (vAlignment_ == TextVAlignment::BOTTOM)
    blockTop = H - layout.height;
  // Lines are placed by their width at the pixel size: glyphs hinted there may take more room
  // than the point layout scaled up, and placing by the points would cut the line's end off.
  std::vector<int> lineX(layout.lines.size());
  float minX = 1e9f, maxX = -1e9f;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    // Takes the larger of the scaled layout width and the furthest run end. At scale 2, a width of
    // 50 gives 100, but a run at 40 that measures 23 pixels ends at 80 + 23 = 103, so 103 is used.
    int textPx = static_cast<int>(std::lround(layout.lines[i].width * s));
    for (const TextRun& run : layout.lines[i].runs) {
      if (run.utf8.empty()) continue;
      const int end = static_cast<int>(std::lround(run.x * s)) +
                      rasterizer.measure(fill.face(static_cast<std::size_t>(run.font)), run.utf8);
      textPx = std::max(textPx, end);
    }
    const float lw = (static_cast<float>(textPx) + 2.f * static_cast<float>(outlinePx)) / s;
    float x = 0.f;
    if (hAlignment_ == TextHAlignment::CENTER)
      x = (W - lw) * 0.5f;
    else if (hAlignment_ == TextHAlignment::RIGHT)
      x = W - lw;
    // Holds where the glyph fill starts, in pixels, already moved in by the outline's margin.
    lineX[i] = static_cast<int>(std::lround(x * s)) + outlinePx;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + lw);
  }
  float minY = blockTop, maxY = blockTop + layout.height;

  // The canvas in points: the text, grown by the shadow.
  float cx0 = minX, cy0 = minY, cx1 = maxX, cy1 = maxY;
  // Offsets are y up while the canvas is y down, hence the sign change: an offset height of -6
  // becomes 6, further down.
  const float sdx = shadowOffset_.width, sdy = -shadowOffset_.height;
  const float blurPad = static_cast<float>(shadowBlur_ * 3);
  if (shadow_) {
    // The canvas must hold both the text and its shifted, blurred copy. Text from 0 to 100 with a
    // shift of 4 and a blur of 2 pads by 6 and spans -6 to 110.
    cx0 = std::min(cx0, minX + sdx) - blurPad;
    cx1 = std::max(cx1, maxX + sdx) + blurPad;
    cy0 = std::min(cy0, minY + sdy) - blurPad;
    cy1 = std::max(cy1, maxY + sdy) + blurPad;
  }
  // Cutting happens by shrinking the canvas, so the shadow is cut as well. Only sides given as
  // dimensions count; a maximum line width does not clip.
  if (overflow_ == Overflow::CLAMP && (boxWidth_ > 0.f || boxHeight_ > 0.f)) {
    if (boxWidth_ > 0.f) cx0 = std::max(cx0, 0.f), cx1 = std::min(cx1, W);
    if (boxHeight_ > 0.f) cy0 = std::max(cy0, 0.f), cy1 = std::min(cy1, H);
  }
  // ... and in pixels.
  const int ox = static_cast<int>(std::floor(cx0 * s)), oy = static_cast<int>(std::floor(cy0 * s));
  // Rounding outwards keeps partly covered edge pixels. The size cap leaves the origin alone, so
  // an oversized text loses its right and bottom parts.
  const int cw = std::min(kMaxCanvas, static_cast<int>(std::ceil(cx1 * s)) - ox);
  const int ch = std::min(kMaxCanvas, static_cast<int>(std::ceil(cy1 * s)) - oy);
  if (cw <= 0 || ch <= 0) return drawNothing();
  TextCanvas canvas(cw, ch);

  // `grow` is how far a bitmap of this chain extends beyond the plain glyphs on the left and top:
  // the outline width for the stroke, 0 for the fill. Subtracting it makes both passes line up.
  const auto drawRuns = [&](const FontChain& chain, const Color4B& color, int grow) {
    TextBitmap bitmap;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
      // For the third line (i = 2) with blockTop 10, outline 1, line height 20 and scale 2, this
      // is (10 + 1 + 40) * 2 = 102.
      const float top = (blockTop + outline + layout.lineHeight * static_cast<float>(i)) * s;
      for (const TextRun& run : layout.lines[i].runs) {
        if (run.utf8.empty()) continue;
        const auto f = static_cast<std::size_t>(run.font);
        if (!rasterizer.render(chain.face(f), run.utf8, color, bitmap)) continue;
        // Fallback fonts share the label font's baseline.
        const float baseline = static_cast<float>(ascents[0] - ascents[f < ascents.size() ? f : 0]);
        // Subtracting the canvas origin turns a content position into a canvas position. With
        // lineX 3, run.x 10, scale 2, grow 3 and ox -6, the result is 3 + 20 - 3 + 6 = 26.
        const int x = lineX[i] + static_cast<int>(std::lround(run.x * s)) - grow - ox;
        const int y = static_cast<int>(std::lround(top + baseline)) - grow - oy;
        canvas.draw(bitmap, x, y);
      }
    }
  };
  // The outline goes first so that the fill covers its inner part. The shadow follows both, when
  // the canvas already holds the complete text.
  if (outlined) drawRuns(stroke, outlineColor_, outlinePx);
  drawRuns(fill, textColor_, 0);
  if (shadow_)
    canvas.addShadow(premultiplied(shadowColor_), static_cast<int>(std::lround(sdx * s)),
                     static_cast<int>(std::lround(sdy * s)),
                     static_cast<int>(std::lround(static_cast<float>(shadowBlur_) * s)));

  // The old place on the page is given back before the new one is taken, so a counter that
  // keeps its width keeps reusing the same texels.
  float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
  if (TextPageAtlas::shared().place(slot_, canvas.getPixels().data(), cw, ch)) {
    ownTexture_ = nullptr;
    // Texel positions become fractions of the page: on a page of 1024, a rectangle at x 256 that
    // is 128 wide runs from 0.25 to 0.375.
    const Rect r = slot_.getRect();
    const auto page = static_cast<float>(slot_.getPage()->getSize());
    u0 = r.origin.x / page, u1 = (r.origin.x + r.size.width) / page;
    v0 = r.origin.y / page, v1 = (r.origin.y + r.size.height) / page;
  } else {
    // ownTexture_ holds its own reference, so the release below gives up only the one from `new`.
    // A failed init leaves the label without a texture, and draw() then returns early.
    auto* texture = new Texture2D();
    ownTexture_ = texture->init(canvas.getPixels().data(), cw, ch) ? texture : nullptr;
    texture->release();
  }

  // Node space is y up, in points: the canvas top (oy pixels) is H - oy / s.
  const float x0 = static_cast<float>(ox) / s, x1 = static_cast<float>(ox + cw) / s;
  // With H 40, oy -4 and scale 2 the top edge lies at 42, two points above the content, as a
  // shadow or outline may need.
  const float yTop = H - static_cast<float>(oy) / s;
  const float yBottom = H - static_cast<float>(oy + ch) / s;
  quad_.bl = {x0, yBottom, {}, u0, v1};
  quad_.br = {x1, yBottom, {}, u1, v1};
  quad_.tl = {x0, yTop, {}, u0, v0};
  quad_.tr = {x1, yTop, {}, u1, v0};
  // The new vertices carry no tint yet. Resetting the remembered colour makes draw() write it
  // again, even if the node's own colour did not change.
  quadColor_ = Color4B{0, 0, 0, 0};
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)flags;
  if (!renderer) return;
  // Comes before the dirty check because a changed scale sets the flag, and the new pixels are
  // then drawn in this same frame.
  setRasterScale(renderer->getContentScale());
  if (contentDirty_) rasterize();
  Texture2D* texture = getTexture();
  if (!texture) return;
  // The bounds come from the quad, which may reach past the content size, so rasterising has to
  // come before the visibility test.
  const Rect bounds{quad_.bl.x, quad_.bl.y, quad_.tr.x - quad_.bl.x, quad_.tr.y - quad_.bl.y};
  if (!renderer->isVisibleInFrame(transform.apply(bounds))) return;
  // The node's colour and opacity live in the vertices, not in the bitmap, so fading a label does
  // not rasterise it again.
  const Color4B color = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  if (color != quadColor_) {
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
    quadColor_ = color;
  }
  RenderState state;
  state.texture = texture;
  state.blend = blend_;
  if (transform.a == 1.f && transform.d == 1.f && transform.b == 0.f && transform.c == 0.f) {
    // Unscaled and unrotated: put the texels on the window's pixels, or filtering smears every
    // edge over two of them.
    const float s = rasterScale_;
    AffineTransform snapped = transform;
    // At scale 2, a left edge at 10.3 points is pixel 20.6. It rounds to 21, so the quad moves by
    // 0.4 / 2 = 0.2 points. Only the local copy of the transform changes.
    const float px = (transform.tx + quad_.bl.x) * s, py = (transform.ty + quad_.bl.y) * s;
    snapped.tx += (std::round(px) - px) / s;
    snapped.ty += (std::round(py) - py) / s;
    renderer->drawQuads(state, &quad_, 1, snapped);
    return;
  }
  renderer->drawQuads(state, &quad_, 1, transform);
}

}  // namespace engine
