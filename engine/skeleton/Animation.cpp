/*
 * Poses a skeleton from an animation's timelines at one moment. For each timeline segmentOf finds
 * the key in force, and for bones and colours progressAt shapes the time since that key with its
 * Curve into a weight towards the next key. Bone values are worked out from the setup pose rather
 * than the current one, so applying the same time twice gives the same bones. Keys must be sorted
 * by time for the search to work.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

// One coordinate of a cubic Bézier running from 0 to 1; the start point's term is zero and drops
// out.
float bezier(float p1, float p2, float s) {
  float u = 1.f - s;
  return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

// Index of the key whose segment holds `time`: the last key with key.time <= time, or 0 before
// the first key.
template <typename Key>
std::size_t segmentOf(const std::vector<Key>& keys, float time) {
  // Finds the first key later than `time`. With keys at 0, 1, 1 and 2 and time 1 that is index 3,
  // so the result is 2: the last of equal keys wins.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// Progress through the segment starting at keys[i], shaped by its curve; 0 on the last key
// and before the first one.
template <typename Key>
float progressAt(const std::vector<Key>& keys, std::size_t i, float time) {
  if (i + 1 >= keys.size() || time <= keys[i].time) return 0.f;
  // segmentOf chose i, so the next key is later than `time` and the span is above zero even where
  // keys share a time.
  float span = keys[i + 1].time - keys[i].time;
  float t = std::clamp((time - keys[i].time) / span, 0.f, 1.f);
  return keys[i].curve.apply(t);
}

}  // namespace

float Curve::apply(float t) const {
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::Stepped:
      return t >= 1.f ? 1.f : 0.f;
    case Kind::Bezier:
      break;
  }
  // The ends are returned exactly; the search below would only come close to them.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // x(s) is monotonic for control x in [0, 1]; bisection is exact enough and cannot diverge.
  float lo = 0.f, hi = 1.f, s = t;
  // Finds the s at which the curve's x equals t, then takes y there. With cx1 = 0, cx2 = 1 and t =
  // 0.5, s is 0.5; cy1 = cy2 = 1 then gives 0.875.
  for (int i = 0; i < 32; ++i) {
    s = 0.5f * (lo + hi);
    if (bezier(cx1, cx2, s) < t) {
      lo = s;
    } else {
      hi = s;
    }
  }
  return bezier(cy1, cy2, 0.5f * (lo + hi));
}

void Animation::apply(Skeleton& skeleton, float time) const {
  const SkeletonData* data = skeleton.getData().get();
  if (!data) return;
  std::vector<Bone>& bones = skeleton.getBones();
  for (const BoneTimeline& timeline : boneTimelines) {
    if (timeline.bone < 0 || timeline.bone >= int(bones.size()) || timeline.keys.empty()) continue;
    const BoneData& setup = data->bones[timeline.bone];
    Bone& bone = bones[timeline.bone];
    std::size_t i = segmentOf(timeline.keys, time);
    const BoneKey& k0 = timeline.keys[i];
    // On the last key k1 is k0 itself, so the values hold.
    const BoneKey& k1 = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)];
    float p = progressAt(timeline.keys, i, time);
    float a = k0.a + (k1.a - k0.a) * p;
    float b = k0.b + (k1.b - k0.b) * p;
    switch (timeline.kind) {
      case BoneTimeline::Kind::Translate:
        bone.x = setup.x + a;
        bone.y = setup.y + b;
        break;
      case BoneTimeline::Kind::Rotate:
        // Angles blend as plain numbers: keys at 350 and 10 turn back through 180, not across 360.
        bone.rotation = setup.rotation + a;
        break;
      case BoneTimeline::Kind::Scale:
        bone.scaleX = setup.scaleX * a;
        bone.scaleY = setup.scaleY * b;
        break;
    }
  }
  std::vector<Slot>& slots = skeleton.getSlots();
  for (const ColorTimeline& timeline : colorTimelines) {
    if (timeline.slot < 0 || timeline.slot >= int(slots.size()) || timeline.keys.empty()) continue;
    std::size_t i = segmentOf(timeline.keys, time);
    const Color4F& c0 = timeline.keys[i].color;
    const Color4F& c1 = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)].color;
    float p = progressAt(timeline.keys, i, time);
    slots[timeline.slot].color = {c0.r + (c1.r - c0.r) * p, c0.g + (c1.g - c0.g) * p,
                                  c0.b + (c1.b - c0.b) * p, c0.a + (c1.a - c0.a) * p};
  }
  for (const AttachmentTimeline& timeline : attachmentTimelines) {
    if (timeline.slot < 0 || timeline.slot >= int(slots.size()) || timeline.keys.empty()) continue;
    // Names switch at their key without blending. Before the first key its name already applies.
    const std::string& name = timeline.keys[segmentOf(timeline.keys, time)].name;
    if (slots[timeline.slot].attachmentName != name) skeleton.setAttachment(timeline.slot, name);
  }
}

}  // namespace engine
