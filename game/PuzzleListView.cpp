/*
 * Makes a sideways list of pieces that can be scrolled or dragged from. A touch remembers the cell
 * under it; later moves scroll the list until the finger has risen out of that cell, when a copy
 * of the picture goes into the scene and follows it. The end of the touch asks the drop listener
 * for a verdict, and the copy vanishes or flies back. The list's items and cells_ must stay in
 * step, so pieces are added and removed through the methods that change both.
 */
#include "game/PuzzleListView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/render/Sprite.h"
#include "game/GameUIHelper.h"
#include "game/PuzzleListCell.h"
#include "game/TutorialHelper.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/QXMath.h"

namespace {
constexpr float TRAY_HEIGHT = 160.f;
constexpr float TRAY_SIDE_MARGIN = 20.f;
constexpr float ITEMS_MARGIN = 18.f;
// The scroll bar stays: a strip of pieces that ends off-screen should always say so.
constexpr float SCROLL_BAR_NEVER_HIDES = 2147483648.f;
constexpr int DRAG_IMAGE_Z_ORDER = 1000;
constexpr float FLY_BACK_SECONDS = 0.1f;

bool tutorialAtStep(int step) {
  return TutorialHelper::isInitialized() && TutorialHelper::getInstance()->getStep() == step;
}
}  // namespace

PuzzleListView* PuzzleListView::create(const PuzzleData& data) {
  return engine::createRef<PuzzleListView>(data);
}

bool PuzzleListView::init(const PuzzleData& data) {
  if (!ListView::init()) return false;
  data_ = data;
  setDirection(Direction::HORIZONTAL);
  setGravity(Gravity::CENTER_VERTICAL);
  setItemsMargin(ITEMS_MARGIN);
  setBounceEnabled(true);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  setContentSize({win.width - TRAY_SIDE_MARGIN, TRAY_HEIGHT});
  setScrollBarEnabled(true);
  setScrollBarAutoHideEnabled(true);
  setScrollBarAutoHideTime(SCROLL_BAR_NEVER_HIDES);
  setScrollBarWidth(10.f);
  setScrollBarOpacity(127);
  setScrollBarColor({255, 255, 255});
  setScrollBarPositionFromCorner({0.f, 0.f});
  schedule([this](float) { updateCellVisible(); }, UPDATE_CELL_VISIBLE_KEY);
  return true;
}

// Hides the items whose world box lies outside the tray's. The scheduled call repeats this,
// because scrolling changes the boxes.
void PuzzleListView::updateCellVisible() {
  const engine::Rect tray = QXNodeUtils::getBoundingBoxInWorld(this, 1.f, 1.f);
  for (engine::ui::Widget* item : getItems())
    item->setVisible(QXNodeUtils::getBoundingBoxInWorld(item, 1.f, 1.f).intersectsRect(tray));
}

void PuzzleListView::relayoutKeepingOffset(const engine::Vec2& before) {
  // Forced now, since the inner size read below must already reflect the added or removed item.
  forceDoLayout();
  // The lowest valid offset is the tray's width minus the strip's: with 600 and 1000, an old x of
  // -450 becomes -400. A strip shorter than the tray would give a positive bound, which the next
  // line brings back to 0.
  float x = std::max(before.x, getContentSize().width - getInnerContainerSize().width);
  x = std::min(x, 0.f);
  jumpToPosition({x, before.y});
  setBounceEnabled(true);
}

void PuzzleListView::addCell(PuzzleListCell* cell) {
  // Bouncing stays off while the items change; relayoutKeepingOffset() turns it on again, so the
  // two calls belong together. The offset has to be read before the item goes in.
  setBounceEnabled(false);
  const engine::Vec2 before = getInnerContainerPosition();
  cells_.push_back(cell);
  pushBackCustomItem(cell);
  relayoutKeepingOffset(before);
  setVisible(true);
}

void PuzzleListView::removeCell(PuzzleListCell* cell) {
  auto it = std::find(cells_.begin(), cells_.end(), cell);
  // An unknown cell changes nothing, not even the layout.
  if (it == cells_.end()) return;
  setBounceEnabled(false);
  const engine::Vec2 before = getInnerContainerPosition();
  // cells_ holds plain pointers, so the entry goes before removeItem(), which may release the last
  // reference to the cell.
  cells_.erase(it);
  const long index = getIndex(cell);
  if (index >= 0) removeItem(index);
  relayoutKeepingOffset(before);
  if (cells_.empty()) setVisible(false);
}

PuzzleListCell* PuzzleListView::getCellByPoint(const engine::Vec2& point) const {
  for (PuzzleListCell* cell : cells_)
    if (QXNodeUtils::getBoundingBoxInWorld(cell, 1.f, 1.f).containsPoint(point)) return cell;
  return nullptr;
}

// ---- touch ----------------------------------------------------------------------------------

bool PuzzleListView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  const bool claimed = ListView::onTouchBegan(touch, event);
  // A touch in the gap between two cells stores null: it can scroll but not pull a piece out.
  if (claimed) touchedCell_ = getCellByPoint(touch->getLocation());
  return claimed;
}

void PuzzleListView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  if (getItems().empty()) {
    ListView::onTouchMoved(touch, event);
    return;
  }
  const bool step1 = tutorialAtStep(1);
  if (tutorialAtStep(2)) {
    ListView::onTouchMoved(touch, event);
    return;
  }
  // A running drag is served before the pull test below, so one touch cannot start a second drag
  // on top of it.
  if (isDragging()) {
    onDragging(touch);
    ListView::onTouchMoved(touch, event);
    return;
  }
  if (touchedCell_) {
    const engine::Rect box = QXNodeUtils::getBoundingBoxInWorld(touchedCell_.get(), 1.f, 1.f);
    const engine::Vec2 centre{box.getMidX(), box.getMidY()};
    // The angle is taken from the cell's centre, not from where the finger went down. A finger 60
    // points right of the centre and 90 above it is about 34° off vertical and passes; 90 right
    // and 30 above is about 72° and does not. With a cell 116 points high, it must also be more
    // than 63 points above the centre.
    const float degree = QXMath::getDegree(centre, touch->getLocation());
    if (std::fabs(degree) <= PULL_MAX_DEGREES &&
        touch->getLocation().y - box.getMaxY() > PULL_MIN_RISE)
      onDragStart(touchedCell_.get(), touch);
  }
  // Returning only after the pull test lets step 1 start a drag although this move does not
  // scroll.
  if (step1) return;
  ListView::onTouchMoved(touch, event);
}

void PuzzleListView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
  ListView::onTouchEnded(touch, event);
  if (isDragging()) onDragEnd(touch);
  touchedCell_ = nullptr;
}

// A cancelled touch counts as a drop at its last position, so the listener may still accept it.
void PuzzleListView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
  ListView::onTouchCancelled(touch, event);
  if (isDragging()) onDragEnd(touch);
  touchedCell_ = nullptr;
}

// Converts points to inches through the view's scale and dpi: 64 points at scale 0.5 and 160 dpi
// are 0.2 inch. The distance is measured from the touch's start, so a finger that turns back can
// fall below the threshold again. Without a view or a positive dpi the defaults stand.
void PuzzleListView::handleMoveLogic(engine::Touch* touch) {
  float scaleX = 1.f, dpi = 160.f;
  if (auto* view = engine::Director::getInstance()->getOpenGLView()) {
    scaleX = view->getScaleX();
    if (view->getDpi() > 0.f) dpi = view->getDpi();
  }
  const float inches =
      std::fabs(touch->getStartLocation().x - touch->getLocation().x) * scaleX / dpi;
  if (inches > MOVE_THRESHOLD_INCHES) ListView::handleMoveLogic(touch);
}

// ---- drag -----------------------------------------------------------------------------------

void PuzzleListView::onDragStart(PuzzleListCell* cell, engine::Touch* touch) {
  engine::Scene* scene = getScene();
  // Without a scene the copy has no parent; leaving before draggingCell_ is set keeps isDragging()
  // false.
  if (!scene) return;
  draggingCell_ = cell;
  // The same region of the same texture as the cell's picture: nothing is loaded again.
  dragImage_ = engine::Sprite::createWithSpriteFrame(cell->getImage()->getSpriteFrame());
  // onDragging() and onDragEnd() use the copy unchecked, so a missing frame still gets an empty
  // sprite.
  if (!dragImage_) dragImage_ = engine::Sprite::create();
  // Anchored at the bottom edge, so DRAG_LIFT is the gap between the finger and the picture's
  // lower edge.
  dragImage_->setAnchorPoint({0.5f, 0.f});
  dragImage_->setPosition(touch->getLocation() + engine::Vec2{0.f, DRAG_LIFT});
  scene->addChild(dragImage_.get(), DRAG_IMAGE_Z_ORDER);
  dragImage_->addChild(GameUIHelper::createThumbnailBorder(dragImage_->getContentSize(), 0, 2), -1);
  if (onCellDragStartListener_) onCellDragStartListener_(cell, touch);
  // Both switches are reversed at the end of onDragEnd(). Inertia goes off before the list's
  // release logic runs for a finger that is in fact still down.
  setInterceptTouch(true);
  setInertiaScrollEnabled(false);
  handleReleaseLogic(touch);
}

void PuzzleListView::onDragging(engine::Touch* touch) {
  dragImage_->setPosition(touch->getLocation() + engine::Vec2{0.f, DRAG_LIFT});
  if (onDraggingListener_) onDraggingListener_(draggingCell_.get(), touch);
}

void PuzzleListView::onDragEnd(engine::Touch* touch) {
  // The fields are emptied before the listeners run, so the drag is already over for them. The
  // local references keep the tray, the cell and the copy alive if a listener removes any of them.
  engine::RefPtr<PuzzleListView> keepAlive(this);
  engine::RefPtr<PuzzleListCell> cell = std::move(draggingCell_);
  engine::RefPtr<engine::Sprite> copy = std::move(dragImage_);
  copy->setPosition(touch->getLocation() + engine::Vec2{0.f, DRAG_LIFT});
  const engine::Rect dropRect = QXNodeUtils::getBoundingBoxInWorld(copy.get(), 1.f, 1.f);
  // Where the copy flies back to: the cell's place before the listener may move or remove it.
  const engine::Rect home = QXNodeUtils::getBoundingBoxInWorld(cell.get(), 1.f, 1.f);
  // With no listener set, the drop is refused and the copy flies home.
  const bool accepted = onCellDroppedListener_ && onCellDroppedListener_(cell.get(), dropRect);
  if (accepted) {
    copy->removeFromParent();
  } else {
    // Aims at the middle of the cell's lower edge, because the copy is anchored at its own lower
    // edge.
    copy->runAction(engine::Sequence::create(
        engine::MoveTo::create(FLY_BACK_SECONDS, {home.getMidX(), home.getMinY()}),
        engine::RemoveSelf::create()));
  }
  if (onDragEndListener_) onDragEndListener_(cell.get(), touch);
  setInterceptTouch(false);
  setInertiaScrollEnabled(true);
}

void PuzzleListView::onExit() {
  // The copy lives in the scene; a tray that leaves mid-drag takes it along. The piece never
  // left its cell, so nothing is lost.
  if (dragImage_) dragImage_->removeFromParent();
  dragImage_ = nullptr;
  draggingCell_ = nullptr;
  touchedCell_ = nullptr;
  ListView::onExit();
}
