/*
 * Feeds hand-made SDL events to SdlGLView and checks the touches, keys and background calls that
 * come out. The events go straight to handleEvent, so no real input or SDL event queue is
 * involved. One hidden window is shared by the tests, while each test attaches its own dispatcher
 * and listeners in SetUp and detaches them in TearDown.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/sdl/SdlGLView.h"

namespace engine::sdl {
namespace {

struct Seen {
  std::string phase;
  int id;
  Vec2 location;
};

// A 360 × 640 offscreen window showing the 720 × 1280 design: one window pixel is two points.
// One window serves every test and lives until the process ends: shutting SDL's video down
// unloads Mesa's driver, whose own allocations leak checkers then cannot attribute.
SdlGLView* sharedView() {
  // The lambda runs once, on first use. A failed creation is remembered as null, so every test
  // then stops at the assertion in SetUp instead of trying again.
  static SdlGLView* view = [] {
    SdlGLView::Options options;
    options.width = 360;
    options.height = 640;
    options.hidden = true;
    SdlGLView* created = SdlGLView::create(options, GLContextAttrs{});
    // This extra reference is never released: it keeps the view alive when the pool of the first
    // test drains.
    if (created) created->retain();
    return created;
  }();
  return view;
}

class SdlGLViewTest : public testing::Test {
 protected:
  void SetUp() override {
    view_ = sharedView();
    ASSERT_TRUE(view_) << SdlGLView::lastError();
    view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    // Clears callbacks left by an earlier test, whose lambdas may refer to locals that no longer
    // exist.
    view_->setBackgroundCallbacks({}, {});
    dispatcher_ = new EventDispatcher();
    dispatcher_->release();
    view_->setEventDispatcher(dispatcher_.get());

    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* t, Event*) {
      seen_.push_back({"began", t->getId(), t->getLocation()});
      return true;
    };
    touches->onTouchMoved = [this](Touch* t, Event*) {
      seen_.push_back({"moved", t->getId(), t->getLocation()});
    };
    touches->onTouchEnded = [this](Touch* t, Event*) {
      seen_.push_back({"ended", t->getId(), t->getLocation()});
    };
    touches->onTouchCancelled = [this](Touch* t, Event*) {
      seen_.push_back({"cancelled", t->getId(), t->getLocation()});
    };
    dispatcher_->addEventListenerWithFixedPriority(touches, -1);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode k, Event*) { keys_.push_back({k, true}); };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode k, Event*) { keys_.push_back({k, false}); };
    dispatcher_->addEventListenerWithFixedPriority(keys, -1);
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields filled in must match the type: motion for moves, button
    // for presses and releases.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = 0;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
    }
    view_->handleEvent(e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window: (0.25, 0.75) is x = 0.25 × 720 = 180
    // and y = 1280 - 0.75 × 1280 = 320.
    e.tfinger.x = x;
    e.tfinger.y = y;
    view_->handleEvent(e);
  }
  void key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    view_->handleEvent(e);
  }
  void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    view_->handleEvent(e);
  }

  void TearDown() override {
    // The view outlives the fixture that the listeners point to, so they must be cut off here. The
    // check matters because googletest runs TearDown even after a fatal failure in SetUp.
    if (view_) view_->setEventDispatcher(nullptr);
  }

  AutoreleasePool pool_;
  RefPtr<SdlGLView> view_;
  RefPtr<EventDispatcher> dispatcher_;
  std::vector<Seen> seen_;
  // The flag is true for a press and false for a release.
  std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys_;
};

TEST_F(SdlGLViewTest, TheMouseIsFingerZeroInDesignPoints) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  mouse(SDL_MOUSEMOTION, 110, 220);
  mouse(SDL_MOUSEBUTTONUP, 110, 220);
  mouse(SDL_MOUSEMOTION, 300, 300);  // not pressed: no touch
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].phase, "began");
  EXPECT_EQ(seen_[0].id, 0);
  // Window pixels count double in design points: x = 100 × 2, and y = 1280 - 200 × 2 with the axis
  // flipped.
  EXPECT_EQ(seen_[0].location, Vec2(200, 1280 - 400));
  EXPECT_EQ(seen_[1].location, Vec2(220, 1280 - 440));
  EXPECT_EQ(seen_[2].phase, "ended");
}

TEST_F(SdlGLViewTest, FingersGetIdsFromZeroAndFocusLossCancelsThem) {
  finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 901, 0.25f, 0.75f);
  finger(SDL_FINGERMOTION, 901, 0.25f, 0.5f);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  // Two began, one moved, and one cancelled for each finger still down when the focus went.
  ASSERT_EQ(seen_.size(), 5u);
  EXPECT_EQ(seen_[0].id, 0);
  EXPECT_EQ(seen_[0].location, Vec2(360, 640));
  EXPECT_EQ(seen_[1].id, 1);
  EXPECT_EQ(seen_[1].location, Vec2(180, 320));
  EXPECT_EQ(seen_[2].phase, "moved");
  EXPECT_EQ(seen_[3].phase, "cancelled");
  EXPECT_EQ(seen_[4].phase, "cancelled");
  EXPECT_EQ(view_->getActiveTouchCount(), 0u);
}

TEST_F(SdlGLViewTest, EscapeBackspaceAndTheBackButtonAreTheBackKey) {
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    key(SDL_KEYDOWN, sym);
    key(SDL_KEYUP, sym);
  }
  ASSERT_EQ(keys_.size(), 6u);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    EXPECT_EQ(keys_[i].first, EventKeyboard::KeyCode::KEY_BACK);
    // Each key was pressed and then released, so even indices are presses.
    EXPECT_EQ(keys_[i].second, i % 2 == 0);
  }
}

TEST_F(SdlGLViewTest, WheelNotchIsATwoFingerPinchAroundThePointer) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  view_->handleEvent(e);
  // began ×2, both fingers moved in one event, ended ×2
  ASSERT_EQ(seen_.size(), 6u);
  EXPECT_EQ(seen_[0].id, 0);
  EXPECT_EQ(seen_[1].id, 1);
  EXPECT_EQ(seen_[2].phase, "moved");
  EXPECT_EQ(seen_[3].phase, "moved");
  // One notch widens the gap between the two fingers by a tenth. The event carries no pointer
  // position, so the pointer is taken from the midpoint of the two began points.
  const float before = seen_[0].location.distance(seen_[1].location);
  const float after = seen_[2].location.distance(seen_[3].location);
  EXPECT_NEAR(after / before, 1.1f, 1e-4f);
  // The fingers spread about the pointer, which stays their midpoint.
  const Vec2 pointer = (seen_[0].location + seen_[1].location) * 0.5f;
  const Vec2 midpoint = (seen_[2].location + seen_[3].location) * 0.5f;
  EXPECT_NEAR(midpoint.x, pointer.x, 1e-3f);
  EXPECT_NEAR(midpoint.y, pointer.y, 1e-3f);
  EXPECT_EQ(seen_[4].phase, "ended");
  EXPECT_EQ(seen_[5].phase, "ended");
  EXPECT_EQ(view_->getActiveTouchCount(), 0u);
}

TEST_F(SdlGLViewTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
  std::string calls;
  view_->setBackgroundCallbacks([&] { calls += "B"; }, [&] { calls += "F"; });
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_RESTORED);
  // The repeated events add nothing: a callback fires on a change of state, not for each window
  // event.
  EXPECT_EQ(calls, "BF");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  view_->handleEvent(quit);
  EXPECT_TRUE(view_->windowShouldClose());
}

}  // namespace
}  // namespace engine::sdl
