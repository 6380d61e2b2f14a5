#pragma once

#include "data/PuzzleData.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

// One piece waiting in the tray: the piece's picture at board size inside a white and black
// frame, 16 points larger than a board cell so that neighbours keep apart.
class PuzzleListCell : public engine::ui::Widget {
 public:
  static PuzzleListCell* create(const PuzzleData& data, int tileNumber);
  PuzzleListCell() = default;
  bool init(const PuzzleData& data, int tileNumber);

  virtual const PuzzleData& getPuzzleData() const { return data_; }
  virtual int getTileNumber() const { return tileNumber_; }
  virtual engine::Sprite* getImage() const { return image_; }
  // Shows piece n instead (a piece displaced from the board takes this place in the tray).
  void setTileNumber(int n);

  // "piece" (the piece shown) and "cell": "tray".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  PuzzleData data_;
  int tileNumber_ = 0;
  engine::Sprite* image_ = nullptr;
};
