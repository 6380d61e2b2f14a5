#pragma once

#include "data/PuzzleStatus.h"
#include "game/PuzzleThumbnail.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

// The marker of one puzzle on the world map: its picture in a small frame with the player's
// state on top: grey until cleared, then in colour with the star of the cleared difficulty; a
// bobbing airplane over the puzzle played last; for a puzzle unlocked by videos, a badge with
// the videos watched and needed until it is unlocked. A coming-soon puzzle shows an animation
// instead of its picture and never opens.
//
// Only a first finger presses a marker: any further finger goes to the map beneath, which
// pinches with it.
class WorldMapPuzzle : public PuzzleThumbnail {
 public:
  static constexpr float PICTURE_SIZE = 60.f;
  static constexpr int WHITE_FRAME = 2;
  static constexpr int BLACK_FRAME = 4;
  static constexpr int OVERLAY_Z_ORDER = 100;
  // The map culls markers by a box this much larger than the marker.
  static constexpr float VISIBILITY_FACTOR = 1.5f;

  // Children of the overlay.
  static constexpr int TAG_AIRPLANE = 10;
  static constexpr int TAG_STAR = 11;
  static constexpr int TAG_VIDEO_BADGE = 12;
  static constexpr int TAG_VIDEOS_WATCHED = 13;
  static constexpr int TAG_VIDEOS_NEEDED = 14;
  static constexpr int TAG_COMING_SOON = 15;
  // The progress ring of a board kept unfinished (KeptBoardRing).
  static constexpr int TAG_KEPT_RING = 16;

  static WorldMapPuzzle* create(const PuzzleData& data);
  WorldMapPuzzle() = default;

  bool init(const PuzzleThumbConfig& config) override;
  void initImage() override;
  void onClick() override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // Reads the player's record again and shows it.
  void updateStatus();
  void updateMarker();
  void updateStar();
  void updateUnlockCost();
  void setMarker(bool visible);
  // The ring shows the fullest board kept for this puzzle, at any difficulty; none without one.
  void updateKeptBoard();

  bool isUnlocked() const { return status_.unlocked; }
  bool isViewAdsType() const;
  virtual PuzzleStatus getStatus() const { return status_; }
  // A box centred on the marker in world space, content size × 1.5 × scale.
  engine::Rect getBoundingBoxInWorld(float scale) const;
  engine::Node* getOverlay() const { return overlay_; }
  // Whether the picture is drawn grey (never cleared).
  bool isGrey() const { return grey_; }

  // "puzzle", "kind", "locked", "cleared" (difficulty), "stars", "videos_watched",
  // "videos_needed", "latest", "grey", and "keptShare" while a board is kept.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void setGrey(bool grey);

  PuzzleStatus status_;
  // A child of the marker.
  engine::Node* overlay_ = nullptr;
  bool multiTouch_ = false;
  bool grey_ = false;
};
