#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/PuzzleData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/Touch.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/ui/Layout.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

class BasePopup;
class WorldMapPuzzle;

// Tap history for telling a double tap from two separate taps. Times in seconds of the toolkit's
// wall clock (QXSystemUtils), so tests set the clock instead of waiting.
struct DoubleTapInfo {
  int count = 0;
  double firstPressTime = 0.0;
  double firstReleaseTime = 0.0;
  double secondPressTime = 0.0;
  double secondReleaseTime = 0.0;
  engine::Vec2 firstLocation;
  engine::Vec2 secondLocation;

  void reset() { *this = DoubleTapInfo{}; }
};

// The world map: one node much larger than the screen holding the sea, the island, one marker
// per puzzle, waves and clouds, and the way from a tapped marker to the puzzle view.
//
// Navigation: one finger pans (a flick keeps it gliding), two fingers pinch around their
// midpoint, a double tap zooms one step (from the largest back to the smallest), and until the
// first touch it pans by itself. After every change of position or scale the position is
// clamped so that the map covers the whole window wherever it is large enough to. Touches that
// begin on a marker are shared with the map through interception, so a drag that starts on a
// marker pans instead of opening the puzzle.
//
// The position is the map's centre in scene points (anchor (0.5, 0.5)); the scale is uniform.
// Main thread only.
class WorldMap : public engine::ui::Layout {
 public:
  static constexpr float MIN_SCALE = 0.79f;
  static constexpr float MAX_SCALE = 3.16f;
  static constexpr float DOUBLE_TAP_STEP = 0.79f;
  // A finger that wandered farther than this from where it went down is dragging.
  static constexpr float TOUCH_SLOP_INCHES = 0.04375f;
  static constexpr double TAP_DURATION = 0.12;
  static constexpr double DOUBLE_TAP_GAP = 0.24;
  static constexpr float GLIDE_FRICTION = 0.9f;
  // Points per frame at or below which a glide stops.
  static constexpr float GLIDE_STOP_SPEED = 1.f;
  static constexpr float DOUBLE_TAP_DURATION = 0.1f;
  static constexpr float INTRO_PAN_DURATION = 4.5f;
  static constexpr float IDLE_PAN_DURATION = 9.f;

  static constexpr float FOCUS_SCALE = 1.58f;
  static constexpr float FOCUS_DURATION = 0.25f;
  static constexpr float POPUP_DELAY = 0.125f;
  static constexpr float PUZZLE_VIEW_GROWTH = 0.2f;
  // The difficulty card's thumbnail: the puzzle view starts as exactly this box.
  static constexpr float PUZZLE_START_SIZE = 144.f;
  static constexpr float PUZZLE_START_OFFSET_X = -152.f;
  static constexpr float PUZZLE_START_OFFSET_Y = 88.f;
  static constexpr int POPUP_Z_ORDER = 1000;
  static constexpr float CONTENT_OFFSET_Y = 100.f;
  static constexpr int WAVE_COUNT = 18;
  static constexpr int CLOUD_BATCH = 5;
  static constexpr float CLOUD_SECOND_BATCH_DELAY = 25.f;
  static constexpr float CLOUD_MARGIN = 100.f;
  static constexpr float CLOUD_DRIFT_DURATION = 50.f;
  static constexpr int MAX_START_DELAY = 5;
  static constexpr engine::Size WAVE_BOX{130.f, 20.f};
  static constexpr engine::Size CLOUD_BOX{256.f, 130.f};

  // Tags of the map's own actions.
  static constexpr int ACTION_INTRO_PAN = 10;
  static constexpr int ACTION_IDLE_PAN = 11;
  static constexpr int ACTION_FOCUS_ZOOM = 12;
  static constexpr int ACTION_FOCUS_MOVE = 13;
  static constexpr int ACTION_DOUBLE_TAP_ZOOM = 14;
  static constexpr int ACTION_DOUBLE_TAP_MOVE = 15;

  static constexpr const char* KEY_GLIDE_X = "DEACCELERATE_SCROLLING_X";
  static constexpr const char* KEY_GLIDE_Y = "DEACCELERATE_SCROLLING_Y";
  static constexpr const char* KEY_UPDATE_VISIBLE = "UPDATE_MAP_OBJECT_VISIBLE";
  static constexpr const char* KEY_CLOUD = "WORLD_MAP_CLOUD";

  static WorldMap* create();
  WorldMap();
  ~WorldMap() override;

  bool init() override;
  void cleanup() override;

  // ---- bounds (scene points, for the current scale unless one is given) ---------------------
  engine::Vec2 getMaxPosition() const;
  engine::Vec2 getMaxPosition(float scale) const;
  engine::Vec2 getMinPosition() const;
  engine::Vec2 getMinPosition(float scale) const;
  // Each coordinate clamped to at most its maximum, then to at least its minimum, so a map
  // smaller than the window rests on its minimum.
  engine::Vec2 getValidMapPosition(const engine::Vec2& position) const;
  engine::Vec2 getValidMapPosition(const engine::Vec2& position, float scale) const;
  static float getValidMapScale(float scale);
  void moveMap(const engine::Vec2& position);

  // ---- touch --------------------------------------------------------------------------------
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  void interceptTouchEvent(engine::ui::TouchEventType type, engine::ui::Widget* sender,
                           engine::Touch* touch) override;
  bool isValidTouch(const engine::Touch* touch) const;
  std::size_t getTrackedTouchCount() const { return touches_.size(); }
  const engine::Vec2& getScrollVelocity() const { return scrollVelocity_; }
  const DoubleTapInfo& getDoubleTapInfo() const { return doubleTapInfo_; }

  // Starts the intro pan; the map's construction calls it once.
  void autoScroll();

  // ---- content ------------------------------------------------------------------------------
  const std::vector<WorldMapPuzzle*>& getPuzzles() const { return puzzles_; }
  const std::vector<WorldMapPuzzle*>& getFakeComingSoonPuzzles() const {
    return fakeComingSoonPuzzles_;
  }
  const engine::Vector<engine::SkeletonAnimation*>& getWaves() const { return waves_; }
  const engine::Vector<engine::SkeletonAnimation*>& getClouds() const { return clouds_; }
  engine::ui::Widget* getContentLayer() const { return contentLayer_; }

  // The marker's click: zooms onto it, then opens its difficulty or unlock card.
  void onClickPuzzle(WorldMapPuzzle* marker);
  void focusOnMap(WorldMapPuzzle* marker);
  void showDifficultySelectPopup(WorldMapPuzzle* marker);
  void showViewAdsPopup(WorldMapPuzzle* marker);
  // Grows the puzzle view out of the card's thumbnail, then removes the card.
  void showPuzzleView(const PuzzleData& data, PuzzleDifficulty difficulty, BasePopup* popup);
  // The real markers of video-unlock puzzles, in place of their coming-soon stand-ins.
  void removeFakeComingSoonPuzzles();
  // From a tapped marker until its card is up, and from a chosen difficulty until the view has
  // closed: a second marker does not open meanwhile.
  bool isPuzzleOpening() const { return clickPending_; }
  bool isPuzzleViewOpen() const { return puzzleViewOpen_; }

  // ---- listeners ----------------------------------------------------------------------------
  using Listener = std::function<void()>;
  virtual const Listener& getOnPuzzleOpenedListener() const { return onPuzzleOpenedListener_; }
  virtual void setOnPuzzleOpenedListener(Listener listener) {
    onPuzzleOpenedListener_ = std::move(listener);
  }
  virtual const Listener& getOnPuzzleClosedListener() const { return onPuzzleClosedListener_; }
  virtual void setOnPuzzleClosedListener(Listener listener) {
    onPuzzleClosedListener_ = std::move(listener);
  }
  // Runs at every press of a first finger.
  virtual const Listener& getOnScrollBeginListener() const { return onScrollBeginListener_; }
  virtual void setOnScrollBeginListener(Listener listener) {
    onScrollBeginListener_ = std::move(listener);
  }
  // Kept for the owner; the map never calls it.
  virtual const Listener& getOnScrollEndListener() const { return onScrollEndListener_; }
  virtual void setOnScrollEndListener(Listener listener) {
    onScrollEndListener_ = std::move(listener);
  }

  void addDumpInfo(engine::ValueMap& info) const override;

 protected:
  void handlePressLogic(engine::Touch* touch);
  void handleMoveLogic(engine::Touch* touch);
  void handleReleaseLogic(engine::Touch* touch);
  void onTouchesMovedSingle();
  void onTouchesMovedMultiple();
  void onDoubleTap(const engine::Vec2& firstLocation, const engine::Vec2& secondLocation);
  void deaccelerateScrollingX(float dt);
  void deaccelerateScrollingY(float dt);

  void initMap();
  void initPuzzle();
  void createWave();
  void createCloud();
  void updateMapObjectVisible(const engine::Rect& screen);

 private:
  // A followed finger and where the map last saw it: a pinch step compares against that, not
  // against the engine's previous location, because both fingers of one move event reach the
  // map one after the other and the step must be taken once for the pair.
  struct TrackedTouch {
    engine::RefPtr<engine::Touch> touch;
    engine::Vec2 seenLocation;
  };

  // Packs the markers' pictures and the waves', clouds' and coming-soon signs' atlas images
  // into the map's texture pages, so that the map draws in a few calls; they go with the map.
  void loadPictures();
  void startIdlePan();
  WorldMapPuzzle* addPuzzleMarker(const PuzzleData& data, const engine::Vec2& anchor,
                                  const engine::Vec2& position);
  void onPuzzleViewClosed(const PuzzleData& data, PuzzleDifficulty difficulty, bool cleared);

  std::vector<TrackedTouch> touches_;
  engine::Vec2 scrollVelocity_;
  DoubleTapInfo doubleTapInfo_;
  bool isInterceptTouch_ = false;
  Listener onScrollBeginListener_;
  Listener onScrollEndListener_;

  engine::RefPtr<engine::TexturePageGroup> pages_;
  // A child of the map; the content layer owns markers, waves and clouds.
  engine::ui::Widget* contentLayer_ = nullptr;
  std::vector<WorldMapPuzzle*> puzzles_;
  std::vector<WorldMapPuzzle*> fakeComingSoonPuzzles_;
  engine::Vector<engine::SkeletonAnimation*> waves_;
  engine::Vector<engine::SkeletonAnimation*> clouds_;
  Listener onPuzzleOpenedListener_;
  Listener onPuzzleClosedListener_;
  bool clickPending_ = false;
  bool puzzleViewOpen_ = false;
};
