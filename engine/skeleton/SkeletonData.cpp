/*
 * Resolves the names in a skeleton to indexes or pointers. Bones, slots and animations go through
 * hash maps filled by index(), so an element added since its last run is not found; events and
 * skins are scanned directly and need no preparation. A miss gives -1 or null.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

const RegionAttachment* Skin::find(int slot, const std::string& name) const {
  auto it = attachments.find({slot, name});
  return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
  auto it = boneIndex_.find(name);
  return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
  auto it = slotIndex_.find(name);
  return it == slotIndex_.end() ? -1 : it->second;
}

int SkeletonData::findEvent(const std::string& name) const {
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
  for (const Skin& skin : skins) {
    if (skin.name == name) return &skin;
  }
  return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
  auto it = animationIndex_.find(name);
  return it == animationIndex_.end() ? nullptr : &animations[it->second];
}

// Clears the maps before filling them, so it can run again whenever the vectors have grown.
// emplace keeps the first of two equal names.
void SkeletonData::index() {
  boneIndex_.clear();
  slotIndex_.clear();
  animationIndex_.clear();
  for (std::size_t i = 0; i < bones.size(); ++i) boneIndex_.emplace(bones[i].name, int(i));
  for (std::size_t i = 0; i < slots.size(); ++i) slotIndex_.emplace(slots[i].name, int(i));
  for (std::size_t i = 0; i < animations.size(); ++i) {
    animationIndex_.emplace(animations[i].name, int(i));
  }
}

}  // namespace engine
