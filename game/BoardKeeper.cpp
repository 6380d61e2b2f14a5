#include "game/BoardKeeper.h"

#include <algorithm>
#include <vector>

#include "data/KeptBoardStore.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleTile.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXMath.h"

namespace {

constexpr const char* LOG_TAG = "BoardKeeper";

// Every keeper alive, so that a closing game can save them all while the store still works.
std::vector<BoardKeeper*>& liveKeepers() {
  static std::vector<BoardKeeper*> keepers;
  return keepers;
}

bool isSolvedBy(const JigsawPuzzleView* view, const KeptBoard& board) {
  for (const PuzzleTile* tile : view->getTiles()) {
    const int index = tile->getTileNumber() - 1;
    if (index < 0 || index >= static_cast<int>(board.cells.size())) return false;
    if (!tile->isCorrect(board.cells[static_cast<std::size_t>(index)])) return false;
  }
  return true;
}

}  // namespace

JigsawPuzzleView* BoardKeeper::createView(const PuzzleData& data, PuzzleDifficulty difficulty) {
  std::optional<KeptBoard> kept = KeptBoardStore::load(data, difficulty);
  // The tutorial starts with the view; a player coming back to a board has played before.
  if (kept) User::getInstance()->setTutorialCompleted(true);
  JigsawPuzzleView* view = JigsawPuzzleView::create(data, difficulty);
  if (!view) return nullptr;
  attach(view, kept);
  return view;
}

BoardKeeper* BoardKeeper::attach(JigsawPuzzleView* view, const std::optional<KeptBoard>& board) {
  if (!view || getKeeper(view)) return nullptr;
  bool resumed = false;
  if (board) {
    resumed = restore(view, *board);
    if (!resumed) {
      engine::Logger::warning(LOG_TAG, "the kept board of " + view->getData().puzzleId +
                                           " no longer fits the puzzle; dealt afresh");
      KeptBoardStore::discard(view->getData().puzzleId, view->getDifficulty());
    }
  }
  BoardKeeper* keeper = create(view, resumed);
  if (keeper) view->addChild(keeper, 0, NAME);
  return keeper;
}

BoardKeeper* BoardKeeper::getKeeper(const JigsawPuzzleView* view) {
  return view ? dynamic_cast<BoardKeeper*>(view->getChildByName(NAME)) : nullptr;
}

void BoardKeeper::saveAll() {
  // keep() may not add or remove keepers, but a copy costs nothing and fears nothing.
  const std::vector<BoardKeeper*> keepers = liveKeepers();
  for (BoardKeeper* keeper : keepers) keeper->keep();
}

KeptBoard BoardKeeper::capture(const JigsawPuzzleView* view) {
  KeptBoard board;
  const PuzzleData& data = view->getData();
  board.puzzleId = data.puzzleId;
  board.difficulty = view->getDifficulty();
  board.rows = data.rows;
  board.columns = data.columns;
  board.cells.assign(view->getTiles().size(), 0);
  for (const PuzzleTile* tile : view->getTiles()) {
    const int index = tile->getTileNumber() - 1;
    if (index >= 0 && index < static_cast<int>(board.cells.size()))
      board.cells[static_cast<std::size_t>(index)] = tile->getCurrentTileNumber();
  }
  if (const PuzzleListView* tray = view->getPuzzleListView())
    for (const PuzzleListCell* cell : tray->getCells()) board.tray.push_back(cell->getTileNumber());
  return board;
}

bool BoardKeeper::restore(JigsawPuzzleView* view, const KeptBoard& board) {
  if (!view || !view->getPuzzleListView()) return false;
  if (!board.checkAgainst(view->getData(), view->getDifficulty()).empty()) return false;
  if (view->getTiles().size() != board.cells.size()) return false;
  // A board that the current tile groups call solved could only be finished by moving a
  // piece away and back: it is not worth coming back to.
  if (isSolvedBy(view, board)) return false;

  for (PuzzleTile* tile : view->getTiles()) {
    const int piece = board.cells[static_cast<std::size_t>(tile->getTileNumber() - 1)];
    // The fresh deal's pop-ins go; the kept pieces pop in the same way instead.
    tile->stopAllActions();
    tile->setScale(1.f);
    tile->setVisible(false);
    tile->setCurrentTileNumber(piece);
    if (piece == 0) continue;
    const float delay = static_cast<float>(QXMath::random(1, 5)) * 0.1f + 0.2f;
    tile->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
  }

  PuzzleListView* tray = view->getPuzzleListView();
  const std::vector<PuzzleListCell*> dealt = tray->getCells();
  for (PuzzleListCell* cell : dealt) tray->removeCell(cell);
  for (int piece : board.tray) tray->addCell(PuzzleListCell::create(view->getData(), piece));
  tray->setVisible(!board.tray.empty());

  if (std::find(board.cells.begin(), board.cells.end(), 0) == board.cells.end())
    view->onPuzzleError();
  return true;
}

BoardKeeper* BoardKeeper::create(JigsawPuzzleView* view, bool resumed) {
  return engine::createRef<BoardKeeper>(view, resumed);
}

BoardKeeper::~BoardKeeper() { std::erase(liveKeepers(), this); }

bool BoardKeeper::init(JigsawPuzzleView* view, bool resumed) {
  if (!Node::init() || !view) return false;
  view_ = view;
  board_ = view->getTileMap();
  last_ = capture(view);
  resumed_ = resumed;
  kept_ = KeptBoardStore::has(view->getData().puzzleId, view->getDifficulty());
  liveKeepers().push_back(this);
  scheduleUpdate();
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      engine::EventListenerCustom::create(QXDirector::EVENT_ENTER_BACKGROUND,
                                          [this](engine::EventCustom*) { keep(); }),
      this);
  return true;
}

void BoardKeeper::keep() {
  // Only while it sits in its view: the view owns it, so then the view is alive.
  if (finished_ || !view_ || getParent() != view_) return;
  const std::string& puzzleId = view_->getData().puzzleId;
  const PuzzleDifficulty difficulty = view_->getDifficulty();
  if (view_->getState() == JigsawPuzzleView::State::CLEARED) {
    KeptBoardStore::discard(puzzleId, difficulty);
    kept_ = resumed_ = false;
    finished_ = true;
    return;
  }
  if (view_->getTileMap() != board_.get()) {
    // Dealt again: the old board is gone for good, the new one is kept once it changes.
    board_ = view_->getTileMap();
    KeptBoardStore::discard(puzzleId, difficulty);
    kept_ = resumed_ = false;
    last_ = capture(view_);
    return;
  }
  KeptBoard now = capture(view_);
  if (now == last_) return;
  // Remembered even when the save fails, so that a broken store is not retried every frame;
  // the next change tries again.
  last_ = std::move(now);
  KeptBoardStore::save(last_);
  kept_ = KeptBoardStore::has(puzzleId, difficulty);
}

void BoardKeeper::update(float) { keep(); }

void BoardKeeper::onExit() {
  keep();
  Node::onExit();
}

void BoardKeeper::addViewDumpInfo(engine::ValueMap& info) const {
  info["resumed"] = engine::Value(resumed_);
  if (kept_) info["keptShare"] = engine::Value(last_.getPlacedPercent());
}

void BoardKeeper::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  addViewDumpInfo(info);
  info["kept"] = engine::Value(kept_);
}
