// What the world map shows: the sea, the island, waves and clouds, and what is off screen.
// Navigation lives in WorldMapNavigation.cpp.
#include "map/WorldMap.h"

#include <algorithm>

#include "app/BaseScene.h"
#include "app/GameConstants.h"
#include "app/SceneManager.h"
#include "data/ContentResourceHelper.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/BoardKeeper.h"
#include "game/JigsawPuzzleView.h"
#include "map/DifficultySelectPopup.h"
#include "map/ReviewMoment.h"
#include "map/ViewAdsPopup.h"
#include "map/WorldMapPuzzle.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXMath.h"

using engine::SkeletonAnimation;
using engine::Vec2;

namespace {

constexpr engine::Color4B SEA_COLOR{0, 132, 217, 255};
// The sea and island pictures are drawn at half resolution and doubled.
constexpr float MAP_PICTURE_SCALE = 2.f;
// The sea texture bobs by this much, once a second.
constexpr float SEA_BOB = 2.f;
constexpr int CLOUD_ANIMATIONS = 3;

// Where popups and the puzzle view go: the scene the scene manager runs, or (when the map is
// shown without it) the director's.
engine::Scene* currentScene() {
  if (engine::Scene* scene = SceneManager::getScene()) return scene;
  return engine::Director::getInstance()->getRunningScene();
}

// Positions are centres while a Rect starts at its lower left corner: centre (100, 100) with size
// 40 x 20 gives an origin of (80, 90).
engine::Rect boxAround(const Vec2& centre, const engine::Size& size) {
  return {centre - Vec2{size.width / 2.f, size.height / 2.f}, size};
}

}  // namespace

WorldMap* WorldMap::create() { return engine::createRef<WorldMap>(); }

WorldMap::WorldMap() = default;
WorldMap::~WorldMap() = default;

// The order matters: moveMap and initMap need the content size, the pages have to be made before
// the sprites that use them, and initPuzzle adds its markers to the layer initMap creates.
bool WorldMap::init() {
  if (!Layout::init()) return false;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(GameConfiguration::getInstance()->getWorldMapSize());
  // The window centre, which a map smaller than the window (a broken configuration) could
  // not cover: it rests on its bounds like after any other change.
  moveMap({win.width / 2.f, win.height / 2.f});
  setTouchEnabled(true);
  loadPictures();
  initMap();
  initPuzzle();
  autoScroll();
  // Copied into the callback, which runs long after init has returned; the window size is thus the
  // one at creation.
  const engine::Rect screen{Vec2::ZERO, win};
  schedule([this, screen](float) { updateMapObjectVisible(screen); }, KEY_UPDATE_VISIBLE);
  return true;
}

void WorldMap::cleanup() {
  removeListeners(this);
  // The map is closing: its pictures resolve to their own files again, and the pages go with
  // the last sprite that shows them.
  if (pages_) pages_->releasePages();
  Layout::cleanup();
}

void WorldMap::loadPictures() {
  pages_ = ContentResourceHelper::makeMapPages();
  // Without pages the pictures come from their own files, and the cache is left as it is.
  if (!pages_) return;
  // Copies loaded on their own before the pages were made are not drawn while the pages hold
  // the pictures: let the cache drop those nothing else holds.
  auto* cache = engine::TextureCache::getInstance();
  // A count of 1 means that just the cache holds the texture. At 2 or more something else still
  // uses it, and it stays.
  for (const std::string& key : pages_->getPackedKeys())
    if (engine::Texture2D* own = cache->getTextureForKey(key); own && own->getReferenceCount() == 1)
      cache->removeTextureForKey(key);
}

void WorldMap::initMap() {
  const engine::Size size = getContentSize();
  const Vec2 centre{size.width / 2.f, size.height / 2.f};

  if (auto* sea = engine::LayerColor::create(SEA_COLOR, size.width, size.height)) {
    // A colour layer ignores its anchor by default; without this its lower left corner, not its
    // middle, would land on the centre.
    sea->setIgnoreAnchorPointForPosition(false);
    sea->setAnchorPoint({0.5f, 0.5f});
    sea->setPosition(centre);
    addChild(sea);
  }

  auto* content = engine::ui::Widget::create();
  content->setAnchorPoint({0.5f, 0.5f});
  content->setPosition(centre + Vec2{0.f, CONTENT_OFFSET_Y});
  content->setContentSize(size);
  addChild(content);
  // Pictures, markers, waves and clouds go into this layer and share its vertical offset, while
  // the sea colour stays a child of the map itself.
  contentLayer_ = content;

  if (auto* waves = engine::Sprite::create(DIR_CONTENT_WORLD_MAP + "main_map_wave.png")) {
    waves->setAnchorPoint({0.5f, 0.5f});
    waves->setPosition(centre);
    waves->setScale(MAP_PICTURE_SCALE);
    waves->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::Place::create(centre + Vec2{0.f, -SEA_BOB}),
        engine::DelayTime::create(1.f), engine::Place::create(centre))));
    contentLayer_->addChild(waves);
  } else {
    quillox::Log::e("WorldMap: no sea picture");
  }
  if (auto* island = engine::Sprite::create(DIR_CONTENT_WORLD_MAP + "main_map.png")) {
    island->setAnchorPoint({0.5f, 0.5f});
    island->setPosition(centre);
    island->setScale(MAP_PICTURE_SCALE);
    contentLayer_->addChild(island);
  } else {
    quillox::Log::e("WorldMap: no island picture");
  }

  // A finished wave or cloud makes its successor, so these first calls set how many are about, as
  // long as free positions last.
  for (int i = 0; i < WAVE_COUNT; ++i) createWave();
  for (int i = 0; i < CLOUD_BATCH; ++i) createCloud();
  scheduleOnce(
      [this](float) {
        for (int i = 0; i < CLOUD_BATCH; ++i) createCloud();
      },
      CLOUD_SECOND_BATCH_DELAY, KEY_CLOUD);
}

// ---- markers --------------------------------------------------------------------------------

void WorldMap::initPuzzle() {
  // Until the first puzzle view has closed, video-unlock puzzles wait as coming-soon markers,
  // so that a new player starts with what can be played.
  const bool freshInstall = User::getInstance()->getLatestPlayPuzzle().empty();
  // A copy per puzzle, as the type may be changed for display; the database entry keeps its own.
  for (PuzzleData data : Database::getPuzzles()) {
    const bool fake = freshInstall && data.worldMapType == PuzzleWorldMapType::VIEW_ADS;
    if (fake) data.worldMapType = PuzzleWorldMapType::COMING_SOON;
    WorldMapPuzzle* marker = addPuzzleMarker(data, {0.5f, 0.5f}, data.worldMapPosition);
    if (marker && fake) fakeComingSoonPuzzles_.push_back(marker);
  }
}

// The marker hangs in the layer and is also listed in puzzles_ for updates and culling, so whoever
// removes one has to take it out of both. Its click listener holds it raw, since a counted
// reference would be a cycle.
WorldMapPuzzle* WorldMap::addPuzzleMarker(const PuzzleData& data, const Vec2& anchor,
                                          const Vec2& position) {
  WorldMapPuzzle* marker = WorldMapPuzzle::create(data);
  if (!marker) return nullptr;
  marker->setAnchorPoint(anchor);
  marker->setPosition(position);
  marker->setOnClickListener([this, marker] { onClickPuzzle(marker); });
  contentLayer_->addChild(marker);
  puzzles_.push_back(marker);
  return marker;
}

void WorldMap::removeFakeComingSoonPuzzles() {
  for (WorldMapPuzzle* fake : fakeComingSoonPuzzles_) {
    engine::RefPtr<WorldMapPuzzle> keep(fake);
    // Read afresh, because the fake carries a changed type; id, anchor and place are what the two
    // have in common.
    const PuzzleData real = Database::getPuzzle(fake->getData().puzzleId);
    addPuzzleMarker(real, fake->getAnchorPoint(), fake->getPosition());
    // puzzles_ may grow and shrink here since the loop walks the other list. The erase keeps later
    // passes over puzzles_ from touching a removed marker.
    std::erase(puzzles_, fake);
    fake->removeFromParentAndCleanup(true);
  }
  fakeComingSoonPuzzles_.clear();
}

void WorldMap::onClickPuzzle(WorldMapPuzzle* marker) {
  // Ignores taps while a card is on its way or a puzzle is open; clickPending_ covers the
  // POPUP_DELAY between the tap and the card.
  if (!marker || clickPending_ || puzzleViewOpen_) return;
  const PuzzleData data = marker->getData();
  quillox::Log::i("onClickPuzzle: %s", data.puzzleId.c_str());
  clickPending_ = true;
  focusOnMap(marker);
  engine::RefPtr<WorldMapPuzzle> keep(marker);
  QXDirector::postDelayed(
      this,
      [this, keep] {
        clickPending_ = false;
        // The lock state is read now, not at the tap. The video card is for a marker that is both
        // of the video type and still locked.
        if (keep->isUnlocked() || !keep->isViewAdsType())
          showDifficultySelectPopup(keep.get());
        else
          showViewAdsPopup(keep.get());
      },
      POPUP_DELAY, false);
}

void WorldMap::focusOnMap(WorldMapPuzzle* marker) {
  // Swallow touches while the map moves.
  QXDirector::postDelayed(this, nullptr, FOCUS_DURATION, true);
  const float scale = getScale();
  // Zooms in but not out: a map already closer keeps its scale, and target below follows the same
  // rule.
  if (scale < FOCUS_SCALE) {
    auto* zoom = engine::ScaleTo::create(FOCUS_DURATION, FOCUS_SCALE);
    zoom->setTag(ACTION_FOCUS_ZOOM);
    runAction(zoom);
  }
  const float target = std::max(scale, FOCUS_SCALE);
  const engine::Rect box = QXNodeUtils::getBoundingBoxInWorld(marker, 1.f, 1.f);
  // In the map's own coordinates, so the point holds while position and scale change.
  const Vec2 c = convertToNodeSpace({box.getMidX(), box.getMidY()});
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = getContentSize();
  // The map is anchored at its centre, so a point c shows at place + target * (c - size / 2);
  // solving for the window's centre gives this. Window 720, map 2000, c.x 1500, target 1: 360 +
  // 1000 - 1500 = -140, and -140 + 500 is 360 again. The bounds are then applied for the final
  // scale, not the current one.
  const Vec2 place =
      getValidMapPosition({win.width / 2.f + target * size.width / 2.f - target * c.x,
                           win.height / 2.f + target * size.height / 2.f - target * c.y},
                          target);
  auto* move = engine::MoveTo::create(FOCUS_DURATION, place);
  move->setTag(ACTION_FOCUS_MOVE);
  runAction(move);
}

void WorldMap::showDifficultySelectPopup(WorldMapPuzzle* marker) {
  engine::Scene* scene = currentScene();
  DifficultySelectPopup* popup = DifficultySelectPopup::create(marker->getData());
  if (!scene || !popup) return;
  popup->setOnDifficultySelectedListener(
      [this, popup](PuzzleData data, PuzzleDifficulty difficulty) {
        showPuzzleView(data, difficulty, popup);
      });
  // Added to the scene, not the map, so it neither moves nor scales with the map.
  scene->addChild(popup, POPUP_Z_ORDER);
  popup->runEnterAction(nullptr);
}

void WorldMap::showViewAdsPopup(WorldMapPuzzle* marker) {
  engine::Scene* scene = currentScene();
  ViewAdsPopup* popup = ViewAdsPopup::create(marker->getData());
  if (!scene || !popup) return;
  popup->setOnDifficultySelectedListener(
      [this, popup](PuzzleData data, PuzzleDifficulty difficulty) {
        showPuzzleView(data, difficulty, popup);
      });
  // The marker may be removed while the card is open, so the listeners hold it. Both refresh its
  // look: after a counted video and at the unlock.
  engine::RefPtr<WorldMapPuzzle> keep(marker);
  popup->setOnViewAdsListener([keep] { keep->updateStatus(); });
  popup->setOnPuzzleUnlockedListener([keep] { keep->updateStatus(); });
  scene->addChild(popup, POPUP_Z_ORDER);
  popup->runEnterAction(nullptr);
}

void WorldMap::showPuzzleView(const PuzzleData& data, PuzzleDifficulty difficulty,
                              BasePopup* popup) {
  engine::Scene* scene = currentScene();
  if (puzzleViewOpen_ || !scene) return;
  // Made before the flag, the listener and the lock are touched, so a failure leaves nothing to
  // undo.
  JigsawPuzzleView* view = BoardKeeper::createView(data, difficulty);
  if (!view) {
    // The card stays up: the player may pick another puzzle.
    quillox::Log::e("WorldMap: puzzle %s cannot be played", data.puzzleId.c_str());
    return;
  }
  puzzleViewOpen_ = true;
  if (onPuzzleOpenedListener_) {
    Listener listener = onPuzzleOpenedListener_;
    listener();
  }
  // data is captured by value: it refers to an argument of the card's callback, gone long before
  // the view closes.
  view->setOnCloseListener(
      [this, data, difficulty](bool cleared) { onPuzzleViewClosed(data, difficulty, cleared); });
  scene->addChild(view, POPUP_Z_ORDER);
  QXDirector::getInstance()->setScreenTouchLocked(true);

  // It starts as exactly the card's thumbnail and grows to the whole window.
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  view->setPosition(
      {win.width / 2.f + PUZZLE_START_OFFSET_X, win.height / 2.f + PUZZLE_START_OFFSET_Y});
  // The axes are scaled apart, so the view starts as a square whatever its shape: a start size of
  // 200 would give 800 x 1000 the scales 0.25 and 0.2. An empty size is left unscaled, as it
  // cannot be divided by.
  const engine::Size size = view->getContentSize();
  if (size.width > 0.f && size.height > 0.f)
    view->setScale(PUZZLE_START_SIZE / size.width, PUZZLE_START_SIZE / size.height);
  // Held until the growth ends, because the card stays up behind the growing view and is dismissed
  // once it is covered. The screen lock ends at the same step.
  engine::RefPtr<BasePopup> card(popup);
  view->runAction(engine::Sequence::create(
      engine::Spawn::create(
          engine::MoveTo::create(PUZZLE_VIEW_GROWTH, Vec2{win.width / 2.f, win.height / 2.f}),
          engine::ScaleTo::create(PUZZLE_VIEW_GROWTH, 1.f)),
      engine::CallFunc::create([card] {
        if (card) card->dismiss();
        QXDirector::getInstance()->setScreenTouchLocked(false);
      })));
}

void WorldMap::onPuzzleViewClosed(const PuzzleData& data, PuzzleDifficulty difficulty,
                                  bool cleared) {
  // The listener may take the map down, and the lines after it still use members.
  engine::RefPtr<WorldMap> keep(this);
  puzzleViewOpen_ = false;
  QXAudioEngine::playBGM(SOUND_BGM_MAIN, true);
  if (onPuzzleClosedListener_) {
    Listener listener = onPuzzleClosedListener_;
    listener();
  }
  ContentResourceHelper::removePuzzleTexture(data);
  for (WorldMapPuzzle* marker : puzzles_) marker->updateStatus();
  // The first closing, cleared or not, ends the coming-soon stage; later calls find the list
  // empty.
  removeFakeComingSoonPuzzles();
  QXAnalytics::setCurrentScreen(ANALYTICS_SCREEN_MAIN, "");
  ReviewMoment::onPuzzleClosed(cleared);
  // The summary joins id and difficulty number: "p7" and 2 would give "p7-2".
  if (!cleared)
    QXAnalytics::logEvent(
        ANALYTICS_EVENT_PUZZLE_GIVE_UP,
        {{ANALYTICS_PARAM_SUMMARY,
          engine::Value(data.puzzleId + "-" + std::to_string(static_cast<int>(difficulty)))}});
}

// ---- waves and clouds -----------------------------------------------------------------------

void WorldMap::createWave() {
  std::vector<Vec2> candidates = Database::getWorldMapWavePositions();
  for (SkeletonAnimation* wave : waves_) {
    const Vec2 taken = wave->getPosition();
    // An exact float match is enough, as a wave's position was copied unchanged from this list and
    // waves do not move.
    std::erase_if(candidates, [&taken](const Vec2& p) { return p.x == taken.x && p.y == taken.y; });
  }
  if (candidates.empty()) {
    quillox::Log::w("사용 가능한 파도 좌표 없음!!!!!!!");
    return;
  }
  // Both ends of the random range count, hence the - 1: five free places give 0 to 4.
  const Vec2 place = candidates[static_cast<std::size_t>(
      QXMath::random(0, static_cast<int>(candidates.size()) - 1))];

  SkeletonAnimation* wave =
      SkeletonAnimation::createWithJsonFile(DIR_CONTENT_WORLD_MAP + "wave.json", 1.f);
  if (!wave) return;
  wave->setAnchorPoint(Vec2::ZERO);
  wave->setPosition(place);
  // Hidden until its start; updateMapObjectVisible leaves it alone as long as it has no running
  // track.
  wave->setVisible(false);
  contentLayer_->addChild(wave, 0);
  // Listed while still waiting, so its place already counts as taken.
  waves_.pushBack(wave);

  auto start = [this, wave] {
    engine::TrackEntry* entry = wave->setAnimation(0, ANIM_NAME_RUN, false);
    wave->setVisible(true);
    // A wave without its animation would never finish: let it go and start the next one.
    if (!entry) {
      wave->removeFromParentAndCleanup(true);
      waves_.eraseObject(wave);
      return;
    }
    // Played once, so completion ends this wave. It is erased before createWave runs, which makes
    // its place free again for the successor, and keep holds it through its own callback.
    wave->setTrackCompleteListener(entry, [this, wave](engine::TrackEntry*) {
      engine::RefPtr<SkeletonAnimation> keep(wave);
      waves_.eraseObject(wave);
      wave->removeFromParentAndCleanup(true);
      createWave();
    });
  };
  const int delay = QXMath::random(0, MAX_START_DELAY);
  if (delay > 0)
    wave->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(delay)),
                                             engine::CallFunc::create(start)));
  else
    start();
}

void WorldMap::createCloud() {
  std::vector<Vec2> candidates = Database::getWorldMapCloudPositions();
  for (SkeletonAnimation* cloud : clouds_) {
    // A cloud drifts sideways only, so its y names its lane; the x of a listed position goes
    // unused.
    const float lane = cloud->getPosition().y;
    std::erase_if(candidates, [lane](const Vec2& p) { return p.y == lane; });
  }
  if (candidates.empty()) {
    quillox::Log::w("사용 가능한 구름 좌표 없음!!!!!!!");
    return;
  }
  const float y = candidates[static_cast<std::size_t>(
                                 QXMath::random(0, static_cast<int>(candidates.size()) - 1))]
                      .y;
  const float width = getContentSize().width;
  const bool fromLeft = QXMath::random(0, 1) == 0;
  // Start and end lie CLOUD_MARGIN outside the map on opposite sides: for a 2000 wide map, from
  // -CLOUD_MARGIN to 2000 + CLOUD_MARGIN or the reverse.
  const float startX = fromLeft ? -CLOUD_MARGIN : width + CLOUD_MARGIN;
  const float endX = fromLeft ? width + CLOUD_MARGIN : -CLOUD_MARGIN;

  SkeletonAnimation* cloud =
      SkeletonAnimation::createWithJsonFile(DIR_CONTENT_WORLD_MAP + "cloud.json", 1.f);
  if (!cloud) return;
  cloud->setAnchorPoint(Vec2::ZERO);
  cloud->setPosition({startX, y});
  cloud->setVisible(false);
  contentLayer_->addChild(cloud, 1);
  clouds_.pushBack(cloud);

  auto start = [this, cloud, endX, y] {
    cloud->setVisible(true);
    const int look = QXMath::random(1, CLOUD_ANIMATIONS);
    // Looped, unlike a wave: the end of the drift, not of the animation, retires the cloud.
    cloud->setAnimation(0, "cloud" + std::to_string(look), true);
    cloud->runAction(
        engine::Sequence::create(engine::MoveTo::create(CLOUD_DRIFT_DURATION, Vec2{endX, y}),
                                 engine::CallFunc::create([this, cloud] {
                                   engine::RefPtr<SkeletonAnimation> keep(cloud);
                                   clouds_.eraseObject(cloud);
                                   cloud->removeFromParentAndCleanup(true);
                                   createCloud();
                                 })));
  };
  const int delay = QXMath::random(0, MAX_START_DELAY);
  if (delay > 0)
    cloud->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(delay)),
                                              engine::CallFunc::create(start)));
  else
    start();
}

// ---- visibility -----------------------------------------------------------------------------

void WorldMap::updateMapObjectVisible(const engine::Rect& screen) {
  const float scale = getScale();
  for (WorldMapPuzzle* marker : puzzles_)
    marker->setVisible(screen.intersectsRect(marker->getBoundingBoxInWorld(scale)));
  auto cull = [&screen, scale](SkeletonAnimation* node, const engine::Size& box) {
    // Still waiting for its start: it keeps the visibility it has.
    if (!node->getCurrent(0)) return;
    // The position is in the layer's space, the screen in world space. The box grows with the map:
    // 200 wide at scale 1.5 is tested as 300.
    const Vec2 centre = node->getParent()->convertToWorldSpace(node->getPosition());
    node->setVisible(screen.intersectsRect(boxAround(centre, box * scale)));
  };
  for (SkeletonAnimation* wave : waves_) cull(wave, WAVE_BOX);
  for (SkeletonAnimation* cloud : clouds_) cull(cloud, CLOUD_BOX);
}

// ---- scene dump -----------------------------------------------------------------------------

void WorldMap::addDumpInfo(engine::ValueMap& info) const {
  info["x"] = engine::Value(getPosition().x);
  info["y"] = engine::Value(getPosition().y);
  info["scale"] = engine::Value(getScale());
  info["puzzles"] = engine::Value(static_cast<int>(puzzles_.size()));
  info["waves"] = engine::Value(static_cast<int>(waves_.size()));
  info["clouds"] = engine::Value(static_cast<int>(clouds_.size()));
}
