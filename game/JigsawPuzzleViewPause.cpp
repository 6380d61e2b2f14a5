// The pause popup of JigsawPuzzleView and its how-to-play picture.

#include <cmath>

#include "app/GameConstants.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/JigsawPuzzleView.h"
#include "game/PausePopup.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleTile.h"
#include "game/Spotlight.h"
#include "popup/BasePopup.h"
#include "popup/PopupManager.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/ui/QXUIInfo.h"
#include "quillox/utils/QXMath.h"

namespace {
constexpr int OVERLAY_Z_ORDER = 100;
// Seconds between hiding the overlay on the back key and taking it out of the tree.
constexpr float OVERLAY_REMOVE_DELAY = 0.05f;

// A null node gives an empty rectangle at the origin, so results of getChildByTag and
// getAdjacentTile can be passed in unchecked.
engine::Rect boxOf(engine::Node* node) {
  return node ? QXNodeUtils::getBoundingBoxInWorld(node, 1.f, 1.f) : engine::Rect{};
}

// Cuts a round hole 0.8 times as wide as the thing it points at: for a tile 100 wide and an image
// 200 wide the scale is 100 * 0.8 / 200 = 0.4. An image without width keeps its own scale, which
// avoids dividing by zero.
void addFocusCircle(engine::ClippingNode* spotlight, const engine::Vec2& centre, float width) {
  auto* circle = engine::Sprite::create(DIR_IMAGES_GAME + "tutorial_focus_circle.png");
  circle->setAnchorPoint({0.5f, 0.5f});
  circle->setPosition(centre);
  if (circle->getContentSize().width > 0.f)
    circle->setScale(width * 0.8f / circle->getContentSize().width);
  Spotlight::addHole(spotlight, circle);
}
}  // namespace

// The handlers are set after the popup is shown, which works because PausePopup reads its
// listeners at the moment of a tap. If show yields nothing, or a popup of another class, the game
// carries on without one.
void JigsawPuzzleView::showPausePopup() {
  auto* popup = dynamic_cast<PausePopup*>(PopupManager::show(PopupType::PAUSE, -1));
  if (!popup) return;
  popup->setOnClickHowToPlayListener([this, popup] {
    popup->dismiss();
    showHowToPlay();
  });
  popup->setOnClickRetryListener([this, popup] {
    popup->dismissWithAction(nullptr);
    onRetry();
  });
  // Passing false tells the close listener that the puzzle was left unsolved; the button shown
  // after a clear passes true.
  popup->setOnClickMapListener([this, popup] {
    popup->dismissWithAction(nullptr);
    onClose(false);
  });
}

// Lays captions, hands and an arrow over the live board, at places worked out from the current
// world boxes of the thumbnail, board and tray. It needs puzzleListView_ to be set, since its
// cells are read without a null check.
void JigsawPuzzleView::showHowToPlay() {
  // The magnifier may be missing, because onClickPuzzleThumbnail removes it. That is also why both
  // ways of closing look it up again by tag instead of keeping this pointer.
  engine::Node* magnifier = getChildByTag(TAG_MAGNIFIER);
  if (magnifier) magnifier->setVisible(false);

  engine::ui::Widget* overlay = QXNodeUtils::createTouchNode();
  overlay->setName("how_to_play");
  addChild(overlay, OVERLAY_Z_ORDER);
  overlay->setClickCallback([this, overlay](engine::Ref*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    overlay->removeFromParent();
    if (engine::Node* icon = getChildByTag(TAG_MAGNIFIER)) icon->setVisible(true);
  });
  auto* backKeyCatcher = BasePopup::create();
  backKeyCatcher->setOnBackKeyReleasedListener([this, overlay](engine::Node*) {
    // Visibility doubles as the "already closing" mark: a second back key within the 0.05 seconds
    // before removal does nothing.
    if (!overlay->isVisible()) return;
    QXAudioEngine::playEffect(SOUND_CLICK);
    overlay->setVisible(false);
    if (engine::Node* icon = getChildByTag(TAG_MAGNIFIER)) icon->setVisible(true);
    // The catcher is a child of the overlay, so removing the overlay here could destroy the
    // catcher while its own callback is running. The held reference keeps the overlay valid until
    // the delayed removal.
    engine::RefPtr<engine::Node> held(overlay);
    QXDirector::postDelayed(
        this, [held] { held->removeFromParent(); }, OVERLAY_REMOVE_DELAY, false);
  });
  overlay->addChild(backKeyCatcher, -1);

  engine::ClippingNode* spotlight = Spotlight::create();
  overlay->addChild(spotlight);
  const engine::Rect t = boxOf(getChildByTag(TAG_THUMBNAIL));
  auto* rect = engine::DrawNode::create();
  rect->drawSolidRect(t.origin, {t.getMaxX(), t.getMaxY()}, {1.f, 1.f, 1.f, 1.f});
  Spotlight::addHole(spotlight, rect);

  const engine::Vec2 boardCentre = boxOf(tileMap_).getCenter();
  // A 2 by 2 probe on the middle of the board: with the centre at (320, 480) it spans (319, 479)
  // to (321, 481). Where several tiles meet there, the one whose centre is nearest is used.
  const engine::Rect b =
      boxOf(getAdjacentTile({boardCentre.x - 1.f, boardCentre.y - 1.f, 2.f, 2.f}));
  const engine::Vec2 cT = b.getCenter();
  addFocusCircle(spotlight, cT, b.size.width);
  // The first tray cell's place with the tray scrolled to its start, whatever it shows now.
  const std::vector<PuzzleListCell*>& cells = puzzleListView_->getCells();
  const engine::Rect first = cells.empty() ? engine::Rect{} : boxOf(cells.front());
  const engine::Size cellSize = cells.empty() ? PuzzleTile::getCellSize(data_) : first.size;
  // The x is fixed at 10 so that scrolling does not shift it; only y and size come from the real
  // cell. With an empty tray, the tray's lower edge and the puzzle's cell size take their place,
  // so the circle and the arrow still have somewhere to go.
  const engine::Rect c{{10.f, cells.empty() ? boxOf(puzzleListView_).getMinY() : first.getMinY()},
                       cellSize};
  const engine::Vec2 cC = c.getCenter();
  addFocusCircle(spotlight, cC, c.size.width);

  const engine::Rect r = boxOf(puzzleListView_);
  struct Placed {
    const char* image;
    engine::Vec2 anchor;
    engine::Vec2 position;
  };
  const Placed pictures[] = {
      {"tutorial_tip.png", {0.5f, 0.5f}, {t.getMaxX(), t.getMaxY()}},
      {"tutorial_thumbnail_desc_01.png", {0.f, 0.f}, {t.getMaxX() + 10.f, t.getMinY()}},
      {"tutorial_thumbnail_desc_02.png", {0.f, 1.f}, {t.getMinX() + 30.f, t.getMinY() - 10.f}},
      {"tutorial_drag_and_drop.png", {0.5f, 0.f}, {b.getMidX() + 20.f, b.getMaxY() - 10.f}},
      {"tutorial_scroll.png", {0.5f, 0.f}, {r.getMidX() + 20.f, r.getMidY() + 10.f}},
      {"tutorial_scroll_arrow.png", {0.5f, 0.5f}, {r.getMidX(), r.getMidY()}},
      {"tutorial_hand_normal.png", {0.f, 1.f}, {cT.x - 10.f, cT.y + 10.f}},
      {"tutorial_hand_normal.png", {0.f, 1.f}, {cC.x - 10.f, cC.y + 20.f}},
      {"tutorial_hand_normal.png", {0.f, 1.f}, {r.getMidX() - 40.f, r.getMidY() + 35.f}},
  };
  for (const Placed& placed : pictures) {
    auto* sprite = engine::Sprite::create(DIR_IMAGES_GAME + placed.image);
    QXUIInfo(placed.anchor, placed.position, DIR_IMAGES_GAME + placed.image).apply(sprite);
    overlay->addChild(sprite);
  }

  auto* arrow = engine::Sprite::create(DIR_IMAGES_GAME + "tutorial_arrow.png");
  arrow->setAnchorPoint({0.5f, 0.5f});
  arrow->setPosition((cC.x + cT.x) / 2.f, (cC.y + cT.y) / 2.f);
  arrow->setRotation(QXMath::getDegree(cC, cT));
  // The image is stretched along its height to 0.68 of the distance between the centres: 500 apart
  // with an image 170 high gives 340 / 170 = 2.
  if (arrow->getContentSize().height > 0.f)
    arrow->setScale(std::hypot(cT.x - cC.x, cT.y - cC.y) * 0.68f / arrow->getContentSize().height);
  overlay->addChild(arrow);
}
