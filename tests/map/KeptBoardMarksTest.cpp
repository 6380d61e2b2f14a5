/*
 * Checks how a half-finished board in KeptBoardStore shows on the map marker and on the difficulty
 * card. The tests write boards straight into the store, then have the marker or popup read them,
 * and compare the share of placed pieces through the nodes' dump info. A marker picks up store
 * changes when updateStatus() is called, while the card is created after its board has been kept.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/KeptBoardStore.h"
#include "map/DifficultySelectPopup.h"
#include "map/KeptBoardBadge.h"
#include "map/KeptBoardRing.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"
#include "tests/map/MapFixture.h"

namespace tessaroam::test {
namespace {

using D = PuzzleDifficulty;

class KeptBoardMarksTest : public MapTest {
 protected:
  // The base SetUp must run first because it prepares the content that puzzlesOf() reads. The
  // content needs at least one NORMAL puzzle, since front() on an empty vector is undefined.
  void SetUp() override {
    MapTest::SetUp();
    data_ = puzzlesOf(PuzzleWorldMapType::NORMAL).front();
  }
  // A board of data_ with the first `placed` pieces on their cells and the rest in the tray.
  void keep(D difficulty, int placed) {
    // Pieces are numbered from 1 and a 0 marks an empty cell. With placed = 2, cells 0 and 1 hold
    // pieces 1 and 2, and the tray gets 3 up to count.
    const int count = data_.getTileCount();
    KeptBoard board{data_.puzzleId,
                    difficulty,
                    data_.rows,
                    data_.columns,
                    std::vector<int>(static_cast<std::size_t>(count), 0),
                    {}};
    for (int n = 1; n <= count; ++n) {
      if (n <= placed)
        board.cells[static_cast<std::size_t>(n - 1)] = n;
      else
        board.tray.push_back(n);
    }
    KeptBoardStore::save(board);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(KeptBoardStore::has(data_.puzzleId, difficulty));
  }
  // Multiplies before dividing, as placed / count alone would truncate to 0. On a board of 12
  // pieces, 5 placed would give 500 / 12 = 41.
  int percentOf(int placed) const { return placed * 100 / data_.getTileCount(); }
  // An absent entry gives nullopt, which keeps "no kept board" apart from a share of 0.
  static std::optional<int> keptShare(const engine::Node* node) {
    engine::ValueMap info;
    node->addDumpInfo(info);
    auto it = info.find("keptShare");
    if (it == info.end()) return std::nullopt;
    return it->second.asInt();
  }
  // Keeps the order of the buttons and skips those without a badge, so the size is the number of
  // marked difficulties.
  std::vector<KeptBoardBadge*> badgesOf(DifficultySelectPopup* popup) const {
    std::vector<KeptBoardBadge*> badges;
    for (engine::Node* button : popup->getDifficultyButtons())
      if (auto* badge = dynamic_cast<KeptBoardBadge*>(button->getChildByName(KeptBoardBadge::NAME)))
        badges.push_back(badge);
    return badges;
  }

  PuzzleData data_;
};

TEST_F(KeptBoardMarksTest, AMarkerRingsTheFullestKeptBoardUntilNoneIsLeft) {
  makeMap();
  WorldMapPuzzle* m = marker(data_.puzzleId);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getOverlay()->getChildByTag(WorldMapPuzzle::TAG_KEPT_RING), nullptr);
  EXPECT_FALSE(keptShare(m).has_value());

  keep(D::EASY, 2);
  keep(D::HARD, 5);
  // The marker was made before the boards were kept, so it has to be told to look again. Of the 2
  // and 5 placed pieces, the fuller board decides the ring.
  m->updateStatus();
  auto* ring =
      dynamic_cast<KeptBoardRing*>(m->getOverlay()->getChildByTag(WorldMapPuzzle::TAG_KEPT_RING));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->getPercent(), percentOf(5));
  EXPECT_EQ(keptShare(m), percentOf(5));

  KeptBoardStore::discard(data_.puzzleId, D::HARD);
  m->updateStatus();
  // With the HARD board gone, the ring falls back to the EASY one instead of disappearing.
  EXPECT_EQ(keptShare(m), percentOf(2));
  KeptBoardStore::discard(data_.puzzleId, D::EASY);
  m->updateStatus();
  EXPECT_EQ(m->getOverlay()->getChildByTag(WorldMapPuzzle::TAG_KEPT_RING), nullptr);
  EXPECT_FALSE(keptShare(m).has_value());
  // Other markers never had one.
  for (WorldMapPuzzle* other : map_->getPuzzles())
    EXPECT_FALSE(keptShare(other).has_value()) << other->getData().puzzleId;
}

TEST_F(KeptBoardMarksTest, TheCardMarksOnlyTheKeptDifficultyAndStartsItOverOnRequest) {
  keep(D::NORMAL, 3);
  DifficultySelectPopup* popup = DifficultySelectPopup::create(data_);
  ASSERT_NE(popup, nullptr);
  // The listener refers to this local vector, so the taps that fire it must happen within this
  // test.
  std::vector<std::pair<PuzzleData, D>> chosen;
  popup->setOnDifficultySelectedListener(
      [&chosen](PuzzleData data, D difficulty) { chosen.emplace_back(data, difficulty); });
  scene_->addChild(popup, 1010);
  popup->runEnterAction(nullptr);
  // Gives the enter action 20 frames, a third of a second, before button positions are read for
  // tapping.
  step(20);

  const std::vector<KeptBoardBadge*> badges = badgesOf(popup);
  ASSERT_EQ(badges.size(), 1u);
  EXPECT_EQ(badges[0]->getParent(), popup->getDifficultyButtons()[1]) << "on the normal button";
  EXPECT_EQ(keptShare(badges[0]), percentOf(3));

  // Continuing is the button itself: the board stays for the view to lay out.
  tapDesign(
      QXNodeUtils::getBoundingBoxInWorld(popup->getDifficultyButtons()[1], 1.f, 1.f).getCenter());
  step();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].second, D::NORMAL);
  EXPECT_TRUE(KeptBoardStore::has(data_.puzzleId, D::NORMAL));

  // Starting over throws the board away, then opens that difficulty.
  tapDesign(QXNodeUtils::getBoundingBoxInWorld(badges[0]->getAfreshButton(), 1.f, 1.f).getCenter());
  step();
  // Exactly one more entry: the tap on the badge's button was not also counted as a tap on the
  // difficulty button that holds it.
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1].first.puzzleId, data_.puzzleId);
  EXPECT_EQ(chosen[1].second, D::NORMAL);
  EXPECT_FALSE(KeptBoardStore::has(data_.puzzleId, D::NORMAL));
  EXPECT_NE(popup->getParent(), nullptr) << "the start-over button is on the card";
}

}  // namespace
}  // namespace tessaroam::test
