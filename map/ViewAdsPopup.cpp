/*
 * Builds the locked puzzle's card and drives it from tap to unlocked. A timer keeps the video
 * button's look in step with whether a video is loaded; a tap goes through showAd and a listener
 * to onAdClosed, which counts a rewarded video, refreshes the counters and hands over to
 * onPuzzleUnlocked when the puzzle counts as unlocked. The screen lock taken in showAd has to be
 * released on both the closed and the failed path. Once the panel has left, its pointers are null,
 * so the methods that can still be called test them first.
 */
#include "map/ViewAdsPopup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/GameConstants.h"
#include "data/Database.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/plugins/ads/RewardedVideoAdListener.h"
#include "quillox/ui/EffectSprite.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"

using engine::Vec2;

namespace {

// Measured from the window's centre, like the other positions down to NEEDED_X.
constexpr float PANEL_BOTTOM_Y = 170.f;
constexpr float PANEL_COVER_Y = -25.f;
constexpr float BUTTON_Y = -150.f;
constexpr float COUNTER_Y = -169.f;
constexpr float WATCHED_X = -32.f;
constexpr float NEEDED_X = 28.f;
constexpr float COUNTER_FONT_SIZE = 30.f;
constexpr int COUNTER_OUTLINE = 4;
constexpr engine::Color4B WATCHED_COLOR{255, 255, 0, 255};
constexpr engine::Color4B NEEDED_COLOR{255, 255, 255, 255};
constexpr engine::Color4B OUTLINE_COLOR{0, 0, 0, 255};
constexpr float PANEL_LEAVE_FRACTION = 0.7f;

engine::Label* makeCounter(const engine::Color4B& color) {
  engine::Label* label = engine::Label::createWithTTF(
      "", FONT_COMMODORE, COUNTER_FONT_SIZE, engine::Size::ZERO, engine::TextHAlignment::CENTER);
  label->setTextColor(color);
  label->enableOutline(OUTLINE_COLOR, COUNTER_OUTLINE);
  label->setAnchorPoint({0.5f, 0.5f});
  return label;
}

}  // namespace

ViewAdsPopup* ViewAdsPopup::create(const PuzzleData& data) {
  return engine::createRef<ViewAdsPopup>(data);
}

bool ViewAdsPopup::init(const PuzzleData& data) {
  if (!DifficultySelectPopup::init(data)) return false;
  updateProgressUI();
  checkAdLoaded();
  schedule([this](float) { checkAdLoaded(); }, CHECK_AD_INTERVAL, CHECK_AD_LOADED_KEY);
  // Hidden rather than removed: onPuzzleUnlocked shows the same buttons again on this card.
  for (engine::Node* button : difficultyButtons_) button->setVisible(false);
  return true;
}

void ViewAdsPopup::initContentView() {
  DifficultySelectPopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const Vec2 centre{win.width / 2.f, win.height / 2.f};
  engine::Node* content = getContentView();

  auto* bottom = engine::Sprite::create(DIR_IMAGES_MAIN + "main_ui_view_ads_bottom.png");
  bottom->setAnchorPoint({0.5f, 0.5f});
  bottom->setPosition(centre + Vec2{0.f, PANEL_BOTTOM_Y});
  content->addChild(bottom, -1);
  auto* cover = engine::Sprite::create(DIR_IMAGES_MAIN + "main_ui_view_ads_cover.png");
  cover->setAnchorPoint({0.5f, 0.5f});
  cover->setPosition(centre + Vec2{0.f, PANEL_COVER_Y});
  content->addChild(cover, 0);

  // The picture is a sprite of its own because the grey effect is set on it. It is made before the
  // button, which takes its size from it.
  adsButtonImage_ = quillox::EffectSprite::create(DIR_IMAGES_MAIN + "main_btn_view_ads.png");
  adsButton_ =
      QXButton::create(QXButton::_Config{"", adsButtonImage_->getContentSize(), "", "", 0});
  adsButton_->setZoomScale(0.f);
  adsButton_->setAnchorPoint({0.5f, 0.5f});
  adsButton_->setPosition(centre + Vec2{0.f, BUTTON_Y});
  content->addChild(adsButton_, 0);
  engine::ui::Layout* contents = adsButton_->getContentsLayer();
  adsButtonImage_->setAnchorPoint({0.5f, 0.5f});
  adsButtonImage_->setPosition(
      {contents->getContentSize().width / 2.f, contents->getContentSize().height / 2.f});
  contents->addChild(adsButtonImage_);
  adsButton_->setOnClickListener([this](engine::Node*) { showAd(); });

  // The counters sit at fixed points of the screen, inside the button so they press with it.
  watchedLabel_ = makeCounter(WATCHED_COLOR);
  // The conversion needs the button already placed and in the tree. The counters end up 19 below
  // the button's centre (-169 against -150).
  watchedLabel_->setPosition(contents->convertToNodeSpace(centre + Vec2{WATCHED_X, COUNTER_Y}));
  contents->addChild(watchedLabel_);
  costLabel_ = makeCounter(NEEDED_COLOR);
  costLabel_->setPosition(contents->convertToNodeSpace(centre + Vec2{NEEDED_X, COUNTER_Y}));
  contents->addChild(costLabel_);

  adsPanelNodes_ = {bottom, cover, adsButton_};
}

void ViewAdsPopup::updateProgressUI() {
  // Two fields share the name unlockCost: in the user's status it is the count of videos watched,
  // in the database the count needed.
  const std::string& id = data_.puzzleId;
  if (watchedLabel_)
    watchedLabel_->setString(std::to_string(User::getInstance()->getPuzzleStatus(id).unlockCost));
  if (costLabel_) costLabel_->setString(std::to_string(Database::getPuzzle(id).unlockCost));
}

void ViewAdsPopup::checkAdLoaded() {
  // The button stays clickable either way; a tap without a video does nothing.
  if (!adsButtonImage_) return;
  const bool grey = !AdsHelper::isRewardedVideoLoaded();
  // Polled every 0.1 s: build the effect only when the look changes.
  if (grey == (adsButtonImage_->getEffect() != nullptr)) return;
  quillox::Effect* effect =
      grey ? quillox::Effect::create(quillox::EffectSprite::GREY_SCALE_SHADER) : nullptr;
  adsButtonImage_->setEffect(effect);
  adsButtonGrey_ = effect != nullptr;
}

void ViewAdsPopup::onEnterActionFinished() {
  DifficultySelectPopup::onEnterActionFinished();
  // MoveTo targets are absolute, so zero has to be the card's resting place; one round up to 10
  // and back takes 2 s.
  cardNode_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveTo::create(FLOAT_HALF, Vec2{0.f, FLOAT_DISTANCE}),
                               engine::MoveTo::create(FLOAT_HALF, Vec2::ZERO))));
  // Taps on the video panel must not close the card.
  float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
  // lowest() and not min(), which for a float is the smallest positive value; with these starting
  // values the first box replaces all four limits.
  float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
  for (engine::Node* node : adsPanelNodes_) {
    const engine::Rect box = QXNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f);
    minX = std::min(minX, box.getMinX());
    minY = std::min(minY, box.getMinY());
    maxX = std::max(maxX, box.getMaxX());
    maxY = std::max(maxY, box.getMaxY());
  }
  engine::ui::Widget* panel = QXNodeUtils::createTouchNode();
  panel->setAnchorPoint(Vec2::ZERO);
  panel->setPosition({minX, minY});
  panel->setContentSize({maxX - minX, maxY - minY});
  addChild(panel);
}

void ViewAdsPopup::showAd() {
  if (!AdsHelper::isRewardedVideoLoaded()) return;
  QXDirector::getInstance()->setScreenTouchLocked(true);
  RewardedVideoAdListener* listener = RewardedVideoAdListener::create();
  listener->setTarget(this);
  listener->onAdFailedToLoad = [this](int) {
    QXAnalytics::logEvent(ANALYTICS_EVENT_DEBUG_REWARDED_AD, {});
    // The advert layer drops the listener without a closed call on this path: release the
    // lock here, or nothing could be touched until the next scene.
    QXDirector::postDelayed(
        this, [] { QXDirector::getInstance()->setScreenTouchLocked(false); }, UNLOCK_RELEASE_DELAY,
        false);
  };
  // The listener is captured raw, as a counted reference to itself would keep it alive for good.
  // The reward is read at closing time, when it is known whether the video counts.
  listener->onAdClosed = [this, listener] { onAdClosed(listener->isRewarded()); };
  AdsHelper::showRewardedVideo(listener);
  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_VIEW_ADS,
                        {{ANALYTICS_PARAM_PUZZLE_ID, engine::Value(data_.puzzleId)}});
}

void ViewAdsPopup::onAdClosed(bool rewarded) {
  // The callbacks below run foreign code that may drop the popup, so it holds itself until the
  // end.
  engine::RefPtr<ViewAdsPopup> keep(this);
  if (rewarded) {
    // Counted first: the labels, the listener and the unlock test below read the new number.
    User::getInstance()->increasePuzzleUnlockCost(data_.puzzleId);
    updateProgressUI();
    if (onViewAdsListener_) {
      // Called through a copy, so the listener may replace or clear the field while it runs.
      Listener listener = onViewAdsListener_;
      listener();
    }
    if (User::getInstance()->isPuzzleUnlocked(data_.puzzleId)) onPuzzleUnlocked();
  }
  QXDirector::postDelayed(
      this, [] { QXDirector::getInstance()->setScreenTouchLocked(false); }, UNLOCK_RELEASE_DELAY,
      false);
}

void ViewAdsPopup::onPuzzleUnlocked() {
  if (onPuzzleUnlockedListener_) {
    Listener listener = onPuzzleUnlockedListener_;
    listener();
  }
  cardNode_->stopAllActions();
  unschedule(CHECK_AD_LOADED_KEY);
  engine::ui::Widget* blocker = QXNodeUtils::createTouchNode();
  // The blocker outlasts the screen lock: onAdClosed releases that after 0.2 s, while the panel is
  // gone after 0.5 + 0.4 = 0.9 s, and until then a tap must not reach what lies behind it.
  addChild(blocker, std::numeric_limits<int>::max());
  // Relative to the window: 1280 high gives a drop of -896.
  const float drop = -PANEL_LEAVE_FRACTION * engine::Director::getInstance()->getWinSize().height;
  runAction(engine::Sequence::create(
      engine::DelayTime::create(UNLOCK_DELAY), engine::CallFunc::create([this, drop] {
        for (engine::Node* button : difficultyButtons_) button->setVisible(true);
        for (engine::Node* node : adsPanelNodes_)
          node->runAction(engine::Sequence::create(
              engine::MoveBy::create(PANEL_LEAVE_DURATION, Vec2{0.f, drop}),
              engine::RemoveSelf::create()));
        // Forgotten as soon as the slide starts, because RemoveSelf takes the nodes away a little
        // later and a stored pointer would then dangle.
        adsPanelNodes_.clear();
        adsButton_ = nullptr;
        adsButtonImage_ = nullptr;
        watchedLabel_ = nullptr;
        costLabel_ = nullptr;
      }),
      engine::DelayTime::create(PANEL_LEAVE_DURATION),
      engine::CallFunc::create([blocker] { blocker->removeFromParent(); })));
}

void ViewAdsPopup::addDumpInfo(engine::ValueMap& info) const {
  DifficultySelectPopup::addDumpInfo(info);
  // Absent from the dump once the panel has left.
  if (watchedLabel_) info["videos_watched"] = engine::Value(watchedLabel_->getString());
  if (costLabel_) info["videos_needed"] = engine::Value(costLabel_->getString());
  info["video_ready"] = engine::Value(adsButton_ != nullptr && !adsButtonGrey_);
}
