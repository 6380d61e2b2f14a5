/*
 * Sets up the play screen of one puzzle: checks that its pieces have pictures, builds header,
 * board and tray, and reports the state for scene dumps. The steps of init depend on their order:
 * the check comes before anything is stored, the texture pages before the sprites that use them,
 * and the board before the tray, which is filled from the cells the board left without their
 * piece. Drags and drops come back through listeners set on the tiles and the tray. cleanup gives
 * back what outlives the nodes: listeners, pages and a touch lock.
 */
#include "game/JigsawPuzzleView.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/BaseScene.h"
#include "app/GameConstants.h"
#include "data/ContentResourceHelper.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "game/BoardKeeper.h"
#include "game/GameUIHelper.h"
#include "game/PausePopup.h"
#include "game/PuzzleListCell.h"
#include "game/PuzzleListView.h"
#include "game/PuzzleThumbnail.h"
#include "game/PuzzleTile.h"
#include "game/TutorialHelper.h"
#include "popup/BasePopup.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/Log.h"

namespace {

// One hook shared by all views. As a local static it is built on first use, so it can be set
// before a view exists.
JigsawPuzzleView::InterstitialHook& interstitialHook() {
  static JigsawPuzzleView::InterstitialHook hook;
  return hook;
}

// Above the tiles, the tray and the header, below the blockers of the first moments.
constexpr int SWALLOW_MULTI_TOUCH_Z_ORDER = 101;
constexpr int START_BLOCKER_Z_ORDER = 1000;
constexpr float START_BLOCK_SECONDS = 0.7f;
constexpr float MUSIC_DELAY_SECONDS = 0.2f;
constexpr float BOARD_OFFSET_Y = -22.f;
constexpr float TRAY_Y = 210.f;
constexpr engine::Color4B BOARD_COLOR{87, 103, 96, 255};
constexpr float GRID_LINE_WIDTH = 2.f;

// Seeds a new generator on each call, so the choice of empty cells and the order of the tray are
// drawn independently, and a new deal does not repeat the last one.
std::mt19937 freshGenerator() {
  std::random_device device;
  return std::mt19937(device());
}

// "p01-2": the puzzle and the difficulty as one analytics value.
std::string summary(const PuzzleData& data, PuzzleDifficulty difficulty) {
  return data.puzzleId + "-" + std::to_string(static_cast<int>(difficulty));
}

}  // namespace

void JigsawPuzzleView::setInterstitialHook(InterstitialHook hook) {
  interstitialHook() = std::move(hook);
}

// Until a hook is set, both of its functions are empty, and calling an empty std::function throws;
// test them before calling.
const JigsawPuzzleView::InterstitialHook& JigsawPuzzleView::getInterstitialHook() {
  return interstitialHook();
}

JigsawPuzzleView* JigsawPuzzleView::create(const PuzzleData& data, PuzzleDifficulty difficulty) {
  return engine::createRef<JigsawPuzzleView>(data, difficulty);
}

// Stops at the first problem found. The size test must come first: with zero rows the loop below
// would run no times and the puzzle would pass as playable.
std::string JigsawPuzzleView::checkPlayable(const PuzzleData& data) {
  if (data.rows < 1 || data.columns < 1)
    return "puzzle '" + data.puzzleId + "' has no cells (" + std::to_string(data.rows) + " x " +
           std::to_string(data.columns) + ")";
  auto* files = engine::FileSystem::getInstance();
  const int count = data.rows * data.columns;
  // Pieces are numbered from 1 to rows × columns; 0 is kept free to mean an empty cell.
  for (int n = 1; n <= count; ++n) {
    const std::string path = ContentResourceHelper::getPuzzleTileImage(data, n);
    if (!files->isFileExist(path))
      return "puzzle '" + data.puzzleId + "' is missing the picture of piece " + std::to_string(n) +
             " (" + path + ")";
  }
  return {};
}

int JigsawPuzzleView::getEmptyTileCount(int tileCount, PuzzleDifficulty difficulty) {
  // In single precision, as the counts were first worked out: (int)(16 × 0.33333334f) is 5.
  const float n = static_cast<float>(tileCount);
  // The casts cut off the fraction: 16 cells give 5 empty on easy and 10 on normal (10.67). A
  // puzzle of one cell gives 0 on both, so it starts complete. Other values fall to the default
  // and empty the whole board.
  switch (difficulty) {
    case PuzzleDifficulty::EASY:
      return static_cast<int>(n * 0.33333334f);
    case PuzzleDifficulty::NORMAL:
      return static_cast<int>(n * 0.6666667f);
    default:
      return tileCount;
  }
}

const char* JigsawPuzzleView::getDifficultyName(PuzzleDifficulty difficulty) {
  switch (difficulty) {
    case PuzzleDifficulty::EASY:
      return "easy";
    case PuzzleDifficulty::NORMAL:
      return "normal";
    case PuzzleDifficulty::HARD:
      return "hard";
    default:
      return "none";
  }
}

bool JigsawPuzzleView::init(const PuzzleData& data, PuzzleDifficulty difficulty) {
  if (!Node::init()) return false;
  const std::string problem = checkPlayable(data);
  if (!problem.empty()) {
    // Broken content, not a player's doing: said where a desktop run shows it, too.
    quillox::Log::e("JigsawPuzzleView: %s", problem.c_str());
    std::fprintf(stderr, "tessaroam: %s\n", problem.c_str());
    return false;
  }
  data_ = data;
  difficulty_ = difficulty;
  // Set only after the check has passed, so a puzzle that cannot be opened is not remembered as
  // the latest one played.
  User::getInstance()->setLatestPlayPuzzle(data_.puzzleId);

  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // With the window's size and centred on it, the view has its lower left corner at the parent's
  // origin, so its children can be placed in window coordinates.
  setAnchorPoint({0.5f, 0.5f});
  setPosition(win.width / 2.f, win.height / 2.f);
  setContentSize(win);

  PausePopup::registerKind();
  loadPictures();
  initBg();
  initPuzzleTile();
  initPuzzleList();
  initTutorial();

  QXDirector::postDelayed(
      this, [] { QXAudioEngine::playBGM(SOUND_BGM_GAME, true); }, MUSIC_DELAY_SECONDS, false);
  addChild(QXNodeUtils::createSwallowMultiTouchNode(), SWALLOW_MULTI_TOUCH_Z_ORDER);
  // Holds off touches while the first pieces appear. The node removes itself after 0.7 s, so no
  // pointer to it is kept.
  auto* blocker = QXNodeUtils::createTouchNode();
  addChild(blocker, START_BLOCKER_Z_ORDER);
  blocker->runAction(engine::Sequence::create(engine::DelayTime::create(START_BLOCK_SECONDS),
                                              engine::RemoveSelf::create()));

  QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_GAME, "");
  engine::ValueMap parameters;
  parameters[ANALYTICS_PARAM_PUZZLE_ID] = engine::Value(data_.puzzleId);
  parameters[ANALYTICS_PARAM_DIFFICULTY] =
      engine::Value(std::to_string(static_cast<int>(difficulty_)));
  parameters[ANALYTICS_PARAM_SUMMARY] = engine::Value(summary(data_, difficulty_));
  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_PLAY, parameters);
  return true;
}

void JigsawPuzzleView::cleanup() {
  removeListeners(this);
  // The screen is closing: its pictures resolve to their own files again, and the pages go
  // with the last sprite that shows them.
  if (pages_) pages_->releasePages();
  // Only a lock taken by this view is released; one taken elsewhere stays. The flag is reset as
  // well, so a second cleanup does not unlock again.
  if (holdsTouchLock_) {
    // An advert that never reported its end must not leave the whole game untouchable.
    holdsTouchLock_ = false;
    QXDirector::getInstance()->setScreenTouchLocked(false);
  }
  Node::cleanup();
}

// ---- pictures -----------------------------------------------------------------------------------

void JigsawPuzzleView::loadPictures() {
  std::vector<std::string> files;
  const int tiles = data_.rows * data_.columns;
  for (int n = 1; n <= tiles; ++n)
    files.push_back(ContentResourceHelper::getPuzzleTileImage(data_, n));
  files.push_back(
      ContentResourceHelper::getPuzzleThumbnailImage(data_, PuzzleThumbnailType::THUMB));
  // What the header shows all the time; the pictures of the end of a game (banner, stamp,
  // button) load on their own when they come, and do not take page space for the whole game.
  for (const char* name : {"game_bg_boarding_pass.png", "game_btn_magnifier.png",
                           "game_icon_star.png", "game_btn_pause.png"})
    files.push_back(DIR_IMAGES_GAME + name);
  // The group may be null, and cleanup allows for that too: the pages save draw calls, and the
  // rest of the setup goes on without them.
  pages_ = engine::TexturePageGroup::create("puzzle-" + data_.puzzleId);
  if (pages_) pages_->addImages(files);
}

// ---- header -----------------------------------------------------------------------------------

void JigsawPuzzleView::initBg() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float W = win.width, H = win.height;

  // Takes the touches nothing above it takes, so they never reach the map below, and makes the
  // view the front popup for the back key.
  auto* backKeyCatcher = BasePopup::create();
  backKeyCatcher->setOnBackKeyReleasedListener([this](engine::Node*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    showPausePopup();
  });
  // Added before the other children, so that the cover, header, board and tray all lie above it
  // and get the touches first.
  addChild(backKeyCatcher);

  auto* cover = engine::Sprite::create(DIR_IMAGES_COMMON + "common_bg_cover.png");
  cover->setAnchorPoint({0.5f, 0.5f});
  cover->setPosition(W / 2.f, H / 2.f);
  // Width and height are scaled separately, so the cover fills the window without keeping its
  // proportions. The test avoids a division by zero when the sprite has no size.
  if (cover->getContentSize().width > 0.f && cover->getContentSize().height > 0.f)
    cover->setScale(W / cover->getContentSize().width, H / cover->getContentSize().height);
  addChild(cover);

  auto* pass = engine::Sprite::create(DIR_IMAGES_GAME + "game_bg_boarding_pass.png");
  pass->setAnchorPoint({0.5f, 0.5f});
  pass->setPosition(W / 2.f, H - 180.f);
  addChild(pass);

  auto* thumbnail =
      PuzzleThumbnail::create(data_, PuzzleThumbnailType::THUMB, {180.f, 180.f}, 4, 8);
  thumbnail->setPosition(W / 2.f - 200.f, H - 200.f);
  thumbnail->setOnClickListener([this] { onClickPuzzleThumbnail(); });
  addChild(thumbnail, 0, TAG_THUMBNAIL);

  auto* magnifier = engine::Sprite::create(DIR_IMAGES_GAME + "game_btn_magnifier.png");
  magnifier->setAnchorPoint({0.5f, 0.5f});
  magnifier->setPosition(W / 2.f - 126.f, H - 132.f);
  addChild(magnifier, 0, TAG_MAGNIFIER);
  magnifier->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(0.4f, 1.1f), engine::ScaleTo::create(0.4f, 1.f))));

  // Both lines start at the same x and shrink to fit their box, so a long name does not run out of
  // the header. A label that cannot be made is left out and the rest is still built.
  auto addLabel = [&](const std::string& text, float size, const engine::Size& box,
                      const engine::Color4B& color, float y) {
    auto* label = engine::Label::createWithTTF(
        text, FONT_MANIA, size, box, engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (!label) return;
    label->setTextColor(color);
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(W / 2.f - 68.5f, y);
    addChild(label);
  };
  addLabel(data_.subTitle, 36.f, {320.f, 50.f}, {255, 0, 0, 255}, H - 121.f);
  addLabel(data_.puzzleName, 46.f, {370.f, 50.f}, {110, 109, 105, 255}, H - 158.f);

  // The stars are the difficulty's number less one: 2 gives one star, at 26 right of the centre,
  // and 3 adds a second at 90. The loop stops at two because there are only two places.
  const int stars = static_cast<int>(difficulty_) - 1;
  for (int i = 0; i < stars && i < 2; ++i) {
    auto* star = engine::Sprite::create(DIR_IMAGES_GAME + "game_icon_star.png");
    star->setAnchorPoint({0.5f, 0.5f});
    star->setPosition(W / 2.f + (i == 0 ? 26.f : 90.f), H - 222.f);
    addChild(star);
  }

  auto* pause = QXButton::create(DIR_IMAGES_GAME + "game_btn_pause.png");
  pause->setZoomScale(-0.07f);
  pause->setAnchorPoint({0.5f, 0.5f});
  pause->setPosition({W - 66.f, H - 66.f});
  pause->setName("pause");
  pause->setOnClickListener([this](engine::Node*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    showPausePopup();
  });
  addChild(pause, 0, TAG_PAUSE_BUTTON);
}

// ---- board --------------------------------------------------------------------------------------

void JigsawPuzzleView::initPuzzleTile() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size board = GameConfiguration::getInstance()->getPuzzleMapContentSize();
  // R bounds x and C bounds y in this whole method, so data_.rows counts the cells across and
  // data_.columns the cells upward. Tiles and grid lines must agree on this.
  const int R = data_.rows, C = data_.columns;

  tileMap_ = engine::Node::create();
  tileMap_->setAnchorPoint({0.5f, 0.5f});
  tileMap_->setPosition(win.width / 2.f, win.height / 2.f + BOARD_OFFSET_Y);
  tileMap_->setContentSize(board);
  addChild(tileMap_);
  tileMap_->addChild(GameUIHelper::createThumbnailBorder(board, 12, 16));
  tileMap_->addChild(QXNodeUtils::createBackgroundNode(tileMap_, BOARD_COLOR));

  const engine::Size cell = PuzzleTile::getCellSize(data_);
  // The vector holds plain pointers and tileMap_ owns the tiles, so entries of an earlier board
  // must go before new ones are added.
  tiles_.clear();
  // Fills tiles_ from the top row down, left to right: on a 4 × 4 board (0,3) comes first, (0,2)
  // fifth and (3,0) last. This is the tile order that a kept board is captured in, so changing it
  // would misplace the pieces of boards already saved.
  for (int y = C - 1; y >= 0; --y) {
    for (int x = 0; x < R; ++x) {
      auto* tile = PuzzleTile::create(data_, PuzzleTile::getTileNumberAt(data_, x, y));
      tile->setTilePosition({static_cast<float>(x), static_cast<float>(y)});
      tile->setTileMap(tileMap_);
      // Every cell starts hidden. The filled ones are shown by the action below, and those left
      // empty stay hidden.
      tile->setVisible(false);
      tile->setPosition(x * cell.width + cell.width / 2.f, y * cell.height + cell.height / 2.f);
      tileMap_->addChild(tile);
      // Lifting a piece takes the banner away, which also turns getState from INCORRECT back to
      // PLAYING.
      tile->setOnDragStartListener([this] { removeChildByTag(TAG_INCORRECT_BANNER); });
      tile->setOnMovedListener([this, tile](bool droppedOut, const engine::Rect& dropRect) {
        return onBoardTileMoved(tile, droppedOut, dropRect);
      });
      tiles_.push_back(tile);
    }
  }

  const int empty = getEmptyTileCount(static_cast<int>(tiles_.size()), difficulty_);
  // A copy is shuffled, so tiles_ keeps its order. The first `empty` entries of the copy stay
  // without a piece and the rest are filled: 16 cells on easy leave 5 empty and fill 11.
  std::vector<PuzzleTile*> order = tiles_;
  std::mt19937 generator = freshGenerator();
  std::shuffle(order.begin(), order.end(), generator);
  std::uniform_int_distribution<int> popIn(1, 5);
  for (std::size_t i = static_cast<std::size_t>(empty); i < order.size(); ++i) {
    PuzzleTile* tile = order[i];
    // The piece is set at once and only its appearance waits, because initPuzzleList runs right
    // after this and must not count the cell as missing.
    tile->setCurrentTileNumber(tile->getTileNumber());
    // Gives 0.3 to 0.7 s in steps of 0.1, so the last pieces appear about when the start blocker
    // goes.
    const float delay = static_cast<float>(popIn(generator)) * 0.1f + 0.2f;
    tile->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
  }

  // Added after the tiles, so the lines are drawn over the pieces. Opacity cascades, so fading
  // this one node fades every line.
  gridLineLayer_ = QXNodeUtils::createZeroSizeNode(engine::Node::create());
  gridLineLayer_->setCascadeOpacityEnabled(true);
  tileMap_->addChild(gridLineLayer_);
  auto addLine = [this](const engine::Vec2& anchor, const engine::Vec2& position,
                        const engine::Size& size) {
    auto* line = engine::LayerColor::create({0, 0, 0, 255}, size.width, size.height);
    line->setIgnoreAnchorPointForPosition(false);
    line->setAnchorPoint(anchor);
    line->setPosition(position);
    gridLineLayer_->addChild(line);
  };
  // Draws the inner seams only, each line centred on its seam: a 4 × 4 board gets three upright
  // and three level lines. The outer edge is left to the border.
  for (int i = 1; i < R; ++i)
    addLine({0.5f, 0.f}, {i * cell.width, 0.f}, {GRID_LINE_WIDTH, board.height});
  for (int i = 1; i < C; ++i)
    addLine({0.f, 0.5f}, {0.f, i * cell.height}, {board.width, GRID_LINE_WIDTH});
}

// ---- tray ---------------------------------------------------------------------------------------

void JigsawPuzzleView::initPuzzleList() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  puzzleListView_ = PuzzleListView::create(data_);
  puzzleListView_->setAnchorPoint({0.5f, 0.5f});
  puzzleListView_->setPosition({win.width / 2.f, TRAY_Y});
  addChild(puzzleListView_);

  // On a fresh board these are just the empty cells. They come in tile order, so without the
  // shuffle the tray would show where each piece belongs.
  std::vector<PuzzleTile*> missing = getMissionTiles();
  std::mt19937 generator = freshGenerator();
  std::shuffle(missing.begin(), missing.end(), generator);
  for (PuzzleTile* tile : missing)
    puzzleListView_->addCell(PuzzleListCell::create(data_, tile->getTileNumber()));
  // With few cells an easy board can have nothing missing, as with two cells, where 0.67 is cut to
  // 0.
  if (missing.empty()) puzzleListView_->setVisible(false);

  // The event type is passed on as an int, so the class's header needs no scroll view type.
  puzzleListView_->setScrollEventCallback(
      [this](engine::Ref*, engine::ui::ScrollView::EventType type) {
        onTrayScrollEvent(static_cast<int>(type));
      });
  puzzleListView_->setOnCellDragStartListener(
      [this](PuzzleListCell*, engine::Touch*) { removeTutorialOverlay(); });
  puzzleListView_->setOnDraggingListener([](PuzzleListCell*, engine::Touch*) {});
  puzzleListView_->setOnDragEndListener([](PuzzleListCell*, engine::Touch*) {});
  puzzleListView_->setOnCellDroppedListener(
      [this](PuzzleListCell* cell, const engine::Rect& dropRect) {
        return onCellDropped(cell, dropRect);
      });
}

// ---- scene dump ---------------------------------------------------------------------------------

JigsawPuzzleView::State JigsawPuzzleView::getState() const {
  // INCORRECT is not stored anywhere: it holds exactly while a child with the banner's tag exists,
  // so adding or removing that child changes the state. A clear is tested first and wins over a
  // banner still on show.
  if (cleared_) return State::CLEARED;
  if (getChildByTag(TAG_INCORRECT_BANNER)) return State::INCORRECT;
  return State::PLAYING;
}

void JigsawPuzzleView::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  info["puzzle"] = engine::Value(data_.puzzleId);
  info["difficulty"] = engine::Value(std::string(getDifficultyName(difficulty_)));
  // Indexed by the value of State, so the names must stay in the order of that enum, and a new
  // state needs an entry here.
  static constexpr const char* STATES[] = {"playing", "incorrect", "cleared"};
  info["state"] = engine::Value(std::string(STATES[static_cast<int>(getState())]));
  // The clear the stored progress holds for this puzzle ("none" before the first), and the
  // tutorial step under way (0 for none): what a scripted player needs to know.
  info["recorded"] = engine::Value(std::string(
      getDifficultyName(User::getInstance()->getPuzzleStatus(data_.puzzleId).clearDifficulty)));
  // The helper is asked for its step only once it has been set up; before that the dump reports 0.
  info["tutorial"] =
      engine::Value(TutorialHelper::isInitialized() ? TutorialHelper::getInstance()->getStep() : 0);
  if (const BoardKeeper* keeper = BoardKeeper::getKeeper(this)) keeper->addViewDumpInfo(info);
}
