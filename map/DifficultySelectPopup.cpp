/*
 * Builds the card on which a puzzle's difficulty is chosen, and animates and closes it. The puzzle
 * data is copied first, and the content view is then laid out from that copy. The difficulty
 * buttons and the badges for unfinished boards lead to one handler, which passes the puzzle and
 * the difficulty to the listener. The touch areas that close or shield the card are added once the
 * enter action has finished. A tap outside and the back key both go through the animated
 * dismissal.
 */
#include "map/DifficultySelectPopup.h"

#include "app/GameConstants.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/PuzzleThumbnail.h"
#include "map/KeptBoardBadge.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"

using engine::Vec2;

namespace {

// Offsets from the window's centre. The labels are anchored at their left edge, so both run from
// 58.5 left of the centre to 297 - 58.5 = 238.5 right of it.
constexpr float LABEL_X = -58.5f;
constexpr engine::Size LABEL_BOX{297.f, 50.f};
constexpr float SUBTITLE_Y = 58.f;
constexpr float NAME_Y = 24.f;
constexpr float SUBTITLE_FONT_SIZE = 32.f;
constexpr float NAME_FONT_SIZE = 36.f;
constexpr engine::Color4B SUBTITLE_COLOR{240, 38, 50, 255};
constexpr engine::Color4B NAME_COLOR{51, 62, 71, 255};

engine::Label* makeCardLabel(const std::string& text, float fontSize,
                             const engine::Color4B& color) {
  engine::Label* label =
      engine::Label::createWithTTF(text, FONT_MANIA, fontSize, LABEL_BOX,
                                   engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
  // The box is fixed, so a long title has to shrink to stay on the card.
  label->setOverflow(engine::Label::Overflow::SHRINK);
  label->setTextColor(color);
  label->setAnchorPoint({0.f, 0.5f});
  return label;
}

}  // namespace

DifficultySelectPopup* DifficultySelectPopup::create(const PuzzleData& data) {
  return engine::createRef<DifficultySelectPopup>(data);
}

bool DifficultySelectPopup::init(const PuzzleData& data) {
  // Stored before the base is initialised, so that the puzzle is in place whenever the content
  // view is built from it.
  data_ = data;
  return BasePopup::init();
}

void DifficultySelectPopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  // The map stays undimmed under the card.
  if (engine::Node* background = getBackgroundView()) background->setVisible(false);
}

void DifficultySelectPopup::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const Vec2 centre{win.width / 2.f, win.height / 2.f};
  engine::Node* content = getContentView();
  // Centred so that the enter and exit actions scale it about the window's centre.
  content->setAnchorPoint({0.5f, 0.5f});
  content->setPosition(centre);
  // One holder carries the visible parts of the card, so getCardNode() gives access to them
  // together. They are placed by offsets from the window's centre.
  cardNode_ = QXNodeUtils::createWinSizeNode(engine::Node::create());
  content->addChild(cardNode_);

  cardBackground_ = engine::Sprite::create(DIR_IMAGES_MAIN + "main_bg_ui_difficulty.png");
  cardBackground_->setAnchorPoint({0.5f, 0.5f});
  cardBackground_->setPosition(centre + Vec2{0.f, CARD_OFFSET_Y});
  cardNode_->addChild(cardBackground_);

  // Without a thumbnail the card still opens, with that place left empty.
  if (auto* thumbnail =
          PuzzleThumbnail::create(data_, PuzzleThumbnailType::THUMB, {THUMB_SIZE, THUMB_SIZE},
                                  THUMB_WHITE_FRAME, THUMB_BLACK_FRAME)) {
    thumbnail->setAnchorPoint({0.5f, 0.5f});
    thumbnail->setPosition(centre + Vec2{THUMB_OFFSET_X, THUMB_OFFSET_Y});
    cardNode_->addChild(thumbnail);
  }

  engine::Label* subtitle = makeCardLabel(data_.subTitle, SUBTITLE_FONT_SIZE, SUBTITLE_COLOR);
  subtitle->setPosition(centre + Vec2{LABEL_X, SUBTITLE_Y});
  cardNode_->addChild(subtitle);
  engine::Label* name = makeCardLabel(data_.puzzleName, NAME_FONT_SIZE, NAME_COLOR);
  name->setPosition(centre + Vec2{LABEL_X, NAME_Y});
  cardNode_->addChild(name);

  // Listed left to right, at -160, 0 and 160 from the centre. getDifficultyButtons() promises this
  // order, so keep it when changing the table.
  const struct {
    const char* file;
    PuzzleDifficulty difficulty;
    float offsetX;
  } buttons[] = {{"main_btn_easy.png", PuzzleDifficulty::EASY, -BUTTON_SPACING},
                 {"main_btn_normal.png", PuzzleDifficulty::NORMAL, 0.f},
                 {"main_btn_hard.png", PuzzleDifficulty::HARD, BUTTON_SPACING}};
  for (const auto& b : buttons) {
    QXButton* button = QXButton::create(DIR_IMAGES_MAIN + b.file, engine::Size::ZERO);
    // A button that cannot be created is skipped, so difficultyButtons_ may hold fewer entries
    // than the table.
    if (!button) continue;
    button->setZoomScale(BUTTON_ZOOM);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre + Vec2{b.offsetX, BUTTON_OFFSET_Y});
    // Copied into a local for the lambdas to capture by value: the table is gone by the time a
    // button is clicked.
    const PuzzleDifficulty difficulty = b.difficulty;
    button->setOnClickListener(
        [this, difficulty](engine::Node*) { onDifficultyClicked(difficulty); });
    // An unfinished board of this difficulty: "continue" on the button, "start over" below.
    if (KeptBoardBadge* kept =
            KeptBoardBadge::createIfKept(data_, difficulty, button->getContentSize(),
                                         [this, difficulty] { onDifficultyClicked(difficulty); }))
      button->addChild(kept);
    cardNode_->addChild(button);
    // A plain pointer for lookup; the button is held as a child of the card holder.
    difficultyButtons_.push_back(button);
  }
}

// Reached from a difficulty button and from its badge's "start over". The badge has discarded the
// kept board by then, so the listener needs no extra argument to tell the two apart.
void DifficultySelectPopup::onDifficultyClicked(PuzzleDifficulty difficulty) {
  QXAudioEngine::playEffect(SOUND_CLICK);
  if (!onDifficultySelectedListener_) return;
  // The listener may remove this card, so a reference keeps it and data_ alive until the call
  // returns.
  engine::RefPtr<DifficultySelectPopup> keep(this);
  // Called through a copy, because the listener could replace the stored function while it is
  // still running.
  DifficultySelectedListener listener = onDifficultySelectedListener_;
  listener(data_, difficulty);
}

void DifficultySelectPopup::runEnterAction(const Callback& onFinished) {
  BasePopup::runEnterAction(ACTION_DURATION, onFinished);
  runBackgroundFadeInAction(nullptr, ACTION_DURATION);
  engine::Node* content = getContentView();
  // Starts from nothing and grows to full size within ACTION_DURATION, 0.1 seconds.
  content->setScale(0.f);
  content->runAction(engine::Sequence::create(engine::ScaleTo::create(ACTION_DURATION, 1.f),
                                              engine::CallFunc::create([this, onFinished] {
                                                // Either call below may release the popup; the
                                                // reference holds it until both are done.
                                                engine::RefPtr<DifficultySelectPopup> keep(this);
                                                onEnterActionFinished();
                                                if (onFinished) onFinished();
                                              })));
}

void DifficultySelectPopup::runExitAction(const Callback& onFinished) {
  BasePopup::runExitAction(ACTION_DURATION, onFinished);
  runBackgroundFadeOutAction(nullptr, ACTION_DURATION);
  // Shrinks from the current scale, so an exit that begins before the card is fully grown does not
  // jump to full size first.
  getContentView()->runAction(engine::Sequence::create(
      engine::ScaleTo::create(ACTION_DURATION, 0.f), engine::CallFunc::create([this, onFinished] {
        // Finishing the exit may drop the last other reference to the popup, and onFinished still
        // has to run after it.
        engine::RefPtr<DifficultySelectPopup> keep(this);
        onExitActionFinished();
        if (onFinished) onFinished();
      })));
}

// Adds the touch areas only now, so a tap while the card is still growing cannot close it through
// them.
void DifficultySelectPopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  // A tap beside the card closes it ...
  engine::ui::Widget* outside = QXNodeUtils::createTouchNode();
  outside->setClickCallback([this](engine::Ref*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    dismissWithAction(nullptr);
  });
  // Added before the card's own touch area, which therefore lies above it and receives the taps on
  // the card.
  addChild(outside);
  // ... one on the card itself does nothing.
  engine::ui::Widget* card = QXNodeUtils::createTouchNode();
  // Takes anchor, position and size from the card's picture, so the shielded area follows when
  // CARD_OFFSET_Y or the image changes.
  card->setAnchorPoint(cardBackground_->getAnchorPoint());
  card->setPosition(cardBackground_->getPosition());
  card->setContentSize(cardBackground_->getContentSize());
  addChild(card);
}

// The base decides first whether the key counts; if it refuses, there is no sound and no
// dismissal, and false is passed on.
bool DifficultySelectPopup::onBackKeyReleased() {
  if (!BasePopup::onBackKeyReleased()) return false;
  QXAudioEngine::playEffect(SOUND_CLICK);
  dismissWithAction(nullptr);
  return true;
}

void DifficultySelectPopup::addDumpInfo(engine::ValueMap& info) const {
  BasePopup::addDumpInfo(info);
  info["puzzle"] = engine::Value(data_.puzzleId);
}
