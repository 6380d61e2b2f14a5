#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Skeleton;

// How a key moves towards the next one.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  // Control points of the Bézier from (0, 0) to (1, 1); cx1 and cx2 lie in [0, 1].
  float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

  // Fraction of the value change reached at `t`, the fraction of the segment's time.
  float apply(float t) const;
};

// One key of a translate, rotate or scale timeline: (a, b) is (x, y), or (angle, unused).
struct BoneKey {
  float time = 0.f;
  float a = 0.f, b = 0.f;
  Curve curve;
};

struct BoneTimeline {
  enum class Kind { Translate, Rotate, Scale };
  Kind kind = Kind::Translate;
  int bone = 0;
  std::vector<BoneKey> keys;  // non-empty, times non-decreasing
};

struct ColorKey {
  float time = 0.f;
  Color4F color;
  Curve curve;
};

struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
};

struct AttachmentKey {
  float time = 0.f;
  std::string name;  // empty hides the slot's attachment
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct EventKey {
  float time = 0.f;
  int event = 0;  // index into SkeletonData::events
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// A named set of timelines. Poses are applied on top of the setup pose: translate and rotate keys
// add to it, scale keys multiply it, colour and attachment keys replace it.
class Animation {
 public:
  std::string name;
  float duration = 0.f;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<ColorTimeline> colorTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;
  std::vector<EventKey> events;  // times non-decreasing

  // Poses the skeleton's bones and slots at `time` (seconds into the animation, already wrapped
  // or clamped by the caller). Bones and slots without timelines are left as they are.
  void apply(Skeleton& skeleton, float time) const;
};

}  // namespace engine
