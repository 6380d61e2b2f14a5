// Cost of one whole frame (main-thread queue, timers, actions, visit; nothing drawn) for a
// tree of `nodes` nodes: 100 branches of equal size under the scene, every node turning with a
// repeat-forever rotation and ticking a keyed every-frame schedule. The counter ns_per_node is
// the frame time divided by the number of nodes.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;
constexpr int kBranches = 100;

void animate(Node* node, std::uint64_t* ticks) {
  node->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
  node->schedule([ticks](float) { ++*ticks; }, "TICK");
}

void BM_SceneFrame(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  Director* director = Director::getInstance();
  RefPtr<GLView> view(GLView::create("bench", Size{720.f, 1280.f}));
  director->setOpenGLView(view);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  director->stepFrame(0.f);

  std::uint64_t ticks = 0;
  const int perBranch = nodes / kBranches - 1;  // the branch node itself counts
  for (int b = 0; b < kBranches; ++b) {
    Node* branch = Node::create();
    branch->setPosition(static_cast<float>(b * 7), static_cast<float>(b * 11));
    animate(branch, &ticks);
    scene->addChild(branch, b % 5);
    for (int i = 0; i < perBranch; ++i) {
      Node* leaf = Node::create();
      leaf->setContentSize({20.f, 20.f});
      leaf->setAnchorPoint({0.5f, 0.5f});
      leaf->setPosition(static_cast<float>(i % 30), static_cast<float>(i / 30));
      animate(leaf, &ticks);
      branch->addChild(leaf, i % 3);
    }
  }
  director->stepFrame(kFrame);

  for (auto _ : state) director->stepFrame(kFrame);

  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(nodes) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(ticks);
  view = nullptr;
  Director::destroyInstance();
}

BENCHMARK(BM_SceneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
