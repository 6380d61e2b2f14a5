// The play rules of JigsawPuzzleView: drops, judging the board, the clear, retry and closing.

#include <cmath>

#include "app/GameConstants.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/ScrollView.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleThumbnail.h"
#include "game/PuzzleTile.h"
#include "game/TutorialHelper.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"

namespace {
// Resting height shared by the "incorrect" banner and the closing button. onPuzzleClear removes
// the banner before the button slides in, so the two do not overlap.
constexpr float BANNER_Y = 201.f;
constexpr int CLEAR_BLOCKER_Z_ORDER = 10000;
constexpr int CONFETTI_Z_ORDER = 100;
constexpr float UNLOCK_AFTER_ADVERT_SECONDS = 0.2f;

// Joins the puzzle id and the number behind the difficulty with a hyphen: id "p7" with a
// difficulty of value 1 becomes "p7-1".
engine::ValueMap summaryOf(const PuzzleData& data, PuzzleDifficulty difficulty) {
  engine::ValueMap parameters;
  parameters[ANALYTICS_PARAM_SUMMARY] =
      engine::Value(data.puzzleId + "-" + std::to_string(static_cast<int>(difficulty)));
  return parameters;
}
}  // namespace

// Finds the tile a rectangle in world coordinates belongs to. A tile has to meet the rectangle
// first; among those that do, the nearest centre wins. With the rectangle centred at (100, 100)
// and tiles centred at (90, 100) and (140, 100), the distances are 10 and 40, so the first is
// returned. On a tie the earlier entry of tiles_ stays, and null means that no tile was met.
PuzzleTile* JigsawPuzzleView::getAdjacentTile(const engine::Rect& rect) const {
  const engine::Vec2 centre{rect.getMidX(), rect.getMidY()};
  PuzzleTile* best = nullptr;
  // 2 to the power of 31, far beyond any distance on a screen, so the first tile met replaces it.
  float bestDistance = 2147483648.f;
  for (PuzzleTile* tile : tiles_) {
    const engine::Rect box = QXNodeUtils::getBoundingBoxInWorld(tile, 1.f, 1.f);
    // Touching edges count: a copy let go exactly on a seam still lands.
    if (!box.intersectsRect(rect)) continue;
    const float distance = std::hypot(box.getMidX() - centre.x, box.getMidY() - centre.y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = tile;
    }
  }
  return best;
}

// Collects the tiles that are not yet correct. An empty result is what onDroppedTile takes as a
// solved puzzle, so tiles_ has to be filled before this is used for judging.
std::vector<PuzzleTile*> JigsawPuzzleView::getMissionTiles() const {
  std::vector<PuzzleTile*> missing;
  for (PuzzleTile* tile : tiles_)
    if (!tile->isCorrect()) missing.push_back(tile);
  return missing;
}

// Tells only whether the board is full, not whether it is right; onDroppedTile combines it with
// getMissionTiles to tell a wrong board from an unfinished one.
bool JigsawPuzzleView::isDroppedAllTiles() const {
  for (PuzzleTile* tile : tiles_)
    if (tile->isEmptyTile()) return false;
  return true;
}

// Shared by drops from the tray and from the board. Returns false, with nothing changed, when the
// rectangle meets no tile. Otherwise the callback gets the number the target held, so that the
// source can take it over: dragging a tile with 3 onto one with 7 leaves 7 at the source and 3 at
// the target.
bool JigsawPuzzleView::onDroppedTile(int tileNumber, const engine::Rect& dropRect,
                                     const DropCallback& callback) {
  PuzzleTile* target = getAdjacentTile(dropRect);
  if (!target) return false;
  QXAudioEngine::playEffect(SOUND_TILE_DROP);
  // Read before the target is overwritten, as the displaced number would otherwise be lost. A
  // value of 0 means that the target was empty.
  const int previous = target->getCurrentTileNumber();
  if (callback) callback(previous);
  target->setCurrentTileNumber(tileNumber);
  target->setVisible(true);
  target->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f),
                                             engine::ScaleTo::create(0.1f, 1.f)));
  // Judged only now, when both ends of a swap hold their new numbers. A full board that is wrong
  // brings the banner; one that still has gaps brings nothing.
  const bool solved = getMissionTiles().empty();
  if (solved) onPuzzleClear();
  if (!isDroppedAllTiles()) return true;
  if (!solved) onPuzzleError();
  return true;
}

// Moves a tray piece to the board. If the target was occupied, the cell stays in the tray with the
// displaced number; if it was empty, the cell is removed. The cell is therefore not touched again
// after onDroppedTile.
bool JigsawPuzzleView::onCellDropped(PuzzleListCell* cell, const engine::Rect& dropRect) {
  const int n = cell->getTileNumber();
  const bool ok = onDroppedTile(n, dropRect, [this, cell](int previous) {
    if (previous != 0)
      cell->setTileNumber(previous);
    else
      puzzleListView_->removeCell(cell);
  });
  // In the first tutorial step a piece that landed leads on to the tray lesson, while a miss
  // starts the same step again with a fresh overlay.
  if (TutorialHelper::isInitialized() && TutorialHelper::getInstance()->getStep() == 1) {
    if (ok)
      runTutorial2();
    else
      runTutorial1();
  }
  return ok;
}

// A piece dragged off the board goes back to the tray as a new cell. A piece dragged to another
// tile changes places with what lies there, and false is returned if no tile was met.
bool JigsawPuzzleView::onBoardTileMoved(PuzzleTile* tile, bool droppedOut,
                                        const engine::Rect& dropRect) {
  if (droppedOut) {
    puzzleListView_->addCell(PuzzleListCell::create(data_, tile->getCurrentTileNumber()));
    return true;
  }
  return onDroppedTile(tile->getCurrentTileNumber(), dropRect,
                       [tile](int previous) { tile->setCurrentTileNumber(previous); });
}

// Matters only in step 2. The first movement clears the overlay out of the way and the end of the
// scroll opens step 3, which sets the step to 3, so that later scrolling is ignored here.
void JigsawPuzzleView::onTrayScrollEvent(int eventType) {
  if (!TutorialHelper::isInitialized() || TutorialHelper::getInstance()->getStep() != 2) return;
  using EventType = engine::ui::ScrollView::EventType;
  if (eventType == static_cast<int>(EventType::SCROLLING_BEGAN))
    removeTutorialOverlay();
  else if (eventType == static_cast<int>(EventType::SCROLLING_ENDED))
    runTutorial3();
}

void JigsawPuzzleView::onPuzzleError() {
  // The tag keeps the banner single: further wrong drops on a full board leave the present one
  // alone. It stays until the puzzle is solved or started again.
  if (getChildByTag(TAG_INCORRECT_BANNER)) return;
  const float W = engine::Director::getInstance()->getWinSize().width;
  auto* banner = engine::Sprite::create(DIR_IMAGES_GAME + "game_ui_incorrect_puzzle.png");
  banner->setAnchorPoint({0.5f, 0.5f});
  // Starts just out of sight: with a centred anchor, a banner 80 high placed at y = -40 has its
  // upper edge at 0.
  banner->setPosition(W / 2.f, -banner->getContentSize().height / 2.f);
  addChild(banner, 0, TAG_INCORRECT_BANNER);
  banner->runAction(engine::MoveTo::create(0.2f, {W / 2.f, BANNER_Y}));
}

// Records the clear, shuts off play and then starts a timed show. Counted from the call, the sound
// and the fade of the grid lines come at 0.3 seconds, confetti at 1.0, the stamp at 1.5, and the
// button is in place at 1.7.
void JigsawPuzzleView::onPuzzleClear() {
  cleared_ = true;
  removeChildByTag(TAG_INCORRECT_BANNER);
  User* user = User::getInstance();
  // Has to be asked before clearPuzzle records the result, or a first clear could not be told from
  // a repeated one. The two checks for all puzzles come after it, so that this clear is counted.
  if (!user->isPuzzleCleared(data_.puzzleId))
    QXAnalytics::logEvent(ANALYTICS_EVENT_NEW_PUZZLE_CLEAR, {});
  user->clearPuzzle(data_.puzzleId, difficulty_);
  if (user->isAllPuzzleCleared()) QXAnalytics::logEvent(ANALYTICS_EVENT_ALL_PUZZLE_CLEAR, {});
  if (user->isAllNormalPuzzleCleared())
    QXAnalytics::logEvent(ANALYTICS_EVENT_ALL_NORMAL_PUZZLE_CLEAR, {});

  // Without its listener the preview no longer opens the full picture, which would cover the
  // celebration and could ask for an advert of its own.
  if (auto* thumbnail = dynamic_cast<PuzzleThumbnail*>(getChildByTag(TAG_THUMBNAIL)))
    thumbnail->setOnClickListener(nullptr);

  // Covers the whole board above its tiles, so that the finished picture cannot be pulled apart
  // again. Removing the pause button also closes the way to retry and map.
  auto* blocker = QXNodeUtils::createTouchNode();
  blocker->setContentSize(tileMap_->getContentSize());
  tileMap_->addChild(blocker, CLEAR_BLOCKER_Z_ORDER);
  removeChildByTag(TAG_PAUSE_BUTTON);

  gridLineLayer_->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.3f),
      engine::CallFunc::create([] { QXAudioEngine::playEffect(SOUND_PUZZLE_CLEAR); }),
      engine::FadeOut::create(0.4f)));

  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float W = win.width, H = win.height;
  QXDirector::postDelayed(
      this,
      [this, W, H] {
        const std::string json = DIR_IMAGES_GAME + "get_powder.json";
        auto* confetti = engine::SkeletonAnimation::createWithJsonFile(json, 1.f);
        confetti->setAnchorPoint({0.f, 0.f});
        confetti->setPosition(W / 2.f, H / 2.f);
        confetti->setAnimation(0, ANIM_NAME_RUN, true);
        addChild(confetti, CONFETTI_Z_ORDER);
      },
      1.0f, false);
  QXDirector::postDelayed(
      this,
      [this, W, H] {
        QXAudioEngine::playEffect(SOUND_CLEAR_STAMP);
        auto* stamp = engine::Sprite::create(DIR_IMAGES_GAME + "game_stamp_clear.png");
        stamp->setAnchorPoint({0.5f, 0.5f});
        stamp->setPosition(W / 2.f + 218.f, H - 241.f);
        stamp->setOpacity(0);
        stamp->setScale(2.f);
        addChild(stamp);
        // The stamp shrinks from double size while it fades in over 0.1 seconds, then pulses three
        // times at 0.1 seconds each, 0.4 seconds in all.
        auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.05f, 1.1f),
                                               engine::ScaleTo::create(0.05f, 1.f));
        stamp->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.f)),
            engine::Repeat::create(pulse, 3)));
      },
      1.5f, false);

  auto* goodJob = QXButton::create(DIR_IMAGES_GAME + "game_btn_goodjob.png");
  goodJob->setZoomScale(0.f);
  goodJob->setAnchorPoint({0.5f, 0.5f});
  goodJob->setPosition({W / 2.f, -goodJob->getContentSize().height / 2.f});
  // Stays off until the slide has ended, so that a tap on the moving button cannot close the view
  // early.
  goodJob->setTouchEnabled(false);
  goodJob->setName("goodjob");
  goodJob->setOnClickListener([this](engine::Node*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    onClose(true);
  });
  addChild(goodJob);
  goodJob->runAction(engine::Sequence::create(
      engine::DelayTime::create(1.5f), engine::MoveTo::create(0.2f, {W / 2.f, BANNER_Y}),
      engine::CallFunc::create([this, goodJob] {
        goodJob->setTouchEnabled(true);
        // Locks the screen at once if an advert is loaded, so the button just enabled reacts only
        // after the lock is lifted. The advert itself is due 0.5 seconds later, about 2.2 seconds
        // after the clear.
        requestInterstitial(0.5f);
        goodJob->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::CallFunc::create([goodJob] {
              goodJob->runAction(engine::RepeatForever::create(engine::Sequence::create(
                  engine::ScaleTo::create(0.4f, 1.05f), engine::ScaleTo::create(0.4f, 1.f))));
            })));
      })));

  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_CLEAR, summaryOf(data_, difficulty_));
}

// Shows an advert after the delay, or does nothing if no hook is set or none is loaded. Touches
// are locked for the whole screen from the call on, so every path after this point has to release
// them. holdsTouchLock_ records that this view owns the lock.
void JigsawPuzzleView::requestInterstitial(float delay) {
  const InterstitialHook& hook = getInterstitialHook();
  if (!hook.isLoaded || !hook.show || !hook.isLoaded()) return;
  holdsTouchLock_ = true;
  QXDirector::getInstance()->setScreenTouchLocked(true);
  // The reference passes into the delayed call and on into unlock, so the view outlives the advert
  // even if it is closed meanwhile.
  engine::RefPtr<JigsawPuzzleView> self(this);
  QXDirector::postDelayed(
      this,
      [self] {
        // Handed to the hook to be called when the advert ends. The flag makes a repeated call
        // harmless: the second finds it false and leaves the screen's lock alone.
        auto unlock = [self] {
          QXDirector::postDelayed(
              self.get(),
              [self] {
                if (!self->holdsTouchLock_) return;
                self->holdsTouchLock_ = false;
                QXDirector::getInstance()->setScreenTouchLocked(false);
              },
              UNLOCK_AFTER_ADVERT_SECONDS, false);
        };
        // Fetched again because the hook may have been changed or cleared during the delay.
        const InterstitialHook& current = getInterstitialHook();
        if (!current.show || !current.show(self.get(), unlock)) {
          // Reported loaded but did not open: nothing will ever report its closing.
          self->holdsTouchLock_ = false;
          QXDirector::getInstance()->setScreenTouchLocked(false);
        }
      },
      delay, false);
}

// Throws away board and tray and builds new ones within the same view. The old pointers are reset
// first, so that nothing refers to removed nodes while the two init methods run.
void JigsawPuzzleView::onRetry() {
  if (tileMap_) tileMap_->removeFromParent();
  tileMap_ = nullptr;
  gridLineLayer_ = nullptr;
  tiles_.clear();
  if (puzzleListView_) puzzleListView_->removeFromParent();
  puzzleListView_ = nullptr;
  removeChildByTag(TAG_INCORRECT_BANNER);
  initPuzzleTile();
  initPuzzleList();
  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_RETRY, summaryOf(data_, difficulty_));
}

// Runs once: closed_ is set before the listener is called, so a listener that leads back here
// changes nothing. The extra reference keeps the view valid until the end, since the listener or
// the removal may drop the last one.
void JigsawPuzzleView::onClose(bool cleared) {
  if (closed_) return;
  closed_ = true;
  engine::RefPtr<JigsawPuzzleView> keepAlive(this);
  if (onCloseListener_) onCloseListener_(cleared);
  removeFromParent();
}
