#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"

namespace tessaroam {
namespace {

TEST(InputScript, InjectsEachFramesInputIntoTheView) {
  std::string error;
  auto script = InputScript::parse(
      "# a drag, then a tap and the back key\n"
      "at 2 down 10 20\n"
      "at 3 move 30 20\n"
      "\n"
      "at 4 up 30 20\n"
      "at 9 tap 5 5\n"
      "at 9 key back\n"
      "at 12 screenshot /tmp/x.png\n",
      error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->lastFrame(), 12);

  engine::AutoreleasePool pool;
  engine::RefPtr<engine::GLView> view = engine::GLView::create("t", {100, 100});
  view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::EXACT_FIT);
  engine::RefPtr<engine::EventDispatcher> dispatcher(new engine::EventDispatcher());
  dispatcher->release();
  view->setEventDispatcher(dispatcher.get());
  std::string seen;
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    seen += "b";
    return true;
  };
  touches->onTouchMoved = [&](engine::Touch*, engine::Event*) { seen += "m"; };
  touches->onTouchEnded = [&](engine::Touch*, engine::Event*) { seen += "e"; };
  dispatcher->addEventListenerWithFixedPriority(touches, 1);
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) seen += "K";
  };
  dispatcher->addEventListenerWithFixedPriority(keys, 1);

  std::vector<std::string> perFrame;
  for (int frame = 0; frame <= 12; ++frame) {
    seen.clear();
    script->injectInput(frame, *view);
    perFrame.push_back(seen);
  }
  EXPECT_EQ(perFrame[2], "b");
  EXPECT_EQ(perFrame[3], "m");
  EXPECT_EQ(perFrame[4], "e");
  EXPECT_EQ(perFrame[9], "beK");
  EXPECT_EQ(perFrame[5] + perFrame[12], "");
  EXPECT_FALSE(script->captureScreenshots(12, nullptr));
  EXPECT_TRUE(script->captureScreenshots(11, nullptr));
}

TEST(InputScript, NamesTheLineThatDoesNotParse) {
  const char* bad[] = {"tap 1 2",       "at x tap 1 2",  "at 3 tap 1",     "at 3 key home",
                       "at 3 jump 1 2", "at -1 tap 1 2", "at 3 tap 1 2 3", "at 3 screenshot"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(std::string("# ok\n") + line, error)) << line;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace tessaroam
