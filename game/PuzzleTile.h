#pragma once

#include <functional>

#include "data/PuzzleData.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// One cell of the puzzle board. It knows the piece that belongs on it (its tile number) and
// the piece lying on it now (0 = empty, then the cell is hidden), and lets the player pick that
// piece up: past a 0.2-inch threshold a floating copy follows the finger and the cell hides
// until the piece is let go; the owner decides through the moved listener what the drop does.
//
// The cell (x, y) of an R × C board (x from the left, y from the bottom) belongs to tile number
// (C − 1 − y) × R + x + 1, so tile 1 is the top-left cell.
class PuzzleTile : public engine::Node {
 public:
  using DragStartListener = std::function<void()>;
  // droppedOut: the finger was let go outside the board. True accepts the drop.
  using MovedListener = std::function<bool(bool droppedOut, const engine::Rect& dropRect)>;
  using DroppedOutListener = std::function<void()>;

  // The tag of the red error flash among the tile's children.
  static constexpr int TAG_ERROR_EFFECT = 10;
  // Finger travel, in inches, before a press on a placed piece becomes a drag.
  static constexpr float DRAG_THRESHOLD_INCHES = 0.2f;

  static PuzzleTile* create(const PuzzleData& data, int tileNumber);
  PuzzleTile() = default;
  bool init(const PuzzleData& data, int tileNumber);

  // The size of one cell of that puzzle on the board (the configured board size over the grid).
  static engine::Size getCellSize(const PuzzleData& data);
  // The tile number of cell (x, y); see the class comment.
  static int getTileNumberAt(const PuzzleData& data, int x, int y);
  // Whether piece n is correct on the cell of tile number cellNumber: its own piece, or a piece
  // of the first tile group that lists cellNumber (later groups are not consulted).
  static bool isCorrectFor(const PuzzleData& data, int cellNumber, int n);

  virtual const PuzzleData& getPuzzleData() const { return data_; }
  virtual int getTileNumber() const { return tileNumber_; }
  virtual int getCurrentTileNumber() const { return currentTileNumber_; }
  virtual engine::Vec2 getTilePosition() const { return tilePosition_; }
  virtual void setTilePosition(const engine::Vec2& position) { tilePosition_ = position; }
  virtual engine::Node* getTileMap() const { return tileMap_; }
  virtual void setTileMap(engine::Node* tileMap) { tileMap_ = tileMap; }
  virtual engine::Sprite* getImage() const { return image_; }
  virtual const DragStartListener& getOnDragStartListener() const { return onDragStartListener_; }
  virtual void setOnDragStartListener(DragStartListener listener) {
    onDragStartListener_ = std::move(listener);
  }
  virtual const MovedListener& getOnMovedListener() const { return onMovedListener_; }
  virtual void setOnMovedListener(MovedListener listener) {
    onMovedListener_ = std::move(listener);
  }
  virtual const DroppedOutListener& getOnDroppedOutListener() const {
    return onDroppedOutListener_;
  }
  virtual void setOnDroppedOutListener(DroppedOutListener listener) {
    onDroppedOutListener_ = std::move(listener);
  }

  // Shows piece n (0 blanks the image); an unchanged number does nothing.
  void setCurrentTileNumber(int n);
  void updateImage(int n);
  // A red flash, three times, over the cell.
  void runErrorEffect();
  bool isEmptyTile() const { return currentTileNumber_ == 0; }
  bool isCorrect(int n) const { return isCorrectFor(data_, tileNumber_, n); }
  bool isCorrect() const { return isCorrect(currentTileNumber_); }
  bool isDragging() const { return dragImage_ != nullptr; }
  // The floating copy while the piece is dragged, else null.
  engine::Sprite* getDragImage() const { return dragImage_.get(); }

  void onExit() override;
  // "piece" (the piece lying here, 0 for none), "tile" (the cell's own piece), "cell": [x, y],
  // "dragging".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void initImage();
  void initTouchListener();
  bool onTouchBegan(engine::Touch* touch);
  void onTouchMoved(engine::Touch* touch);
  void startDrag(engine::Touch* touch);
  void onDropped(engine::Touch* touch);
  // The drop without a finger to follow: the tile is leaving the scene mid-drag.
  void abandonDrag();

  PuzzleData data_;
  int tileNumber_ = 0;
  int currentTileNumber_ = 0;
  engine::Vec2 tilePosition_;
  engine::Node* tileMap_ = nullptr;
  engine::Sprite* image_ = nullptr;
  DragStartListener onDragStartListener_;
  MovedListener onMovedListener_;
  DroppedOutListener onDroppedOutListener_;
  // Owned: it lives in the scene, not under the tile, and must go when the drag ends.
  engine::RefPtr<engine::Sprite> dragImage_;
  engine::Vec2 lastTouchLocation_;
};
