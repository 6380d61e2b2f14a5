/*
 * Parses a skeleton's JSON text, checks it and converts it into a SkeletonData. The parse entry
 * point builds the JSON document and hands its root to a Loader, which reads bones, slots, skins,
 * event names and animations in that order, because each section refers by name to those before
 * it. Names become indexes on the way, and lengths are multiplied by the load scale. The readers
 * return false on failure and pass it straight up, while the message stays in the loader. The
 * caller gets either complete data or null with a logged reason.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "engine/base/JsonText.h"
#include "engine/base/Logger.h"

namespace engine {

namespace {

using rapidjson::Value;

// Reads one document; the first problem found is kept in `error` and every reader returns false
// from then on, so a broken file never yields partly filled data.
class Loader {
 public:
  explicit Loader(float scale) : scale_(scale) {}

  bool read(const Value& root, SkeletonData& data);
  const std::string& error() const { return error_; }
  // Returns false in every case, so a reader can record the problem and leave in one statement. A
  // later call does not overwrite the first message.
  bool fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what;
    return false;
  }

 private:
  bool number(const Value& obj, const char* key, float fallback, float& out,
              const std::string& where);
  bool requiredNumber(const Value& obj, const char* key, float& out, const std::string& where);
  bool name(const Value& obj, const char* key, std::string& out, const std::string& where);
  bool optionalName(const Value& obj, const char* key, bool allowNull, std::string& out,
                    const std::string& where);
  bool color(const Value& value, Color4F& out, const std::string& where);
  bool curve(const Value& key, Curve& out, const std::string& where);
  bool keyTime(const Value& key, float previous, float& out, const std::string& where);
  bool keyList(const Value& obj, const char* key, const Value*& list, const std::string& where);

  bool readBones(const Value& root, SkeletonData& data);
  bool readSlots(const Value& root, SkeletonData& data);
  bool readSkins(const Value& root, SkeletonData& data);
  bool readAttachment(const Value& value, RegionAttachment& out, const std::string& where);
  bool readEventNames(const Value& root, SkeletonData& data);
  bool readAnimations(const Value& root, SkeletonData& data);
  bool readAnimation(const Value& value, const SkeletonData& data, Animation& out,
                     const std::string& where);
  bool readBoneTimeline(const Value& list, BoneTimeline& out, float& last,
                        const std::string& where);
  bool readColorTimeline(const Value& list, ColorTimeline& out, float& last,
                         const std::string& where);
  bool readAttachmentTimeline(const Value& list, const SkeletonData& data, AttachmentTimeline& out,
                              float& last, const std::string& where);
  bool readEventKeys(const Value& list, const SkeletonData& data, Animation& out, float& last,
                     const std::string& where);
  bool attachmentExists(const SkeletonData& data, int slot, const std::string& name) const;

  // Applied to positions, sizes, bone lengths and translation keys, but not to angles or scale
  // factors, which have no length unit.
  float scale_;
  std::string error_;
};

// A missing member yields the fallback and counts as success; a member of the wrong type is an
// error and does not fall back.
bool Loader::number(const Value& obj, const char* key, float fallback, float& out,
                    const std::string& where) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) {
    out = fallback;
    return true;
  }
  if (!it->value.IsNumber()) return fail(where, std::string("\"") + key + "\" must be a number");
  double v = it->value.GetDouble();
  // Checked as a double before narrowing, because converting a value beyond float's range is
  // undefined. For example, 1e39 is a finite double but exceeds FLT_MAX, about 3.4e38.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
    return fail(where, std::string("\"") + key + "\" is out of range");
  }
  out = static_cast<float>(v);
  return true;
}

bool Loader::requiredNumber(const Value& obj, const char* key, float& out,
                            const std::string& where) {
  if (!obj.HasMember(key)) return fail(where, std::string("\"") + key + "\" is missing");
  // The member is known to exist here, so the fallback of 0 is never used.
  return number(obj, key, 0.f, out, where);
}

bool Loader::name(const Value& obj, const char* key, std::string& out, const std::string& where) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return fail(where, std::string("\"") + key + "\" is missing");
  if (!it->value.IsString() || it->value.GetStringLength() == 0) {
    return fail(where, std::string("\"") + key + "\" must be a non-empty string");
  }
  // Copies by length rather than up to the first zero byte, so a name containing an escaped NUL is
  // kept whole.
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

// An empty result means that no name was given. With allowNull an explicit null counts the same,
// but an empty string in the file is still an error, since name() rejects it; callers can
// therefore rely on empty() alone.
bool Loader::optionalName(const Value& obj, const char* key, bool allowNull, std::string& out,
                          const std::string& where) {
  out.clear();
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || (allowNull && it->value.IsNull())) return true;
  return name(obj, key, out, where);
}

bool Loader::color(const Value& value, Color4F& out, const std::string& where) {
  if (!value.IsArray() || value.Size() != 4) {
    return fail(where, "a colour must be an array of four numbers [r, g, b, a]");
  }
  float c[4];
  for (rapidjson::SizeType i = 0; i < 4; ++i) {
    if (!value[i].IsNumber()) return fail(where, "colour components must be numbers");
    double v = value[i].GetDouble();
    // Written as a negated range test so that a NaN, which fails both comparisons, would be
    // rejected too.
    if (!(v >= 0.0 && v <= 255.0)) return fail(where, "colour components must lie in 0..255");
    // Maps the file's 0..255 to 0..1; 51 becomes 0.2, and fractions such as 127.5 are accepted and
    // become 0.5.
    c[i] = static_cast<float>(v / 255.0);
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool Loader::curve(const Value& key, Curve& out, const std::string& where) {
  // Resets to the default curve, which is also the result for a missing "curve" and for "linear".
  out = Curve{};
  auto it = key.FindMember("curve");
  if (it == key.MemberEnd()) return true;
  const Value& v = it->value;
  if (v.IsString()) {
    std::string kind = v.GetString();
    if (kind == "linear") return true;
    if (kind == "stepped") {
      out.kind = Curve::Kind::Stepped;
      return true;
    }
    return fail(where, "\"curve\" must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
  }
  if (!v.IsArray() || v.Size() != 4) {
    return fail(where, "\"curve\" must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
  }
  float p[4];
  for (rapidjson::SizeType i = 0; i < 4; ++i) {
    if (!v[i].IsNumber()) return fail(where, "Bezier control points must be numbers");
    double d = v[i].GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
      return fail(where, "Bezier control point out of range");
    }
    p[i] = static_cast<float>(d);
  }
  // Only the x values are limited: within 0..1 a cubic Bezier running from 0 to 1 does not turn
  // back in x, so each moment has one value. The y values may leave that range, which lets a curve
  // overshoot its target.
  if (p[0] < 0.f || p[0] > 1.f || p[2] < 0.f || p[2] > 1.f) {
    return fail(where, "Bezier control x values must lie in 0..1");
  }
  out.kind = Curve::Kind::Bezier;
  out.cx1 = p[0];
  out.cy1 = p[1];
  out.cx2 = p[2];
  out.cy2 = p[3];
  return true;
}

// Reads a key's time and enforces the order of its list. Callers start with previous at 0 and then
// pass the time of the key before. Equal times are allowed: 0, 0.5, 0.5 passes, but a following
// 0.4 is rejected.
bool Loader::keyTime(const Value& key, float previous, float& out, const std::string& where) {
  if (!key.IsObject()) return fail(where, "a key must be an object");
  if (!requiredNumber(key, "time", out, where)) return false;
  if (out < 0.f) return fail(where, "\"time\" must not be negative");
  if (out < previous) return fail(where, "key times must not decrease");
  return true;
}

// Has three outcomes: false for a malformed list, true with a null list when the member is absent,
// and true with a non-empty array. The pointer refers into the JSON document, so it must not
// outlive it.
bool Loader::keyList(const Value& obj, const char* key, const Value*& list,
                     const std::string& where) {
  list = nullptr;
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsArray() || it->value.Empty()) {
    return fail(where, std::string("\"") + key + "\" must be a non-empty array of keys");
  }
  list = &it->value;
  return true;
}

bool Loader::read(const Value& root, SkeletonData& data) {
  if (!root.IsObject()) return fail("skeleton", "the document must be a JSON object");
  auto version = root.FindMember("version");
  // A missing version is accepted. A present one must be written as an integer, as RapidJSON's
  // IsInt is false for 1.0.
  if (version != root.MemberEnd() && !(version->value.IsInt() && version->value.GetInt() == 1)) {
    return fail("skeleton", "\"version\" must be 1");
  }
  // The order matters: slots look up bones, skins look up slots, and animations look up all of
  // these and the event names. The && chain stops at the first section that fails.
  return readBones(root, data) && readSlots(root, data) && readSkins(root, data) &&
         readEventNames(root, data) && readAnimations(root, data);
}

bool Loader::readBones(const Value& root, SkeletonData& data) {
  auto it = root.FindMember("bones");
  if (it == root.MemberEnd() || !it->value.IsArray() || it->value.Empty()) {
    return fail("skeleton", "\"bones\" must be a non-empty array");
  }
  // Holds the bones accepted so far. data.findBone cannot serve here, because its index is built
  // only after the loop.
  std::unordered_map<std::string, int> names;
  for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
    const Value& v = it->value[i];
    // Messages name the bone by position until its name has been read, and by name from then on.
    std::string where = "bones[" + std::to_string(i) + "]";
    if (!v.IsObject()) return fail(where, "a bone must be an object");
    BoneData bone;
    std::string parent;
    if (!name(v, "name", bone.name, where) || !optionalName(v, "parent", false, parent, where)) {
      return false;
    }
    where = "bone \"" + bone.name + "\"";
    if (names.count(bone.name)) return fail(where, "bone names must be unique");
    // Only earlier bones are in the map, so every parent index is smaller than its child's. This
    // rules out cycles and a bone that is its own parent, and it lets a single forward pass handle
    // parents before children.
    if (!parent.empty()) {
      auto p = names.find(parent);
      bone.parent = p == names.end() ? -1 : p->second;
      if (bone.parent < 0) {
        return fail(where, "parent \"" + parent + "\" must be a bone listed before it");
      }
    }
    if (!number(v, "x", 0.f, bone.x, where) || !number(v, "y", 0.f, bone.y, where) ||
        !number(v, "rotation", 0.f, bone.rotation, where) ||
        !number(v, "scaleX", 1.f, bone.scaleX, where) ||
        !number(v, "scaleY", 1.f, bone.scaleY, where) ||
        !number(v, "length", 0.f, bone.length, where)) {
      return false;
    }
    if (bone.length < 0.f) return fail(where, "\"length\" must not be negative");
    // With a load scale of 0.5, a bone at x = 40 is stored at x = 20. Rotation, scaleX and scaleY
    // stay as they are in the file.
    bone.x *= scale_;
    bone.y *= scale_;
    bone.length *= scale_;
    // The size is taken before push_back, so it equals the index this bone is about to get.
    names.emplace(bone.name, int(data.bones.size()));
    data.bones.push_back(std::move(bone));
  }
  // readSlots and readAnimation find bones through this index.
  data.index();
  return true;
}

// Reads the slots in file order, which becomes the drawing order. A file without "slots" is valid
// and leaves the list empty.
bool Loader::readSlots(const Value& root, SkeletonData& data) {
  auto it = root.FindMember("slots");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsArray()) return fail("skeleton", "\"slots\" must be an array");
  std::set<std::string> names;
  for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
    const Value& v = it->value[i];
    std::string where = "slots[" + std::to_string(i) + "]";
    if (!v.IsObject()) return fail(where, "a slot must be an object");
    SlotData slot;
    std::string bone;
    if (!name(v, "name", slot.name, where)) return false;
    where = "slot \"" + slot.name + "\"";
    if (!names.insert(slot.name).second) return fail(where, "slot names must be unique");
    if (!name(v, "bone", bone, where) ||
        !optionalName(v, "attachment", true, slot.attachment, where)) {
      return false;
    }
    slot.bone = data.findBone(bone);
    if (slot.bone < 0) return fail(where, "bone \"" + bone + "\" does not exist");
    auto c = v.FindMember("color");
    // Without "color" the slot keeps its default, white.
    if (c != v.MemberEnd() && !color(c->value, slot.color, where)) return false;
    data.slots.push_back(std::move(slot));
  }
  // Makes the slots findable for readSkins and readAnimation, which refer to them by name.
  data.index();
  return true;
}

// Expects out.name to be set already, since it stands in for a missing "region". Only the type
// "region" is accepted, and leaving out the type means the same.
bool Loader::readAttachment(const Value& v, RegionAttachment& out, const std::string& where) {
  if (!v.IsObject()) return fail(where, "an attachment must be an object");
  auto type = v.FindMember("type");
  if (type != v.MemberEnd() &&
      !(type->value.IsString() && type->value.GetString() == std::string("region"))) {
    return fail(where, "\"type\" must be \"region\"");
  }
  if (!optionalName(v, "region", false, out.region, where)) return false;
  if (out.region.empty()) out.region = out.name;
  if (!number(v, "x", 0.f, out.x, where) || !number(v, "y", 0.f, out.y, where) ||
      !number(v, "rotation", 0.f, out.rotation, where) ||
      !number(v, "scaleX", 1.f, out.scaleX, where) ||
      !number(v, "scaleY", 1.f, out.scaleY, where) ||
      !requiredNumber(v, "width", out.width, where) ||
      !requiredNumber(v, "height", out.height, where)) {
    return false;
  }
  // Tests the sizes as the file gives them, before the load scale is applied, so the message
  // matches what its writer sees.
  if (!(out.width > 0.f) || !(out.height > 0.f)) {
    return fail(where, "\"width\" and \"height\" must be positive");
  }
  out.x *= scale_;
  out.y *= scale_;
  out.width *= scale_;
  out.height *= scale_;
  return true;
}

// Reads the nested objects skin, slot and attachment, then checks the setup attachments of the
// slots against them. A skin joins data.skins only when it has been read completely.
bool Loader::readSkins(const Value& root, SkeletonData& data) {
  auto it = root.FindMember("skins");
  if (it != root.MemberEnd()) {
    if (!it->value.IsObject()) return fail("skeleton", "\"skins\" must be an object");
    for (auto s = it->value.MemberBegin(); s != it->value.MemberEnd(); ++s) {
      Skin skin;
      skin.name.assign(s->name.GetString(), s->name.GetStringLength());
      std::string where = "skin \"" + skin.name + "\"";
      if (skin.name.empty()) return fail("skins", "skin names must not be empty");
      if (data.findSkin(skin.name)) return fail(where, "skin names must be unique");
      if (!s->value.IsObject()) return fail(where, "a skin must be an object of slots");
      // RapidJSON keeps repeated members of an object, so a slot listed twice would otherwise have
      // its attachments merged without notice.
      std::set<int> seenSlots;
      for (auto sl = s->value.MemberBegin(); sl != s->value.MemberEnd(); ++sl) {
        std::string slotName(sl->name.GetString(), sl->name.GetStringLength());
        int slot = data.findSlot(slotName);
        std::string slotWhere = where + " slot \"" + slotName + "\"";
        if (slot < 0) return fail(slotWhere, "no such slot");
        if (!seenSlots.insert(slot).second) return fail(slotWhere, "listed twice");
        if (!sl->value.IsObject()) return fail(slotWhere, "must be an object of attachments");
        for (auto a = sl->value.MemberBegin(); a != sl->value.MemberEnd(); ++a) {
          RegionAttachment attachment;
          attachment.name.assign(a->name.GetString(), a->name.GetStringLength());
          std::string attWhere = slotWhere + " attachment \"" + attachment.name + "\"";
          if (attachment.name.empty()) return fail(slotWhere, "attachment names must not be empty");
          if (!readAttachment(a->value, attachment, attWhere)) return false;
          std::string key = attachment.name;
          // The key pairs the slot with the name, so two slots can each have an attachment called
          // "hand" with different images. A failed insertion means the name is repeated within one
          // slot.
          if (!skin.attachments.emplace(std::make_pair(slot, key), std::move(attachment)).second) {
            return fail(attWhere, "listed twice");
          }
        }
      }
      data.skins.push_back(std::move(skin));
    }
  }
  // Runs after all skins are read, because any of them may supply the attachment. It also runs
  // when the file has no "skins"; a slot that names a setup attachment is then rejected.
  for (std::size_t i = 0; i < data.slots.size(); ++i) {
    const SlotData& slot = data.slots[i];
    if (!slot.attachment.empty() && !attachmentExists(data, int(i), slot.attachment)) {
      return fail("slot \"" + slot.name + "\"",
                  "attachment \"" + slot.attachment + "\" is in no skin for this slot");
    }
  }
  return true;
}

// Searches every skin, not just the default one: a name is valid if at least one skin defines it
// for this slot. A skin that is worn may therefore still lack it.
bool Loader::attachmentExists(const SkeletonData& data, int slot, const std::string& name) const {
  return std::any_of(data.skins.begin(), data.skins.end(),
                     [&](const Skin& skin) { return skin.find(slot, name) != nullptr; });
}

bool Loader::readEventNames(const Value& root, SkeletonData& data) {
  auto it = root.FindMember("events");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsArray()) return fail("skeleton", "\"events\" must be an array of names");
  for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
    const Value& v = it->value[i];
    std::string where = "events[" + std::to_string(i) + "]";
    if (!v.IsString() || v.GetStringLength() == 0) return fail(where, "must be a non-empty string");
    std::string event(v.GetString(), v.GetStringLength());
    // findEvent scans the vector itself, so it sees the names added a moment ago without an index.
    // A name's position in this list is the number that event keys store.
    if (data.findEvent(event) >= 0) return fail(where, "event names must be unique");
    data.events.push_back(std::move(event));
  }
  return true;
}

bool Loader::readAnimations(const Value& root, SkeletonData& data) {
  auto it = root.FindMember("animations");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsObject()) return fail("skeleton", "\"animations\" must be an object");
  // Catches repeated names itself, as the animation index is not rebuilt until the loop has ended.
  std::set<std::string> seen;
  for (auto a = it->value.MemberBegin(); a != it->value.MemberEnd(); ++a) {
    Animation animation;
    animation.name.assign(a->name.GetString(), a->name.GetStringLength());
    std::string where = "animation \"" + animation.name + "\"";
    if (animation.name.empty()) return fail("animations", "animation names must not be empty");
    if (!seen.insert(animation.name).second) return fail(where, "listed twice");
    if (!readAnimation(a->value, data, animation, where)) return false;
    data.animations.push_back(std::move(animation));
  }
  data.index();
  return true;
}

bool Loader::readAnimation(const Value& v, const SkeletonData& data, Animation& out,
                           const std::string& where) {
  if (!v.IsObject()) return fail(where, "an animation must be an object");
  // The latest key time found in this animation. Every timeline reader raises it, and it becomes
  // the duration when the file gives none.
  float last = 0.f;
  auto bones = v.FindMember("bones");
  if (bones != v.MemberEnd()) {
    if (!bones->value.IsObject()) return fail(where, "\"bones\" must be an object");
    std::set<int> seen;
    for (auto b = bones->value.MemberBegin(); b != bones->value.MemberEnd(); ++b) {
      std::string boneName(b->name.GetString(), b->name.GetStringLength());
      std::string boneWhere = where + " bone \"" + boneName + "\"";
      int bone = data.findBone(boneName);
      if (bone < 0) return fail(boneWhere, "no such bone");
      if (!seen.insert(bone).second) return fail(boneWhere, "listed twice");
      if (!b->value.IsObject()) return fail(boneWhere, "must be an object of timelines");
      // Looking up these kinds in a fixed order makes the timelines come out as translate, rotate,
      // scale, whatever their order in the file. Members with other names are ignored.
      static const std::pair<const char*, BoneTimeline::Kind> kKinds[] = {
          {"translate", BoneTimeline::Kind::Translate},
          {"rotate", BoneTimeline::Kind::Rotate},
          {"scale", BoneTimeline::Kind::Scale}};
      for (const auto& [key, kind] : kKinds) {
        const Value* list = nullptr;
        if (!keyList(b->value, key, list, boneWhere)) return false;
        if (!list) continue;
        BoneTimeline timeline;
        timeline.kind = kind;
        timeline.bone = bone;
        // The kind must be set before this call, because it decides which members of a key are
        // read and whether they are scaled.
        if (!readBoneTimeline(*list, timeline, last, boneWhere + " " + key)) return false;
        out.boneTimelines.push_back(std::move(timeline));
      }
    }
  }
  auto slots = v.FindMember("slots");
  if (slots != v.MemberEnd()) {
    if (!slots->value.IsObject()) return fail(where, "\"slots\" must be an object");
    std::set<int> seen;
    for (auto s = slots->value.MemberBegin(); s != slots->value.MemberEnd(); ++s) {
      std::string slotName(s->name.GetString(), s->name.GetStringLength());
      std::string slotWhere = where + " slot \"" + slotName + "\"";
      int slot = data.findSlot(slotName);
      if (slot < 0) return fail(slotWhere, "no such slot");
      if (!seen.insert(slot).second) return fail(slotWhere, "listed twice");
      if (!s->value.IsObject()) return fail(slotWhere, "must be an object of timelines");
      const Value* list = nullptr;
      if (!keyList(s->value, "color", list, slotWhere)) return false;
      if (list) {
        ColorTimeline timeline;
        timeline.slot = slot;
        if (!readColorTimeline(*list, timeline, last, slotWhere + " color")) return false;
        out.colorTimelines.push_back(std::move(timeline));
      }
      // Reusing the pointer is fine, since keyList sets it back to null before it looks for the
      // member.
      if (!keyList(s->value, "attachment", list, slotWhere)) return false;
      if (list) {
        AttachmentTimeline timeline;
        timeline.slot = slot;
        if (!readAttachmentTimeline(*list, data, timeline, last, slotWhere + " attachment")) {
          return false;
        }
        out.attachmentTimelines.push_back(std::move(timeline));
      }
    }
  }
  auto events = v.FindMember("events");
  if (events != v.MemberEnd()) {
    // Unlike the lists fetched through keyList, this array may be empty; it then adds no keys and
    // leaves the last time alone.
    if (!events->value.IsArray()) return fail(where, "\"events\" must be an array of keys");
    if (!readEventKeys(events->value, data, out, last, where + " events")) return false;
  }
  // A duration in the file wins even over later keys. With bone keys ending at 0.8 and an event at
  // 1.2, the duration is 1.2 by default, but "duration": 1 makes it 1 and "duration": 2 holds the
  // animation open beyond its last key.
  auto duration = v.FindMember("duration");
  if (duration != v.MemberEnd()) {
    if (!number(v, "duration", 0.f, out.duration, where)) return false;
    if (out.duration < 0.f) return fail(where, "\"duration\" must not be negative");
  } else {
    out.duration = last;
  }
  return true;
}

// Reads the keys of one kind into shared fields: a holds the angle or x, and b holds y. For
// rotation, b keeps its default.
bool Loader::readBoneTimeline(const Value& list, BoneTimeline& out, float& last,
                              const std::string& where) {
  float previous = 0.f;
  bool rotate = out.kind == BoneTimeline::Kind::Rotate;
  bool scale = out.kind == BoneTimeline::Kind::Scale;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value& k = list[i];
    std::string keyWhere = where + "[" + std::to_string(i) + "]";
    BoneKey key;
    if (!keyTime(k, previous, key.time, keyWhere) || !curve(k, key.curve, keyWhere)) return false;
    if (rotate) {
      if (!number(k, "angle", 0.f, key.a, keyWhere)) return false;
    } else {
      // A missing component gets the neutral value of its kind: a factor of 1 for scale, an offset
      // of 0 for translation.
      float fallback = scale ? 1.f : 0.f;
      if (!number(k, "x", fallback, key.a, keyWhere) ||
          !number(k, "y", fallback, key.b, keyWhere)) {
        return false;
      }
      // Only translations are lengths. With a load scale of 0.5, a translation of 10 becomes 5,
      // while a scale key of 2 remains 2.
      if (!scale) {
        key.a *= scale_;
        key.b *= scale_;
      }
    }
    previous = key.time;
    out.keys.push_back(key);
  }
  // Times do not decrease within a list, so previous now holds its largest. The maximum keeps a
  // longer timeline that was read earlier.
  last = std::max(last, previous);
  return true;
}

bool Loader::readColorTimeline(const Value& list, ColorTimeline& out, float& last,
                               const std::string& where) {
  float previous = 0.f;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value& k = list[i];
    std::string keyWhere = where + "[" + std::to_string(i) + "]";
    ColorKey key;
    if (!keyTime(k, previous, key.time, keyWhere) || !curve(k, key.curve, keyWhere)) return false;
    auto c = k.FindMember("color");
    // A colour key must state its colour, unlike a bone key, whose missing values have neutral
    // defaults.
    if (c == k.MemberEnd()) return fail(keyWhere, "\"color\" is missing");
    if (!color(c->value, key.color, keyWhere)) return false;
    previous = key.time;
    out.keys.push_back(key);
  }
  last = std::max(last, previous);
  return true;
}

// Uses out.slot to check the names, so the caller sets it first. No curve is read for these keys:
// an attachment is switched, with nothing in between to ease.
bool Loader::readAttachmentTimeline(const Value& list, const SkeletonData& data,
                                    AttachmentTimeline& out, float& last,
                                    const std::string& where) {
  float previous = 0.f;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value& k = list[i];
    std::string keyWhere = where + "[" + std::to_string(i) + "]";
    AttachmentKey key;
    if (!keyTime(k, previous, key.time, keyWhere)) return false;
    // The member must be present even though it may be null. Leaving it out is therefore reported
    // as a mistake instead of hiding the slot.
    if (!k.HasMember("name")) return fail(keyWhere, "\"name\" is missing (null hides the slot)");
    if (!optionalName(k, "name", true, key.name, keyWhere)) return false;
    if (!key.name.empty() && !attachmentExists(data, out.slot, key.name)) {
      return fail(keyWhere, "attachment \"" + key.name + "\" is in no skin for this slot");
    }
    previous = key.time;
    out.keys.push_back(std::move(key));
  }
  last = std::max(last, previous);
  return true;
}

bool Loader::readEventKeys(const Value& list, const SkeletonData& data, Animation& out, float& last,
                           const std::string& where) {
  float previous = 0.f;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const Value& k = list[i];
    std::string keyWhere = where + "[" + std::to_string(i) + "]";
    EventKey key;
    std::string event;
    if (!keyTime(k, previous, key.time, keyWhere) || !name(k, "name", event, keyWhere)) {
      return false;
    }
    // The key stores the event's index, so playback need not compare names.
    key.event = data.findEvent(event);
    if (key.event < 0) return fail(keyWhere, "event \"" + event + "\" is not in \"events\"");
    auto iv = k.FindMember("int");
    if (iv != k.MemberEnd()) {
      // Must fit a 32-bit int and be written as an integer: 1.5 and 3000000000 are both rejected.
      if (!iv->value.IsInt()) return fail(keyWhere, "\"int\" must be an integer");
      key.intValue = iv->value.GetInt();
    }
    if (!number(k, "float", 0.f, key.floatValue, keyWhere)) return false;
    auto sv = k.FindMember("string");
    if (sv != k.MemberEnd()) {
      if (!sv->value.IsString()) return fail(keyWhere, "\"string\" must be a string");
      // May be empty, unlike the names elsewhere in the file.
      key.stringValue.assign(sv->value.GetString(), sv->value.GetStringLength());
    }
    previous = key.time;
    out.events.push_back(std::move(key));
  }
  last = std::max(last, previous);
  return true;
}

}  // namespace

// Returns null on any failure, logs the reason and copies it to error if that is given. On
// success, error is left untouched, so callers should test the returned pointer and not the text.
std::shared_ptr<SkeletonData> SkeletonJson::parse(std::string_view json, float scale,
                                                  std::string* error) {
  std::string message;
  std::shared_ptr<SkeletonData> data;
  // A NaN or infinite scale would spread to every position and size, so it is refused before any
  // parsing.
  if (!std::isfinite(scale)) {
    message = "the load scale must be a finite number";
  } else {
    rapidjson::Document doc;
    parseJsonStrict(doc, json);
    if (doc.HasParseError()) {
      message = std::string("not valid JSON at offset ") + std::to_string(doc.GetErrorOffset()) +
                ": " + rapidjson::GetParseError_En(doc.GetParseError());
    } else {
      // Filled apart from data, which stays null until the loader has succeeded; a half-read
      // skeleton is thus dropped at the end of this block.
      auto parsed = std::make_shared<SkeletonData>();
      Loader loader(scale);
      if (loader.read(doc, *parsed)) {
        parsed->index();
        data = std::move(parsed);
      } else {
        message = loader.error();
      }
    }
  }
  if (!data) {
    Logger::warning("skeleton", "rejected: " + message);
    if (error) *error = message;
  }
  return data;
}

}  // namespace engine
