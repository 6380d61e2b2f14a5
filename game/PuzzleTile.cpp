/*
 * Runs one board cell: the piece lying on it, its picture, and the drag that takes it away.
 * tileNumber_ is the cell's own piece and currentTileNumber_ the one lying there now, 0 for none.
 * Past a small distance, a touch on a filled cell hides the cell and puts a copy of the picture
 * into the scene. On release onMovedListener_ judges the drop, and its answer and the finger's
 * place decide whether the copy vanishes, fades out or flies home.
 */
#include "game/PuzzleTile.h"

#include <algorithm>

#include "data/ContentResourceHelper.h"
#include "data/GameConfiguration.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/GameUIHelper.h"
#include "quillox/ui/QXNodeUtils.h"

namespace {
// The floating copy is drawn above everything of the puzzle view, which the opener places at
// 1000 in the scene; equal z-orders keep arrival order, so the later copy is on top.
constexpr int DRAG_IMAGE_Z_ORDER = 1000;
constexpr int TOUCH_NODE_Z_ORDER = 100;
constexpr int ERROR_EFFECT_Z_ORDER = 1000;
constexpr float DROP_BACK_SECONDS = 0.1f;
constexpr float DROP_OUT_FADE_SECONDS = 0.1f;
}  // namespace

PuzzleTile* PuzzleTile::create(const PuzzleData& data, int tileNumber) {
  return engine::createRef<PuzzleTile>(data, tileNumber);
}

// Here rows divides the width and columns the height: an 800 by 600 board with 4 rows and 3
// columns has cells of 200 by 200. Counts below 1 are taken as 1, so there is no division by zero.
engine::Size PuzzleTile::getCellSize(const PuzzleData& data) {
  const engine::Size board = GameConfiguration::getInstance()->getPuzzleMapContentSize();
  const float rows = static_cast<float>(std::max(1, data.rows));
  const float columns = static_cast<float>(std::max(1, data.columns));
  return {board.width / rows, board.height / columns};
}

// Numbers start at 1, run along x, and begin with the highest y. With 4 rows and 3 columns, (0, 2)
// is 1, (3, 2) is 4 and (0, 0) is 9.
int PuzzleTile::getTileNumberAt(const PuzzleData& data, int x, int y) {
  return (data.columns - 1 - y) * data.rows + x + 1;
}

// Pieces in one group may stand in for each other: with the group 2, 5, 7, piece 7 is right on
// cell 2. The first group that contains the cell decides, and later groups are not looked at. An
// empty cell, 0, is never correct.
bool PuzzleTile::isCorrectFor(const PuzzleData& data, int cellNumber, int n) {
  if (n == 0) return false;
  if (n == cellNumber) return true;
  for (const auto& group : data.tileGroups) {
    if (std::find(group.begin(), group.end(), cellNumber) == group.end()) continue;
    return std::find(group.begin(), group.end(), n) != group.end();
  }
  return false;
}

bool PuzzleTile::init(const PuzzleData& data, int tileNumber) {
  if (!Node::init()) return false;
  data_ = data;
  tileNumber_ = tileNumber;
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(getCellSize(data_));
  setCascadeOpacityEnabled(true);
  initImage();
  // The own piece, although nothing lies here yet: an empty cell is hidden, so this is never
  // seen, and a cell that is dealt its own piece needs no second load.
  updateImage(tileNumber_);
  initTouchListener();
  return true;
}

void PuzzleTile::initImage() {
  image_ = engine::Sprite::create();
  image_->setAnchorPoint({0.5f, 0.5f});
  const engine::Size& size = getContentSize();
  image_->setPosition(size.width / 2.f, size.height / 2.f);
  addChild(image_);
}

void PuzzleTile::updateImage(int n) {
  if (n == 0) {
    image_->setTexture(static_cast<engine::Texture2D*>(nullptr));
    return;
  }
  image_->setTexture(ContentResourceHelper::getPuzzleTileImage(data_, n));
}

// Changes the number and the picture but not the visibility, which callers set themselves.
void PuzzleTile::setCurrentTileNumber(int n) {
  if (n == currentTileNumber_) return;
  currentTileNumber_ = n;
  updateImage(n);
}

void PuzzleTile::initTouchListener() {
  // The listener takes its priority from this child's place in the scene graph, at z-order 100
  // above the piece's image.
  auto* touchNode = QXNodeUtils::createZeroSizeNode(engine::Node::create());
  addChild(touchNode, TOUCH_NODE_Z_ORDER);
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    return onTouchBegan(touch);
  };
  listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
  // A cancelled touch is handled as a drop too; one that never became a drag ends without effect.
  auto finish = [this](engine::Touch* touch, engine::Event*) {
    if (dragImage_) onDropped(touch);
  };
  listener->onTouchEnded = finish;
  listener->onTouchCancelled = finish;
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchNode);
}

// Claimed touches are swallowed, so returning false leaves the touch to others. A second finger is
// refused while a copy is already in the air.
bool PuzzleTile::onTouchBegan(engine::Touch* touch) {
  if (currentTileNumber_ == 0 || dragImage_) return false;
  if (!QXNodeUtils::hasVisibleParents(this)) return false;
  return QXNodeUtils::isTouchInside(this, touch, false);
}

void PuzzleTile::onTouchMoved(engine::Touch* touch) {
  lastTouchLocation_ = touch->getLocation();
  if (dragImage_) {
    dragImage_->setPosition(touch->getLocation());
    return;
  }
  if (engine::ui::Widget::distanceInInches(touch->getStartLocation(), touch->getLocation()) >
      DRAG_THRESHOLD_INCHES)
    startDrag(touch);
}

// The cell is hidden, not emptied: currentTileNumber_ keeps its value through the drag, so a
// refused or abandoned drop only has to show the cell again.
void PuzzleTile::startDrag(engine::Touch* touch) {
  engine::Scene* scene = getScene();
  if (!scene) return;
  setVisible(false);
  // Otherwise a flash could still be there when the cell is shown again.
  removeChildByTag(TAG_ERROR_EFFECT);
  // The copy shows the same region of the same texture, so a piece packed into a shared page
  // is not loaded a second time.
  dragImage_ = engine::Sprite::createWithSpriteFrame(image_->getSpriteFrame());
  if (!dragImage_) dragImage_ = engine::Sprite::create();
  // Lets the fade after a drop outside the board reach the border, which is a child of the copy.
  dragImage_->setCascadeOpacityEnabled(true);
  dragImage_->setAnchorPoint({0.5f, 0.5f});
  dragImage_->setPosition(touch->getLocation());
  scene->addChild(dragImage_.get(), DRAG_IMAGE_Z_ORDER);
  dragImage_->addChild(GameUIHelper::createThumbnailBorder(dragImage_->getContentSize(), 0, 2), -1);
  if (onDragStartListener_) onDragStartListener_();
}

void PuzzleTile::onDropped(engine::Touch* touch) {
  // The listener may remove this tile, so it is held until the end. dragImage_ is emptied before
  // that call, so an onExit() caused by it finds no drag to abandon.
  engine::RefPtr<PuzzleTile> keepAlive(this);
  engine::RefPtr<engine::Sprite> copy = std::move(dragImage_);
  copy->setPosition(touch->getLocation());
  const engine::Rect boardBox =
      tileMap_ ? QXNodeUtils::getBoundingBoxInWorld(tileMap_, 1.f, 1.f) : engine::Rect{};
  const engine::Rect dropRect = QXNodeUtils::getBoundingBoxInWorld(copy.get(), 1.f, 1.f);
  // The finger decides whether the drop is on the board, while the listener receives the copy's
  // whole box to judge which cell is meant.
  const bool inside = boardBox.containsPoint(touch->getLocation());
  const bool accepted = onMovedListener_ && onMovedListener_(!inside, dropRect);
  if (accepted && inside) {
    // The listener may have changed this cell already: after a swap another piece lies here and is
    // shown, while a cell left at 0 stays hidden.
    if (currentTileNumber_ != 0) setVisible(true);
    copy->removeFromParent();
  } else if (accepted) {
    // The piece has left the board, so the cell is emptied here if the listener has not done it;
    // it stays hidden.
    if (currentTileNumber_ != 0) setCurrentTileNumber(0);
    copy->runAction(engine::Sequence::create(engine::FadeOut::create(DROP_OUT_FADE_SECONDS),
                                             engine::RemoveSelf::create()));
  } else {
    const engine::Rect home = QXNodeUtils::getBoundingBoxInWorld(this, 1.f, 1.f);
    // Captured by the callback, so the tile outlives the flight even if it leaves the board
    // meanwhile.
    engine::RefPtr<PuzzleTile> self(this);
    copy->runAction(engine::Sequence::create(
        engine::MoveTo::create(DROP_BACK_SECONDS, {home.getMidX(), home.getMidY()}),
        engine::RemoveSelf::create(), engine::CallFunc::create([self] {
          // The piece shows again only where it still lies: a retry may have emptied the cell.
          if (self->currentTileNumber_ != 0) self->setVisible(true);
        })));
  }
}

// Ends a drag without a drop: the listener is not asked and the piece keeps its cell. Harmless
// when no drag runs, so onExit() calls it unconditionally.
void PuzzleTile::abandonDrag() {
  if (!dragImage_) return;
  engine::RefPtr<engine::Sprite> copy = std::move(dragImage_);
  copy->removeFromParent();
  if (currentTileNumber_ != 0) setVisible(true);
}

void PuzzleTile::onExit() {
  // The copy lives in the scene: leaving mid-drag (the view closed or dealt again under the
  // finger) must not leave it floating there, and the piece stays on its cell.
  abandonDrag();
  Node::onExit();
}

void PuzzleTile::runErrorEffect() {
  removeChildByTag(TAG_ERROR_EFFECT);
  const engine::Size& size = getContentSize();
  auto* flash = engine::LayerColor::create({255, 0, 0, 255}, size.width, size.height);
  flash->setOpacity(0);
  flash->setIgnoreAnchorPointForPosition(false);
  flash->setAnchorPoint({0.5f, 0.5f});
  flash->setPosition(size.width / 2.f, size.height / 2.f);
  addChild(flash, ERROR_EFFECT_Z_ORDER, TAG_ERROR_EFFECT);
  flash->runAction(engine::Sequence::create(
      engine::Repeat::create(
          engine::Sequence::create(engine::FadeTo::create(1.f, 178),
                                   engine::DelayTime::create(0.1f), engine::FadeTo::create(1.f, 0)),
          3),
      engine::RemoveSelf::create()));
}

void PuzzleTile::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  // Equal "piece" and "tile" mean the cell holds its own piece; a "piece" of 0 means it is empty.
  info["piece"] = engine::Value(currentTileNumber_);
  info["tile"] = engine::Value(tileNumber_);
  info["cell"] =
      engine::Value(engine::ValueVector{engine::Value(static_cast<int>(tilePosition_.x)),
                                        engine::Value(static_cast<int>(tilePosition_.y))});
  info["dragging"] = engine::Value(isDragging());
}
