#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "popup/BasePopup.h"

// Who made the game: a full-window cover, the brand title and the team, each member with a
// little animated character at work (a skeleton looping its "idle"), a role in gold and a name in
// white, in a new random order every time. A tap anywhere closes it once its 0.3 s fade-in has
// finished.
//
// The team comes from the packaged content file "content/data/credits.json"; a missing or
// unreadable file shows the cover and title alone.
class CreditPopup : public BasePopup {
 public:
  static constexpr const char* CREDITS_FILE = "content/data/credits.json";
  static constexpr float FADE_DURATION = 0.3f;
  static constexpr float LABEL_FONT_SIZE = 45.f;
  static constexpr float LABEL_WIDTH = 485.f;
  static constexpr float LABEL_HEIGHT = 60.f;
  static constexpr int CLOSE_BLOCKER_Z_ORDER = 10000;
  static constexpr const char* IDLE_ANIMATION = "idle";
  // The length of a character's idle loop: the random start moment lies within it.
  static constexpr float IDLE_LOOP_SECONDS = 2.4f;
  // Room for the five rows of the layout; further members are left out.
  static constexpr std::size_t MAX_MEMBERS = 5;

  struct Member {
    // A file name under "images/main/": the character's still picture; its skeleton has the same
    // name with ".json".
    std::string image;
    std::string name;
    std::string role;
    bool operator==(const Member&) const = default;
  };

  static CreditPopup* create();
  CreditPopup() : BasePopup(PopupType::CREDIT) {}

  bool init() override;
  void runEnterAction(const Callback& onFinished) override;
  using BasePopup::runEnterAction;
  void onEnterActionFinished() override;

  // The members in file order; empty when the file is missing or does not parse.
  static std::vector<Member> loadMembers();
  // Where the shuffle takes its seed; the system's random device when empty (tests fix it).
  static void setSeedSource(std::function<std::uint32_t()> source);
  // The members in the order this popup shows them.
  const std::vector<Member>& getShownMembers() const { return shown_; }

 private:
  void initCredit();

  std::vector<Member> shown_;
};
