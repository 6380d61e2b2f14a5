/*
 * Checks how the renderer groups draws into batches, in what order it records draws, clips and
 * commands, and how many pixels it counts as filled. Scene tests add nodes to the fixture's scene,
 * run one whole frame through beginFrame, visit and endFrame, and then read the null renderer's
 * statistics and records. Other tests call the renderer directly between beginFrame and endFrame,
 * where the exact sequence matters. The table-driven fixtures extend the common one, so each row
 * starts with its own renderer and scene. Statistics and records describe the latest frame, so a
 * test that renders twice must check the first result before the second render.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

using Kind = NullRenderer::Record::Kind;

// Sprites on the null renderer: the batching decisions are the backend-independent part.
class Batching : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene_ = Scene::create();
    textureA_ = solidTexture(4, 4, Color4B::RED);
    textureB_ = solidTexture(4, 4, Color4B::GREEN);
  }
  // The scene and textures are dropped before the base fixture is torn down, the reverse of SetUp,
  // so nothing built on that environment outlives it.
  void TearDown() override {
    scene_ = nullptr;
    textureA_ = textureB_ = nullptr;
    EngineFixture::TearDown();
  }
  // The sprite goes straight into the scene, so the returned pointer is for adjusting it before
  // render(). With the default position all sprites share one spot, which is harmless here because
  // batching follows draw order and state.
  Sprite* addSprite(Texture2D* texture, float x = 50.f, float y = 50.f) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(x, y);
    scene_->addChild(sprite);
    return sprite;
  }
  // The null renderer fills its records during this sequence; read them only after endFrame, when
  // the last open batch has been closed too.
  void render() {
    renderer_.beginFrame(winSize(), Color4F::BLACK);
    scene_->visit(&renderer_, AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_.endFrame();
  }
  std::uint32_t drawCalls() const { return renderer_.getFrameStats().drawCalls; }
  // Turns the records into a string with one letter each, so that a test can compare a whole
  // frame's order at once. D is a draw, C a custom command, T a target change. For the stencil, w
  // is mode 1 (writing), t is testing and o is mode 0 (off). A scissor record is S while enabled
  // and s when switched off.
  std::string kinds() const {
    std::string out;
    for (const auto& r : renderer_.getRecords()) {
      switch (r.kind) {
        case Kind::DRAW:
          out += 'D';
          break;
        case Kind::STENCIL:
          out += r.stencilMode == 0 ? 'o' : (r.stencilMode == 1 ? 'w' : 't');
          break;
        case Kind::SCISSOR:
          out += r.enabled ? 'S' : 's';
          break;
        case Kind::CUSTOM:
          out += 'C';
          break;
        case Kind::TARGET:
          out += 'T';
          break;
      }
    }
    return out;
  }

  // GoogleTest builds a new fixture for each test, so a setting such as batching switched off
  // cannot carry over into another test.
  NullRenderer renderer_;
  RefPtr<Scene> scene_;
  RefPtr<Texture2D> textureA_, textureB_;
};

TEST_F(Batching, ManySpritesOfOneTextureAreOneDrawCall) {
  // The remainders keep x within 10 to 309 and y within 10 to 409. The positions have to stay
  // inside the frame, since sprites outside it are not counted as quads. Each quad brings 4
  // vertices and 6 indices, hence 4000 and 6000 below.
  for (int i = 0; i < 1000; ++i) addSprite(textureA_.get(), 10.f + i % 300, 10.f + i % 400);
  render();
  EXPECT_EQ(drawCalls(), 1u);
  EXPECT_EQ(renderer_.getFrameStats().quads, 1000u);
  EXPECT_EQ(renderer_.getFrameStats().vertices, 4000u);
  ASSERT_EQ(renderer_.getDraws().size(), 1u);
  EXPECT_EQ(renderer_.getDraws()[0].texture, textureA_.get());
  EXPECT_EQ(renderer_.getDraws()[0].indexCount, 6000u);
}

TEST_F(Batching, TheIndexLimitSplitsABatch) {
  // 16-bit indices: 16384 quads per batch.
  const int count = static_cast<int>(Renderer::MAX_BATCH_VERTICES / 4) + 100;
  // This is 16484 quads: one full batch of 16384 and a second of 100. The quad total is checked as
  // well, so that none may be lost where the batch is split.
  for (int i = 0; i < count; ++i) addSprite(textureA_.get());
  render();
  EXPECT_EQ(drawCalls(), 2u);
  EXPECT_EQ(renderer_.getFrameStats().quads, static_cast<std::uint32_t>(count));
}

TEST_F(Batching, WithBatchingOffEveryQuadIsItsOwnDrawCall) {
  for (int i = 0; i < 50; ++i) addSprite(textureA_.get());
  // The scene stays the same for both frames; only the switch differs, so the drop from 50 calls
  // to 1 comes from batching alone.
  renderer_.setBatchingEnabled(false);
  render();
  EXPECT_EQ(drawCalls(), 50u);
  renderer_.setBatchingEnabled(true);
  render();
  EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(Batching, SpritesOutsideTheFrameAreNotDrawn) {
  // One sprite is beyond the frame horizontally and one vertically, so both axes of the test for
  // visibility are exercised; only the third counts.
  addSprite(textureA_.get(), -100.f, 50.f);
  addSprite(textureA_.get(), 50.f, 5000.f);
  addSprite(textureA_.get(), 50.f, 50.f);
  render();
  EXPECT_EQ(renderer_.getFrameStats().quads, 1u);
}

// Sprites by texture letter: each change of letter starts a new batch.
struct PatternCase {
  std::string pattern;
  std::uint32_t expectedDrawCalls;
};

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in beside Batching.
class TexturePattern : public Batching, public testing::WithParamInterface<PatternCase> {};

TEST_P(TexturePattern, DrawCallsFollowTheTextureChanges) {
  // Any letter other than A selects the second texture, so a typo in a pattern would silently
  // count as B.
  for (char c : GetParam().pattern) addSprite(c == 'A' ? textureA_.get() : textureB_.get());
  render();
  EXPECT_EQ(drawCalls(), GetParam().expectedDrawCalls);
  const auto draws = renderer_.getDraws();
  ASSERT_FALSE(draws.empty());
  // The first draw must carry the first sprite's texture: a renderer that sorted by texture to
  // save calls would break the drawing order.
  EXPECT_EQ(draws.front().texture,
            GetParam().pattern[0] == 'A' ? textureA_.get() : textureB_.get());
}

// Sprites are merged only with their direct neighbours. ABBA gives A, BB, A, so 3 calls although
// there are two textures, while ABABABAB merges nothing and gives 8.
INSTANTIATE_TEST_SUITE_P(Patterns, TexturePattern,
                         testing::Values(PatternCase{"AAAAAAAA", 1}, PatternCase{"ABABABAB", 8},
                                         PatternCase{"AAAABBBB", 2}, PatternCase{"ABBA", 3},
                                         PatternCase{"BAAAAAAB", 3}));

// One sprite in the middle of nine of one texture is changed; the change must end the batch
// before it and start a new one after it.
struct StateChangeCase {
  // Serves as the printed value and as the suffix of the test's name, so it must be unique in the
  // table and hold only letters, digits and underscores.
  const char* name;
  // A plain function pointer accepts only lambdas without captures, which is why the second
  // texture is handed in as an argument.
  void (*change)(Sprite* middle, Texture2D* other);
  std::uint32_t expectedDrawCalls;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const StateChangeCase& c, std::ostream* os) { *os << c.name; }

class StateChange : public Batching, public testing::WithParamInterface<StateChangeCase> {};

TEST_P(StateChange, SplitsTheBatchAroundIt) {
  std::vector<Sprite*> sprites;
  for (int i = 0; i < 9; ++i) sprites.push_back(addSprite(textureA_.get()));
  // Index 4 leaves four unchanged sprites on each side. A change that splits therefore gives 4 + 1
  // + 4 sprites in 3 calls, and one that does not leaves all nine in 1.
  GetParam().change(sprites[4], textureB_.get());
  render();
  EXPECT_EQ(drawCalls(), GetParam().expectedDrawCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StateChange,
    testing::Values(
        StateChangeCase{"nothing", [](Sprite*, Texture2D*) {}, 1},
        StateChangeCase{"texture", [](Sprite* s, Texture2D* t) { s->setTexture(t); }, 3},
        StateChangeCase{"blend",
                        [](Sprite* s, Texture2D*) { s->setBlendFunc(BlendFunc::ADDITIVE); }, 3},
        StateChangeCase{"program",
                        [](Sprite* s, Texture2D*) {
                          s->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
                              ShaderCache::POSITION_TEXTURE_GREY_SCALE));
                        },
                        3},
        StateChangeCase{"own_state_same_program",
                        [](Sprite* s, Texture2D*) {
                          // The state object itself separates batches: create() gives this sprite
                          // a state of its own, and that is enough to split even when the program
                          // is not what differs.
                          s->setGLProgramState(
                              GLProgramState::create(ShaderCache::getInstance()->getGLProgram(
                                  ShaderCache::POSITION_TEXTURE_COLOR)));
                        },
                        3},
        StateChangeCase{"colour_and_opacity_do_not_split",
                        [](Sprite* s, Texture2D*) {
                          // Colour and opacity may differ between sprites of one batch, so fading
                          // or tinting a node costs no extra draw call.
                          s->setColor(Color3B::BLUE);
                          s->setOpacity(10);
                        },
                        1},
        // Over the sprites before it: the ones after it cannot join them.
        StateChangeCase{"untextured_node_between",
                        [](Sprite* s, Texture2D*) {
                          // The layer joins at order 0 after the nine sprites, and the chosen
                          // sprite then moves to order 1. The frame becomes eight sprites, the
                          // layer, and the last sprite: 3 calls.
                          s->getParent()->addChild(LayerColor::create(Color4B::BLUE, 100, 100), 0);
                          s->getParent()->reorderChild(s, 1);
                        },
                        3}),
    [](const testing::TestParamInfo<StateChangeCase>& info) { return info.param.name; });

TEST_F(Batching, AUniformChangeBetweenTwoDrawsOfOneStateSplits) {
  GLProgramState* state = GLProgramState::create(
      ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_COLOR));
  Quad quad;
  RenderState rs;
  rs.texture = textureA_.get();
  rs.programState = state;
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  renderer_.drawQuads(rs, &quad, 1);
  renderer_.drawQuads(rs, &quad, 1);
  // The render state still points at the same program state, so comparing pointers would see no
  // difference. The two quads already queued must be drawn with the old value, and the third with
  // the new one, which makes 2 calls.
  state->setUniformFloat("u_amount", 0.5f);
  renderer_.drawQuads(rs, &quad, 1);
  renderer_.endFrame();
  EXPECT_EQ(drawCalls(), 2u);
}

TEST_F(Batching, CustomCommandsRunInOrderWithTheQuads) {
  addSprite(textureA_.get());
  std::vector<std::string> order;
  // Starts at a value the check below does not accept, so a command that never ran cannot pass as
  // one that saw a single draw.
  std::size_t drawsBeforeCommand = 99;
  struct CommandNode : Node {
    std::function<void()> command;
    void draw(Renderer* renderer, const AffineTransform&, std::uint32_t) override {
      renderer->addCustomCommand(command);
    }
  };
  // The node is created with one reference. It is released only after addChild has taken its own,
  // which leaves the scene as the owner.
  auto* node = new CommandNode();
  node->init();
  // Captures the locals by reference, which works because the command runs within render() below,
  // before they go out of scope.
  node->command = [&] {
    order.push_back("command");
    drawsBeforeCommand = renderer_.getDraws().size();
  };
  scene_->addChild(node);
  node->release();
  addSprite(textureA_.get());
  render();
  // Both sprites share a texture and would normally merge; the command between them forces the
  // first one out before it runs and starts a new batch after it.
  EXPECT_EQ(kinds(), "DCD");
  EXPECT_EQ(drawsBeforeCommand, 1u);
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(renderer_.getFrameStats().customCommands, 1u);
}

TEST_F(Batching, ClippingNodeWritesTheStencilThenTestsTheContent) {
  auto* stencil = DrawNode::create();
  stencil->drawSolidRect({0, 0}, {10, 10}, Color4F::WHITE);
  auto* clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.f);
  Sprite* content = Sprite::createWithTexture(textureA_.get());
  content->setPosition(20.f, 20.f);
  clip->addChild(content);
  scene_->addChild(clip);
  render();
  EXPECT_EQ(kinds(), "wDtDo");
  // The records match the letters by position: 0 is the stencil write, 1 the stencil shape, 2 the
  // switch to testing, 3 the content and 4 the switch off.
  const auto& records = renderer_.getRecords();
  EXPECT_TRUE(records[0].inverted);
  EXPECT_EQ(records[0].stencilLayer, 0);
  // The alpha threshold draws the stencil with the alpha-test program (white texture for
  // untextured shapes).
  EXPECT_EQ(records[1].program,
            ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_ALPHA_TEST));
  EXPECT_NE(records[1].texture, nullptr);
  EXPECT_EQ(records[3].texture, textureA_.get());
}

TEST_F(Batching, NestedClippingUsesTheNextStencilLayerAndRestoresTheOuterOne) {
  auto makeStencil = [] {
    auto* s = DrawNode::create();
    s->drawSolidRect({0, 0}, {100, 100}, Color4F::WHITE);
    return s;
  };
  auto* outer = ClippingNode::create(makeStencil());
  auto* inner = ClippingNode::create(makeStencil());
  inner->addChild(Sprite::createWithTexture(textureA_.get()));
  outer->addChild(inner);
  // Order 1 places this sprite after the inner clip, so it is drawn correctly only if leaving the
  // inner clip brings the outer test back.
  outer->addChild(Sprite::createWithTexture(textureB_.get()), 1);
  scene_->addChild(outer);
  render();
  // outer write, stencil, outer test, inner write, stencil, inner test, A, back to outer test,
  // B, off.
  EXPECT_EQ(kinds(), "wDtwDtDtDo");
  const auto& r = renderer_.getRecords();
  // Positions in the string above: 3 and 5 are the inner clip's write and test on layer 1, and 7
  // is the return to the outer test on layer 0.
  EXPECT_EQ(r[3].stencilLayer, 1);
  EXPECT_EQ(r[5].stencilLayer, 1);
  EXPECT_EQ(r[7].stencilLayer, 0);
}

TEST_F(Batching, ClippingWithoutAStencilShowsAllWhenInvertedAndNothingOtherwise) {
  for (bool inverted : {true, false}) {
    // The inverted round leaves a clip whose sprite is visible; without clearing it, the second
    // round could not reach zero draw calls.
    scene_->removeAllChildren();
    auto* clip = ClippingNode::create();
    clip->setInverted(inverted);
    clip->addChild(Sprite::createWithTexture(textureA_.get()));
    scene_->addChild(clip);
    render();
    EXPECT_EQ(drawCalls(), inverted ? 1u : 0u) << inverted;
  }
}

TEST_F(Batching, NestedScissorsIntersectAndPopBack) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  renderer_.pushScissor({0, 0, 100, 100});
  renderer_.pushScissor({50, 60, 100, 100});
  // The overlap runs from 50 to 100 across and from 60 to 100 upwards, so it is 50 by 40. A nested
  // scissor can shrink the area but not extend it.
  EXPECT_EQ(renderer_.getScissorRect(), (Rect{50, 60, 50, 40}));
  // Has nothing in common with the current area, so the result is empty; the scissor stays
  // enabled, as switching it off would show everything instead of nothing.
  renderer_.pushScissor({200, 200, 10, 10});
  EXPECT_TRUE(renderer_.getScissorRect().size.isEmpty());
  renderer_.popScissor();
  renderer_.popScissor();
  EXPECT_EQ(renderer_.getScissorRect(), (Rect{0, 0, 100, 100}));
  renderer_.popScissor();
  EXPECT_FALSE(renderer_.isScissorEnabled());
  renderer_.endFrame();
  // Three pushes and the two pops that restore an outer rectangle each record an enabled scissor;
  // only the last pop switches it off.
  EXPECT_EQ(kinds(), "SSSSSs");
}

TEST_F(Batching, UnbalancedClipsDoNotLeakIntoTheNextFrame) {
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  renderer_.beginStencilClip(false, 1.f);
  renderer_.pushScissor({0, 0, 10, 10});
  // Ending the frame has to clear both stacks itself, as neither the stencil clip nor the scissor
  // was closed by its caller.
  renderer_.endFrame();
  EXPECT_EQ(renderer_.getStencilDepth(), 0);
  EXPECT_FALSE(renderer_.isScissorEnabled());
}

TEST_F(Batching, TrianglesWithIndicesPastTheirMeshStayInsideIt) {
  Vertex vertices[3];
  vertices[0].x = 1, vertices[1].x = 2, vertices[2].x = 3;
  // The mesh has vertices 0 to 2, so 7 is out of range. Merely shifted by the quad's four vertices
  // it would become 11, past the seven in the batch.
  const std::uint16_t indices[3] = {0, 2, 7};
  renderer_.beginFrame(winSize(), Color4F::BLACK);
  // Something before, so that a stray index would reach its vertices.
  Quad quad;
  renderer_.drawQuads(RenderState{}, &quad, 1);
  renderer_.drawTriangles(RenderState{}, vertices, 3, indices, 3, AffineTransform::IDENTITY);
  renderer_.endFrame();
  const auto draws = renderer_.getDraws();
  ASSERT_EQ(draws.size(), 1u);
  // The quad and the triangle share a default render state and merge into one draw: 6 indices for
  // the quad, then the triangle's 3 at positions 6 to 8.
  ASSERT_EQ(draws[0].indices.size(), 9u);
  // The triangle's indices point at its own vertices (4..6), the bad one at its first.
  EXPECT_EQ(draws[0].indices[6], 4u);
  EXPECT_EQ(draws[0].indices[7], 6u);
  EXPECT_EQ(draws[0].indices[8], 4u);
}

// Which batches draw without blending: only those whose every quad is opaque, with the normal
// blend and program; a translucent member keeps the whole batch blended.
struct OpaqueCase {
  const char* name;
  // Applies to the texture shared by both sprites, while opacity below is set on the first sprite
  // only.
  std::uint8_t texelAlpha;
  std::uint8_t opacity;
  bool additive;
  bool secondTranslucent;
  bool drawnOpaque;
};

void PrintTo(const OpaqueCase& c, std::ostream* os) { *os << c.name; }

class OpaqueBatching : public Batching, public testing::WithParamInterface<OpaqueCase> {};

TEST_P(OpaqueBatching, OnlyWhollyOpaqueBatchesDrawWithoutBlending) {
  const OpaqueCase& c = GetParam();
  auto texture = solidTexture(4, 4, Color4B{255, 0, 0, c.texelAlpha});
  Sprite* first = addSprite(texture.get(), 20.f, 20.f);
  first->setOpacity(c.opacity);
  Sprite* second = addSprite(texture.get(), 40.f, 20.f);
  // Both sprites change together so that they still form one batch; changing only one would give
  // two records and fail the size check below.
  if (c.additive) {
    first->setBlendFunc(BlendFunc::ADDITIVE);
    second->setBlendFunc(BlendFunc::ADDITIVE);
  }
  if (c.secondTranslucent) second->setOpacity(200);
  render();
  ASSERT_EQ(renderer_.getRecords().size(), 1u);
  const auto& batch = renderer_.getRecords()[0];
  EXPECT_EQ(batch.blend == BlendFunc::DISABLE, c.drawnOpaque);
  EXPECT_EQ(renderer_.getFrameStats().opaqueDrawCalls, c.drawnOpaque ? 1u : 0u);
}

// The value 254 sits just below full opacity, so these rows show that only exactly 255 counts as
// opaque, for texels and for node opacity alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueBatching,
    testing::Values(OpaqueCase{"opaque", 255, 255, false, false, true},
                    OpaqueCase{"translucent_texels", 254, 255, false, false, false},
                    OpaqueCase{"faded_node", 255, 254, false, false, false},
                    OpaqueCase{"additive", 255, 255, true, false, false},
                    OpaqueCase{"one_translucent_member", 255, 255, false, true, false}),
    [](const testing::TestParamInfo<OpaqueCase>& info) { return info.param.name; });

TEST_F(Batching, AnOpaqueLayerDrawsWithoutBlendingAndATranslucentOneBlends) {
  scene_->addChild(LayerColor::create(Color4B{10, 20, 30, 255}));
  render();
  ASSERT_EQ(renderer_.getRecords().size(), 1u);
  EXPECT_EQ(renderer_.getRecords()[0].blend, BlendFunc::DISABLE);
  // The opaque layer has to go, or the second frame would hold more than the one layer whose blend
  // is being checked.
  scene_->removeAllChildren();
  scene_->addChild(LayerColor::create(Color4B{10, 20, 30, 128}));
  render();
  ASSERT_EQ(renderer_.getRecords().size(), 1u);
  EXPECT_EQ(renderer_.getRecords()[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(Batching, FilledPixelsCountEveryLayerThatCoversThemButNotStencilShapes) {
  // Two window-sized layers and a quarter of the window in a sprite: 2.25 screens.
  scene_->addChild(LayerColor::create(Color4B{10, 20, 30, 255}));
  scene_->addChild(LayerColor::create(Color4B{10, 20, 30, 100}));
  auto texture = solidTexture(4, 4, Color4B::WHITE);
  Sprite* quarter = addSprite(texture.get(), winSize().width / 2.f, winSize().height / 2.f);
  // The texture is 4 pixels wide, so dividing by 4 stretches the sprite to exactly half the
  // window; with half the height as well it covers 0.25 of a screen.
  quarter->setScaleX(winSize().width / 2.f / 4.f);
  quarter->setScaleY(winSize().height / 2.f / 4.f);
  // A clipped child: its stencil fills nothing, its content only where it is drawn.
  auto* stencil = DrawNode::create();
  stencil->drawSolidRect(Vec2::ZERO, Vec2{10.f, 10.f}, Color4F::WHITE);
  auto* clip = ClippingNode::create(stencil);
  // The clip is given no content, so anything it added to the total would come from its 10 by 10
  // stencil shape.
  scene_->addChild(clip);
  render();
  const FrameStats& stats = renderer_.getFrameStats();
  EXPECT_DOUBLE_EQ(stats.framePixels, winSize().width * winSize().height);
  EXPECT_NEAR(stats.overdraw(), 2.25, 1e-4);
}

TEST_F(Batching, FilledPixelsLeaveOutWhatLiesBeyondTheFrame) {
  const float w = winSize().width, h = winSize().height;
  auto texture = solidTexture(4, 4, Color4B::WHITE);
  // A window-sized sprite moved half out to the right: half a screen.
  Sprite* half = addSprite(texture.get(), w, h / 2.f);
  // Centred on the right edge and one window wide, it reaches from w / 2 to 3w / 2, and only the
  // first half of that is inside.
  half->setScaleX(w / 4.f);
  half->setScaleY(h / 4.f);
  // Far outside (a map's marker across the sea): nothing.
  Sprite* away = addSprite(texture.get(), -3.f * w, -3.f * h);
  away->setScaleX(w / 4.f);
  away->setScaleY(h / 4.f);
  // A square of side s centred on the window's corner and turned 45 degrees: a quarter of it
  // is inside, s * s / 4.
  const float side = 40.f;
  Sprite* diamond = addSprite(texture.get(), 0.f, 0.f);
  diamond->setScale(side / 4.f);
  // Half the diagonal is 40 / √2, about 28.3, so the part inside is a right triangle of 28.3 *
  // 28.3 / 2 = 400 pixels. Counting its bounding box instead would give 800, so the rotated shape
  // itself has to be clipped to the frame.
  diamond->setRotation(45.f);
  render();
  const FrameStats& stats = renderer_.getFrameStats();
  EXPECT_NEAR(stats.filledPixels, w * h / 2.0 + side * side / 4.0, 0.5);
}

}  // namespace
}  // namespace engine::test
