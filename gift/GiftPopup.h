#pragma once

#include <functional>

#include "gift/GiftRewardItem.h"
#include "popup/BasePopup.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class QXButton;

// The window a tapped gift balloon opens: the gift's card, its title, the amount in large
// letters and one pulsing button. The button hands the popup to the get listener (the gift
// manager plays a rewarded video and rewards after it); a tap beside the card or the back key
// closes it without a reward.
class GiftPopup : public BasePopup {
 public:
  using OnGetListener = std::function<void(engine::Node* popup)>;
  static constexpr float AMOUNT_FONT_SIZE = 132.f;
  static constexpr float PULSE_SECONDS = 0.5f;
  static constexpr float PULSE_SCALE = 1.05f;
  static constexpr const char* NO_VIDEO_TEXT = "NO VIDEO RIGHT NOW";

  static GiftPopup* create(const GiftRewardItem& item);
  GiftPopup() : BasePopup(PopupType::GIFT) {}
  bool init(const GiftRewardItem& item);
  bool init() override { return init(GiftRewardItem{GiftType::BOOST, 200, {}}); }
  void onEnter() override { BasePopup::onEnter(); }
  bool onBackKeyReleased() override;
  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void runExitAction(const Callback& onFinished) override;
  using BasePopup::runExitAction;
  void onEnterActionFinished() override;

  virtual GiftRewardItem getGiftRewardItem() const { return giftRewardItem_; }
  virtual OnGetListener getOnGetListener() const { return onGetListener_; }
  virtual void setOnGetListener(OnGetListener listener) { onGetListener_ = std::move(listener); }

  // The video could not be had: the player is told so and may press the button again.
  void onVideoUnavailable();

  engine::Sprite* getCardBackground() const { return cardBackground_; }
  QXButton* getGetButton() const { return getButton_; }
  engine::Label* getAmountLabel() const { return amount_; }
  // Adds "gift" (the item name), "amount" and "video_unavailable".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  GiftRewardItem giftRewardItem_;
  OnGetListener onGetListener_;
  engine::Sprite* cardBackground_ = nullptr;
  QXButton* getButton_ = nullptr;
  engine::Label* amount_ = nullptr;
  engine::Label* notice_ = nullptr;
};
