#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/Animation.h"

namespace engine {

// The setup pose of one bone. Values are already multiplied by the load scale.
struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier, or -1 for a root
  float x = 0.f, y = 0.f;
  float rotation = 0.f;  // degrees, counter-clockwise
  float scaleX = 1.f, scaleY = 1.f;
  float length = 0.f;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // empty: nothing shown in the setup pose
  Color4F color = Color4F::WHITE;
};

// An image placed in a bone's space: width × height centred on (x, y), then rotated and scaled.
struct RegionAttachment {
  std::string name;
  std::string region;  // name in the atlas
  float x = 0.f, y = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f, scaleY = 1.f;
  float width = 0.f, height = 0.f;
};

struct Skin {
  std::string name;
  // (slot index, attachment name) → attachment.
  std::map<std::pair<int, std::string>, RegionAttachment> attachments;

  const RegionAttachment* find(int slot, const std::string& name) const;
};

// Everything a skeleton file describes, shared read-only by every node built from it.
class SkeletonData {
 public:
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<Skin> skins;
  std::vector<std::string> events;
  std::vector<Animation> animations;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  int findEvent(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Skin* getDefaultSkin() const { return findSkin("default"); }
  const Animation* findAnimation(const std::string& name) const;

  // Builds the name indexes; the loader calls it once the vectors are final.
  void index();

 private:
  std::unordered_map<std::string, int> boneIndex_;
  std::unordered_map<std::string, int> slotIndex_;
  std::unordered_map<std::string, int> animationIndex_;
};

}  // namespace engine
