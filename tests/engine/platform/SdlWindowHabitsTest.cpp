#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/sdl/SdlGLView.h"

namespace engine::sdl {
namespace {

// A shown 400 × 700 window on the offscreen driver (its screen is 1024 × 768), so full screen
// really changes its size. It lives until the process ends, as the other SDL view tests' one.
SdlGLView* habitsView() {
  static SdlGLView* view = [] {
    SdlGLView::Options options;
    options.width = 400;
    options.height = 700;
    SdlGLView* created = SdlGLView::create(options, GLContextAttrs{});
    if (created) created->retain();
    return created;
  }();
  return view;
}

class SdlWindowHabits : public testing::Test {
 protected:
  void SetUp() override {
    view_ = habitsView();
    ASSERT_TRUE(view_) << SdlGLView::lastError();
    view_->setFullscreen(false);
    SDL_SetWindowSize(view_->getWindow(), 400, 700);
    SDL_SetWindowPosition(view_->getWindow(), 100, 30);
    view_->pollEvents();
    view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    dispatcher_ = new EventDispatcher();
    dispatcher_->release();
    view_->setEventDispatcher(dispatcher_.get());
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode k, Event*) { keys_.push_back(k); };
    dispatcher_->addEventListenerWithFixedPriority(keys, -1);
  }
  void TearDown() override {
    if (view_) {
      view_->setFullscreen(false);
      view_->setKeepsDesignAreaOnResize(false);
      view_->setEventDispatcher(nullptr);
    }
  }

  void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    view_->handleEvent(e);
  }
  void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    key(SDL_KEYDOWN, sym, mod);
    key(SDL_KEYUP, sym, mod);
  }

  AutoreleasePool pool_;  // first member: drained after the references below are dropped
  SdlGLView* view_ = nullptr;
  RefPtr<EventDispatcher> dispatcher_;
  std::vector<EventKeyboard::KeyCode> keys_;
};

TEST_F(SdlWindowHabits, AResizedWindowAppliesTheDesignPolicyToItsNewFrame) {
  EXPECT_EQ(view_->getFrameSize(), Size(400, 700));
  // A squatter window: the design width still fills it, the design height follows the shape.
  SDL_SetWindowSize(view_->getWindow(), 600, 800);
  view_->pollEvents();
  EXPECT_EQ(view_->getFrameSize(), Size(600, 800));
  EXPECT_FLOAT_EQ(view_->getScaleX(), 600.f / 720.f);
  EXPECT_FLOAT_EQ(view_->getDesignResolutionSize().height, 800.f * 720.f / 600.f);
  EXPECT_EQ(view_->convertWindowToDesign({600, 0}).x, 720.f);
  // The window as it was left, to be remembered.
  EXPECT_EQ(view_->getWindowedPlacement(), (ScreenRect{100, 30, 600, 800}));
}

TEST_F(SdlWindowHabits, AGameKeepsItsLaidOutAreaWholeInAResizedWindow) {
  // Laid out at launch for 720 × 1260 points (the 400 × 700 window at a fixed width).
  view_->setKeepsDesignAreaOnResize(true);
  view_->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
  ASSERT_EQ(view_->getDesignResolutionSize(), Size(720, 1260));
  for (auto [w, h] : {std::pair{700, 700}, std::pair{300, 900}, std::pair{800, 1400}}) {
    SDL_SetWindowSize(view_->getWindow(), w, h);
    view_->pollEvents();
    // The same points, all of them visible, one uniform scale, centred.
    EXPECT_EQ(view_->getDesignResolutionSize(), Size(720, 1260)) << w << "x" << h;
    const float scale = std::min(w / 720.f, h / 1260.f);
    EXPECT_FLOAT_EQ(view_->getScaleX(), scale);
    EXPECT_FLOAT_EQ(view_->getScaleY(), scale);
    const Rect& port = view_->getViewPortRect();
    EXPECT_NEAR(port.origin.x * 2 + port.size.width, w, 1.f);
    EXPECT_NEAR(port.origin.y * 2 + port.size.height, h, 1.f);
    // The window's centre is the design area's centre (to a pixel): taps land where the
    // scene drew.
    const Vec2 centre = view_->convertWindowToDesign({w / 2.f, h / 2.f});
    EXPECT_NEAR(centre.x, 360.f, 1.f / scale);
    EXPECT_NEAR(centre.y, 630.f, 1.f / scale);
  }
}

TEST_F(SdlWindowHabits, F11AndAltEnterSwitchFullScreenAndBackToTheSameWindow) {
  for (auto [sym, mod] : {std::pair<SDL_Keycode, Uint16>{SDLK_F11, KMOD_NONE},
                          {SDLK_RETURN, KMOD_LALT},
                          {SDLK_KP_ENTER, KMOD_RALT}}) {
    press(sym, mod);
    EXPECT_TRUE(view_->isFullscreen()) << sym;
    // The frame follows the screen; what is remembered is still the plain window.
    EXPECT_EQ(view_->getFrameSize(), Size(1024, 768)) << sym;
    EXPECT_EQ(view_->getWindowedPlacement(), (ScreenRect{100, 30, 400, 700})) << sym;
    press(sym, mod);
    EXPECT_FALSE(view_->isFullscreen()) << sym;
    EXPECT_EQ(view_->getFrameSize(), Size(400, 700)) << sym;
  }
  // The switch is the window's: the game hears none of these keys, but a plain Enter.
  EXPECT_TRUE(keys_.empty());
  press(SDLK_RETURN);
  ASSERT_EQ(keys_.size(), 1u);
  EXPECT_EQ(keys_[0], EventKeyboard::KeyCode::KEY_RETURN);
  EXPECT_FALSE(view_->isFullscreen());
}

TEST_F(SdlWindowHabits, AHeldF11SwitchesOnce) {
  key(SDL_KEYDOWN, SDLK_F11);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_F11;
  repeat.key.repeat = 1;
  view_->handleEvent(repeat);
  view_->handleEvent(repeat);
  key(SDL_KEYUP, SDLK_F11);
  EXPECT_TRUE(view_->isFullscreen());
}

TEST_F(SdlWindowHabits, ARememberedSizeLargerThanTheScreenOpensAWindowThatFits) {
  SdlGLView::Options options;
  options.width = 1500;
  options.height = 2600;
  options.hasPosition = true;
  options.x = 3000;
  options.y = 3000;
  options.fitToScreen = true;
  RefPtr<SdlGLView> fitted(SdlGLView::create(options, GLContextAttrs{}));
  ASSERT_TRUE(fitted) << SdlGLView::lastError();
  const ScreenRect placed = fitted->getWindowedPlacement();
  // The offscreen screen is 1024 × 768: the shape is kept, the window lies on it.
  EXPECT_LE(placed.height, 768);
  EXPECT_NEAR(static_cast<double>(placed.width) / placed.height, 1500.0 / 2600.0, 0.01);
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.x + placed.width, 1024);
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.y + placed.height, 768);
  // An explicit size (--size) is kept as asked, even larger than the screen.
  SdlGLView::Options asked;
  asked.width = 720;
  asked.height = 1280;
  asked.hidden = true;
  RefPtr<SdlGLView> explicitSize(SdlGLView::create(asked, GLContextAttrs{}));
  ASSERT_TRUE(explicitSize) << SdlGLView::lastError();
  EXPECT_EQ(explicitSize->getFrameSize(), Size(720, 1280));
}

TEST_F(SdlWindowHabits, ClosingTheWindowOrQuittingAsksTheLoopToEnd) {
  for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_QUIT)}) {
    SdlGLView::Options options;
    options.width = 200;
    options.height = 300;
    options.hidden = true;
    RefPtr<SdlGLView> view(SdlGLView::create(options, GLContextAttrs{}));
    ASSERT_TRUE(view) << SdlGLView::lastError();
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event e{};
    e.type = type;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(view->getWindow());
    SDL_PushEvent(&e);
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose()) << type;
  }
}

}  // namespace
}  // namespace engine::sdl
