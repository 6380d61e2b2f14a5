#pragma once

#include <functional>

#include "data/PuzzleData.h"
#include "engine/core/Node.h"

class QXButton;

// What the difficulty card adds to a difficulty whose board is kept unfinished: a "continue"
// badge across the top of its button with the share of the picture placed, and a small
// "start over" button beneath it that throws the kept board away and opens the puzzle fresh.
// A child of the difficulty button, covering it, so it shows and hides with the button.
class KeptBoardBadge : public engine::Node {
 public:
  using AfreshListener = std::function<void()>;

  static constexpr const char* NAME = "kept_board_badge";
  static constexpr const char* AFRESH_BUTTON_NAME = "afresh";

  // The badge for that difficulty's button, or null when no board is kept for it (or the kept
  // one no longer fits the puzzle). onAfresh runs after the kept board is gone.
  static KeptBoardBadge* createIfKept(const PuzzleData& data, PuzzleDifficulty difficulty,
                                      const engine::Size& buttonSize, AfreshListener onAfresh);
  static KeptBoardBadge* create(const PuzzleData& data, PuzzleDifficulty difficulty, int percent,
                                const engine::Size& buttonSize, AfreshListener onAfresh);
  KeptBoardBadge() = default;
  bool init(const PuzzleData& data, PuzzleDifficulty difficulty, int percent,
            const engine::Size& buttonSize, AfreshListener onAfresh);

  int getPercent() const { return percent_; }
  QXButton* getAfreshButton() const { return afresh_; }

  // "puzzle", "difficulty", "keptShare".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void onAfresh();

  std::string puzzleId_;
  PuzzleDifficulty difficulty_ = PuzzleDifficulty::NONE;
  int percent_ = 0;
  AfreshListener onAfreshListener_;
  QXButton* afresh_ = nullptr;
};
