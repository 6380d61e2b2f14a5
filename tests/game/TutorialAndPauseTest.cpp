/*
 * Plays the tutorial and the pause popup with touches and keys on a running puzzle view. The
 * tutorial tests clear the completed flag and then follow two things: the helper's step number,
 * which outlives a view, and the overlay, which is a child of the view and goes with it. The pause
 * tests open the popup, find its buttons by name and check what a tap does to the popup, the view
 * and the stored settings. Time moves only as frames are stepped, so a wait has to cover the
 * animation or delay that the next check depends on.
 */
#include <gtest/gtest.h>

#include "data/User.h"
#include "engine/ui/Widget.h"
#include "game/PausePopup.h"
#include "game/PuzzleThumbnail.h"
#include "game/TutorialView.h"
#include "popup/PopupManager.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXToggleButton.h"
#include "tests/game/PuzzleViewFixture.h"

namespace tessaroam::test {
namespace {

constexpr const char* SMALL = "p01";

class TutorialTest : public PuzzleViewTest {
 protected:
  // The base SetUp marks the tutorial as completed, so the flag can be cleared only after it has
  // run.
  void SetUp() override {
    PuzzleViewTest::SetUp();
    User::getInstance()->setTutorialCompleted(false);
  }
  // Gives -1 when no helper exists. Asking isInitialized first keeps getInstance from being called
  // without one.
  int tutorialStep() const {
    return TutorialHelper::isInitialized() ? TutorialHelper::getInstance()->getStep() : -1;
  }
  engine::Node* overlay() const { return puzzle_->getChildByTag(JigsawPuzzleView::TAG_TUTORIAL); }
};

TEST_F(TutorialTest, LeadsThroughItsThreeStepsOnceAndBlocksAllButTheFocus) {
  // Opening with 30 frames instead of the usual 60 stops at 0.5 s, while the step is still 0; the
  // 15 frames below bring it to 0.75 s, where step 1 has begun.
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY, 30), nullptr);
  EXPECT_TRUE(User::getInstance()->isTutorialCompleted());  // marked when it starts
  EXPECT_EQ(tutorialStep(), 0);
  step(15);  // 0.75 s
  ASSERT_EQ(tutorialStep(), 1);
  ASSERT_NE(overlay(), nullptr);

  // Step 1: a placed board piece cannot be picked up (the touch is swallowed), the tray does
  // not scroll, and a piece let go off the board shows the step again.
  PuzzleTile* placed = firstTile(true);
  down(centre(placed));
  move(centre(placed) + engine::Vec2{0.f, 80.f});
  EXPECT_FALSE(placed->isDragging());
  up(centre(placed) + engine::Vec2{0.f, 80.f});
  // Taken before the sideways drag, so that a scroll of even a little would show as a difference
  // afterwards.
  const engine::Vec2 inner = tray()->getInnerContainerPosition();
  drag(centre(tray()->getCells().back()),
       centre(tray()->getCells().back()) + engine::Vec2{-200.f, 0.f});
  EXPECT_EQ(tray()->getInnerContainerPosition(), inner);
  // The point is 40 below the top edge of the 1280-point screen, clear of the board.
  dropFromTray(tray()->getCells().front(), {360.f, 1240.f});
  EXPECT_EQ(tutorialStep(), 1);
  EXPECT_NE(overlay(), nullptr);

  // Dropping a piece on any cell moves on to step 2.
  dropFromTray(tray()->getCells().front(), centre(firstTile(true)));
  // The drop was on a cell that already held a piece, which counts as well as an empty one.
  ASSERT_EQ(tutorialStep(), 2);
  ASSERT_NE(overlay(), nullptr);

  // Step 2: a finger on a piece cannot pull it out; a swipe removes the overlay and, when the
  // tray comes to rest, step 3 follows.
  PuzzleListCell* cell = tray()->getCells().front();
  // The same upward pull with which dropFromTray takes a piece out, so only the tutorial step can
  // be what holds the piece back.
  down(centre(cell));
  move(centre(cell) + engine::Vec2{0.f, 60.f});
  move(centre(cell) + engine::Vec2{0.f, 120.f});
  EXPECT_FALSE(tray()->isDragging());
  up(centre(cell) + engine::Vec2{0.f, 120.f});
  const engine::Vec2 c = centre(tray());
  down(c);
  move(c + engine::Vec2{60.f, 0.f});
  move(c + engine::Vec2{120.f, 0.f});
  // Checked with the finger still down: the swipe itself takes the overlay away, not the lift.
  EXPECT_EQ(overlay(), nullptr);
  up(c + engine::Vec2{120.f, 0.f});
  // Gives the tray 40 frames, about 0.67 s, to come to rest, since step 3 waits for that.
  step(40);
  ASSERT_EQ(tutorialStep(), 3);
  engine::Node* magnifier = puzzle_->getChildByTag(JigsawPuzzleView::TAG_MAGNIFIER);
  ASSERT_NE(magnifier, nullptr);
  // During step 3 the magnifier stays in the view but is hidden, so the same pointer can be
  // checked again once the tutorial ends.
  EXPECT_FALSE(magnifier->isVisible());

  // Step 3: any touch anywhere ends the tutorial and brings the magnifier back.
  tapDesign({600.f, 700.f});
  step(5);
  EXPECT_FALSE(TutorialHelper::isInitialized());
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(magnifier->isVisible());

  // A second puzzle shows none.
  puzzle_->removeFromParent();
  // The default 60 frames run past the 0.75 s at which step 1 showed in the first puzzle, so a
  // missing overlay is not just a late one.
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(TutorialHelper::isInitialized());
}

TEST_F(TutorialTest, AStepLeftUnfinishedCarriesOnInTheNextPuzzleOfTheRun) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  ASSERT_EQ(tutorialStep(), 1);
  dropFromTray(tray()->getCells().front(), centre(firstTile(true)));
  ASSERT_EQ(tutorialStep(), 2);
  // Takes the view out without closing it, in the middle of step 2. The completed flag was already
  // set when the tutorial started, so the step can carry on only through the helper, which stays
  // alive.
  puzzle_->removeFromParent();
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  // No overlay this time, but the tray still refuses to give up a piece at step 2.
  EXPECT_EQ(overlay(), nullptr);
  PuzzleListCell* cell = tray()->getCells().front();
  down(centre(cell));
  move(centre(cell) + engine::Vec2{0.f, 60.f});
  // In step 2 a pull of 60 points must not start a drag, with or without the overlay.
  EXPECT_FALSE(tray()->isDragging());
  up(centre(cell) + engine::Vec2{0.f, 60.f});
}

// ---- pause popup and preview ----------------------------------------------------------------

class PauseTest : public PuzzleViewTest {
 protected:
  // Returns null when no pause popup is registered or when it is of another type, so callers
  // assert on the result before using it.
  PausePopup* pause() {
    puzzle_->showPausePopup();
    step(30);  // past its 0.25 s slide
    return dynamic_cast<PausePopup*>(PopupManager::getPopup(PopupType::PAUSE));
  }
  // Searches depth first, starting with the root itself, and returns the first node of that name,
  // or null when there is none.
  engine::Node* named(engine::Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
      if (engine::Node* found = named(child, name)) return found;
    return nullptr;
  }
};

TEST_F(PauseTest, TheBackKeyAndThePauseButtonOpenIt) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  // A key stroke is a press and a release, and both are sent, as a device would.
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
  step(30);
  ASSERT_TRUE(PopupManager::exists(PopupType::PAUSE));
  // The back key closes it again.
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
  view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
  step(30);
  EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
  tapDesign(centre(puzzle_->getChildByTag(JigsawPuzzleView::TAG_PAUSE_BUTTON)));
  step(30);
  EXPECT_TRUE(PopupManager::exists(PopupType::PAUSE));
}

TEST_F(PauseTest, ATapOnThePanelStaysATapBesideItCloses) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PausePopup* popup = pause();
  ASSERT_NE(popup, nullptr);
  // Between the two rows of buttons, on the panel.
  tapDesign({360.f, 640.f + 10.f});
  step(30);
  EXPECT_TRUE(PopupManager::exists(PopupType::PAUSE));
  // High above the panel, so this tap counts as one beside it and closes the popup.
  tapDesign({360.f, 1200.f});
  step(30);
  EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
}

TEST_F(PauseTest, TheSwitchesShowAndChangeTheStoredSoundSettings) {
  // Muting only the effects before the popup is built gives the two switches opposite states, so a
  // switch wired to the wrong setting would show.
  QXAudioEngine::getInstance()->setEffectMute(true);
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PausePopup* popup = pause();
  ASSERT_NE(popup, nullptr);
  auto* effects = dynamic_cast<QXToggleButton*>(named(popup, "effects"));
  auto* music = dynamic_cast<QXToggleButton*>(named(popup, "music"));
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(music, nullptr);
  // A selected switch means sound on: muted effects show as unselected and unmuted music as
  // selected. One tap on each reverses both, leaving effects audible and music muted.
  EXPECT_FALSE(effects->isSelected());
  EXPECT_TRUE(music->isSelected());
  tapDesign(centre(effects));
  tapDesign(centre(music));
  step();
  EXPECT_FALSE(QXAudioEngine::getInstance()->isEffectMute());
  EXPECT_TRUE(QXAudioEngine::getInstance()->isBGMMute());
  EXPECT_TRUE(PopupManager::exists(PopupType::PAUSE));
}

TEST_F(PauseTest, RetryDealsAgainAndTheMapButtonClosesWithFalse) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::NORMAL), nullptr);
  // Kept only to compare addresses: retry puts a new tile map in place, so this pointer must not
  // be used to reach the old one.
  engine::Node* board = puzzle_->getTileMap();
  PausePopup* popup = pause();
  ASSERT_NE(popup, nullptr);
  tapDesign(centre(named(popup, "retry")));
  step(30);
  EXPECT_NE(puzzle_->getTileMap(), board);
  EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
  expectEveryPieceOnce();

  // The first popup went with the retry, so the map button has to be looked up in a new one.
  popup = pause();
  ASSERT_NE(popup, nullptr);
  tapDesign(centre(named(popup, "map")));
  step(30);
  // Exactly one entry: the retry before it did not report a close, and leaving by the map reports
  // the puzzle as not cleared.
  EXPECT_EQ(closes_, std::vector<bool>{false});
  // The fixture's reference keeps the view alive after it has left the scene, so its parent can
  // still be read.
  EXPECT_EQ(puzzle_->getParent(), nullptr);
}

TEST_F(PauseTest, HowToPlayShowsEveryGestureUntilATap) {
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  PausePopup* popup = pause();
  ASSERT_NE(popup, nullptr);
  tapDesign(centre(named(popup, "howtoplay")));
  step();
  EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
  engine::Node* overlay = puzzle_->getChildByName("how_to_play");
  ASSERT_NE(overlay, nullptr);
  // Hidden under the gesture overlay and shown again by the tap that removes it.
  EXPECT_FALSE(puzzle_->getChildByTag(JigsawPuzzleView::TAG_MAGNIFIER)->isVisible());
  tapDesign({360.f, 640.f});
  step();
  EXPECT_EQ(puzzle_->getChildByName("how_to_play"), nullptr);
  EXPECT_TRUE(puzzle_->getChildByTag(JigsawPuzzleView::TAG_MAGNIFIER)->isVisible());
}

TEST_F(PauseTest, ThePreviewOpensTheWholePictureAndEveryTenthLookMayShowAnAdvert) {
  int shown = 0;
  // The hook holds the local counter by reference, so it must not outlive this test; the fixture's
  // TearDown clears it. Calling closed at once plays an advert that ends immediately.
  JigsawPuzzleView::setInterstitialHook({[] { return true; },
                                         [&](engine::Node*, std::function<void()> closed) {
                                           ++shown;
                                           closed();
                                           return true;
                                         }});
  ASSERT_NE(open(SMALL, PuzzleDifficulty::EASY), nullptr);
  auto* preview =
      dynamic_cast<PuzzleThumbnail*>(puzzle_->getChildByTag(JigsawPuzzleView::TAG_THUMBNAIL));
  ASSERT_NE(preview, nullptr);
  for (int look = 1; look <= 10; ++look) {
    tapDesign(centre(preview));
    step();
    ASSERT_NE(puzzle_->getChildByName("picture_overlay"), nullptr) << look;
    // Here the magnifier is gone from the view, not merely hidden as under the how-to-play
    // overlay.
    EXPECT_EQ(puzzle_->getChildByTag(JigsawPuzzleView::TAG_MAGNIFIER), nullptr);
    // Holds on the tenth look too: the picture opens first, and the advert comes within the five
    // frames after it.
    EXPECT_EQ(shown, 0) << look;
    step(5);
    if (look == 10) {
      EXPECT_EQ(shown, 1);
      step(15);
    }
    tapDesign({360.f, 640.f});
    step();
    EXPECT_EQ(puzzle_->getChildByName("picture_overlay"), nullptr) << look;
  }
  // Taps that close the picture are not counted: ten looks take twenty taps and give 10.
  EXPECT_EQ(puzzle_->getThumbnailClickCount(), 10);
  EXPECT_TRUE(User::getInstance()->isPuzzleThumbnailZoomed());
  // No touch lock may be left behind once the advert and the picture are gone.
  EXPECT_FALSE(QXDirector::getInstance()->isScreenTouchLocked());

  // Without a listener the preview takes no touch.
  preview->setOnClickListener(nullptr);
  tapDesign(centre(preview));
  step();
  EXPECT_EQ(puzzle_->getChildByName("picture_overlay"), nullptr);
}

}  // namespace
}  // namespace tessaroam::test
