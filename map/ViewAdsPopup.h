#pragma once

#include <functional>
#include <vector>

#include "map/DifficultySelectPopup.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class QXButton;
namespace quillox {
class EffectSprite;
}

// The difficulty card of a puzzle that is still locked: instead of the difficulty buttons it
// shows a video button with two counters, videos watched and videos needed. Every rewarded
// video watched to its end counts one; when the last one is in, the video panel slides away and
// the difficulty buttons appear on the same card. The button looks grey while no video is
// ready (a tap then does nothing).
class ViewAdsPopup : public DifficultySelectPopup {
 public:
  using Listener = std::function<void()>;

  static constexpr const char* CHECK_AD_LOADED_KEY = "CHECK_AD_LOADED";
  static constexpr float CHECK_AD_INTERVAL = 0.1f;
  static constexpr float FLOAT_DISTANCE = 10.f;
  static constexpr float FLOAT_HALF = 1.f;
  static constexpr float UNLOCK_DELAY = 0.5f;
  static constexpr float PANEL_LEAVE_DURATION = 0.4f;
  static constexpr float UNLOCK_RELEASE_DELAY = 0.2f;

  static ViewAdsPopup* create(const PuzzleData& data);
  ViewAdsPopup() = default;

  bool init(const PuzzleData& data) override;
  void initContentView() override;
  void onEnterActionFinished() override;

  void updateProgressUI();
  void checkAdLoaded();
  void showAd();
  void onPuzzleUnlocked();

  // After every video that counted.
  virtual Listener getOnViewAdsListener() const { return onViewAdsListener_; }
  virtual void setOnViewAdsListener(Listener listener) { onViewAdsListener_ = std::move(listener); }
  // Once the puzzle has become unlocked.
  virtual Listener getOnPuzzleUnlockedListener() const { return onPuzzleUnlockedListener_; }
  virtual void setOnPuzzleUnlockedListener(Listener listener) {
    onPuzzleUnlockedListener_ = std::move(listener);
  }

  QXButton* getAdsButton() const { return adsButton_; }
  bool isAdsButtonGrey() const { return adsButtonGrey_; }
  engine::Label* getWatchedLabel() const { return watchedLabel_; }
  engine::Label* getCostLabel() const { return costLabel_; }

  // "videos_watched", "videos_needed", "video_ready" besides the card's facts.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void onAdClosed(bool rewarded);

  Listener onViewAdsListener_;
  Listener onPuzzleUnlockedListener_;
  // Children of the content view (and of the button's contents layer for the labels).
  quillox::EffectSprite* adsButtonImage_ = nullptr;
  QXButton* adsButton_ = nullptr;
  engine::Label* watchedLabel_ = nullptr;
  engine::Label* costLabel_ = nullptr;
  // The panel's bottom picture, cover picture and the video button.
  std::vector<engine::Node*> adsPanelNodes_;
  bool adsButtonGrey_ = false;
};
