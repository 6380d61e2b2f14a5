/*
 * Holds the pose of one skeleton: local bone values, slot colours and the attachments that slots
 * show. Setup values are copied from the shared data, after which callers may change them. World
 * transforms are derived in a separate pass, so they are out of date after a local change until
 * updateWorldTransform() runs.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

AffineTransform Bone::localTransform() const {
  float r = rotation * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  // The first two pairs are the images of the x and y axes. With rotation 90, scaleX 2 and scaleY
  // 1 they are about (0, 2) and (-1, 0).
  return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

float Bone::getWorldRotation() const { return std::atan2(world.b, world.a) / kDegToRad; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) return;
  skin_ = data_->getDefaultSkin();
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  setToSetupPose();
  updateWorldTransform();
}

int Skeleton::findBone(const std::string& name) const { return data_ ? data_->findBone(name) : -1; }

int Skeleton::findSlot(const std::string& name) const { return data_ ? data_->findSlot(name) : -1; }

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& setup = data_->bones[i];
    Bone& bone = bones_[i];
    bone.parent = setup.parent;
    bone.x = setup.x;
    bone.y = setup.y;
    bone.rotation = setup.rotation;
    bone.scaleX = setup.scaleX;
    bone.scaleY = setup.scaleY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& setup = data_->slots[i];
    Slot& slot = slots_[i];
    slot.bone = setup.bone;
    slot.color = setup.color;
    // The lookup is skipped when the slot already shows its setup attachment. The second condition
    // tries again for a name that did not resolve before.
    if (slot.attachmentName != setup.attachment ||
        (!slot.attachment && !setup.attachment.empty())) {
      setAttachment(int(i), setup.attachment);
    }
  }
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& name) const {
  if (!data_ || name.empty()) return nullptr;
  if (skin_) {
    if (const RegionAttachment* found = skin_->find(slot, name)) return found;
  }
  const Skin* fallback = data_->getDefaultSkin();
  return fallback && fallback != skin_ ? fallback->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(int slot, const std::string& name) {
  if (slot < 0 || slot >= int(slots_.size())) return false;
  Slot& target = slots_[slot];
  // The name is kept even if the lookup fails, so a later setSkin() can still resolve it.
  target.attachmentName = name;
  target.attachment = getAttachment(slot, name);
  return name.empty() || target.attachment != nullptr;
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = data_ ? data_->findSkin(name) : nullptr;
  if (!skin) return false;
  skin_ = skin;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].attachment = getAttachment(int(i), slots_[i].attachmentName);
  }
  return true;
}

void Skeleton::updateWorldTransform() {
  for (Bone& bone : bones_) {
    AffineTransform local = bone.localTransform();
    // Reads the parent's world transform from this same pass, which is right only because parents
    // precede their children.
    bone.world = bone.parent >= 0 ? bones_[bone.parent].world * local : local;
  }
}

}  // namespace engine
