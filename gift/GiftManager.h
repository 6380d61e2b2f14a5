#pragma once

#include <functional>
#include <map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "gift/GiftListener.h"
#include "gift/GiftRewardItem.h"

class GiftBox;

// The gift balloons: one record per kind of gift, the balloon put on the running scene, the
// gift popup when it is tapped, and the reward of the rewarded video watched from there, handed
// to every listener.
//
// A periodic check (every checkInterval seconds, on the game's scheduler, so it stops with the
// game) puts a balloon up while the gift is enabled in this scene, the check is enabled and a
// rewarded video is ready. The check is held off while a balloon flies, while any popup is
// open (a balloon flying when one opens is taken down), while any rewarded video is on screen,
// for 2.5 s after the gift popup closes, and on every scene change (the new scene enables gifts
// again when it wants them). Main thread.
class GiftManager : public engine::Ref {
 public:
  static constexpr const char* CHECK_ENABLED_SCHEDULER_KEY =
      "GIFI_MGR_SCHEDULER_GIFT_CHECK_ENABLED";
  static constexpr const char* CHECK_GIFT_SCHEDULER_KEY = "GIFT_MGR_SCHEDULER_CHECK_GIFT";
  static constexpr float CHECK_ENABLED_DELAY = 2.5f;
  static constexpr float REWARD_DELAY = 0.4f;
  static constexpr int BOOST_AMOUNT = 200;
  static constexpr int BOX_Z_ORDER = 1000;
  static constexpr int POPUP_Z_ORDER = 1020;

  class Gift : public engine::Ref {
   public:
    static Gift* create(GiftType type);
    bool init(GiftType type) {
      type_ = type;
      return true;
    }
    GiftType getType() const { return type_; }
    bool enabled = false;
    // The check for a new balloon may run now.
    bool checkEnabled = true;
    // The balloon on screen; the scene owns it.
    GiftBox* box = nullptr;

   private:
    GiftType type_ = GiftType::BOOST;
  };

  static GiftManager* getInstance();
  static void destroyInstance();
  GiftManager();
  ~GiftManager() override;

  // Once, at start: the advert and popup listeners and the periodic check.
  void init();

  static void setEnabled(bool enabled);
  static void setEnabled(GiftType type, bool enabled);
  static Gift* getGift(GiftType type);
  static void setCheckEnabled(bool enabled);
  static void setCheckEnabled(GiftType type, bool enabled);

  // False when the gift already has a balloon (or has no record).
  static bool addGiftBox(GiftType type);
  // False when it has none.
  static bool removeGiftBox(GiftType type);
  static void removeAllGiftBox();
  // A balloon for the boost when a rewarded video is loaded.
  static void checkGift(GiftType type);
  static void showPopup(GiftType type);
  static void onClickBox(GiftType type);
  static void onGiftRewarded(const GiftRewardItem& item);

  // What the scene says about its screen: while the gate answers false (a puzzle being played
  // over the map), no balloon flies and a flying one is taken down at the next check. The
  // owner's removeListener ends the gate.
  static void setCheckGate(engine::Ref* owner, std::function<bool()> gate);

  static void addListener(GiftListener* listener);
  static void removeListener(GiftListener* listener);
  static void removeListener(engine::Ref* target);
  static std::size_t getListenerCount() { return getInstance()->listeners_.size(); }

  virtual float getCheckInterval() const { return checkInterval_; }
  // Restarts the periodic check at the new interval.
  virtual void setCheckInterval(float seconds);

 private:
  void initAdListener();
  void initPopupListener();
  void scheduleCheck();
  // Every check: each enabled gift whose check is enabled, while a scene is up and no scene
  // change is in progress.
  void runCheck();

  float checkInterval_ = 0.5f;
  std::map<GiftType, engine::RefPtr<Gift>> gifts_;
  engine::Vector<GiftListener*> listeners_;
  bool initialized_ = false;
  engine::Ref* gateOwner_ = nullptr;
  std::function<bool()> gate_;
};
