#pragma once

#include <optional>

#include "data/KeptBoard.h"
#include "data/PuzzleData.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

class JigsawPuzzleView;

// Keeps the board of an open puzzle view, so that a puzzle left unfinished (through the pause
// popup, the back key, a crash or a closed window) comes back as it was the next time it is
// opened at that difficulty.
//
// The keeper is an invisible child of the view. Once a frame it compares the view's board with
// what it kept last and saves a changed board through KeptBoardStore: a piece that landed is
// kept in the frame it landed. It saves as well when the game goes to the background, when the
// view leaves, and when the game closes (saveAll). A clear discards the kept board, and so does
// a retry (the view deals a new board and tray, which is kept again from its first change on).
// A board that has not changed since it was dealt is not kept.
//
// Main thread only.
class BoardKeeper : public engine::Node {
 public:
  static constexpr const char* NAME = "board_keeper";

  // The view of that puzzle at that difficulty with a keeper attached, and the kept board laid
  // out again when there is one that fits; null when the view cannot be made. The first-play
  // tutorial is not shown over a resumed board.
  static JigsawPuzzleView* createView(const PuzzleData& data, PuzzleDifficulty difficulty);
  // Attaches a keeper to a view that was just made, laying out `board` first when given and it
  // fits. Null when the view already has one.
  static BoardKeeper* attach(JigsawPuzzleView* view, const std::optional<KeptBoard>& board);
  static BoardKeeper* getKeeper(const JigsawPuzzleView* view);
  // Saves the board of every view that has a keeper, now: the game is closing.
  static void saveAll();

  // The view's board as it stands: the piece on every cell in tile order, and the tray's pieces
  // from its left end. A piece being dragged still counts where it was lifted from.
  static KeptBoard capture(const JigsawPuzzleView* view);
  // Lays board out on the view: the pieces onto their cells, the tray refilled in its order,
  // and the incorrect-picture banner when the board is full but wrong. False, with the view
  // left as it was, when the board does not fit the view's puzzle and difficulty or would
  // already be solved (a content update changed the tile groups).
  static bool restore(JigsawPuzzleView* view, const KeptBoard& board);

  static BoardKeeper* create(JigsawPuzzleView* view, bool resumed);
  BoardKeeper() = default;
  ~BoardKeeper() override;
  bool init(JigsawPuzzleView* view, bool resumed);

  // Saves the board when it differs from what was kept (or dealt) last; discards the kept board
  // once the puzzle is cleared or dealt again. Runs every frame.
  void keep();
  void update(float dt) override;
  void onExit() override;

  // True while the view shows a board that was laid out from the store.
  bool isResumed() const { return resumed_; }
  JigsawPuzzleView* getView() const { return view_; }

  // The view's own facts: "resumed" and, while a board is kept, "keptShare" (percent placed).
  void addViewDumpInfo(engine::ValueMap& info) const;
  // "resumed", "kept" and "keptShare".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  JigsawPuzzleView* view_ = nullptr;
  // Held so that a retry's new board can never be mistaken for the old one at the same address.
  engine::RefPtr<engine::Node> board_;
  KeptBoard last_;
  bool resumed_ = false;
  bool kept_ = false;
  bool finished_ = false;
};
