// Cost of one touch through the dispatcher when the scene-graph order is rebuilt for every
// event: a tree of `nodes` nodes (100 branches of equal size) with `listeners` node-bound touch
// listeners spread over the leaves, none of which claims, so every listener is asked.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"

namespace {

using namespace engine;

// A running scene on the director, seen through a one-pixel-per-point view.
Scene* runScene(GLView** view) {
  Director* director = Director::getInstance();
  *view = GLView::create("bench", Size{720, 1280});
  director->setOpenGLView(*view);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  director->stepFrame(0.f);
  return scene;
}

void BM_TouchBeganAndEnded(benchmark::State& state) {
  const int nodeCount = static_cast<int>(state.range(0));
  const int listenerCount = static_cast<int>(state.range(1));
  Director* director = Director::getInstance();
  GLView* view = nullptr;
  Scene* scene = runScene(&view);

  constexpr int kBranches = 100;
  std::vector<Node*> leaves;
  for (int b = 0; b < kBranches; ++b) {
    Node* branch = Node::create();
    scene->addChild(branch, b % 3 - 1);
    for (int i = 0; i < nodeCount / kBranches - 1; ++i) {
      Node* leaf = Node::create();
      branch->addChild(leaf, i % 5 - 2);
      leaves.push_back(leaf);
    }
  }
  EventDispatcher* dispatcher = director->getEventDispatcher();
  std::int64_t calls = 0;
  for (int i = 0; i < listenerCount && !leaves.empty(); ++i) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&calls](Touch*, Event*) {
      ++calls;
      return false;
    };
    Node* leaf = leaves[(static_cast<std::size_t>(i) * 7919u) % leaves.size()];
    dispatcher->addEventListenerWithSceneGraphPriority(listener, leaf);
  }
  director->stepFrame(0.f);

  for (auto _ : state) {
    view->touchBegin(100.f, 100.f);
    view->touchEnd(100.f, 100.f);
  }
  benchmark::DoNotOptimize(calls);
  state.counters["listeners_asked"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  Director::destroyInstance();
}

// A drag: one finger claimed by one listener among many moves every frame. Past began only the
// claimers are ordered; the rest costs one scan of the claims per listener.
void BM_TouchMovedWithOneClaimer(benchmark::State& state) {
  const int listenerCount = static_cast<int>(state.range(0));
  Director* director = Director::getInstance();
  GLView* view = nullptr;
  Scene* scene = runScene(&view);
  EventDispatcher* dispatcher = director->getEventDispatcher();
  std::int64_t moves = 0;
  for (int i = 0; i < listenerCount; ++i) {
    Node* node = Node::create();
    scene->addChild(node, i % 7);
    auto* listener = EventListenerTouchOneByOne::create();
    const bool claims = i == listenerCount / 2;
    listener->onTouchBegan = [claims](Touch*, Event*) { return claims; };
    listener->onTouchMoved = [&moves](Touch*, Event*) { ++moves; };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
  }
  director->stepFrame(0.f);
  view->touchBegin(100.f, 100.f);
  float x = 100.f;
  for (auto _ : state) view->touchMove(x += 0.01f, 100.f);
  view->touchEnd(x, 100.f);
  benchmark::DoNotOptimize(moves);
  Director::destroyInstance();
}

BENCHMARK(BM_TouchMovedWithOneClaimer)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TouchBeganAndEnded)
    ->Args({1000, 10})
    ->Args({1000, 100})
    ->Args({10000, 10})
    ->Args({10000, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
