/*
 * Checks that a frame recorded from the engine and played back by FrameReplayer gives the same
 * colours pixel by pixel, which frames are refused, and what the measuring figures count. The
 * parameterized test builds a scene, renders it once with a FrameCapture set as the renderer's
 * recorder, prepares a replayer from that capture and compares images read back from the drawable.
 * The recorder must be in place before a frame begins and is taken off once it has ended. The
 * textures belong to a struct in the test body, so they last through every replay of that test.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bench/replay/FrameCapture.h"
#include "bench/replay/FrameReplayer.h"
#include "bench/replay/ReplayMeter.h"
#include "engine/base/Create.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

using bench::FrameCapture;
using bench::FrameReplayer;
using Kind = FrameCapture::Op::Kind;

// A 64 × 64 picture with a soft disc: blending and filtering show in every edge pixel.
RefPtr<Texture2D> discTexture(const Color4B& straight) {
  std::vector<std::uint8_t> px(64 * 64 * 4, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Adding 0.5 measures from pixel centres, so the disc is symmetric about (32, 32). In units
      // of the 32-pixel radius the corner pixel (0, 0) lies at d = 1.39 and gets alpha 0.
      const float dx = x + 0.5f - 32.f, dy = y + 0.5f - 32.f;
      const float d = std::sqrt(dx * dx + dy * dy) / 32.f;
      // The colours are stored premultiplied by this alpha. For {240, 40, 30, 255} the pixel (32,
      // 32) has d = 0.022 and a = 0.978, so red is stored as 234 and alpha as 249.
      const float a = d >= 1.f ? 0.f : (1.f - d) * straight.a / 255.f;
      std::uint8_t* p = &px[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = static_cast<std::uint8_t>(straight.r * a),
      p[1] = static_cast<std::uint8_t>(straight.g * a);
      p[2] = static_cast<std::uint8_t>(straight.b * a), p[3] = static_cast<std::uint8_t>(255.f * a);
    }
  return RefPtr<Texture2D>(Texture2D::createWithData(px.data(), 64, 64));
}

// Children drawn inside a scissor rectangle (world space), nested scissors intersecting.
class ScissorNode : public Node {
 public:
  static ScissorNode* create(const Rect& rect) { return createRef<ScissorNode>(rect); }
  bool init(const Rect& rect) {
    rect_ = rect;
    return Node::init();
  }
  void visit(Renderer* renderer, const AffineTransform& parent, std::uint32_t flags) override {
    // The push and the pop enclose the whole visit of the children and must stay paired, or the
    // rectangle would go on clipping the siblings drawn later. The rectangle is passed on as it
    // is, without the parent transform.
    if (renderer) renderer->pushScissor(rect_);
    Node::visit(renderer, parent, flags);
    if (renderer) renderer->popScissor();
  }

 private:
  Rect rect_;
};

// Redraws its picture into an offscreen target every frame before showing it.
class LivePicture : public Node {
 public:
  static LivePicture* create(Node* content) { return createRef<LivePicture>(content); }
  bool init(Node* content) {
    if (!Node::init()) return false;
    // The content is kept by reference but not added as a child, so Node::visit doesn't draw it a
    // second time straight into the window. Only the target is a child.
    content_ = content;
    target_ = RenderTexture::create(96, 96);
    if (!target_) return false;
    addChild(target_.get());
    return true;
  }
  void visit(Renderer* renderer, const AffineTransform& parent, std::uint32_t flags) override {
    // This has to come before Node::visit, which draws the target: the other way round the window
    // would show the picture of the frame before.
    if (renderer) target_->renderNode(content_.get(), renderer, Color4F{0.f, 0.2f, 0.f, 0.5f});
    Node::visit(renderer, parent, flags);
  }

 private:
  RefPtr<Node> content_;
  RefPtr<RenderTexture> target_;
};

Sprite* sprite(Texture2D* texture, float x, float y, float scale = 1.f, float rotation = 0.f) {
  Sprite* s = Sprite::createWithTexture(texture);
  s->setPosition(x, y);
  s->setScale(scale);
  s->setRotation(rotation);
  return s;
}

// Tints by a colour uniform and multiplies by a second texture on its own unit.
constexpr const char* kTintFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform vec4 u_tint;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * u_tint *
                 texture2D(u_mask, v_texCoord.yx).a;
}
)";

// Scenes take plain pointers from here with get(). The test declares this struct before it builds
// the scene and keeps it to the end of its body.
struct Textures {
  RefPtr<Texture2D> red = discTexture({240, 40, 30, 255});
  RefPtr<Texture2D> blue = discTexture({30, 60, 240, 200});
  RefPtr<Texture2D> opaque = solidTexture(16, 16, {200, 180, 40, 255});
};

// One scene of the parameterized test. The expected set works in both directions for CLEAR: a
// scene that leaves it out fails if the capture holds a clear.
struct SceneCase {
  const char* name;
  std::function<void(Scene*, const Textures&)> build;
  // Kinds of GL work the frame must show, so that the comparison covers them.
  std::set<Kind> expected;
};

// GoogleTest finds this overload by argument lookup and prints the scene's name instead of the raw
// bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

const SceneCase kScenes[] = {
    {"sprites_layers_blends",
     [](Scene* scene, const Textures& t) {
       // Both ends of the gradient are translucent (alpha 200 and 120), so the clear colour shows
       // through and the clear has to be part of the capture.
       scene->addChild(LayerGradient::create({20, 20, 80, 200}, {200, 80, 20, 120}));
       // Even sprites are blue and odd ones red, so neighbours in draw order never share a
       // texture. The x positions run from 30 to 283 in steps of 23, close enough for the discs to
       // overlap and blend.
       for (int i = 0; i < 12; ++i)
         scene->addChild(sprite(i % 2 ? t.red.get() : t.blue.get(), 30.f + 23.f * i,
                                60.f + 31.f * (i % 5), 0.6f + 0.15f * (i % 4), 13.f * i));
       Sprite* glow = sprite(t.red.get(), 160.f, 300.f, 2.3f, 20.f);
       glow->setBlendFunc(BlendFunc::ADDITIVE);
       scene->addChild(glow);
       scene->addChild(sprite(t.opaque.get(), 250.f, 400.f, 3.f));
       auto* shapes = DrawNode::create();
       shapes->drawSolidRect({10.f, 420.f}, {120.f, 470.f}, Color4F{0.3f, 0.9f, 0.4f, 0.6f});
       shapes->drawCircle({200.f, 200.f}, 50.f, 0.f, 24, false, Color4F::WHITE);
       scene->addChild(shapes);
     },
     {Kind::BEGIN, Kind::CLEAR, Kind::DRAW, Kind::END}},
    {"opaque_cover_hides_the_clear",
     [](Scene* scene, const Textures& t) {
       // Alpha 255 over the whole window makes the clear invisible. CLEAR is missing from the
       // expected set below, so the test demands that none was recorded.
       scene->addChild(LayerColor::create({90, 110, 130, 255}));
       scene->addChild(sprite(t.blue.get(), 100.f, 100.f, 1.5f));
     },
     {Kind::BEGIN, Kind::DRAW, Kind::END}},
    {"custom_program_uniforms_and_units",
     [](Scene* scene, const Textures& t) {
       GLProgram* program =
           GLProgram::createWithByteArrays(ShaderCache::defaultVertexShader(), kTintFragment);
       ASSERT_NE(program, nullptr);
       const float tints[3][4] = {
           {1.f, 0.5f, 0.5f, 1.f}, {0.4f, 1.f, 0.7f, 0.8f}, {1.f, 1.f, 0.2f, 1.f}};
       for (int i = 0; i < 3; ++i) {
         // Each sprite gets a state of its own on the one shared program. The draws then differ
         // only by uniforms, mask and position, and a replay that kept the values of the first
         // draw would show wrong tints on the second and third.
         GLProgramState* state = GLProgramState::create(program);
         state->setUniformVec4("u_tint", tints[i][0], tints[i][1], tints[i][2], tints[i][3]);
         state->setUniformTexture("u_mask", i == 1 ? t.blue.get() : t.red.get());
         Sprite* s = sprite(t.red.get(), 60.f + 90.f * i, 240.f, 1.4f, 10.f * i);
         s->setGLProgramState(state);
         scene->addChild(s);
       }
       Sprite* grey = sprite(t.blue.get(), 160.f, 400.f, 1.2f);
       // A sprite with a built-in program after the custom one makes the replay change programs
       // within the frame.
       grey->setGLProgramState(
           GLProgramState::getOrCreateWithGLProgramName(ShaderCache::POSITION_TEXTURE_GREY_SCALE));
       scene->addChild(grey);
     },
     {Kind::BEGIN, Kind::CLEAR, Kind::DRAW, Kind::END}},
    {"nested_stencils_and_scissors",
     [](Scene* scene, const Textures& t) {
       scene->addChild(LayerColor::create({250, 250, 250, 255}));
       Node* holes = Node::create();
       holes->addChild(sprite(t.red.get(), 120.f, 240.f, 2.f));
       ClippingNode* spotlight = ClippingNode::create(holes);
       spotlight->setInverted(true);
       // The red disc's alpha is 1 - d, so it passes 0.3 at d = 0.7. That is 22.4 texels from the
       // centre, or about 45 units at the sprite's scale of 2.
       spotlight->setAlphaThreshold(0.3f);
       spotlight->addChild(LayerColor::create({0, 0, 0, 200}));
       Node* square = DrawNode::create();
       static_cast<DrawNode*>(square)->drawSolidRect({150.f, 150.f}, {300.f, 330.f},
                                                     Color4F::WHITE);
       ClippingNode* inner = ClippingNode::create(square);
       inner->addChild(sprite(t.blue.get(), 200.f, 250.f, 3.f, 30.f));
       // Placing one clipping node inside the other makes the inner stencil work while the outer
       // one is still in force.
       spotlight->addChild(inner);
       scene->addChild(spotlight);
       ScissorNode* outer = ScissorNode::create({20.f, 20.f, 200.f, 120.f});
       // Rectangles are x, y, width, height. The outer one covers x 20 to 220 and y 20 to 140,
       // this one x 100 to 300 and y 0 to 90, so the nested sprite may show only in x 100 to 220
       // and y 20 to 90.
       ScissorNode* nested = ScissorNode::create({100.f, 0.f, 200.f, 90.f});
       nested->addChild(sprite(t.red.get(), 140.f, 60.f, 2.5f));
       outer->addChild(sprite(t.blue.get(), 60.f, 80.f, 2.f));
       outer->addChild(nested);
       scene->addChild(outer);
     },
     {Kind::BEGIN, Kind::DRAW, Kind::STENCIL, Kind::SCISSOR, Kind::END}},
    {"more_vertices_than_16_bit_indices_reach",
     [](Scene* scene, const Textures& t) {
       // Three batches of 7,000 quads: 84,000 vertices in the frame.
       for (int batch = 0; batch < 3; ++batch)
         for (int i = 0; i < 7000; ++i) {
           // At four vertices a sprite, two batches make 56,000 and the third goes past the 65,536
           // that 16-bit indices can address. The middle batch uses the other texture, which sets
           // it apart from its neighbours.
           Sprite* s = sprite(batch == 1 ? t.blue.get() : t.red.get(),
                              static_cast<float>((i * 37 + batch * 11) % 320),
                              static_cast<float>((i * 53 + batch * 7) % 480), 0.25f, i % 90);
           scene->addChild(s);
         }
     },
     {Kind::BEGIN, Kind::CLEAR, Kind::DRAW, Kind::END}},
    {"offscreen_target_drawn_every_frame",
     [](Scene* scene, const Textures& t) {
       // The content never joins the scene, so this reference keeps it until LivePicture holds its
       // own.
       RefPtr<Node> content(Node::create());
       content->addChild(sprite(t.red.get(), 40.f, 40.f, 1.f, 15.f));
       content->addChild(sprite(t.blue.get(), 60.f, 55.f, 0.8f));
       LivePicture* live = LivePicture::create(content.get());
       live->setPosition(160.f, 240.f);
       live->setScale(1.8f);
       scene->addChild(live);
     },
     {Kind::BEGIN, Kind::CLEAR, Kind::DRAW, Kind::TARGET, Kind::VIEWPORT, Kind::END}},
};

class FrameReplayPixels : public GLFixture, public testing::WithParamInterface<SceneCase> {
 protected:
  Image readFrame() {
    Image image;
    // An ASSERT macro needs a function that returns void, so a failed read is only noted here and
    // the image is returned all the same.
    EXPECT_TRUE(renderer_->captureFrame(image));
    return image;
  }
  // Paints the drawable a colour no scene uses, so a replay has to draw every pixel itself.
  static void spoil() {
    // glClear obeys the scissor test and the colour mask. Either one left over from the last frame
    // would keep old pixels, and a replay that drew nothing there could still pass.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Compares over the size of the first image, so the second must be at least as large. The count
  // is reset on entry, and the text describes the first differing pixel in row order, with the
  // engine's image expected as the first argument.
  static std::string firstDifference(const Image& a, const Image& b, int* count) {
    std::string first;
    *count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
      for (int x = 0; x < a.getWidth(); ++x) {
        const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
        // Alpha is left out of the comparison: only the visible colour counts.
        if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
        if (++*count == 1)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): engine " + str(p) +
                  ", replay " + str(q);
      }
    return first;
  }
};

TEST_P(FrameReplayPixels, TheReplayDrawsTheEnginesPixelsFrameAfterFrame) {
  const SceneCase& c = GetParam();
  Textures textures;
  c.build(scene(), textures);
  FrameCapture capture;
  renderer_->setFrameRecorder(&capture);
  const Image engineFrame = render(Color4F{0.1f, 0.1f, 0.15f, 1.f});
  // Without this the engine frames rendered in the loop below would go to the same recorder as the
  // captured one.
  renderer_->setFrameRecorder(nullptr);

  ASSERT_TRUE(capture.isReplayable());
  // The statistics are still those of the captured frame, since nothing has been rendered after
  // it.
  EXPECT_EQ(capture.getDraws().size(), renderer_->getFrameStats().drawCalls);
  std::set<Kind> seen;
  for (const auto& op : capture.getOps()) seen.insert(op.kind);
  for (Kind kind : c.expected)
    EXPECT_TRUE(seen.count(kind)) << "no op of kind " << static_cast<int>(kind);
  if (!c.expected.count(Kind::CLEAR)) {
    EXPECT_FALSE(seen.count(Kind::CLEAR));
  }

  FrameReplayer replayer;
  std::string error;
  ASSERT_TRUE(replayer.prepare(capture, &error)) << error;
  EXPECT_EQ(replayer.getDrawCalls(), capture.getDraws().size());
  // Twice, with an engine frame between: what the replay sets once per frame (uniforms, the
  // upload) must hold when it loops, and the engine's GL state must not leak into it.
  for (int round = 0; round < 2; ++round) {
    spoil();
    replayer.draw();
    int differing = 0;
    const std::string first = firstDifference(engineFrame, readFrame(), &differing);
    EXPECT_EQ(differing, 0) << "round " << round << ", first at " << first;
    // This frame serves two ends: it disturbs the GL state before the second round, and it shows
    // that the scene still renders the same picture, without which the comparison above would
    // prove nothing.
    const Image again = render(Color4F{0.1f, 0.1f, 0.15f, 1.f});
    firstDifference(engineFrame, again, &differing);
    ASSERT_EQ(differing, 0) << "the engine itself draws another picture";
  }
}

// The scene names become parts of test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, FrameReplayPixels, testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

class FrameReplayLimits : public GLFixture {};

TEST_F(FrameReplayLimits, AFrameWithForeignGLCodeIsNotReplayed) {
  Textures textures;
  scene()->addChild(sprite(textures.red.get(), 100.f, 100.f));
  FrameCapture capture;
  renderer_->setFrameRecorder(&capture);
  // The frame is driven by hand, because the custom command has to be added between beginFrame and
  // endFrame.
  renderer_->beginFrame(winSize(), Color4F::BLACK);
  scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  renderer_->addCustomCommand([] { glClearColor(0.f, 1.f, 0.f, 1.f); });
  renderer_->endFrame();
  renderer_->setFrameRecorder(nullptr);
  EXPECT_EQ(capture.getCustomCommands(), 1u);
  FrameReplayer replayer;
  std::string error;
  EXPECT_FALSE(replayer.prepare(capture, &error));
  EXPECT_FALSE(error.empty());

  // Half a frame (the recorder set after its start) is not a frame either.
  FrameCapture late;
  renderer_->beginFrame(winSize(), Color4F::BLACK);
  renderer_->setFrameRecorder(&late);
  scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  renderer_->endFrame();
  renderer_->setFrameRecorder(nullptr);
  EXPECT_FALSE(late.isReplayable());
  // The error string still holds the text of the first refusal, so only the result is checked
  // here.
  EXPECT_FALSE(replayer.prepare(late, &error));
}

TEST_F(FrameReplayLimits, FilledPixelsCountWhatTheWindowAndTheScissorLetThrough) {
  const RefPtr<Texture2D> square = solidTexture(100, 100, {200, 30, 30, 255});
  scene()->addChild(LayerColor::create({10, 40, 70, 160}));
  // A quarter inside the window, three quarters outside.
  scene()->addChild(sprite(square.get(), 0.f, 0.f));
  // 40 × 40 of it through the scissor.
  ScissorNode* window = ScissorNode::create({200.f, 200.f, 40.f, 40.f});
  window->addChild(sprite(square.get(), 220.f, 220.f));
  scene()->addChild(window);
  // Stencil shapes write no colour.
  ClippingNode* clip = ClippingNode::create(sprite(square.get(), 100.f, 300.f));
  // At scale 0.5 the child covers 50 × 50 = 2,500 pixels, all inside the stencil square. The
  // stencil itself would add 10,000 if it were counted.
  clip->addChild(sprite(square.get(), 100.f, 300.f, 0.5f));
  scene()->addChild(clip);
  FrameCapture capture;
  renderer_->setFrameRecorder(&capture);
  render();
  renderer_->setFrameRecorder(nullptr);
  // The full-window layer gives 153,600, the corner sprite 2,500, the scissored one 1,600 and the
  // clipped one 2,500: 160,200 in all. Overlapping pixels count once for each draw.
  EXPECT_NEAR(capture.countFilledPixels(), 320.0 * 480.0 + 2500.0 + 1600.0 + 2500.0, 1.0);
}

TEST_F(FrameReplayLimits, TheMeterComparesAndCountsEveryFrameItMeasures) {
  Textures textures;
  Sprite* moving = sprite(textures.blue.get(), 50.f, 50.f, 2.f);
  scene()->addChild(LayerColor::create({10, 40, 70, 160}));
  scene()->addChild(moving);
  bench::ReplayMeter meter(*renderer_, 1);
  const auto draw = [this] {
    renderer_->beginFrame(winSize(), Color4F::BLACK);
    scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_->endFrame();
  };
  int frame = 0;
  for (int i = 0; i < 4; ++i) {
    // The update moves the sprite to x = 90, 130, 170 and 210. It spans 128 units and stays wholly
    // inside the window each time, which the overdraw figure below relies on.
    const double seconds =
        meter.measureFrame([&] { moving->setPosition(50.f + 40.f * ++frame, 80.f); }, draw);
    EXPECT_GT(seconds, 0.0);
  }
  const auto& f = meter.getFigures();
  EXPECT_EQ(f.frames, 4);
  EXPECT_EQ(f.comparedFrames, 4);
  EXPECT_EQ(f.mismatchedPixelsMax, 0u);
  EXPECT_EQ(f.unreplayedFrames, 0);
  EXPECT_EQ(f.drawCallsMax, 2.0);
  // A translucent layer over the whole window and a 128 × 128 sprite.
  EXPECT_NEAR(f.overdraw(), 1.0 + 128.0 * 128.0 / (320.0 * 480.0), 0.01);
  EXPECT_GT(f.replayMs, 0.0);
  // The capture shows the last frame: the sprite where the last update put it.
  const auto& vertices = meter.getLastCapture().getVertices();
  ASSERT_EQ(vertices.size(), 8u);
  // The layer's four vertices come first, so index 4 is the sprite's first corner. After four
  // updates its left edge is at 50 + 160 - 64 = 146.
  EXPECT_FLOAT_EQ(vertices[4].x, 50.f + 40.f * 4 - 64.f);
}

}  // namespace
}  // namespace engine::test
