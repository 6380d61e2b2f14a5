/*
 * Gathers a skeleton's bones, slots, region attachments, events and animations in memory, then
 * writes them out as one JSON text; separately, it packs images onto an atlas page and lists pages
 * and their regions as text. The builder calls only record data. AnimationBuilder files each key
 * under a bone or slot, then under a timeline kind, in time order. json() walks those lists in a
 * fixed sequence and changes nothing, so what it writes depends on every call made before it.
 */
#include "tools/assetgen/skeletons/SkeletonBuilder.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen::skel {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Rounds to 1/1000 and writes whole numbers as integers: short, stable text, no "-0".
void number(Writer& w, double v) {
  // For example, 1.23456 becomes 1235 / 1000 = 1.235, while -0.0002 rounds to negative zero, which
  // the next line replaces with plain 0.
  double r = std::round(v * 1000) / 1000;
  if (std::abs(r) < 0.0005) r = 0;
  // The size limit keeps the cast well inside the 64-bit range; larger whole numbers go out
  // through Double.
  if (r == std::floor(r) && std::abs(r) < 1e9) {
    w.Int64(int64_t(r));
  } else {
    w.Double(r);
  }
}

void key(Writer& w, const char* name) { w.Key(name); }

void member(Writer& w, const char* name, double v) {
  key(w, name);
  number(w, v);
}

void member(Writer& w, const char* name, const std::string& v) {
  key(w, name);
  w.String(v.c_str(), rapidjson::SizeType(v.size()));
}

// Writes four integers in the order r, g, b, a. Channels are rounded before they are clamped, so
// 254.6 gives 255, and 300 also gives 255.
void colorArray(Writer& w, const double v[4]) {
  w.StartArray();
  for (int i = 0; i < 4; ++i) w.Int(std::clamp(int(std::lround(v[i])), 0, 255));
  w.EndArray();
}

// Adds a member to whichever object is open, so call it between a key's StartObject and EndObject.
// A linear curve adds nothing.
void curve(Writer& w, const Curve& c) {
  switch (c.kind) {
    case Curve::Kind::Linear:
      return;  // the default
    case Curve::Kind::Stepped:
      member(w, "curve", std::string("stepped"));
      return;
    case Curve::Kind::Bezier:
      key(w, "curve");
      w.StartArray();
      // The format requires both x control values inside 0..1.
      number(w, std::clamp(c.c[0], 0.0, 1.0));
      // The y values are not clamped, which lets an easing overshoot its end value or dip below
      // its start.
      number(w, c.c[1]);
      number(w, std::clamp(c.c[2], 0.0, 1.0));
      number(w, c.c[3]);
      w.EndArray();
      return;
  }
}

}  // namespace

// --- AnimationBuilder ------------------------------------------------------------------------

void AnimationBuilder::add(std::vector<Key>& keys, Key k) {
  // Keep every list ordered by time; keys at the same time stay in the order they came.
  auto at = std::upper_bound(keys.begin(), keys.end(), k.time,
                             [](double t, const Key& other) { return t < other.time; });
  // With keys at 0, 0.5 and 1, a new key at 0.5 lands at index 2. lastKeyTime depends on this
  // order, because it reads only the last key of each list.
  keys.insert(at, std::move(k));
}

// The first key for a bone creates its entry and timeline through operator[]. A negative time is
// moved to 0. Returning the builder is what allows chained calls.
AnimationBuilder& AnimationBuilder::translate(const std::string& bone, double time, double x,
                                              double y, Curve c) {
  add(bones_[bone]["translate"], Key{std::max(0.0, time), {x, y, 0, 0}, c, std::nullopt});
  return *this;
}

// The angle sits in the first of the key's four values; json() picks it out by the kind "rotate",
// so the two strings must match.
AnimationBuilder& AnimationBuilder::rotate(const std::string& bone, double time, double angle,
                                           Curve c) {
  add(bones_[bone]["rotate"], Key{std::max(0.0, time), {angle, 0, 0, 0}, c, std::nullopt});
  return *this;
}

AnimationBuilder& AnimationBuilder::scale(const std::string& bone, double time, double sx,
                                          double sy, Curve c) {
  add(bones_[bone]["scale"], Key{std::max(0.0, time), {sx, sy, 0, 0}, c, std::nullopt});
  return *this;
}

// Channels are widened to double to share the value array that bone keys use; colorArray rounds
// them back to integers.
AnimationBuilder& AnimationBuilder::color(const std::string& slot, double time, Rgba8 col,
                                          Curve c) {
  add(slots_[slot]["color"], Key{std::max(0.0, time),
                                 {double(col.r), double(col.g), double(col.b), double(col.a)},
                                 c,
                                 std::nullopt});
  return *this;
}

// An empty name is a real key, written as null. The curve is fixed to stepped because names cannot
// be blended, and json() writes no curve for this kind.
AnimationBuilder& AnimationBuilder::attachment(const std::string& slot, double time,
                                               std::optional<std::string> name) {
  Key k{std::max(0.0, time), {0, 0, 0, 0}, Curve::stepped(), std::move(name)};
  add(slots_[slot]["attachment"], std::move(k));
  return *this;
}

// Once set, this replaces the last key's time as the written length, even if it is shorter. Keys
// beyond it are still written.
AnimationBuilder& AnimationBuilder::duration(double seconds) {
  duration_ = std::max(0.0, seconds);
  return *this;
}

// Gives the default length when duration() was not called, looking across both bone and slot
// timelines; 0 if there are no keys.
double AnimationBuilder::lastKeyTime() const {
  double last = 0;
  for (const auto* group : {&bones_, &slots_}) {
    for (const auto& [name, timelines] : *group) {
      for (const auto& [kind, keys] : timelines) {
        if (!keys.empty()) last = std::max(last, keys.back().time);
      }
    }
  }
  return last;
}

// --- SkeletonBuilder -------------------------------------------------------------------------

void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y,
                           double rotation, double scaleX, double scaleY) {
  bones_.push_back({name, parent, x, y, rotation, scaleX, scaleY});
}

void SkeletonBuilder::slot(const std::string& name, const std::string& bone,
                           std::optional<std::string> attachment, Rgba8 color) {
  slots_.push_back({name, bone, std::move(attachment), color});
}

void SkeletonBuilder::region(const std::string& slot, const std::string& attachment,
                             const std::string& region, double width, double height, double x,
                             double y, double rotation, double scaleX, double scaleY) {
  regions_.push_back({slot, attachment, region, width, height, x, y, rotation, scaleX, scaleY});
}

void SkeletonBuilder::event(const std::string& name) { events_.push_back(name); }

// Asking again for a known name returns the same builder, so its keys can be added in several
// passes. Animations are written in the order they were first requested.
AnimationBuilder& SkeletonBuilder::animation(const std::string& name) {
  for (auto& [n, a] : animations_) {
    if (n == name) return a;
  }
  animations_.emplace_back(name, AnimationBuilder{});
  return animations_.back().second;
}

std::string SkeletonBuilder::json() const {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  member(w, "version", 1);

  key(w, "bones");
  w.StartArray();
  for (const Bone& b : bones_) {
    w.StartObject();
    member(w, "name", b.name);
    if (!b.parent.empty()) member(w, "parent", b.parent);
    // Members equal to their default are left out. The test uses the exact value, before rounding,
    // so an x of 0.0001 is still written, as 0.
    if (b.x != 0) member(w, "x", b.x);
    if (b.y != 0) member(w, "y", b.y);
    if (b.rotation != 0) member(w, "rotation", b.rotation);
    if (b.scaleX != 1) member(w, "scaleX", b.scaleX);
    if (b.scaleY != 1) member(w, "scaleY", b.scaleY);
    w.EndObject();
  }
  w.EndArray();

  key(w, "slots");
  w.StartArray();
  for (const Slot& s : slots_) {
    w.StartObject();
    member(w, "name", s.name);
    member(w, "bone", s.bone);
    // Unlike the optional members, this one is always present, with null for a slot that starts
    // without an attachment.
    key(w, "attachment");
    if (s.attachment) {
      w.String(s.attachment->c_str());
    } else {
      w.Null();
    }
    const double c[4] = {double(s.color.r), double(s.color.g), double(s.color.b),
                         double(s.color.a)};
    if (s.color.r != 255 || s.color.g != 255 || s.color.b != 255 || s.color.a != 255) {
      key(w, "color");
      colorArray(w, c);
    }
    w.EndObject();
  }
  w.EndArray();

  key(w, "skins");
  w.StartObject();
  key(w, "default");
  w.StartObject();
  // Group the attachments by slot, slots in draw order.
  for (const Slot& s : slots_) {
    // A slot without regions gets no entry. Since the loop runs over slots, a region appears in
    // the output only if its slot was declared with the same name.
    bool any = std::any_of(regions_.begin(), regions_.end(),
                           [&](const Region& r) { return r.slot == s.name; });
    if (!any) continue;
    key(w, s.name.c_str());
    w.StartObject();
    for (const Region& r : regions_) {
      if (r.slot != s.name) continue;
      key(w, r.attachment.c_str());
      w.StartObject();
      if (r.region != r.attachment) member(w, "region", r.region);
      if (r.x != 0) member(w, "x", r.x);
      if (r.y != 0) member(w, "y", r.y);
      if (r.rotation != 0) member(w, "rotation", r.rotation);
      if (r.scaleX != 1) member(w, "scaleX", r.scaleX);
      if (r.scaleY != 1) member(w, "scaleY", r.scaleY);
      member(w, "width", r.width);
      member(w, "height", r.height);
      w.EndObject();
    }
    w.EndObject();
  }
  w.EndObject();
  w.EndObject();

  if (!events_.empty()) {
    key(w, "events");
    w.StartArray();
    for (const auto& e : events_) w.String(e.c_str());
    w.EndArray();
  }

  key(w, "animations");
  w.StartObject();
  for (const auto& [name, anim] : animations_) {
    key(w, name.c_str());
    w.StartObject();
    member(w, "duration", anim.duration_ ? *anim.duration_ : anim.lastKeyTime());
    // "bones" or "slots": target → timeline kind → keys; `values` writes a key's own members.
    auto group = [&](const char* name, const auto& targets, auto&& values) {
      // A group without targets is omitted altogether, so an animation with no keys holds just its
      // duration.
      if (targets.empty()) return;
      key(w, name);
      w.StartObject();
      for (const auto& [target, timelines] : targets) {
        key(w, target.c_str());
        w.StartObject();
        for (const auto& [kind, keys] : timelines) {
          key(w, kind.c_str());
          w.StartArray();
          for (const auto& k : keys) {
            w.StartObject();
            member(w, "time", k.time);
            values(kind, k);
            w.EndObject();
          }
          w.EndArray();
        }
        w.EndObject();
      }
      w.EndObject();
    };
    // Translate and scale share the x and y form; only rotation is written differently.
    group("bones", anim.bones_, [&](const std::string& kind, const auto& k) {
      if (kind == "rotate") {
        member(w, "angle", k.v[0]);
      } else {
        member(w, "x", k.v[0]);
        member(w, "y", k.v[1]);
      }
      curve(w, k.curve);
    });
    group("slots", anim.slots_, [&](const std::string& kind, const auto& k) {
      if (kind == "color") {
        key(w, "color");
        colorArray(w, k.v);
        curve(w, k.curve);
      } else if (k.name) {
        key(w, "name");
        w.String(k.name->c_str());
      } else {
        key(w, "name");
        w.Null();
      }
    });
    w.EndObject();
  }
  w.EndObject();
  w.EndObject();
  std::string out(buffer.GetString(), buffer.GetSize());
  out += '\n';
  return out;
}

// --- atlases ---------------------------------------------------------------------------------

std::string atlasText(const std::vector<AtlasPage>& pages) {
  std::string out;
  for (const AtlasPage& p : pages) {
    // A region belongs to the nearest page line above it, so the order of lines carries meaning.
    out += "page " + p.file + " " + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    for (const AtlasRegion& r : p.regions) {
      out += "region " + r.name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
             std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
    }
  }
  return out;
}

// Places images left to right on shelves, tallest first, and lets the page grow downwards as
// needed. The width is fixed, so the result is nullopt as soon as one image cannot fit across it.
std::optional<PackedPage> packPage(const std::string& file, std::vector<PackItem> items, int width,
                                   double scale) {
  constexpr int kPad = 2;
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting indices rather than items keeps the caller's order available for the region list.
  // Equal heights keep their given order, so the same input gives the same layout.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return items[a].image.height() > items[b].image.height();
  });
  AtlasPage page;
  page.file = file;
  page.width = width;
  std::vector<std::pair<int, int>> places(items.size());
  int x = kPad, y = kPad, shelf = 0;
  for (size_t i : order) {
    const int w = items[i].image.width(), h = items[i].image.height();
    // Both margins count: on a page 64 wide, an image of 60 fits and one of 61 does not. Passing
    // this test also guarantees that the image fits on a fresh shelf below.
    if (w + 2 * kPad > width) return std::nullopt;
    // For example, at width 64 a 30×20 image goes to (2, 2) and moves x to 34. A 30×10 image would
    // then need 34 + 30 + 2 = 66, so it starts a new shelf at y = 2 + 20 + 2 = 24, and the page
    // ends up 24 + 10 + 2 = 36 high.
    if (x + w + kPad > width) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    places[i] = {x, y};
    x += w + kPad;
    shelf = std::max(shelf, h);
  }
  // The last shelf has not been added to y yet, so it is counted here. With no items the height is
  // just the two margins, 4.
  page.height = y + shelf + kPad;
  draw::Canvas image(page.width, page.height, scale);
  // Drawing waits until now because the canvas needs the final height. Going by original index
  // makes the regions follow the caller's order rather than the packing order.
  for (size_t i = 0; i < items.size(); ++i) {
    const auto [px, py] = places[i];
    image.drawCanvas(items[i].image, px, py);
    page.regions.push_back(
        {items[i].name, px, py, items[i].image.width(), items[i].image.height()});
  }
  return PackedPage{std::move(page), std::move(image)};
}

}  // namespace assetgen::skel
