/*
 * Draws the "continue" badge and the "start over" button that are laid over a difficulty button
 * when its board was left unfinished. The store is asked for the placed percentage first, and a
 * badge is made only if it returns one. The shapes are drawn once during initialisation, in the
 * coordinates of the button covered. A click on "start over" discards the board in the store and
 * then tells the listener.
 */
#include "map/KeptBoardBadge.h"

#include <string>

#include "app/GameConstants.h"
#include "data/KeptBoardStore.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "game/JigsawPuzzleView.h"
#include "quillox/ui/QXButton.h"

namespace {

constexpr engine::Size BADGE_SIZE{136.f, 30.f};
constexpr engine::Size AFRESH_SIZE{118.f, 26.f};
// Beneath the button, inside the card's lower margin.
constexpr float AFRESH_GAP = 6.f;
constexpr float BORDER = 2.f;
constexpr float BADGE_FONT_SIZE = 19.f;
constexpr float AFRESH_FONT_SIZE = 16.f;
constexpr engine::Color4F BADGE_FILL{0.2f, 0.243f, 0.278f, 1.f};
constexpr engine::Color4F WHITE{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color4F AFRESH_BORDER{0.94f, 0.15f, 0.2f, 1.f};
constexpr engine::Color4B BADGE_TEXT{255, 214, 0, 255};
constexpr engine::Color4B AFRESH_TEXT{240, 38, 50, 255};

// A pill of that size with its lower left at origin: a rectangle with round ends, outlined.
void drawPill(engine::DrawNode* shape, const engine::Vec2& origin, const engine::Size& size,
              const engine::Color4F& fill, const engine::Color4F& border) {
  // Half the height is the radius of the round ends: a pill of 136 by 30 has circles of radius 15
  // and a rectangle 106 wide between their centres.
  const float r = size.height / 2.f;
  // The inset shrinks the pill evenly around the same circle centres: with 2, the radius goes from
  // 15 to 13 and the rectangle's height from 30 to 26.
  auto pill = [&](float inset, const engine::Color4F& color) {
    const float radius = r - inset;
    shape->drawSolidRect({origin.x + r, origin.y + inset},
                         {origin.x + size.width - r, origin.y + size.height - inset}, color);
    shape->drawSolidCircle({origin.x + r, origin.y + r}, radius, 0.f, 24, color);
    shape->drawSolidCircle({origin.x + size.width - r, origin.y + r}, radius, 0.f, 24, color);
  };
  // The border colour fills the whole pill first and the fill covers all but the outer 2 units; in
  // the other order the fill would be hidden.
  pill(0.f, border);
  pill(BORDER, fill);
}

}  // namespace

KeptBoardBadge* KeptBoardBadge::createIfKept(const PuzzleData& data, PuzzleDifficulty difficulty,
                                             const engine::Size& buttonSize,
                                             AfreshListener onAfresh) {
  const std::optional<int> percent = KeptBoardStore::getPlacedPercent(data, difficulty);
  // Tests for a value, not for a share above zero: a kept board at 0 percent still gets its badge.
  if (!percent) return nullptr;
  return create(data, difficulty, *percent, buttonSize, std::move(onAfresh));
}

KeptBoardBadge* KeptBoardBadge::create(const PuzzleData& data, PuzzleDifficulty difficulty,
                                       int percent, const engine::Size& buttonSize,
                                       AfreshListener onAfresh) {
  return engine::createRef<KeptBoardBadge>(data, difficulty, percent, buttonSize,
                                           std::move(onAfresh));
}

bool KeptBoardBadge::init(const PuzzleData& data, PuzzleDifficulty difficulty, int percent,
                          const engine::Size& buttonSize, AfreshListener listener) {
  if (!Node::init()) return false;
  // The id and the difficulty are kept because discarding the board needs both later.
  puzzleId_ = data.puzzleId;
  difficulty_ = difficulty;
  percent_ = percent;
  onAfreshListener_ = std::move(listener);
  setName(NAME);
  // Takes the button's size, so that w and h below are the button's own edges.
  setContentSize(buttonSize);
  const float w = buttonSize.width, h = buttonSize.height;

  // Across the button's top edge, so that it reads as part of the button it continues.
  auto* badge = engine::DrawNode::create();
  // Centred on the top edge: 15 units of its 30 stand above the button and 15 lie on it. The label
  // shares that centre.
  drawPill(badge, {(w - BADGE_SIZE.width) / 2.f, h - BADGE_SIZE.height / 2.f}, BADGE_SIZE,
           BADGE_FILL, WHITE);
  addChild(badge);
  if (auto* label = engine::Label::createWithTTF(
          "CONTINUE " + std::to_string(percent) + "%", FONT_MANIA, BADGE_FONT_SIZE, BADGE_SIZE,
          engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setTextColor(BADGE_TEXT);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(w / 2.f, h);
    addChild(label);
  }

  afresh_ = QXButton::create("START OVER", FONT_MANIA, AFRESH_FONT_SIZE);
  // The button is required, while a label that cannot be created merely leaves the badge without
  // text.
  if (!afresh_) return false;
  afresh_->setName(AFRESH_BUTTON_NAME);
  afresh_->setContentSize(AFRESH_SIZE);
  // Anchored at its top edge, 6 below the button, so it spans -6 to -32, outside this node's own
  // content size.
  afresh_->setAnchorPoint({0.5f, 1.f});
  afresh_->setPosition({w / 2.f, -AFRESH_GAP});
  afresh_->setZoomScale(-0.05f);
  if (engine::Label* title = afresh_->getTitle()) title->setTextColor(AFRESH_TEXT);
  auto* pill = engine::DrawNode::create();
  drawPill(pill, {0.f, 0.f}, AFRESH_SIZE, WHITE, AFRESH_BORDER);
  // The negative order puts the pill behind the button's title.
  afresh_->getContentsLayer()->addChild(pill, -1);
  afresh_->setOnClickListener([this](engine::Node*) { onAfresh(); });
  addChild(afresh_);
  return true;
}

void KeptBoardBadge::onAfresh() {
  // The listener may close the card and with it this badge, so a reference keeps the badge alive
  // until the handler ends.
  engine::RefPtr<KeptBoardBadge> keep(this);
  // Discarded before the listener runs, because the listener opens the puzzle and must not find
  // the old board.
  KeptBoardStore::discard(puzzleId_, difficulty_);
  if (onAfreshListener_) {
    // A copy, so the function being run survives if the member is changed meanwhile.
    AfreshListener listener = onAfreshListener_;
    listener();
  }
}

void KeptBoardBadge::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  info["puzzle"] = engine::Value(puzzleId_);
  info["difficulty"] = engine::Value(std::string(JigsawPuzzleView::getDifficultyName(difficulty_)));
  // The percentage given at creation; it is not read from the store again.
  info["keptShare"] = engine::Value(percent_);
}
