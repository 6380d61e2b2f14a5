/*
 * Shows one puzzle piece, centred in a bordered widget sized from the board's cell. Setup creates
 * an empty sprite and then takes the same path that later swaps the piece, so the number and the
 * picture change together.
 */
#include "game/PuzzleListCell.h"

#include "data/ContentResourceHelper.h"
#include "engine/base/Create.h"
#include "engine/render/Sprite.h"
#include "game/GameUIHelper.h"
#include "game/PuzzleTile.h"

namespace {
// Frame and spacing around the picture: 8 points on each side.
constexpr float CELL_PADDING = 16.f;
}  // namespace

PuzzleListCell* PuzzleListCell::create(const PuzzleData& data, int tileNumber) {
  return engine::createRef<PuzzleListCell>(data, tileNumber);
}

bool PuzzleListCell::init(const PuzzleData& data, int tileNumber) {
  if (!Widget::init()) return false;
  data_ = data;
  const engine::Size cell = PuzzleTile::getCellSize(data_);
  // A 100 by 80 board cell becomes 116 by 96, which leaves 8 points a side, the larger of the
  // border widths passed below.
  setContentSize({cell.width + CELL_PADDING, cell.height + CELL_PADDING});
  const engine::Vec2 centre{getContentSize().width / 2.f, getContentSize().height / 2.f};
  image_ = engine::Sprite::create();
  image_->setAnchorPoint({0.5f, 0.5f});
  image_->setPosition(centre);
  addChild(image_);
  auto* border = GameUIHelper::createThumbnailBorder(cell, 4, 8);
  border->setPosition(centre);
  addChild(border, -1);
  // Comes last because it needs both data_ and image_ in place.
  setTileNumber(tileNumber);
  return true;
}

void PuzzleListCell::setTileNumber(int n) {
  tileNumber_ = n;
  image_->setTexture(ContentResourceHelper::getPuzzleTileImage(data_, n));
}

void PuzzleListCell::addDumpInfo(engine::ValueMap& info) const {
  Widget::addDumpInfo(info);
  info["piece"] = engine::Value(tileNumber_);
  info["cell"] = engine::Value(std::string("tray"));
}
