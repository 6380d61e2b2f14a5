#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/PuzzleData.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/TexturePageGroup.h"

class PuzzleListCell;
class PuzzleListView;
class PuzzleTile;

// The screen on which one puzzle is played, opened above the world map with a puzzle and a
// difficulty. The board is the picture cut into its grid; the difficulty decides how many
// cells start empty, and their pieces wait in the tray below. A piece dropped on the board goes
// to the cell nearest to where it was let go (swapping with what lay there); the puzzle is
// solved when every cell holds its own piece or one of the first tile group listing that cell.
// A full but wrong board shows a banner; a solved one plays the clear, records it in the
// progress, and the good-job button closes the view.
//
// The view reports to its opener only through the close listener: true after a clear, false
// when the player leaves through the pause popup. It records the play and the clear itself.
class JigsawPuzzleView : public engine::Node {
 public:
  using CloseListener = std::function<void(bool cleared)>;
  // Receives the piece that lay on the target cell before a drop (0 for none).
  using DropCallback = std::function<void(int previousTileNumber)>;

  // How the view asks for an interstitial advert (after a clear, and at every tenth look at the
  // full picture). The advert side sets it; unset, no advert is ever loaded.
  struct InterstitialHook {
    std::function<bool()> isLoaded;
    // Shows the advert; `closed` must be called once it is gone. False when nothing opened
    // (then `closed` is not called).
    std::function<bool(engine::Node* target, std::function<void()> closed)> show;
  };
  static void setInterstitialHook(InterstitialHook hook);
  static const InterstitialHook& getInterstitialHook();

  // Child tags other code relies on.
  static constexpr int TAG_THUMBNAIL = 10;
  static constexpr int TAG_MAGNIFIER = 11;
  static constexpr int TAG_PAUSE_BUTTON = 12;
  static constexpr int TAG_TUTORIAL = 13;
  static constexpr int TAG_INCORRECT_BANNER = 14;

  enum class State { PLAYING, INCORRECT, CLEARED };

  // Null when the puzzle has no cells or a piece picture is missing (the reason goes to the
  // log): a board with a hole could never be finished.
  static JigsawPuzzleView* create(const PuzzleData& data, PuzzleDifficulty difficulty);
  JigsawPuzzleView() = default;
  bool init(const PuzzleData& data, PuzzleDifficulty difficulty);

  // Why the puzzle cannot be played (no cells, a missing piece picture); empty when it can.
  static std::string checkPlayable(const PuzzleData& data);
  // The number of cells that start empty: a third on easy, two thirds on normal, all on hard.
  static int getEmptyTileCount(int tileCount, PuzzleDifficulty difficulty);
  static const char* getDifficultyName(PuzzleDifficulty difficulty);

  virtual const PuzzleData& getData() const { return data_; }
  virtual PuzzleDifficulty getDifficulty() const { return difficulty_; }
  virtual const CloseListener& getOnCloseListener() const { return onCloseListener_; }
  virtual void setOnCloseListener(CloseListener listener) {
    onCloseListener_ = std::move(listener);
  }
  void cleanup() override;

  // ---- play rules -----------------------------------------------------------------------
  // Puts piece tileNumber on the cell under the drop rectangle; false (nothing changes, the
  // callback is not called) when no cell is there.
  bool onDroppedTile(int tileNumber, const engine::Rect& dropRect, const DropCallback& callback);
  // The cell whose box, among those the rectangle touches, has its centre nearest to the
  // rectangle's centre (the earlier tile on a tie); null when it touches none.
  PuzzleTile* getAdjacentTile(const engine::Rect& rect) const;
  // The cells whose piece is not correct (empty ones included), in tile order.
  std::vector<PuzzleTile*> getMissionTiles() const;
  bool isDroppedAllTiles() const;
  void onPuzzleError();
  void onPuzzleClear();
  // Deals again: a new board and tray; header, preview and music stay.
  void onRetry();
  void onClose(bool cleared);

  // ---- preview, pause, tutorial -----------------------------------------------------------
  void onClickPuzzleThumbnail();
  void showPausePopup();
  void initTutorial();
  void runTutorial1();
  void runTutorial2();
  void runTutorial3();

  State getState() const;
  engine::Node* getTileMap() const { return tileMap_; }
  const std::vector<PuzzleTile*>& getTiles() const { return tiles_; }
  PuzzleListView* getPuzzleListView() const { return puzzleListView_; }
  int getThumbnailClickCount() const { return thumbnailClickCount_; }

  // "puzzle" (id), "difficulty" ("easy", "normal", "hard"), "state" ("playing", "incorrect",
  // "cleared"), "recorded" (the stored clear's difficulty, "none" before one), "tutorial"
  // (the step shown, 0 for none); with a BoardKeeper, "resumed" and "keptShare" as well.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  // Packs the pictures of the board, the tray and the header into this view's texture pages,
  // so that they draw in a few calls; the pages go with the view.
  void loadPictures();
  void initBg();
  void initPuzzleTile();
  void initPuzzleList();
  bool onCellDropped(PuzzleListCell* cell, const engine::Rect& dropRect);
  bool onBoardTileMoved(PuzzleTile* tile, bool droppedOut, const engine::Rect& dropRect);
  void onTrayScrollEvent(int eventType);
  // Locks the screen's touches, shows the interstitial after `delay`, unlocks 0.2 s after it
  // closed. Does nothing unless one is loaded.
  void requestInterstitial(float delay);
  // The still picture of every gesture, from the pause popup.
  void showHowToPlay();
  void addTutorialOverlay(engine::Node* overlay);
  void removeTutorialOverlay();

  PuzzleData data_;
  PuzzleDifficulty difficulty_ = PuzzleDifficulty::EASY;
  engine::RefPtr<engine::TexturePageGroup> pages_;
  CloseListener onCloseListener_;
  std::int32_t thumbnailClickCount_ = 0;
  engine::Node* tileMap_ = nullptr;
  engine::Node* gridLineLayer_ = nullptr;
  std::vector<PuzzleTile*> tiles_;
  PuzzleListView* puzzleListView_ = nullptr;
  bool cleared_ = false;
  bool closed_ = false;
  // The screen-touch lock this view took for an advert and has not given back yet.
  bool holdsTouchLock_ = false;
};
