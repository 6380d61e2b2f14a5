/*
 * Checks the small text language that scripts input by frame number. Text is parsed whole or added
 * a line at a time, and injectInput then plays the commands of one frame into a view, whose
 * dispatcher passes them to listeners that record them. The tests compare those records with the
 * script, and check the errors for lines that are malformed or come too late.
 */
#include <gtest/gtest.h>

#include <cmath>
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
  // The highest frame named counts, even though its command is a screenshot and not input.
  EXPECT_EQ(script->lastFrame(), 12);

  // Declared before the view and the dispatcher, so the pool outlives them and holds the
  // autoreleased listeners until the test ends.
  engine::AutoreleasePool pool;
  engine::RefPtr<engine::GLView> view = engine::GLView::create("t", {100, 100});
  // The design matches the 100 × 100 frame, so script coordinates map onto it without scaling.
  view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::EXACT_FIT);
  engine::RefPtr<engine::EventDispatcher> dispatcher(new engine::EventDispatcher());
  // The new object starts with one reference and the RefPtr adds another. Releasing the first
  // leaves the RefPtr as sole owner.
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
    // Cleared per frame, so each entry holds only what that frame caused.
    seen.clear();
    script->injectInput(frame, *view);
    perFrame.push_back(seen);
  }
  EXPECT_EQ(perFrame[2], "b");
  EXPECT_EQ(perFrame[3], "m");
  EXPECT_EQ(perFrame[4], "e");
  // A tap begins and ends within one frame, and commands sharing a frame run in script order, so
  // the key comes last.
  EXPECT_EQ(perFrame[9], "beK");
  // Frame 5 has no command and frame 12 has just the screenshot, which is not input.
  EXPECT_EQ(perFrame[5] + perFrame[12], "");
  // A screenshot is due at frame 12 and cannot be taken with a null argument. Nothing is due at
  // frame 11, so the same null does no harm there.
  EXPECT_FALSE(script->captureScreenshots(12, nullptr));
  EXPECT_TRUE(script->captureScreenshots(11, nullptr));
}

TEST(InputScript, NamesTheLineThatDoesNotParse) {
  const char* bad[] = {"tap 1 2",       "at x tap 1 2",   "at 3 tap 1",       "at 3 key home",
                       "at 3 jump 1 2", "at -1 tap 1 2",  "at 3 tap 1 2 3",   "at 3 screenshot",
                       "at 3 dump",     "at 3 wheel 1 2", "at 3 wheel 1 2 x", "quit now"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(std::string("# ok\n") + line, error)) << line;
    // A match at position 0 means the message starts with this text. The remark in front makes the
    // bad line number 2, which shows that remarks count as lines.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

TEST(InputScript, TurnsTheWheelIntoAPinchAroundThePoint) {
  std::string error;
  auto script = InputScript::parse("at 1 wheel 50 40 2\nat 2 wheel 50 40 -1\n", error);
  ASSERT_TRUE(script) << error;
  engine::AutoreleasePool pool;
  engine::RefPtr<engine::GLView> view = engine::GLView::create("t", {100, 100});
  view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::EXACT_FIT);
  engine::RefPtr<engine::EventDispatcher> dispatcher(new engine::EventDispatcher());
  dispatcher->release();
  view->setEventDispatcher(dispatcher.get());
  std::vector<engine::Vec2> began, ended;
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
    began.push_back(touch->getLocation());
    return true;
  };
  touches->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
    ended.push_back(touch->getLocation());
  };
  dispatcher->addEventListenerWithFixedPriority(touches, 1);
  // The finger distance at the end divided by the distance at the start. It needs both fingers in
  // each list, hence the size checks before it and the clearing between the two turns.
  auto spread = [&] {
    return std::abs(ended[1].x - ended[0].x) / std::abs(began[1].x - began[0].x);
  };

  script->injectInput(1, *view);
  ASSERT_EQ(began.size(), 2u);
  ASSERT_EQ(ended.size(), 2u);
  // Each notch multiplies the distance by WHEEL_STEP, so 2 notches give its square and -1 gives
  // its inverse. With a step of 1.1 that would be 1.21 and about 0.91.
  EXPECT_NEAR(spread(), engine::GLView::WHEEL_STEP * engine::GLView::WHEEL_STEP, 1e-3);
  // The script's y of 40 is measured from the top, so it becomes 100 - 40 = 60.
  EXPECT_FLOAT_EQ(began[0].y, 60.f) << "design y is up";
  began.clear();
  ended.clear();
  script->injectInput(2, *view);
  EXPECT_NEAR(spread(), 1.f / engine::GLView::WHEEL_STEP, 1e-3);
  // Both fingers are lifted again within the frame.
  EXPECT_EQ(view->getActiveTouchCount(), 0u);
}

TEST(InputScript, TakesLinesOneAtATimeAndRefusesFramesThatHaveRun) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(script.addLine("at 5 tap 1 1", error, 0));
  EXPECT_TRUE(script.addLine("# a remark", error, 3));
  // The last argument is the next frame to run. Frame 2 lies before 3 and is refused, while frame
  // 3 itself is still accepted below.
  EXPECT_FALSE(script.addLine("at 2 dump x.json", error, 3));
  EXPECT_EQ(error, "line 3: frame 2 has run already (the next is 3)");
  EXPECT_TRUE(script.addLine("at 3 dump x.json", error, 3));
  // The later line for frame 3 does not lower the last frame, which stays the highest one
  // accepted.
  EXPECT_EQ(script.lastFrame(), 5);
  EXPECT_FALSE(script.isQuit());
  EXPECT_TRUE(script.addLine("quit", error));
  EXPECT_TRUE(script.isQuit());
  // After quit, no line is taken, and the refused frame 9 leaves the last frame at 5.
  EXPECT_FALSE(script.addLine("at 9 tap 1 1", error));
  EXPECT_EQ(script.lastFrame(), 5);
}

}  // namespace
}  // namespace tessaroam
