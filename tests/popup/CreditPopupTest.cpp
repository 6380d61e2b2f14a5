/*
 * Opens the credit popup both directly through create() and through PopupManager::show, then
 * inspects its content view and its answer to taps. The fixture registers the CREDIT factory on
 * top of the common popup world, and two helpers read back the popup's labels and the click sound.
 * Direct creation is enough for the layout tests. The tap test needs the running scene, because
 * fading and closing depend on frames. The seed source is static state, so it is cleared after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "engine/render/Label.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "popup/CreditPopup.h"
#include "quillox/audio/QXAudioEngine.h"
#include "tests/popup/PopupFixture.h"

namespace tessaroam::test {
namespace {

class CreditPopupTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    PopupManager::registerPopupKind(PopupType::CREDIT, [] { return CreditPopup::create(); });
  }
  // Undoes the static registrations before the base class takes the popup world down. A seed
  // source or factory left behind would carry over into the next test.
  void TearDown() override {
    CreditPopup::setSeedSource(nullptr);
    PopupManager::registerPopupKind(PopupType::CREDIT, nullptr);
    PopupTest::TearDown();
  }
  // Looks at direct children and keeps their order. The tests rely on that order: labels 2i and 2i
  // + 1 are the role and the name of shown member i.
  static std::vector<engine::Label*> labels(engine::Node* node) {
    std::vector<engine::Label*> found;
    for (engine::Node* child : node->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(child)) found.push_back(label);
    return found;
  }
  // Reads the engine's record of effect paths, so it tells whether the click was requested at some
  // point, not how often.
  static bool clicked() {
    const auto& played = QXAudioEngine::getInstance()->getEffectPaths();
    return std::find(played.begin(), played.end(), SOUND_CLICK) != played.end();
  }
};

TEST_F(CreditPopupTest, EveryOpeningShowsTheWholeTeamInItsOwnOrder) {
  const std::vector<CreditPopup::Member> team = CreditPopup::loadMembers();
  ASSERT_EQ(team.size(), 5u);
  EXPECT_EQ(team[0].role, "PROGRAMMING");
  EXPECT_EQ(team[4].image, "main_character_05.png");
  // Sorts a copy by image, so that two lists with the same members compare equal whatever order
  // they were shown in.
  auto sorted = [](std::vector<CreditPopup::Member> members) {
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.image < b.image; });
    return members;
  };
  // Fixed seeds make both orders repeatable. Seeds 1 and 2 must give different orders, or the
  // inequality below fails.
  CreditPopup::setSeedSource([] { return 1u; });
  auto* first = CreditPopup::create();
  CreditPopup::setSeedSource([] { return 2u; });
  auto* second = CreditPopup::create();
  EXPECT_EQ(sorted(first->getShownMembers()), sorted(team));
  EXPECT_EQ(sorted(second->getShownMembers()), sorted(team));
  EXPECT_NE(first->getShownMembers(), second->getShownMembers());
  // Roles and names in the shown order, each shrunk to fit its box.
  const auto texts = labels(first->getContentView());
  ASSERT_EQ(texts.size(), 10u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[2 * i]->getString(), first->getShownMembers()[i].role);
    EXPECT_EQ(texts[2 * i + 1]->getString(), first->getShownMembers()[i].name);
  }
  for (engine::Label* label : texts) {
    // Brings the label's text layout up to date before its size is measured.
    label->updateContent();
    EXPECT_LE(label->getTextSize().width, CreditPopup::LABEL_WIDTH) << label->getString();
  }
}

TEST_F(CreditPopupTest, EachMemberIsAnAnimatedCharacterBesideTheirRole) {
  auto* popup = CreditPopup::create();
  std::vector<engine::SkeletonAnimation*> characters;
  for (engine::Node* child : popup->getContentView()->getChildren())
    if (auto* character = dynamic_cast<engine::SkeletonAnimation*>(child))
      characters.push_back(character);
  ASSERT_EQ(characters.size(), 5u);
  const auto texts = labels(popup->getContentView());
  ASSERT_EQ(texts.size(), 10u);
  std::vector<float> moments;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    engine::SkeletonAnimation* character = characters[i];
    // An assert, since the track and bounds checks below mean nothing for a skeleton that did not
    // load.
    ASSERT_TRUE(character->isLoaded()) << popup->getShownMembers()[i].image;
    engine::TrackEntry* idle = character->getCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getAnimationName(), CreditPopup::IDLE_ANIMATION);
    EXPECT_TRUE(idle->getLoop());
    moments.push_back(idle->getTrackTime());
    // Left of the role, between the role's and the name's lines.
    const engine::Vec2 at = character->getPosition();
    EXPECT_LT(at.x, texts[2 * i]->getPosition().x);
    EXPECT_LT(at.y, texts[2 * i]->getPosition().y + 10.f);
    EXPECT_GT(at.y, texts[2 * i + 1]->getPosition().y - 10.f);
    // Its parts draw inside its row's cell.
    const engine::Rect box = character->getSkeletonBounds();
    EXPECT_GT(box.size.width, 60.f);
    EXPECT_LT(box.size.width, 170.f);
    EXPECT_LT(box.size.height, 170.f);
  }
  // After sorting, the front and back are the earliest and latest idle positions. A gap above 0.01
  // s shows that the characters did not all start at the same moment.
  std::sort(moments.begin(), moments.end());
  EXPECT_LT(moments.front() + 0.01f, moments.back()) << "the five do not move in step";
  // And they move as the popup runs.
  const engine::Rect before = characters[0]->getSkeletonBounds();
  characters[0]->update(0.6f);
  const engine::Rect after = characters[0]->getSkeletonBounds();
  EXPECT_FALSE(before == after);
}

TEST_F(CreditPopupTest, ATapClosesItOnlyAfterTheFadeIn) {
  EventLog log;
  BasePopup* popup = PopupManager::show(log.listener(), PopupType::CREDIT, -1);
  ASSERT_NE(popup, nullptr);
  // wait() turns 0.15 s into 9 frames at 60 per second, which lands inside the fade: the opacity
  // is neither 0 nor 255.
  wait(0.15f);
  EXPECT_GT(popup->getOpacity(), 0);
  EXPECT_LT(popup->getOpacity(), 255);
  tapDesign({100.f, 100.f});
  EXPECT_EQ(popup->getParent(), scene());
  EXPECT_FALSE(clicked());
  // Another 12 frames bring the total to 21, or 0.35 s, by which time the popup accepts the tap.
  wait(0.2f);
  tapDesign({100.f, 100.f});
  EXPECT_TRUE(clicked());
  EXPECT_EQ(PopupManager::getPopupCount(), 0);
  // Neither tap reached the widget below: the early one is swallowed although it closes nothing.
  EXPECT_EQ(tapsBelow_, 0);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"CREDIT ENTER", "CREDIT ENTER_ACTION",
                                                   "CREDIT ENTER_ACTION_FINISHED", "CREDIT EXIT"}));
}

}  // namespace
}  // namespace tessaroam::test
