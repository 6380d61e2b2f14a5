#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace engine {

class Texture2D;

// A node that plays a skeletal animation (format: FORMAT.md beside this file).
//
// The skeleton's origin is the node's origin; the content size stays zero. A missing or broken
// skeleton file still gives a node: it draws nothing and has no animations, so every call on it
// is harmless. A broken atlas (or a missing page image) only stops the drawing of the affected
// regions; the animation still plays and notifies.
//
// The node advances itself every frame while it is running (scheduled update). update(dt) may
// also be called directly, e.g. update(0) right after setAnimation to show the first pose at
// once. Listeners may remove, and so release, the node: it keeps itself alive until the call
// that notified them returns.
class SkeletonAnimation : public Node {
 public:
  SkeletonAnimation();
  static SkeletonAnimation* create(const std::string& jsonPath, const std::string& atlasPath,
                                   float scale = 1.f);
  // The atlas is the same path with a trailing ".json" replaced by ".atlas" (or ".atlas"
  // appended when the name has no ".json" ending).
  static SkeletonAnimation* createWithJsonFile(const std::string& jsonPath, float scale = 1.f);
  static std::string atlasPathFor(const std::string& jsonPath);

  bool init(const std::string& jsonPath, const std::string& atlasPath, float scale);

  // ---- tracks -------------------------------------------------------------------------------
  // Null for an unknown animation (or a node without skeleton); the track is then unchanged.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
  TrackEntry* getCurrent(int track = 0) const;
  void clearTracks();
  void clearTrack(int track = 0);
  void setTimeScale(float scale);
  float getTimeScale() const;
  bool hasAnimation(const std::string& name) const;
  std::vector<std::string> getAnimationNames() const;

  // ---- listeners ----------------------------------------------------------------------------
  // For every entry of every track; an entry's own listener runs first.
  void setStartListener(const TrackEntryListener& listener);
  void setInterruptListener(const TrackEntryListener& listener);
  void setEndListener(const TrackEntryListener& listener);
  void setCompleteListener(const TrackEntryListener& listener);
  void setDisposeListener(const TrackEntryListener& listener);
  void setEventListener(const TrackEventListener& listener);
  // For one entry (as returned by setAnimation / addAnimation); a null entry is ignored.
  void setTrackStartListener(TrackEntry* entry, const TrackEntryListener& listener);
  void setTrackInterruptListener(TrackEntry* entry, const TrackEntryListener& listener);
  void setTrackEndListener(TrackEntry* entry, const TrackEntryListener& listener);
  void setTrackCompleteListener(TrackEntry* entry, const TrackEntryListener& listener);
  void setTrackDisposeListener(TrackEntry* entry, const TrackEntryListener& listener);
  void setTrackEventListener(TrackEntry* entry, const TrackEventListener& listener);

  // ---- skeleton -----------------------------------------------------------------------------
  Skeleton& getSkeleton() { return *skeleton_; }
  AnimationState& getState() { return *state_; }
  // False when the file could not be loaded (the node then shows nothing).
  bool isLoaded() const { return skeleton_->getData() != nullptr; }
  bool setSkin(const std::string& name);
  // Back to the pose of the file: bones (which every update resets anyway) and slots.
  void setToSetupPose();
  void setSlotsToSetupPose();
  // Shows the attachment in the named slot (empty name hides it) until an animation key
  // changes it; false for an unknown slot or attachment.
  bool setAttachment(const std::string& slot, const std::string& attachment);
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // The box around what the current pose draws, in node space; Rect::ZERO when nothing shows.
  Rect getSkeletonBounds();

  // ---- node hooks ---------------------------------------------------------------------------
  void onEnter() override;
  // Advances every track by dt × time scale, delivers their notifications and poses the
  // skeleton. Runs every frame while the node is running.
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;

 protected:
  ~SkeletonAnimation() override;

 private:
  void buildQuads();

  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::shared_ptr<const Atlas> atlas_;
  std::vector<RefPtr<Texture2D>> pages_;  // by atlas page; null where the image is missing
  // By atlas page: where its picture sits on a shared texture page (TexturePageGroup), as
  // texture coordinates (offset, then scale); {0, 0, 1, 1} for a page image of its own.
  std::vector<Rect> pagePlaces_;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<SkeletonQuad> quads_;  // scratch, reused every frame
  std::vector<Quad> batch_;
};

}  // namespace engine
