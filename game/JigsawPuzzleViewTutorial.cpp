// The first-play tutorial of JigsawPuzzleView: drag a piece, scroll the tray, look at the
// preview. Each step is an overlay (tag 13) that darkens all but the part to use.

#include <cmath>

#include "app/GameConstants.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleTile.h"
#include "game/Spotlight.h"
#include "game/TutorialHelper.h"
#include "game/TutorialView.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/QXMath.h"

namespace {
constexpr float FIRST_STEP_DELAY = 0.7f;
// Name of the timer that repeats the hand's gesture.
constexpr const char* HAND_ACTION_KEY = "HAND_ACTION";
constexpr float OVERLAY_REMOVE_DELAY = 0.05f;

std::string gameImage(const char* name) { return DIR_IMAGES_GAME + name; }

// The parent keeps the sprite; the returned pointer is for further set-up and is valid only while
// the overlay holding it exists.
engine::Sprite* addSprite(engine::Node* parent, const char* name, const engine::Vec2& anchor,
                          const engine::Vec2& position) {
  auto* sprite = engine::Sprite::create(gameImage(name));
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(position);
  parent->addChild(sprite);
  return sprite;
}

// A focus circle, 0.8 of the width of what it points at.
void addFocusCircle(engine::ClippingNode* spotlight, const engine::Vec2& centre, float width) {
  auto* circle = engine::Sprite::create(gameImage("tutorial_focus_circle.png"));
  circle->setAnchorPoint({0.5f, 0.5f});
  circle->setPosition(centre);
  // An image without width keeps its own scale, which avoids a division by zero.
  if (circle->getContentSize().width > 0.f)
    circle->setScale(width * 0.8f / circle->getContentSize().width);
  Spotlight::addHole(spotlight, circle);
}

// Opens a rectangular hole with the given bounds, which are in world coordinates. An empty
// rectangle opens nothing that can be seen.
void addFocusRect(engine::ClippingNode* spotlight, const engine::Rect& rect) {
  auto* shape = engine::DrawNode::create();
  shape->drawSolidRect(rect.origin, {rect.getMaxX(), rect.getMaxY()}, {1.f, 1.f, 1.f, 1.f});
  Spotlight::addHole(spotlight, shape);
}

// The arrow from one point to another: centred between them, turned towards the second, and
// 0.68 of their distance long.
void addArrow(engine::Node* parent, const engine::Vec2& from, const engine::Vec2& to) {
  auto* arrow = addSprite(parent, "tutorial_arrow.png", {0.5f, 0.5f},
                          {(from.x + to.x) / 2.f, (from.y + to.y) / 2.f});
  arrow->setRotation(QXMath::getDegree(from, to));
  if (arrow->getContentSize().height > 0.f)
    arrow->setScale(std::hypot(to.x - from.x, to.y - from.y) * 0.68f /
                    arrow->getContentSize().height);
}

// Moves the node 15 down and 15 back up once a second. The two relative moves cancel out, so the
// caption does not drift however long it stays.
void bob(engine::Node* node) {
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(0.5f, {0.f, -15.f}), engine::MoveBy::create(0.5f, {0.f, 15.f}))));
}

// Wraps a change of image as an action, for use inside a sequence. Only the pointer to the name is
// kept, so the name has to be a literal or to live as long as the action. The hand should be the
// node running the sequence, so that it still exists when the change happens.
engine::CallFunc* showHand(engine::Sprite* hand, const char* name) {
  return engine::CallFunc::create([hand, name] { hand->setTexture(gameImage(name)); });
}

// Runs the gesture at once and again every `period` seconds.
void repeatGesture(engine::Sprite* hand, float period, std::function<void()> gesture) {
  gesture();
  // The timer belongs to the hand, so it goes when the overlay with the hand is removed and needs
  // no stopping elsewhere.
  hand->schedule([gesture](float) { gesture(); }, period, HAND_ACTION_KEY);
}
}  // namespace

// Starts the tutorial for a player who has not had it. The step is 0 until runTutorial1 sets it,
// so a piece dropped during the first 0.7 seconds does not count as the answer to step 1.
void JigsawPuzzleView::initTutorial() {
  User* user = User::getInstance();
  if (user->isTutorialCompleted()) return;
  // At once: leaving the first puzzle early does not bring the tutorial back.
  user->setTutorialCompleted(true);
  TutorialHelper::getInstance()->init(0, 3);
  QXDirector::postDelayed(
      this, [this] { runTutorial1(); }, FIRST_STEP_DELAY, false);
}

// Keeps one step on screen at a time: the previous overlay goes first, and the shared tag lets
// removeTutorialOverlay find whichever step is showing.
void JigsawPuzzleView::addTutorialOverlay(engine::Node* overlay) {
  removeTutorialOverlay();
  addChild(overlay, 0, TAG_TUTORIAL);
}

void JigsawPuzzleView::removeTutorialOverlay() { removeChildByTag(TAG_TUTORIAL); }

// Step 1 shows a hand dragging the first tray piece to the middle of the board. It has no way out
// of its own: onCellDropped moves on to step 2 after a hit and calls this again after a miss,
// which measures the tray and the board afresh.
void JigsawPuzzleView::runTutorial1() {
  const std::vector<PuzzleListCell*>& cells = puzzleListView_->getCells();
  if (cells.empty()) {
    // Nothing to drag (a board of one or two cells on easy): the preview is still worth a word.
    runTutorial3();
    return;
  }
  TutorialHelper::getInstance()->setStep(1);
  auto* overlay = TutorialView::create({engine::Rect::ZERO, puzzleListView_});
  addTutorialOverlay(overlay);
  engine::ClippingNode* spotlight = Spotlight::create();
  overlay->addChild(spotlight);

  const engine::Rect b1 = QXNodeUtils::getBoundingBoxInWorld(cells.front(), 1.f, 1.f);
  const engine::Vec2 c1 = b1.getCenter();
  addFocusCircle(spotlight, c1, b1.size.width);

  const engine::Vec2 boardCentre =
      QXNodeUtils::getBoundingBoxInWorld(tileMap_, 1.f, 1.f).getCenter();
  PuzzleTile* target = getAdjacentTile({boardCentre.x - 1.f, boardCentre.y - 1.f, 2.f, 2.f});
  // Without a tile in the middle, a box of no size at the board's centre is used, so the arrow and
  // the hand still have a goal while the circle there shrinks to nothing.
  const engine::Rect b2 =
      target ? QXNodeUtils::getBoundingBoxInWorld(target, 1.f, 1.f) : engine::Rect{boardCentre, {}};
  const engine::Vec2 c2 = b2.getCenter();
  addFocusCircle(spotlight, c2, b2.size.width);
  addArrow(overlay, c1, c2);

  auto* hand =
      addSprite(overlay, "tutorial_hand_normal.png", {0.f, 1.f}, {c1.x - 10.f, c1.y + 10.f});
  // One pass takes 0.2 + 0.2 + 1.0 + 0.2 + 0.2 = 1.8 seconds, so with a period of 2.0 the hand
  // stays hidden for 0.2 before it starts again. The points are copied, as the gesture outlives
  // this method.
  repeatGesture(hand, 2.0f, [hand, c1, c2] {
    // Each pass begins from a known state: without the stop, a pass delayed by a slow frame could
    // run against the next one, and the fade-in needs the hand to be transparent first.
    hand->stopAllActions();
    hand->setPosition(c1.x - 10.f, c1.y + 10.f);
    hand->setOpacity(0);
    hand->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.2f), showHand(hand, "tutorial_hand_press.png"),
        engine::DelayTime::create(0.2f), engine::MoveTo::create(1.0f, {c2.x - 10.f, c2.y + 10.f}),
        engine::DelayTime::create(0.2f), showHand(hand, "tutorial_hand_normal.png"),
        engine::FadeOut::create(0.2f)));
  });
  bob(addSprite(overlay, "tutorial_drag_and_drop.png", {0.5f, 0.f},
                {b2.getMidX() + 20.f, b2.getMaxY() + 5.f}));
}

// Step 2 lights up the tray and shows a sideways swipe. It is left through onTrayScrollEvent,
// which removes the overlay when scrolling begins and opens step 3 when it ends.
void JigsawPuzzleView::runTutorial2() {
  TutorialHelper::getInstance()->setStep(2);
  auto* overlay = TutorialView::create({engine::Rect::ZERO, puzzleListView_});
  addTutorialOverlay(overlay);
  engine::ClippingNode* spotlight = Spotlight::create();
  overlay->addChild(spotlight);
  const engine::Rect tray = QXNodeUtils::getBoundingBoxInWorld(puzzleListView_, 1.f, 1.f);
  addFocusRect(spotlight, tray);

  const engine::Vec2 p{tray.getMidX() - 10.f, tray.getMidY() + 25.f};
  auto* hand = addSprite(overlay, "tutorial_hand_normal.png", {0.f, 1.f}, p);
  // The hand goes 200 to the left, 400 to the right and back: from x = 360 to 160, 560 and 360
  // again. The times of 0.5, 1.0 and 0.5 seconds keep the speed even at 400 a second. The whole
  // pass takes 2.8 seconds of the 3.0 second period.
  repeatGesture(hand, 3.0f, [hand, p] {
    hand->stopAllActions();
    hand->setPosition(p);
    hand->setOpacity(0);
    hand->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.2f), showHand(hand, "tutorial_hand_press.png"),
        engine::DelayTime::create(0.2f), engine::MoveTo::create(0.5f, {p.x - 200.f, p.y}),
        engine::MoveTo::create(1.0f, {p.x + 200.f, p.y}), engine::MoveTo::create(0.5f, p),
        engine::DelayTime::create(0.2f), showHand(hand, "tutorial_hand_normal.png"),
        engine::FadeOut::create(0.2f)));
  });
  bob(addSprite(overlay, "tutorial_scroll.png", {0.5f, 0.f},
                {tray.getMidX() + 20.f, tray.getMaxY() + 5.f}));
}

// Step 3 points at the preview picture and is the last. It is reached after the scroll of step 2,
// or straight from step 1 when the tray is empty. Unlike the others, it ends with a tap on the
// overlay.
void JigsawPuzzleView::runTutorial3() {
  TutorialHelper::getInstance()->setStep(3);
  // Hidden so that it does not compete with the captions; the tap that ends the step shows it
  // again if it still exists.
  if (engine::Node* magnifier = getChildByTag(TAG_MAGNIFIER)) magnifier->setVisible(false);
  auto* overlay = TutorialView::create({});
  overlay->setOnTouchListener([this](engine::Node* view) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    // Ends the tutorial, so the checks in onCellDropped and onTrayScrollEvent no longer start a
    // step.
    TutorialHelper::destroyInstance();
    if (engine::Node* magnifier = getChildByTag(TAG_MAGNIFIER)) magnifier->setVisible(true);
    view->setVisible(false);
    // The view is still inside its own touch callback, so it is hidden now and removed a moment
    // later, with the reference keeping it valid in between.
    engine::RefPtr<engine::Node> overlay(view);
    QXDirector::postDelayed(
        this, [overlay] { overlay->removeFromParent(); }, OVERLAY_REMOVE_DELAY, false);
  });
  addTutorialOverlay(overlay);
  engine::ClippingNode* spotlight = Spotlight::create();
  overlay->addChild(spotlight);
  engine::Node* thumbnail = getChildByTag(TAG_THUMBNAIL);
  // If there is no thumbnail the box is empty and the captions gather near the origin instead of
  // the code failing on a null node.
  const engine::Rect t =
      thumbnail ? QXNodeUtils::getBoundingBoxInWorld(thumbnail, 1.f, 1.f) : engine::Rect{};
  addFocusRect(spotlight, t);
  bob(addSprite(overlay, "tutorial_tip.png", {0.5f, 0.5f}, {t.getMaxX(), t.getMaxY()}));
  addSprite(overlay, "tutorial_thumbnail_desc_01.png", {0.f, 0.f},
            {t.getMaxX() + 10.f, t.getMinY()});
  addSprite(overlay, "tutorial_thumbnail_desc_02.png", {0.f, 1.f},
            {t.getMinX() + 30.f, t.getMinY() - 10.f});
}
