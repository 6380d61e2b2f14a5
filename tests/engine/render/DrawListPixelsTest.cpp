/*
 * Checks that merging draws changes the number of draw calls but not one pixel. Each case builds a
 * scene from sprites and colour layers, which is rendered first with batching off, as the
 * reference, and then with batching on. The two images must agree exactly in colour, and the call
 * count must drop or stay equal as the case says. The scenes vary texture, program, overlap and
 * translucency, since these decide whether a draw may move to an earlier batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/render/GLProgramState.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// A soft disc: every texel blends, the edge fades out.
RefPtr<Texture2D> discTexture(const Color4B& straight) {
  constexpr int kSize = 16;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.5f;
      // Alpha falls in a line from the centre to 0.2 at half the width and stays there out to the
      // corners, so no texel is fully transparent. With a straight alpha of 255, the four middle
      // texels get 236 and a corner texel 51.
      const float a = std::fmax(0.f, 1.f - std::sqrt(dx * dx + dy * dy) * 2.f) * 0.8f + 0.2f;
      const auto alpha = static_cast<std::uint8_t>(a * straight.a);
      std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
      // Colour is stored premultiplied: a red of 230 at alpha 51 becomes 230 * 51 / 255 = 46.
      p[0] = static_cast<std::uint8_t>(straight.r * alpha / 255);
      p[1] = static_cast<std::uint8_t>(straight.g * alpha / 255);
      p[2] = static_cast<std::uint8_t>(straight.b * alpha / 255);
      p[3] = alpha;
    }
  return RefPtr<Texture2D>(Texture2D::createWithData(px.data(), kSize, kSize));
}

// Holds the textures for the whole test, through both renders; the scenes get at them by plain
// pointer.
struct Textures {
  RefPtr<Texture2D> disc;   // translucent
  RefPtr<Texture2D> solid;  // opaque
  RefPtr<Texture2D> other;  // opaque, another colour
};

// A scene whose draws alternate between states; `fewer`: the geometry lets merging save calls.
struct SceneCase {
  const char* name;
  // A plain function pointer, so the scene lambdas can't capture anything and get all they need as
  // arguments.
  void (*build)(Scene* scene, const Textures& t);
  // When false, the counts must be equal: merging may not save a single call.
  bool fewer;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

Sprite* place(Scene* scene, Texture2D* texture, float x, float y, float scale) {
  Sprite* s = Sprite::createWithTexture(texture);
  s->setPosition(x, y);
  s->setScale(scale);
  scene->addChild(s);
  return s;
}

// Another program means another state, so a greyed sprite can't share a batch with a plain one of
// the same texture.
void greyed(Sprite* s) {
  s->setGLProgramState(
      GLProgramState::getOrCreateWithGLProgramName(ShaderCache::POSITION_TEXTURE_GREY_SCALE));
}

LayerColor* layer(Scene* scene, const Color4B& color, float x, float y, float w, float h) {
  LayerColor* l = LayerColor::create(color, w, h);
  l->setPosition(x, y);
  scene->addChild(l);
  return l;
}

class MergedPixels : public GLFixture, public testing::WithParamInterface<SceneCase> {};

TEST_P(MergedPixels, AreThoseOfEveryDrawInItsOwnCall) {
  Textures t{discTexture({230, 40, 40, 255}), solidTexture(16, 16, {30, 60, 220, 255}),
             solidTexture(16, 16, {240, 200, 20, 255})};
  GetParam().build(scene(), t);
  const Color4F clear{0.1f, 0.2f, 0.15f, 1.f};
  renderer_->setBatchingEnabled(false);
  const Image reference = render(clear);
  // Read before the next render, because the stats are those of the latest frame.
  const std::uint32_t referenceCalls = renderer_->getFrameStats().drawCalls;
  renderer_->setBatchingEnabled(true);
  const Image merged = render(clear);
  const std::uint32_t mergedCalls = renderer_->getFrameStats().drawCalls;

  ASSERT_EQ(reference.getWidth(), merged.getWidth());
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < reference.getHeight(); ++y)
    for (int x = 0; x < reference.getWidth(); ++x) {
      const Color4B a = reference.getPixel(x, y), b = merged.getPixel(x, y);
      // Exact comparison, without the tolerance of other pixel tests, as both images come from the
      // same renderer. Alpha is left out.
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      // The count is still 0 at the first difference alone, so the message names the first such
      // pixel in row order.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
  if (GetParam().fewer)
    EXPECT_LT(mergedCalls, referenceCalls);
  else
    EXPECT_EQ(mergedCalls, referenceCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MergedPixels,
    testing::Values(
        // A row of pictures alternating texture and program, apart.
        SceneCase{"alternating_apart",
                  [](Scene* s, const Textures& t) {
                    // Twelve draws in three states: plain disc, solid, grey disc. A sprite is 16 *
                    // 1.3 = 20.8 wide and the step is 24.7, so none touches the next and each
                    // state can gather in one batch.
                    for (int i = 0; i < 12; ++i) {
                      Sprite* sprite = place(s, i % 3 == 1 ? t.solid.get() : t.disc.get(),
                                             14.3f + i * 24.7f, 200.5f + (i % 2) * 30.25f, 1.3f);
                      if (i % 3 == 2) greyed(sprite);
                    }
                  },
                  true},
        // Each one over the last: no draw may move under the one before it.
        SceneCase{"overlapping_in_order",
                  [](Scene* s, const Textures& t) {
                    // Each sprite is 64 wide and its centre is 10 to 20 from the last one's. The
                    // third shares its state with the first but lies over the second, so it has to
                    // stay behind it; the fifth is held back by the fourth in the same way.
                    place(s, t.disc.get(), 100.f, 100.f, 4.f);
                    place(s, t.solid.get(), 120.f, 110.f, 4.f);
                    place(s, t.disc.get(), 140.f, 100.f, 4.f);
                    greyed(place(s, t.solid.get(), 160.f, 120.f, 4.f));
                    place(s, t.disc.get(), 170.f, 130.f, 4.f);
                  },
                  false},
        // Translucent discs over opaque tiles, tiles apart from each other.
        SceneCase{"translucent_over_opaque",
                  [](Scene* s, const Textures& t) {
                    for (int i = 0; i < 8; ++i) {
                      const float x = 30.f + (i % 4) * 70.f, y = 60.f + (i / 4) * 90.f;
                      place(s, i % 2 ? t.other.get() : t.solid.get(), x, y, 3.5f);
                      // The disc is 40 wide and ends 29 right of the tile's centre, while the next
                      // tile starts at 42. It overlaps its own tile but no other.
                      place(s, t.disc.get(), x + 9.f, y + 7.f, 2.5f);
                    }
                  },
                  true},
        // A checkerboard of tiles that share their edges, at a scale that is not whole.
        SceneCase{"adjacent_tiles",
                  [](Scene* s, const Textures& t) {
                    // The step equals the drawn width, 21.92, so neighbours meet on edges that
                    // fall inside pixels.
                    const float side = 16.f * 1.37f;
                    for (int row = 0; row < 8; ++row)
                      for (int col = 0; col < 8; ++col) {
                        Sprite* tile = place(s, (row + col) % 2 ? t.solid.get() : t.other.get(),
                                             40.3f + col * side, 90.6f + row * side, 1.37f);
                        // In a translucent row, a pixel drawn by two neighbours would show as a
                        // different colour.
                        if (row == 3) tile->setOpacity(180);
                      }
                  },
                  true},
        // Markers: a translucent frame, a picture (grey for some), a small badge; two overlap.
        SceneCase{"markers",
                  [](Scene* s, const Textures& t) {
                    // The fifth and sixth places overlap, as do the seventh and eighth. In both
                    // pairs one picture is plain and the other grey.
                    const float places[][2] = {{30, 40},   {120, 40},  {210, 40}, {40, 170},
                                               {130, 180}, {150, 200}, {60, 330}, {75, 345},
                                               {220, 320}, {240, 420}};
                    int i = 0;
                    for (const auto& p : places) {
                      // The frame is 48 wide around a picture of 40, leaving a border of 4; the
                      // badge reaches 4 past the frame's corner.
                      layer(s, {255, 255, 255, 200}, p[0] - 4.f, p[1] - 4.f, 48.f, 48.f);
                      Sprite* picture = place(s, t.solid.get(), p[0] + 20.f, p[1] + 20.f, 2.5f);
                      if (i % 2) greyed(picture);
                      place(s, t.disc.get(), p[0] + 40.f, p[1] + 40.f, 1.f);
                      ++i;
                    }
                  },
                  true},
        // An opaque layer over the whole frame half-way: what came before it is hidden.
        SceneCase{"opaque_cover_half_way",
                  [](Scene* s, const Textures& t) {
                    for (int i = 0; i < 6; ++i)
                      place(s, i % 2 ? t.disc.get() : t.solid.get(), 40.f + i * 45.f, 100.f, 2.f);
                    // Without a size the layer fills the frame. The sprites after it can't join
                    // the batches before it, as they would end up underneath.
                    s->addChild(LayerColor::create(Color4B{90, 30, 120, 255}));
                    for (int i = 0; i < 6; ++i)
                      place(s, i % 2 ? t.disc.get() : t.solid.get(), 40.f + i * 45.f, 300.f, 2.f);
                  },
                  true}),
    [](const testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::test
