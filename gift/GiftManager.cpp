/*
 * Puts up a gift balloon when a rewarded video is ready and turns a tap on it into a popup, a
 * video and then a reward. init hooks into ad and popup events and starts a timed check; runCheck
 * either clears the balloons or adds one through checkGift and addGiftBox. A tap runs onClickBox
 * and showPopup, and a rewarded video ends in onGiftRewarded; listeners hear of the tap and the
 * reward. These steps share each gift's checkEnabled flag, which holds back new balloons, so the
 * order in which they set it matters.
 */
#include "gift/GiftManager.h"

#include "app/GameConstants.h"
#include "app/SceneManager.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "gift/GiftBox.h"
#include "gift/GiftPopup.h"
#include "popup/BasePopup.h"
#include "popup/CommonLoadingBar.h"
#include "popup/PopupListener.h"
#include "popup/PopupManager.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/utils/QXScheduleHelper.h"

namespace {

GiftManager* gInstance = nullptr;

// Registered popups that are in the scene graph: one made and never shown stays registered
// but covers nothing, and must not hold the gifts off for good.
bool isAnyPopupOnScreen() {
  PopupManager* popups = PopupManager::peekInstance();
  if (!popups) return false;
  for (BasePopup* popup : popups->getPopups())
    if (popup->isRunning()) return true;
  return false;
}

engine::ValueMap itemParameters(GiftType type) {
  return {{ANALYTICS_PARAM_ITEM_NAME, engine::Value(getGiftItemName(type))}};
}

}  // namespace

GiftManager::Gift* GiftManager::Gift::create(GiftType type) {
  return engine::createRef<Gift>(type);
}

GiftManager* GiftManager::getInstance() {
  if (!gInstance) gInstance = new GiftManager();
  return gInstance;
}

void GiftManager::destroyInstance() {
  if (!gInstance) return;
  GiftManager* instance = gInstance;
  // Cleared before the release, so a removeListener(target) call made while the destructor runs
  // finds no instance and returns.
  gInstance = nullptr;
  instance->release();
}

// The map is filled here and gets no entries later, so getGift returns null for a type that is not
// listed.
GiftManager::GiftManager() { gifts_[GiftType::BOOST] = Gift::create(GiftType::BOOST); }

GiftManager::~GiftManager() {
  // The ad and popup listeners were registered with this manager as target and the timers with it
  // as owner, so all must go before its memory does.
  if (AdsEventDispatcher* ads = AdsHelper::getInstance()->getEventDispatcher())
    ads->removeListener(this);
  if (PopupManager* popups = PopupManager::peekInstance()) popups->removeListener(this);
  QXScheduleHelper::unschedule(this);
}

void GiftManager::init() {
  if (initialized_) return;
  initialized_ = true;
  initAdListener();
  initPopupListener();
  PopupManager::registerPopupKind(PopupType::GIFT, [] {
    return GiftPopup::create(GiftRewardItem{GiftType::BOOST, BOOST_AMOUNT, {}});
  });
  scheduleCheck();
}

void GiftManager::initAdListener() {
  AdsEventDispatcher* ads = AdsHelper::getInstance()->getEventDispatcher();
  if (!ads) return;
  auto* listener = RewardedVideoAdListener::create();
  listener->setTarget(this);
  listener->setForever(true);
  // Any rewarded video, from whichever screen: no balloon over it, none while it plays.
  listener->onAdOpened = [] {
    // Order matters: removeGiftBox turns the check back on when it takes a balloon down, so the
    // check has to be switched off after it.
    removeGiftBox(GiftType::BOOST);
    setCheckEnabled(GiftType::BOOST, false);
  };
  listener->onAdClosed = [] { setCheckEnabled(GiftType::BOOST, true); };
  ads->addListener(listener);
}

void GiftManager::initPopupListener() {
  // A balloon never flies over a popup: one that is up when a popup comes is taken down at
  // once, not at the next check, so it cannot catch a tap meant for the popup.
  PopupListener* listener = PopupListener::create([](engine::Node*, PopupEventType event) {
    if (event == PopupEventType::ENTER) removeAllGiftBox();
  });
  listener->setTarget(this);
  PopupManager::getInstance()->addListener(listener);
}

void GiftManager::scheduleCheck() {
  // The old timer goes first, so a new interval replaces it. An interval of zero or less leaves no
  // timed check.
  QXScheduleHelper::unschedule(this, CHECK_GIFT_SCHEDULER_KEY);
  if (checkInterval_ > 0)
    QXScheduleHelper::schedule([this](float) { runCheck(); }, this, checkInterval_,
                               CHECK_GIFT_SCHEDULER_KEY);
}

void GiftManager::setCheckInterval(float seconds) {
  checkInterval_ = seconds;
  // Before init the interval is only stored; init then schedules with it.
  if (initialized_) scheduleCheck();
}

void GiftManager::setCheckGate(engine::Ref* owner, std::function<bool()> gate) {
  GiftManager* manager = getInstance();
  // There is one gate at a time, and a new one replaces the old. The owner is kept only so that
  // removeListener(target) can drop the gate with it; an empty gate clears both.
  manager->gateOwner_ = gate ? owner : nullptr;
  manager->gate_ = std::move(gate);
}

void GiftManager::runCheck() {
  // During a scene change nothing is added or removed; the next check decides again.
  if (SceneManager::isReplacing() || !SceneManager::getScene()) return;
  if (isAnyPopupOnScreen() || (gate_ && !gate_())) {
    removeAllGiftBox();
    return;
  }
  // checkGift changes the Gift entries but not the map itself, so the loop may continue while
  // balloons are added.
  for (auto& [type, gift] : gifts_)
    if (gift->enabled && gift->checkEnabled && !gift->box) checkGift(type);
}

void GiftManager::setEnabled(bool enabled) {
  // Disabling only stops new balloons; one already flying stays until it is removed.
  for (auto& entry : getInstance()->gifts_) entry.second->enabled = enabled;
}

void GiftManager::setEnabled(GiftType type, bool enabled) {
  if (Gift* gift = getGift(type)) gift->enabled = enabled;
}

GiftManager::Gift* GiftManager::getGift(GiftType type) {
  auto& gifts = getInstance()->gifts_;
  auto it = gifts.find(type);
  return it == gifts.end() ? nullptr : it->second.get();
}

void GiftManager::setCheckEnabled(bool enabled) {
  for (auto& entry : getInstance()->gifts_) entry.second->checkEnabled = enabled;
}

void GiftManager::setCheckEnabled(GiftType type, bool enabled) {
  if (Gift* gift = getGift(type)) gift->checkEnabled = enabled;
}

bool GiftManager::addGiftBox(GiftType type) {
  Gift* gift = getGift(type);
  engine::Scene* scene = SceneManager::getScene();
  // One balloon per type: a second request fails while the first is still recorded.
  if (!gift || gift->box || !scene) return false;
  GiftBox* box = GiftBox::create(type);
  if (!box) return false;
  box->setOnClickListener([type](engine::Node*) { onClickBox(type); });
  box->move(0.5f);
  scene->addChild(box, BOX_Z_ORDER);
  gift->box = box;
  // Stays off while the balloon is up; removeGiftBox turns it on again.
  gift->checkEnabled = false;
  return true;
}

bool GiftManager::removeGiftBox(GiftType type) {
  Gift* gift = getGift(type);
  if (!gift || !gift->box) return false;
  gift->box->remove();
  // Forgotten at once although the balloon is still fading, so a new one can be recorded without
  // waiting for the fade to end.
  gift->box = nullptr;
  gift->checkEnabled = true;
  return true;
}

void GiftManager::removeAllGiftBox() {
  for (auto& entry : getInstance()->gifts_) removeGiftBox(entry.first);
}

void GiftManager::checkGift(GiftType type) {
  // The reward is earned by watching a video, so no balloon is offered until one is loaded.
  if (type == GiftType::BOOST && AdsHelper::isRewardedVideoLoaded()) addGiftBox(GiftType::BOOST);
}

void GiftManager::onClickBox(GiftType type) {
  QXAnalytics::logEvent(ANALYTICS_EVENT_ITEM_BOX_CLICK, itemParameters(type));
  // A snapshot, held: a callback may remove listeners.
  engine::Vector<GiftListener*> listeners = getInstance()->listeners_;
  for (GiftListener* listener : listeners)
    if (listener->onClickBox) listener->onClickBox(type);
  // Must come before showPopup: removal turns the check on, and showPopup turns it off again for
  // the time the popup is open.
  removeGiftBox(type);
  if (type == GiftType::BOOST) showPopup(type);
}

void GiftManager::showPopup(GiftType type) {
  setCheckEnabled(type, false);
  if (type != GiftType::BOOST) return;
  engine::Scene* scene = SceneManager::getScene();
  if (!scene) return;
  const GiftRewardItem item{GiftType::BOOST, BOOST_AMOUNT, {}};
  GiftPopup* popup = GiftPopup::create(item);
  if (!popup) return;
  GiftManager* manager = getInstance();

  popup->setOnGetListener([manager, item](engine::Node* sender) {
    auto* shown = static_cast<GiftPopup*>(sender);
    engine::Scene* running = SceneManager::getScene();
    CommonLoadingBar* bar = CommonLoadingBar::create();
    engine::RefPtr<CommonLoadingBar> heldBar(bar);
    if (bar) {
      bar->setUIDelay(0.1f);
      bar->show(running, INT32_MAX);
    }
    // The bar and popup are held because the ad callbacks run later, when either may have left the
    // scene. Each lambda has its own copies and is mutable so that it can let go of them once
    // used.
    engine::RefPtr<GiftPopup> heldPopup(shown);
    auto* listener = RewardedVideoAdListener::create();
    listener->setTarget(manager);
    // No video to be had: the bar goes, the popup stays so the player can close it, and the
    // player is told; nothing is rewarded.
    listener->onAdFailedToLoad = [heldBar, heldPopup](int) mutable {
      QXAnalytics::logEvent(ANALYTICS_EVENT_DEBUG_CONTINUE_REWARDED_AD, {});
      if (heldBar) heldBar->dismissWithDelay(0);
      if (heldPopup) heldPopup->onVideoUnavailable();
      heldBar = nullptr;
      heldPopup = nullptr;
    };
    listener->onAdOpened = [heldBar, heldPopup]() mutable {
      if (heldBar) heldBar->dismissWithDelay(0);
      if (heldPopup) {
        heldPopup->setIgnoreDismissAction(true);
        heldPopup->dismissWithAction(nullptr);
      }
      heldBar = nullptr;
      heldPopup = nullptr;
    };
    // The listener is captured as a plain pointer, since a counted reference inside its own
    // callback would keep it alive for good. The item is copied because showPopup has long
    // returned by then.
    listener->onAdClosed = [listener, item] {
      // A video closed without earning the reward gives nothing.
      if (!listener->isRewarded()) return;
      engine::Scene* now = SceneManager::getScene();
      if (!now) return;
      QXDirector::postDelayed(
          now, [item] { onGiftRewarded(item); }, REWARD_DELAY, true);
    };
    AdsHelper::showRewardedVideo(listener);
  });
  popup->setOnDismissListener([manager, type](engine::Node*) {
    // A pending timer is dropped first, so the delay counts from the latest dismissal.
    QXScheduleHelper::unschedule(manager, CHECK_ENABLED_SCHEDULER_KEY);
    QXScheduleHelper::scheduleOnce([type](float) { setCheckEnabled(type, true); }, manager,
                                   CHECK_ENABLED_DELAY, CHECK_ENABLED_SCHEDULER_KEY);
  });
  scene->addChild(popup, POPUP_Z_ORDER);
  popup->runEnterAction(nullptr);
}

void GiftManager::onGiftRewarded(const GiftRewardItem& item) {
  QXAnalytics::logEvent(ANALYTICS_EVENT_ITEM_USE, itemParameters(item.type));
  // Held as a snapshot for the same reason as in onClickBox.
  engine::Vector<GiftListener*> listeners = getInstance()->listeners_;
  for (GiftListener* listener : listeners)
    if (listener->onGiftRewarded) listener->onGiftRewarded(item);
}

void GiftManager::addListener(GiftListener* listener) {
  auto& listeners = getInstance()->listeners_;
  if (!listener) return;
  // Adding the same listener twice has no effect, so it hears each tap or reward once.
  for (GiftListener* l : listeners)
    if (l == listener) return;
  listeners.pushBack(listener);
}

void GiftManager::removeListener(GiftListener* listener) {
  if (listener) getInstance()->listeners_.eraseObject(listener);
}

void GiftManager::removeListener(engine::Ref* target) {
  // With no manager there is nothing to remove, and an owner's cleanup does not create one.
  if (!target || !gInstance) return;
  // The gate may capture its owner, so it must not be called after the owner is gone.
  if (gInstance->gateOwner_ == target) {
    gInstance->gateOwner_ = nullptr;
    gInstance->gate_ = nullptr;
  }
  // Matches are collected first, because erasing from listeners_ while looping over it would break
  // the iteration.
  engine::Vector<GiftListener*> matching;
  for (GiftListener* l : gInstance->listeners_)
    if (l->getTarget() == target) matching.pushBack(l);
  for (GiftListener* l : matching) gInstance->listeners_.eraseObject(l);
}
