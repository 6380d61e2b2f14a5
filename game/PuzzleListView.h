#pragma once

#include <functional>
#include <vector>

#include "data/PuzzleData.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ListView.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class PuzzleListCell;

// The strip of pieces still to be placed, at the bottom of the puzzle view. It scrolls
// sideways; a finger that goes down on a piece and moves up out of it (within 70° of straight
// up, more than 5 points above its top edge) takes a floating copy of it out, which follows the
// finger 30 points above it until it is let go. The tray knows no rules: it asks its owner
// whether a drop is accepted and reports the drag's start, moves and end.
//
// During the tutorial's first step the tray does not scroll; during its second, pieces cannot
// be taken out (the step is read from TutorialHelper).
class PuzzleListView : public engine::ui::ListView {
 public:
  using CellTouchListener = std::function<void(PuzzleListCell* cell, engine::Touch* touch)>;
  using CellDroppedListener =
      std::function<bool(PuzzleListCell* cell, const engine::Rect& dropRect)>;

  static constexpr const char* UPDATE_CELL_VISIBLE_KEY = "UPDATE_CELL_VISIBLE";
  // Points the floating copy stays above the finger, so the finger does not hide it.
  static constexpr float DRAG_LIFT = 30.f;
  // The pull-up rule: within this angle of straight up, and this far above the cell's top.
  static constexpr float PULL_MAX_DEGREES = 70.f;
  static constexpr float PULL_MIN_RISE = 5.f;

  static PuzzleListView* create(const PuzzleData& data);
  PuzzleListView() = default;
  bool init(const PuzzleData& data);

  virtual const PuzzleData& getData() const { return data_; }
  virtual const std::vector<PuzzleListCell*>& getCells() const { return cells_; }
  virtual const CellTouchListener& getOnCellDragStartListener() const {
    return onCellDragStartListener_;
  }
  virtual void setOnCellDragStartListener(CellTouchListener listener) {
    onCellDragStartListener_ = std::move(listener);
  }
  virtual const CellTouchListener& getOnDraggingListener() const { return onDraggingListener_; }
  virtual void setOnDraggingListener(CellTouchListener listener) {
    onDraggingListener_ = std::move(listener);
  }
  virtual const CellTouchListener& getOnDragEndListener() const { return onDragEndListener_; }
  virtual void setOnDragEndListener(CellTouchListener listener) {
    onDragEndListener_ = std::move(listener);
  }
  virtual const CellDroppedListener& getOnCellDroppedListener() const {
    return onCellDroppedListener_;
  }
  virtual void setOnCellDroppedListener(CellDroppedListener listener) {
    onCellDroppedListener_ = std::move(listener);
  }

  // Appends a cell, keeping the scroll offset where it is when still valid; shows the tray.
  void addCell(PuzzleListCell* cell);
  // Takes a cell out, keeping the offset valid; the tray hides when it is empty.
  void removeCell(PuzzleListCell* cell);
  // The first cell, in tray order, whose world box contains the world point; null for none.
  PuzzleListCell* getCellByPoint(const engine::Vec2& point) const;
  bool isDragging() const { return draggingCell_ != nullptr; }
  engine::Sprite* getDragImage() const { return dragImage_.get(); }

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  // Only the sideways part of the finger's way counts toward the scroll threshold.
  void handleMoveLogic(engine::Touch* touch) override;

  void onExit() override;

 private:
  void onDragStart(PuzzleListCell* cell, engine::Touch* touch);
  void onDragging(engine::Touch* touch);
  void onDragEnd(engine::Touch* touch);
  // Keeps the offset of before a change of items within the new valid range.
  void relayoutKeepingOffset(const engine::Vec2& before);
  void updateCellVisible();

  PuzzleData data_;
  std::vector<PuzzleListCell*> cells_;
  CellTouchListener onCellDragStartListener_;
  CellTouchListener onDraggingListener_;
  CellTouchListener onDragEndListener_;
  CellDroppedListener onCellDroppedListener_;
  engine::RefPtr<PuzzleListCell> touchedCell_;
  // Retained while dragged: the drop listener may take the cell out of the tray.
  engine::RefPtr<PuzzleListCell> draggingCell_;
  // Lives in the scene while the drag runs.
  engine::RefPtr<engine::Sprite> dragImage_;
};
