// Text at 1.5 times the design size (a 1080 × 1920 window over the 720 × 1280 design area):
// 200 labels of a typical length, rasterised and drawn. Cold: every label is new, so each
// frame lays out and rasterises all of them; warm: the same labels drawn again from their
// textures. Offscreen GL on Mesa's software rasteriser; each frame ends with a read-back so
// that drawing is inside the time. The labels draw from shared text pages; the OwnTextures
// runs give every label a texture of its own, as the reference for the pages' figures.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/OffscreenWindow.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextPageAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kDesignWidth = 720.f;
constexpr float kDesignHeight = 1280.f;
constexpr int kLabels = 200;

bench::OffscreenWindow* gContext = nullptr;

void addLabels(Scene* scene, int generation) {
  const std::string& font = Label::getDefaultFontPath();
  for (int i = 0; i < kLabels; ++i) {
    Label* label = Label::createWithTTF("Level " + std::to_string(i + 1 + generation) + ": 3 stars",
                                        font, 24.f + (i % 4) * 4.f);
    label->setPosition(80.f + (i % 4) * 170.f, 20.f + (i / 4) * 25.f);
    scene->addChild(label);
  }
}

void frames(benchmark::State& state, bool cold, bool pages = true) {
  if (!gContext) {
    state.SkipWithError("no GL ES context");
    return;
  }
  TextPageAtlas::shared().setEnabled(pages);
  AutoreleasePool pool;
  std::unique_ptr<GLRenderer> renderer(GLRenderer::create());
  renderer->setViewport({0.f, 0.f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
  const Size design{kDesignWidth, kDesignHeight};
  RefPtr<Scene> scene(Scene::create());
  addLabels(scene.get(), 0);
  int generation = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      scene = Scene::create();
      pool.clear();
      state.ResumeTiming();
      addLabels(scene.get(), ++generation);
    }
    renderer->beginFrame(design, Color4F{0.1f, 0.2f, 0.4f, 1.f});
    scene->visit(renderer.get(), AffineTransform::IDENTITY, 0);
    renderer->endFrame();
    std::uint8_t p[4];
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    benchmark::DoNotOptimize(p[0]);
  }
  state.counters["draw_calls"] = renderer->getFrameStats().drawCalls;
  state.counters["texture_MB"] = renderer->getFrameStats().textureBytes / 1e6;
  state.counters["content_scale"] = renderer->getContentScale();
  state.counters["text_pages"] = static_cast<double>(TextPageAtlas::shared().getPageCount());
  scene = nullptr;
  pool.clear();
  ShaderCache::destroyInstance();
  renderer.reset();
  TextPageAtlas::shared().setEnabled(true);
}

void BM_Labels200_Scale1_5_Cold(benchmark::State& s) { frames(s, true); }
void BM_Labels200_Scale1_5_Warm(benchmark::State& s) { frames(s, false); }
BENCHMARK(BM_Labels200_Scale1_5_Cold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Labels200_Scale1_5_Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Labels200_Scale1_5_Cold_OwnTextures(benchmark::State& s) { frames(s, true, false); }
void BM_Labels200_Scale1_5_Warm_OwnTextures(benchmark::State& s) { frames(s, false, false); }
BENCHMARK(BM_Labels200_Scale1_5_Cold_OwnTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Labels200_Scale1_5_Warm_OwnTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::OffscreenWindow context;
  if (context.open(kWidth, kHeight))
    gContext = &context;
  else
    std::fprintf(stderr, "bench_labels: no GL ES context %s\n", context.error().c_str());
  benchmark::RunSpecifiedBenchmarks();
  TextureCache::destroyInstance();
  Director::destroyInstance();
  benchmark::Shutdown();
  return 0;
}
