/*
 * Builds a map marker as a thumbnail picture plus an overlay node whose children are found again
 * by tag, then repaints that overlay from the player's record. The base init has to run initImage
 * first, because init hangs the airplane and star on the overlay created there. updateStatus takes
 * one snapshot of the record into status_, and the star, video counters, grey picture and dump all
 * read that snapshot, so calling one of those updates alone shows the last one taken. The airplane
 * and the kept-board ring ask their own sources instead.
 */
#include "map/WorldMapPuzzle.h"

#include <optional>
#include <string>

#include "app/GameConstants.h"
#include "data/ContentResourceHelper.h"
#include "data/KeptBoardStore.h"
#include "data/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "map/GreyScale.h"
#include "map/KeptBoardRing.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/plugins/QXAnalytics.h"

using engine::Vec2;

namespace {

constexpr float COUNTER_FONT_SIZE = 13.f;
constexpr int COUNTER_OUTLINE = 2;
constexpr engine::Color4B WATCHED_COLOR{255, 255, 0, 255};
constexpr engine::Color4B NEEDED_COLOR{255, 255, 255, 255};
constexpr engine::Color4B OUTLINE_COLOR{0, 0, 0, 255};
constexpr float AIRPLANE_BOB_SCALE = 1.2f;
constexpr float AIRPLANE_BOB_HALF = 0.6f;

// There is no default case; a value outside the three falls through to "unknown". The words end up
// in the dump under "kind".
const char* kindName(PuzzleWorldMapType type) {
  switch (type) {
    case PuzzleWorldMapType::NORMAL:
      return "normal";
    case PuzzleWorldMapType::VIEW_ADS:
      return "view_ads";
    case PuzzleWorldMapType::COMING_SOON:
      return "coming_soon";
  }
  return "unknown";
}

// The text starts empty and is filled by updateUnlockCost. The centred anchor lets a number grow
// evenly to both sides when it gains a digit.
engine::Label* makeCounter(const engine::Color4B& color) {
  engine::Label* label = engine::Label::createWithTTF("", FONT_MANIA, COUNTER_FONT_SIZE);
  label->setTextColor(color);
  label->enableOutline(OUTLINE_COLOR, COUNTER_OUTLINE);
  label->setAnchorPoint({0.5f, 0.5f});
  return label;
}

}  // namespace

WorldMapPuzzle* WorldMapPuzzle::create(const PuzzleData& data) {
  return engine::createRef<WorldMapPuzzle>(PuzzleThumbConfig{data,
                                                             PuzzleThumbnailType::WORLD_MAP,
                                                             {PICTURE_SIZE, PICTURE_SIZE},
                                                             WHITE_FRAME,
                                                             BLACK_FRAME});
}

bool WorldMapPuzzle::init(const PuzzleThumbConfig& config) {
  if (!PuzzleThumbnail::init(config)) return false;
  auto* airplane = engine::Sprite::create(DIR_IMAGES_MAIN + "main_icon_airplane.png");
  airplane->setAnchorPoint({0.5f, 0.5f});
  airplane->setPosition({PICTURE_SIZE - 2.f, PICTURE_SIZE - 2.f});
  overlay_->addChild(airplane, 0, TAG_AIRPLANE);
  // The star starts without a texture, so it draws nothing until updateStar gives it one.
  auto* star = engine::Sprite::create();
  star->setAnchorPoint({0.5f, 0.5f});
  star->setPosition({PICTURE_SIZE / 2.f, -13.f});
  overlay_->addChild(star, 0, TAG_STAR);
  // Comes last because it looks up the children added above by their tags.
  updateStatus();
  return true;
}

// The overlay is made before the switch because the cases add children to it. COMING_SOON does not
// call the base initImage, so code that touches the picture tests getImage() first.
void WorldMapPuzzle::initImage() {
  overlay_ = engine::Node::create();
  overlay_->setContentSize({PICTURE_SIZE, PICTURE_SIZE});
  overlay_->setAnchorPoint({0.5f, 0.5f});
  // Centres the overlay on the marker, so children are placed in a 60 by 60 space over the
  // picture, whatever the marker's content size is.
  overlay_->setPosition({getContentSize().width / 2.f, getContentSize().height / 2.f});
  addChild(overlay_, OVERLAY_Z_ORDER);

  switch (getData().worldMapType) {
    case PuzzleWorldMapType::NORMAL:
      PuzzleThumbnail::initImage();
      break;
    case PuzzleWorldMapType::VIEW_ADS: {
      PuzzleThumbnail::initImage();
      auto* badge = engine::Sprite::create(DIR_IMAGES_MAIN + "main_ui_view_ads.png");
      badge->setAnchorPoint({0.5f, 0.5f});
      badge->setPosition({PICTURE_SIZE / 2.f, PICTURE_SIZE / 2.f - 5.f});
      overlay_->addChild(badge, 0, TAG_VIDEO_BADGE);
      engine::Label* watched = makeCounter(WATCHED_COLOR);
      // The counters sit at x 19 and 41, evenly about the middle at 30, and below the picture's
      // bottom edge.
      watched->setPosition({PICTURE_SIZE / 2.f - 11.f, -14.f});
      overlay_->addChild(watched, 0, TAG_VIDEOS_WATCHED);
      engine::Label* needed = makeCounter(NEEDED_COLOR);
      needed->setPosition({PICTURE_SIZE / 2.f + 11.f, -14.f});
      overlay_->addChild(needed, 0, TAG_VIDEOS_NEEDED);
      break;
    }
    case PuzzleWorldMapType::COMING_SOON: {
      auto* soon = engine::SkeletonAnimation::createWithJsonFile(
          DIR_CONTENT_WORLD_MAP + "coming_soon.json", 1.f);
      soon->setAnchorPoint({0.5f, 0.5f});
      soon->setPosition({PICTURE_SIZE / 2.f, PICTURE_SIZE / 2.f});
      soon->setAnimation(0, "idle", true);
      overlay_->addChild(soon, 0, TAG_COMING_SOON);
      break;
    }
  }
}

// status_ must be read before the other updates run, since updateStar and updateUnlockCost work
// from it and not from the record.
void WorldMapPuzzle::updateStatus() {
  status_ = User::getInstance()->getPuzzleStatus(getData().puzzleId);
  updateMarker();
  updateStar();
  updateUnlockCost();
  updateKeptBoard();
  if (getImage()) setGrey(status_.clearDifficulty == PuzzleDifficulty::NONE);
}

// Grey has two forms: a ready grey copy swapped in as the texture, or the coloured picture drawn
// through the grey shader. Exactly one may be active, so each path undoes the other form before it
// finishes.
void WorldMapPuzzle::setGrey(bool grey) {
  engine::Sprite* image = getImage();
  if (!image) return;
  // The grey copy on the map's pages draws with the pictures' own program, so grey and
  // coloured markers batch; without the pages the shader greys the picture as it draws.
  const std::string copy = ContentResourceHelper::getGreyMarkerImage(getData());
  const bool showingCopy = !copy.empty() && image->getTexturePath() == copy;
  if (grey && !copy.empty() && engine::TextureCache::getInstance()->findPacked(copy)) {
    if (!showingCopy) image->setTexture(copy);
    // The copy is already grey; leaving the shader on would give it a different program and break
    // the batching.
    setGreyScale(image, false);
    grey_ = true;
    return;
  }
  // The coloured texture has to return before the shader is switched, otherwise a cleared puzzle
  // would keep showing the grey copy.
  if (showingCopy)
    image->setTexture(
        ContentResourceHelper::getPuzzleThumbnailImage(getData(), PuzzleThumbnailType::WORLD_MAP));
  grey_ = setGreyScale(image, grey);
}

// Changes this marker only. When another puzzle becomes the latest, both the old and the new
// marker need the call for the airplane to move.
void WorldMapPuzzle::updateMarker() {
  setMarker(getData().puzzleId == User::getInstance()->getLatestPlayPuzzle());
}

void WorldMapPuzzle::setMarker(bool visible) {
  engine::Node* airplane = overlay_->getChildByTag(TAG_AIRPLANE);
  if (!airplane) return;
  airplane->setVisible(visible);
  // Repeated calls would otherwise stack endless bobs on one another. The scale is reset because
  // an action stopped halfway leaves the airplane at some size between 1 and 1.2.
  airplane->stopAllActions();
  airplane->setScale(1.f);
  if (visible)
    airplane->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(AIRPLANE_BOB_HALF, AIRPLANE_BOB_SCALE),
                                 engine::ScaleTo::create(AIRPLANE_BOB_HALF, 1.f))));
}

// The enum's number is part of the file name: difficulty 2 loads main_star2.png. Renumbering the
// enum would therefore pick other pictures. At 0 the sprite is left as it is.
void WorldMapPuzzle::updateStar() {
  const int difficulty = static_cast<int>(status_.clearDifficulty);
  if (difficulty == 0) return;
  if (auto* star = dynamic_cast<engine::Sprite*>(overlay_->getChildByTag(TAG_STAR)))
    star->setTexture(DIR_IMAGES_MAIN + "main_star" + std::to_string(difficulty) + ".png");
}

void WorldMapPuzzle::updateUnlockCost() {
  if (!isViewAdsType()) return;
  if (status_.unlocked) {
    overlay_->removeChildByTag(TAG_VIDEO_BADGE);
    overlay_->removeChildByTag(TAG_VIDEOS_WATCHED);
    overlay_->removeChildByTag(TAG_VIDEOS_NEEDED);
    return;
  }
  if (auto* watched = dynamic_cast<engine::Label*>(overlay_->getChildByTag(TAG_VIDEOS_WATCHED)))
    watched->setString(std::to_string(status_.unlockCost));
  if (auto* needed = dynamic_cast<engine::Label*>(overlay_->getChildByTag(TAG_VIDEOS_NEEDED)))
    needed->setString(std::to_string(getData().unlockCost));
}

void WorldMapPuzzle::updateKeptBoard() {
  const std::optional<int> share = KeptBoardStore::getBestPlacedPercent(getData());
  auto* ring = dynamic_cast<KeptBoardRing*>(overlay_->getChildByTag(TAG_KEPT_RING));
  // Tests whether a value exists, not its size, so a kept board at 0 percent still gets a ring.
  if (!share) {
    if (ring) overlay_->removeChild(ring);
    return;
  }
  if (ring) {
    ring->setPercent(*share);
    return;
  }
  // The top-left corner: the airplane has the other one, the star the bottom edge.
  ring = KeptBoardRing::create(*share);
  ring->setPosition({2.f, PICTURE_SIZE - 2.f});
  overlay_->addChild(ring, 0, TAG_KEPT_RING);
}

bool WorldMapPuzzle::isViewAdsType() const {
  return getData().worldMapType == PuzzleWorldMapType::VIEW_ADS;
}

// The position is in the parent's space, so the parent converts it; without a parent it is used as
// it stands. A content width of 60 at scale 1 gives a box 90 wide, so a centre at x 100 puts its
// left edge at 55.
engine::Rect WorldMapPuzzle::getBoundingBoxInWorld(float scale) const {
  const Vec2 centre = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  const engine::Size size = getContentSize() * (VISIBILITY_FACTOR * scale);
  return {centre - Vec2{size.width / 2.f, size.height / 2.f}, size};
}

// The flag follows the latest touch that reached this marker, and onClick reads it as well: a
// second finger landing here during a press also cancels the first finger's click.
bool WorldMapPuzzle::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  multiTouch_ = touch->getId() > 0;
  if (multiTouch_) return false;
  return PuzzleThumbnail::onTouchBegan(touch, event);
}

void WorldMapPuzzle::onClick() {
  if (multiTouch_) return;
  const PuzzleData data = getData();
  // Logged before the kind is checked, so taps on coming-soon markers are counted too.
  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_SELECT,
                        {{ANALYTICS_PARAM_PUZZLE_ID, engine::Value(data.puzzleId)}});
  if (data.worldMapType != PuzzleWorldMapType::COMING_SOON) {
    PuzzleThumbnail::onClick();
    return;
  }
  QXAudioEngine::playEffect(SOUND_CLICK, false);
  if (auto* soon =
          dynamic_cast<engine::SkeletonAnimation*>(overlay_->getChildByTag(TAG_COMING_SOON))) {
    // Ends the running idle loop first; a tap during the "touch" animation starts it again from
    // the beginning.
    soon->clearTracks();
    soon->setAnimation(0, "touch", false);
    soon->addAnimation(1, "idle", true, 0.f);
  }
}

// Mixes the record with what is on screen. "star_shown", "latest" and "keptShare" are read from
// the overlay's children, so they reveal a marker that was not refreshed after the record changed.
void WorldMapPuzzle::addDumpInfo(engine::ValueMap& info) const {
  PuzzleThumbnail::addDumpInfo(info);
  const PuzzleData data = getData();
  info["kind"] = engine::Value(kindName(data.worldMapType));
  info["locked"] = engine::Value(!status_.unlocked);
  info["cleared"] = engine::Value(static_cast<int>(status_.clearDifficulty));
  const engine::Node* star = overlay_->getChildByTag(TAG_STAR);
  info["stars"] = engine::Value(static_cast<int>(status_.clearDifficulty));
  // A sprite that never got a texture has zero width, which tells an empty star from a drawn one.
  info["star_shown"] = engine::Value(star && star->getContentSize().width > 0.f);
  if (isViewAdsType() && !status_.unlocked) {
    info["videos_watched"] = engine::Value(status_.unlockCost);
    info["videos_needed"] = engine::Value(data.unlockCost);
  }
  const engine::Node* airplane = overlay_->getChildByTag(TAG_AIRPLANE);
  info["latest"] = engine::Value(airplane && airplane->isVisible());
  info["grey"] = engine::Value(grey_);
  if (const auto* ring = dynamic_cast<const KeptBoardRing*>(overlay_->getChildByTag(TAG_KEPT_RING)))
    info["keptShare"] = engine::Value(ring->getPercent());
}
