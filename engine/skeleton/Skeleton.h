#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The current pose of one bone: local values that animations write, and the world transform
// (bone → skeleton space) that updateWorldTransform() derives from them.
struct Bone {
  int parent = -1;
  float x = 0.f, y = 0.f;
  float rotation = 0.f;  // degrees, counter-clockwise
  float scaleX = 1.f, scaleY = 1.f;
  AffineTransform world;

  AffineTransform localTransform() const;
  Vec2 getWorldPosition() const { return {world.tx, world.ty}; }
  // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
  float getWorldRotation() const;
};

struct Slot {
  int bone = 0;
  Color4F color = Color4F::WHITE;
  std::string attachmentName;                    // empty: nothing shown
  const RegionAttachment* attachment = nullptr;  // resolved through the skins; may be null
};

// One posable instance of a SkeletonData. A null or empty data gives a skeleton with no bones
// and no slots, which every operation accepts.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& getData() const { return data_; }
  std::vector<Bone>& getBones() { return bones_; }
  const std::vector<Bone>& getBones() const { return bones_; }
  std::vector<Slot>& getSlots() { return slots_; }
  const std::vector<Slot>& getSlots() const { return slots_; }

  // Index of the named bone or slot, -1 when there is none.
  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // Shows the named attachment in the slot (empty name hides it). False when the slot index is
  // out of range (nothing changes) or when no skin has that attachment for the slot (the slot
  // then shows nothing).
  bool setAttachment(int slot, const std::string& name);
  // Switches the skin that attachments are looked up in first (the skin "default" is the
  // fallback). Returns false when there is no such skin. Visible attachments are re-resolved.
  bool setSkin(const std::string& name);
  const RegionAttachment* getAttachment(int slot, const std::string& name) const;

  // Bone world transforms, in bone order (parents come first by construction).
  void updateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  const Skin* skin_ = nullptr;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace engine
