/*
 * Checks how the renderer turns a sequence of draws into batches, without a GPU: quads go straight
 * into a NullRenderer between beginFrame and endFrame, and the tests then read the recorded draws
 * and the frame's stats. One group covers merging, where a draw may join an earlier batch of its
 * state unless something between them lies under it. Another covers the barriers that end merging.
 * The last covers opaque quads over the whole frame, which drop what was queued before them, and
 * the near misses that must not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// An upright quad from (x, y) of size w × h.
Quad rectQuad(float x, float y, float w, float h, Color4B color = Color4B::WHITE) {
  Quad q;
  // The v coordinate runs against y: the bottom vertices have v = 1 and the top ones v = 0.
  q.bl = Vertex{x, y, color, 0.f, 1.f};
  q.br = Vertex{x + w, y, color, 1.f, 1.f};
  q.tl = Vertex{x, y + h, color, 0.f, 0.f};
  q.tr = Vertex{x + w, y + h, color, 1.f, 0.f};
  return q;
}

// Draws straight into the null renderer: states by letter (A and B textured, C untextured),
// boxes exact.
class DrawListFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    textureA_ = solidTexture(4, 4, Color4B::RED);
    textureB_ = solidTexture(4, 4, Color4B::GREEN);
  }
  void TearDown() override {
    // The textures go before the base class takes down the environment they were made in.
    textureA_ = textureB_ = nullptr;
    EngineFixture::TearDown();
  }
  // A letter other than A or B gives no texture. The flag is off by default, so ordinary draws
  // count as translucent even though both textures hold opaque colours, and they hide nothing.
  RenderState state(char letter, bool opaque = false) const {
    RenderState s;
    s.texture = letter == 'A' ? textureA_.get() : (letter == 'B' ? textureB_.get() : nullptr);
    s.opaque = opaque;
    return s;
  }
  // Boxes are 10 × 10 unless given, so draws whose x differs by 10 or more don't overlap.
  void draw(char letter, float x, float y, float w = 10.f, float h = 10.f) {
    const Quad q = rectQuad(x, y, w, h);
    renderer_.drawQuads(state(letter), &q, 1);
  }
  // An opaque untextured quad over the whole frame (and a little beyond).
  Quad cover() const { return rectQuad(-1.f, -1.f, winSize().width + 2.f, winSize().height + 2.f); }
  // Holds the frame's final count once endFrame has run.
  std::uint32_t drawCalls() const { return renderer_.getFrameStats().drawCalls; }

  NullRenderer renderer_;
  RefPtr<Texture2D> textureA_, textureB_;
};

// Geometry of one state joins the last batch of that state when nothing drawn after that batch
// lies under it.
struct MergeCase {
  const char* name;
  struct Draw {
    char state;
    float x, y;
  };
  std::vector<Draw> draws;  // 10 × 10 quads
  std::uint32_t drawCalls;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class Merging : public DrawListFixture, public testing::WithParamInterface<MergeCase> {};

// All draws are in one frame with nothing but draws between them, so the count depends on states
// and boxes alone.
TEST_P(Merging, DrawCallsFollowWhatLiesBetween) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  for (const auto& d : GetParam().draws) draw(d.state, d.x, d.y);
  renderer_.endFrame();
  EXPECT_EQ(drawCalls(), GetParam().drawCalls);
}

// In "aba_second_a_over_b" the last quad covers x 25 to 35 and y 5 to 15, and B covers x 20 to 30
// and y 0 to 10. They share a corner, so A needs a third call. In "markers_with_badges" the choice
// of batch matters: were the frame at 50 put with the first badge, the picture at 52 would need a
// fourth batch and its badge a fifth, instead of 3 in all.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Merging,
    testing::Values(
        MergeCase{"aba_apart", {{'A', 0, 0}, {'B', 20, 0}, {'A', 40, 0}}, 2},
        MergeCase{"aba_second_a_over_b", {{'A', 0, 0}, {'B', 20, 0}, {'A', 25, 5}}, 3},
        // Over geometry of its own batch only: drawn after it either way.
        MergeCase{"aba_second_a_over_the_first", {{'A', 0, 0}, {'B', 20, 0}, {'A', 5, 5}}, 2},
        // Boxes that share an edge leave no pixel to both.
        MergeCase{"aba_touching", {{'A', 0, 0}, {'B', 10, 0}, {'A', 20, 0}}, 2},
        // The blocking geometry is two batches back.
        MergeCase{"abca_a_over_b", {{'A', 0, 0}, {'B', 20, 0}, {'C', 40, 0}, {'A', 25, 0}}, 4},
        // A marker's frame, picture and overlay, four times apart: one call each.
        MergeCase{"markers_apart",
                  {{'C', 0, 0},
                   {'A', 0, 0},
                   {'B', 0, 0},
                   {'C', 50, 0},
                   {'A', 50, 0},
                   {'B', 50, 0},
                   {'C', 0, 50},
                   {'A', 0, 50},
                   {'B', 0, 50},
                   {'C', 50, 50},
                   {'A', 50, 50},
                   {'B', 50, 50}},
                  3},
        // A frame, a picture over it and a badge over that, where frame and badge share their
        // state: the second frame goes back to the first one's batch, not after the badge,
        // where the second picture could not pass it.
        MergeCase{"markers_with_badges",
                  {{'A', 0, 0}, {'B', 2, 2}, {'A', 4, 4}, {'A', 50, 0}, {'B', 52, 2}, {'A', 54, 4}},
                  3},
        // The second marker overlaps the first: its frame cannot go under the first picture.
        MergeCase{"markers_overlapping",
                  {{'C', 0, 0}, {'A', 0, 0}, {'C', 5, 5}, {'A', 5, 5}, {'C', 60, 0}, {'A', 60, 0}},
                  4}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(DrawListFixture, AMergedDrawKeepsItsVerticesAndIndicesInItsNewBatch) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  draw('B', 20, 0);
  // Triangles of A's state join the quads: the batch is no longer the quad pattern.
  Vertex tri[3] = {Vertex{40, 0, Color4B::WHITE, 0, 0}, Vertex{50, 0, Color4B::WHITE, 1, 0},
                   Vertex{40, 10, Color4B::WHITE, 0, 1}};
  // Deliberately not in rising order, so the check below shows that the order survives and that
  // just the offset is added.
  const std::uint16_t triIndices[3] = {2, 1, 0};
  renderer_.drawTriangles(state('A'), tri, 3, triIndices, 3, AffineTransform::IDENTITY);
  draw('A', 60, 0);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  // Asserted, since the lines below index into the list.
  ASSERT_EQ(draws.size(), 2u);
  const auto& a = draws[0];
  EXPECT_EQ(a.texture, textureA_.get());
  EXPECT_FALSE(a.quadIndices);
  // A quad, a triangle and a quad: 4 + 3 + 4. The triangle therefore starts at vertex 4 and the
  // last quad at vertex 7.
  ASSERT_EQ(a.vertexCount, 11u);
  EXPECT_EQ(a.vertices[4].x, 40.f);
  EXPECT_EQ(a.vertices[7].x, 60.f);
  // Each draw's indices are shifted by the vertices before it: 2, 1, 0 become 6, 5, 4, and the
  // last quad's 0, 1, 2, 2, 1, 3 become 7, 8, 9, 9, 8, 10.
  const std::vector<std::uint16_t> expected = {0, 1, 2, 2, 1, 3, 6, 5, 4, 7, 8, 9, 9, 8, 10};
  EXPECT_EQ(a.indices, expected);
  // B was drawn before the triangle, yet comes second, because the later A geometry moved forward
  // into the first batch.
  EXPECT_EQ(draws[1].texture, textureB_.get());
  EXPECT_TRUE(draws[1].quadIndices);
}

TEST_F(DrawListFixture, ADrawOverItsOwnBatchStaysAfterIt) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  draw('B', 8, 0);
  // Covers x 16 to 26 and so overlaps B, which ends at 18. This opens a second batch of A.
  draw('A', 16, 0);
  // Clear of B, but over the A before it: it may not move back to the first batch of A.
  draw('A', 24, 0);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].vertexCount, 4u);
  // The last two quads share the third batch. In the first one, the quad at 24 would be drawn
  // before the quad at 16 that it overlaps.
  ASSERT_EQ(draws[2].vertexCount, 8u);
  EXPECT_EQ(draws[2].vertices[4].x, 24.f);
}

TEST_F(DrawListFixture, AFullBatchTakesNoMore) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  // Four vertices a quad, so these fill a batch to its limit in a single draw.
  std::vector<Quad> many(Renderer::MAX_BATCH_VERTICES / 4, rectQuad(0, 0, 1, 1));
  renderer_.drawQuads(state('A'), many.data(), many.size());
  draw('B', 20, 0);
  draw('A', 40, 0);
  renderer_.endFrame();
  // The last quad is clear of B and would join the first batch if there were room, giving 2 calls.
  EXPECT_EQ(drawCalls(), 3u);
}

// A barrier between two draws of one state: the second never joins the first.
struct BarrierCase {
  const char* name;
  // Draws the last A (at 40, 0) with the barrier around or before it.
  std::function<void(Renderer&, const std::function<void()>& drawA)> around;
};

void PrintTo(const BarrierCase& c, std::ostream* os) { *os << c.name; }

class Barrier : public DrawListFixture, public testing::WithParamInterface<BarrierCase> {};

// The same three quads without a barrier take 2 calls, as "aba_apart" shows, so a third call is
// the barrier's doing.
TEST_P(Barrier, StopsMerging) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  draw('B', 20, 0);
  GetParam().around(renderer_, [this] { draw('A', 40, 0); });
  renderer_.endFrame();
  EXPECT_EQ(drawCalls(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Barrier,
    testing::Values(BarrierCase{"flush",
                                [](Renderer& r, const std::function<void()>& a) {
                                  r.flush();
                                  a();
                                }},
                    BarrierCase{"custom_command",
                                [](Renderer& r, const std::function<void()>& a) {
                                  // The command does nothing; its place in the sequence is enough,
                                  // because draws may not move across it.
                                  r.addCustomCommand([] {});
                                  a();
                                }},
                    BarrierCase{"scissor",
                                [](Renderer& r, const std::function<void()>& a) {
                                  // The rectangle contains the whole quad at 40, so nothing is cut
                                  // off and the scissor state alone keeps the draws apart.
                                  r.pushScissor({0, 0, 100, 100});
                                  a();
                                  r.popScissor();
                                }},
                    BarrierCase{"stencil_clip",
                                [](Renderer& r, const std::function<void()>& a) {
                                  r.beginStencilClip(true, 1.f);
                                  // Ends the stencil's part and starts the content's, so the quad
                                  // is drawn as clipped content. No stencil shape is drawn, which
                                  // doesn't matter for the count.
                                  r.beginStencilContent();
                                  a();
                                  r.endStencilClip();
                                }},
                    BarrierCase{"render_target",
                                [](Renderer& r, const std::function<void()>& a) {
                                  // The quad goes to another target than the first A, so the two
                                  // can't share a call.
                                  r.pushRenderTarget(7, Size{100, 100}, true, Color4F::BLACK);
                                  a();
                                  r.popRenderTarget();
                                }},
                    BarrierCase{"batching_off",
                                [](Renderer& r, const std::function<void()>& a) {
                                  // Switched off for the last quad alone; the first two were
                                  // queued with batching on.
                                  r.setBatchingEnabled(false);
                                  a();
                                  r.setBatchingEnabled(true);
                                }}),
    [](const testing::TestParamInfo<BarrierCase>& info) { return info.param.name; });

TEST_F(DrawListFixture, AnOpaqueCoverOfTheFrameDropsWhatIsQueuedBeforeIt) {
  // Three batches are queued before the cover. The last has no texture either, but its state isn't
  // opaque, and it is dropped with the others.
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  draw('B', 20, 0);
  draw('C', 40, 0);
  const Quad q = cover();
  renderer_.drawQuads(state('C', true), &q, 1);
  draw('A', 60, 0);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, nullptr);
  EXPECT_EQ(draws[0].vertexCount, 4u);
  EXPECT_TRUE(draws[0].coversFrame);
  // An opaque cover is drawn with blending off, though its state didn't ask for that.
  EXPECT_EQ(draws[0].blend, BlendFunc::DISABLE);
  EXPECT_EQ(draws[1].texture, textureA_.get());
  EXPECT_FALSE(draws[1].coversFrame);
  // The dropped quads fill nothing: the frame once and the last quad.
  EXPECT_NEAR(renderer_.getFrameStats().filledPixels, winSize().width * winSize().height + 100.0,
              0.5);
}

// The state isn't marked opaque, but with blending disabled the quad replaces every pixel under it
// whatever its alpha, so the A before it is dropped.
TEST_F(DrawListFixture, AQuadOverTheFrameDrawnWithoutBlendingHidesAsWell) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  RenderState unblended = state('B');
  unblended.blend = BlendFunc::DISABLE;
  const Quad q = cover();
  renderer_.drawQuads(unblended, &q, 1);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture, textureB_.get());
  EXPECT_TRUE(draws[0].coversFrame);
}

TEST_F(DrawListFixture, ACoverInsideADrawKeepsOnlyItselfAndWhatFollowsItInItsBatch) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  // Earlier draws of the same state share the batch the cover lands in.
  const Quad first = rectQuad(0, 0, 10, 10);
  renderer_.drawQuads(state('C', true), &first, 1);
  // The cover sits in the middle of one draw: the quad before it must go and the quad after it
  // must stay.
  const Quad quads[3] = {rectQuad(20, 0, 10, 10), cover(), rectQuad(40, 0, 10, 10)};
  renderer_.drawQuads(state('C', true), quads, 3);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 1u);
  // The batch would hold four quads, 16 vertices. The two before the cover go, leaving the cover
  // and the quad at 40.
  ASSERT_EQ(draws[0].vertexCount, 8u);
  EXPECT_EQ(draws[0].vertices[0].x, -1.f);
  EXPECT_EQ(draws[0].vertices[4].x, 40.f);
  // The indices start at 0 again: the cover's vertices were 8 to 11 before the cut and are now 0
  // to 3.
  const std::vector<std::uint16_t> expected = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  EXPECT_EQ(draws[0].indices, expected);
  EXPECT_TRUE(draws[0].coversFrame);
}

// What does not hide the frame keeps everything before it.
struct NotCoverCase {
  const char* name;
  // Gets a quad that covers the frame and an opaque state; each case spoils one condition for
  // hiding and keeps the rest.
  std::function<void(Renderer&, const Quad& cover, const RenderState& opaque)> draw;
};

void PrintTo(const NotCoverCase& c, std::ostream* os) { *os << c.name; }

class NotACover : public DrawListFixture, public testing::WithParamInterface<NotCoverCase> {};

TEST_P(NotACover, KeepsTheBatchesBeforeIt) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  draw('A', 0, 0);
  GetParam().draw(renderer_, cover(), state('C', true));
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_FALSE(draws.empty());
  // The A drawn first must still lead the list, and no later draw may claim to cover the frame.
  EXPECT_EQ(draws[0].texture, textureA_.get());
  for (const auto& d : draws) EXPECT_FALSE(d.coversFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotACover,
    testing::Values(NotCoverCase{"translucent",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   RenderState translucent = s;
                                   // The geometry still covers the frame, but without the flag
                                   // what lies behind may show through.
                                   translucent.opaque = false;
                                   r.drawQuads(translucent, &q, 1);
                                 }},
                    NotCoverCase{"additive",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   RenderState additive = s;
                                   // Additive blending adds to what is behind, so the earlier
                                   // pixels count even where the source is opaque.
                                   additive.blend = BlendFunc::ADDITIVE;
                                   r.drawQuads(additive, &q, 1);
                                 }},
                    NotCoverCase{"own_program",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   RenderState grey = s;
                                   // A separate program computes its own output, so the state's
                                   // opaque flag isn't enough to treat the quad as a cover.
                                   grey.programState = GLProgramState::getOrCreateWithGLProgramName(
                                       ShaderCache::POSITION_TEXTURE_GREY_SCALE);
                                   r.drawQuads(grey, &q, 1);
                                 }},
                    NotCoverCase{"turned",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   // Around the frame's centre by 1 degree, scaled up to still
                                   // cover it.
                                   const AffineTransform turn =
                                       AffineTransform::translation(160.f, 240.f) *
                                       AffineTransform::rotation(0.0174533f) *
                                       AffineTransform::scaling(1.2f, 1.2f) *
                                       AffineTransform::translation(-160.f, -240.f);
                                   // The factors apply from right to left: the frame's centre
                                   // moves to the origin, the quad is scaled and turned, then
                                   // moved back. The frame is still covered, but the quad's edges
                                   // are no longer upright.
                                   r.drawQuads(s, &q, 1, turn);
                                 }},
                    NotCoverCase{"short_of_the_edge",
                                 [](Renderer& r, const Quad&, const RenderState& s) {
                                   // Replaces the quad passed in. It starts at x = 0.5, which
                                   // leaves a strip half a pixel wide uncovered on the left.
                                   const Quad q = rectQuad(0.5f, 0.f, 320.f, 480.f);
                                   r.drawQuads(s, &q, 1);
                                 }},
                    NotCoverCase{"scissored",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   // The quad is large enough, but what is drawn of it ends at the
                                   // scissor, so the rest of the frame still shows A.
                                   r.pushScissor({0, 0, 50, 50});
                                   r.drawQuads(s, &q, 1);
                                   r.popScissor();
                                 }},
                    NotCoverCase{"clipped",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   // The stencil may keep out part of the quad, so its size says
                                   // nothing about which pixels it fills.
                                   r.beginStencilClip(false, 1.f);
                                   r.beginStencilContent();
                                   r.drawQuads(s, &q, 1);
                                   r.endStencilClip();
                                 }},
                    NotCoverCase{"offscreen",
                                 [](Renderer& r, const Quad& q, const RenderState& s) {
                                   // The target has the frame's size, yet covering it hides
                                   // nothing in the frame itself.
                                   r.pushRenderTarget(7, Size{320, 480}, true, Color4F::BLACK);
                                   r.drawQuads(s, &q, 1);
                                   r.popRenderTarget();
                                 }}),
    [](const testing::TestParamInfo<NotCoverCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::test
