// Frame cost of sprites through the engine (visit, batching, GL) against a minimal hand-written
// GL ES 2 loop drawing the same quads from one rebuilt vertex buffer with one draw call.
//
// Offscreen 720 × 1280 (SDL's offscreen driver, Mesa's software rasteriser); every frame ends
// with a one-pixel read-back so that rasterisation is inside the measured time. Reported: the
// median of three repetitions of each case and the engine / raw ratios of those medians; and
// the same ratios measured frame by frame with engine and raw frames alternating
// (BM_Paired_*: engine_raw_ratio beside ratio_goal), which hold up under load.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/OffscreenWindow.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/render/gl/GLRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kTextureSize = 64;

// ---- the offscreen context -----------------------------------------------------------------

bench::OffscreenWindow* gContext = nullptr;

// A soft disc: every texel blends.
std::vector<std::uint8_t> discPixels(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px(kTextureSize * kTextureSize * 4);
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      const float dx = (x + 0.5f) / kTextureSize - 0.5f, dy = (y + 0.5f) / kTextureSize - 0.5f;
      const float a = std::fmax(0.f, 1.f - std::sqrt(dx * dx + dy * dy) * 2.f) * 0.9f + 0.1f;
      std::uint8_t* p = &px[(y * kTextureSize + x) * 4];
      const auto alpha = static_cast<std::uint8_t>(a * 255.f);
      p[0] = static_cast<std::uint8_t>(r * alpha / 255),
      p[1] = static_cast<std::uint8_t>(g * alpha / 255);
      p[2] = static_cast<std::uint8_t>(b * alpha / 255), p[3] = alpha;
    }
  return px;
}

// ---- movement shared by both loops -----------------------------------------------------------

struct Mover {
  std::vector<float> x, y, vx, vy;
  explicit Mover(int n) : x(n), y(n), vx(n), vy(n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(0.f, kWidth), py(0.f, kHeight), v(-3.f, 3.f);
    for (int i = 0; i < n; ++i) x[i] = px(rng), y[i] = py(rng), vx[i] = v(rng), vy[i] = v(rng);
  }
  void step() {
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] += vx[i];
      y[i] += vy[i];
      if (x[i] < 0.f || x[i] > kWidth) vx[i] = -vx[i];
      if (y[i] < 0.f || y[i] > kHeight) vy[i] = -vy[i];
    }
  }
};

void readOnePixel() {
  std::uint8_t p[4];
  glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  benchmark::DoNotOptimize(p[0]);
}

// ---- the engine
// ----------------------------------------------------------------------------------

// One screen of moving sprites through the engine: made once, drawn a frame at a time.
class EngineSprites {
 public:
  EngineSprites(int count, float drawnSize, int textureCount, bool grouped, bool paged)
      : count_(count), mover_(count) {
    renderer_.reset(GLRenderer::create());
    if (!renderer_) return;
    renderer_->setViewport({0.f, 0.f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    images_.resize(static_cast<std::size_t>(textureCount));
    std::vector<std::pair<std::string, const Image*>> named;
    for (int t = 0; t < textureCount; ++t) {
      auto px =
          discPixels(static_cast<std::uint8_t>(255 - t * 4), static_cast<std::uint8_t>(t * 5), 200);
      textures_.emplace_back(Texture2D::createWithData(px.data(), kTextureSize, kTextureSize));
      images_[static_cast<std::size_t>(t)].initWithRawData(px.data(), kTextureSize, kTextureSize,
                                                           true);
      named.emplace_back("disc_" + std::to_string(t), &images_[static_cast<std::size_t>(t)]);
    }
    // The screen's pictures on shared pages, as a screen of many small pictures loads them.
    if (paged) {
      pages_ = TexturePageGroup::create("bench");
      pages_->addDecodedImages(named);
    }
    scene_ = Scene::create();
    std::mt19937 rng(11);
    for (int i = 0; i < count; ++i) {
      const int t = grouped ? i * textureCount / count
                            : static_cast<int>(rng() % static_cast<unsigned>(textureCount));
      Sprite* s = paged ? Sprite::create("disc_" + std::to_string(t))
                        : Sprite::createWithTexture(textures_[static_cast<std::size_t>(t)].get());
      s->setScale(drawnSize / kTextureSize);
      scene_->addChild(s);
      sprites_.push_back(s);
    }
  }
  ~EngineSprites() {
    scene_ = nullptr;
    if (pages_) pages_->releasePages();
    pages_ = nullptr;
    sprites_.clear();
    textures_.clear();
    pool_.clear();
    ShaderCache::destroyInstance();
    renderer_.reset();
  }
  bool ok() const { return renderer_ != nullptr; }

  // Moves the sprites, draws them, and reads one pixel back so the rasterising is done.
  void frame() {
    mover_.step();
    for (int i = 0; i < count_; ++i)
      sprites_[static_cast<std::size_t>(i)]->setPosition(mover_.x[i], mover_.y[i]);
    const Size design{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    renderer_->beginFrame(design, Color4F{0.1f, 0.1f, 0.1f, 1.f});
    scene_->visit(renderer_.get(), AffineTransform::IDENTITY, 0);
    renderer_->endFrame();
    readOnePixel();
  }
  const FrameStats& stats() const { return renderer_->getFrameStats(); }

 private:
  AutoreleasePool pool_;
  int count_;
  Mover mover_;
  std::unique_ptr<GLRenderer> renderer_;
  std::vector<RefPtr<Texture2D>> textures_;
  std::vector<Image> images_;
  RefPtr<TexturePageGroup> pages_;
  RefPtr<Scene> scene_;
  std::vector<Sprite*> sprites_;
};

void engineFrames(benchmark::State& state, int count, float drawnSize, int textureCount,
                  bool grouped, bool paged = false) {
  if (!gContext) {
    state.SkipWithError("no GL ES context");
    return;
  }
  EngineSprites engine(count, drawnSize, textureCount, grouped, paged);
  if (!engine.ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) engine.frame();
  state.counters["draw_calls"] = engine.stats().drawCalls;
  state.counters["quads"] = engine.stats().quads;
  state.counters["texture_MB"] = engine.stats().textureBytes / 1e6;
  state.counters["overdraw"] = engine.stats().overdraw();
}

// ---- the hand-written loop ---------------------------------------------------------------------

GLuint compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// The same quads through a minimal GL ES 2 loop: one program, one texture, one vertex buffer
// rebuilt every frame, one draw call.
class RawSprites {
 public:
  RawSprites(int count, float drawnSize) : count_(count), half_(drawnSize / 2.f), mover_(count) {
    const char* vs =
        "attribute vec4 p; attribute vec4 c; attribute vec2 t; uniform mat4 m;"
        "varying vec4 vc; varying vec2 vt;"
        "void main() { gl_Position = m * p; vc = c; vt = t; }";
    const char* fs =
        "precision mediump float; varying vec4 vc; varying vec2 vt; uniform sampler2D s;"
        "void main() { gl_FragColor = texture2D(s, vt) * vc; }";
    program_ = glCreateProgram();
    vs_ = compile(GL_VERTEX_SHADER, vs);
    fs_ = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program_, vs_);
    glAttachShader(program_, fs_);
    glBindAttribLocation(program_, 0, "p");
    glBindAttribLocation(program_, 1, "c");
    glBindAttribLocation(program_, 2, "t");
    glLinkProgram(program_);

    glGenTextures(1, &texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    auto px = discPixels(255, 0, 200);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    vertices_.resize(static_cast<std::size_t>(count) * 4);
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(count) * 6);
    for (int q = 0; q < count; ++q) {
      const auto b = static_cast<std::uint16_t>(q * 4);
      const std::uint16_t pattern[6] = {b,
                                        static_cast<std::uint16_t>(b + 1),
                                        static_cast<std::uint16_t>(b + 2),
                                        static_cast<std::uint16_t>(b + 2),
                                        static_cast<std::uint16_t>(b + 1),
                                        static_cast<std::uint16_t>(b + 3)};
      std::copy(std::begin(pattern), std::end(pattern), indices.begin() + q * 6);
    }
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<GLsizei>(indices.size());
  }
  ~RawSprites() {
    glDeleteBuffers(2, buffers_);
    glDeleteTextures(1, &texture_);
    glDeleteProgram(program_);
    glDeleteShader(vs_);
    glDeleteShader(fs_);
  }

  // Its whole GL state is set every frame, so it may alternate with the engine's frames.
  void frame() {
    mover_.step();
    for (int i = 0; i < count_; ++i) {
      const float x = mover_.x[i], y = mover_.y[i], h = half_;
      V* q = &vertices_[static_cast<std::size_t>(i) * 4];
      q[0] = {x - h, y - h, {255, 255, 255, 255}, 0.f, 1.f};
      q[1] = {x + h, y - h, {255, 255, 255, 255}, 1.f, 1.f};
      q[2] = {x - h, y + h, {255, 255, 255, 255}, 0.f, 0.f};
      q[3] = {x + h, y + h, {255, 255, 255, 255}, 1.f, 0.f};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program_);
    const float m[16] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program_, "m"), 1, GL_FALSE, m);
    glUniform1i(glGetUniformLocation(program_, "s"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.1f, 0.1f, 0.1f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    readOnePixel();
  }

 private:
  struct V {
    float x, y;
    std::uint8_t c[4];
    float u, v;
  };
  int count_;
  float half_;
  Mover mover_;
  GLuint program_ = 0, vs_ = 0, fs_ = 0, texture_ = 0;
  GLuint buffers_[2] = {0, 0};
  GLsizei indexCount_ = 0;
  std::vector<V> vertices_;
};

void rawFrames(benchmark::State& state, int count, float drawnSize) {
  if (!gContext) {
    state.SkipWithError("no GL ES context");
    return;
  }
  RawSprites raw(count, drawnSize);
  for (auto _ : state) raw.frame();
  state.counters["draw_calls"] = 1;
  state.counters["quads"] = count;
}

// Engine and raw frames alternating, each timed on its own: load from elsewhere on the machine
// falls on both alike, so their ratio holds even when the times swing. Reported: the two mean
// frame times and their ratio beside its goal.
void pairedFrames(benchmark::State& state, int count, float drawnSize, double goal) {
  if (!gContext) {
    state.SkipWithError("no GL ES context");
    return;
  }
  EngineSprites engine(count, drawnSize, 1, true, false);
  RawSprites raw(count, drawnSize);
  if (!engine.ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0.0, rawSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.frame();
    const auto t1 = Clock::now();
    raw.frame();
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = frames > 0 ? 1e3 * engineSeconds / frames : 0.0;
  state.counters["raw_ms"] = frames > 0 ? 1e3 * rawSeconds / frames : 0.0;
  state.counters["engine_raw_ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
  state.counters["ratio_goal"] = goal;
}

// ---- cases -------------------------------------------------------------------------------------

void BM_Engine_10000_64px(benchmark::State& s) { engineFrames(s, 10000, 64.f, 1, true); }
void BM_Raw_10000_64px(benchmark::State& s) { rawFrames(s, 10000, 64.f); }
void BM_Engine_10000_8px(benchmark::State& s) { engineFrames(s, 10000, 8.f, 1, true); }
void BM_Raw_10000_8px(benchmark::State& s) { rawFrames(s, 10000, 8.f); }
// 2,000 sprites over 50 textures: drawn in random texture order, and grouped by texture.
void BM_Engine_2000_50tex_mixed(benchmark::State& s) { engineFrames(s, 2000, 32.f, 50, false); }
void BM_Engine_2000_50tex_grouped(benchmark::State& s) { engineFrames(s, 2000, 32.f, 50, true); }
// The same 50 pictures packed into a page group (TexturePageGroup), in random order.
void BM_Engine_2000_50tex_mixed_paged(benchmark::State& s) {
  engineFrames(s, 2000, 32.f, 50, false, true);
}
// The engine / raw ratios measured frame by frame (engine frame, raw frame, engine frame, ...).
void BM_Paired_10000_64px(benchmark::State& s) { pairedFrames(s, 10000, 64.f, 1.05); }
void BM_Paired_10000_8px(benchmark::State& s) { pairedFrames(s, 10000, 8.f, 1.10); }

#define SPRITE_CASE(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->MinTime(1.0)

SPRITE_CASE(BM_Engine_10000_64px);
SPRITE_CASE(BM_Raw_10000_64px);
SPRITE_CASE(BM_Engine_10000_8px);
SPRITE_CASE(BM_Raw_10000_8px);
SPRITE_CASE(BM_Engine_2000_50tex_mixed);
SPRITE_CASE(BM_Engine_2000_50tex_grouped);
SPRITE_CASE(BM_Engine_2000_50tex_mixed_paged);
BENCHMARK(BM_Paired_10000_64px)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_Paired_10000_8px)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Keeps the medians so the ratios can be printed after the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the engine and raw cases interleave by default, so that load from other
  // processes on the machine falls on both alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0) given = true;
  if (!given) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  bench::OffscreenWindow context;
  if (context.open(kWidth, kHeight))
    gContext = &context;
  else
    std::fprintf(stderr, "bench_sprites: %s\n", context.error().c_str());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ratio = [&](const char* engineName, const char* rawName, double goal) {
    auto e = reporter.medians.find(engineName), r = reporter.medians.find(rawName);
    if (e == reporter.medians.end() || r == reporter.medians.end() || r->second <= 0.0) return;
    std::printf("%-28s engine %.2f ms / raw %.2f ms = %.3f (goal <= %.2f)\n", engineName + 10,
                e->second, r->second, e->second / r->second, goal);
  };
  ratio("BM_Engine_10000_64px", "BM_Raw_10000_64px", 1.05);
  ratio("BM_Engine_10000_8px", "BM_Raw_10000_8px", 1.10);
  TextureCache::destroyInstance();
  Director::destroyInstance();
  benchmark::Shutdown();
  return 0;
}
