#include <gtest/gtest.h>

#include <set>

#include "data/ContentResourceHelper.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/game/PuzzleViewFixture.h"

namespace tessaroam::test {
namespace {

// The largest board: 8 × 10 cells, on hard, with every piece placed but the bottom row's,
// which wait in the tray.
class PuzzleViewDrawTest : public PuzzleViewTest {
 protected:
  static PuzzleData largest() {
    for (const PuzzleData& p : Database::getPuzzles())
      if (p.rows == 8 && p.columns == 10) return p;
    return {};
  }
  std::size_t drawCalls() {
    engine::NullRenderer renderer;
    renderer.setKeepVertices(false);
    renderer.beginFrame({720.f, 1280.f}, {0.f, 0.f, 0.f, 1.f});
    scene_->visit(&renderer, engine::AffineTransform::IDENTITY, 0);
    renderer.endFrame();
    return renderer.getDraws().size();
  }
};

TEST_F(PuzzleViewDrawTest, TheBoardTrayAndHeaderDrawFromSharedPagesInAFewCalls) {
  const PuzzleData data = largest();
  ASSERT_FALSE(data.puzzleId.empty());
  ASSERT_NE(openData(data, PuzzleDifficulty::HARD), nullptr);
  for (PuzzleTile* t : tiles())
    if (t->getTilePosition().y > 0) t->setCurrentTileNumber(t->getTileNumber());
  step();
  for (PuzzleTile* t : tiles()) t->setVisible(!t->isEmptyTile());

  std::set<const engine::Texture2D*> textures;
  for (PuzzleTile* t : tiles())
    if (!t->isEmptyTile()) textures.insert(t->getImage()->getTexture());
  for (PuzzleListCell* cell : tray()->getCells()) textures.insert(cell->getImage()->getTexture());
  EXPECT_EQ(textures.size(), 1u);
  // The cover, the page (header pictures, board, grid), two labels, the page again after
  // them, and the tray behind its scissor: one picture per tile would be over 80.
  EXPECT_LE(drawCalls(), 12u);

  // The view closes: its pictures load from their own files again.
  const std::string piece = ContentResourceHelper::getPuzzleTileImage(data, 1);
  EXPECT_TRUE(engine::TextureCache::getInstance()->findPacked(piece));
  puzzle_->onClose(false);
  puzzle_ = nullptr;
  step();
  EXPECT_FALSE(engine::TextureCache::getInstance()->findPacked(piece));
  EXPECT_EQ(engine::TextureCache::getInstance()->getPackedCount(), 0u);
}

}  // namespace
}  // namespace tessaroam::test
