#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"

// Builds skeleton files and their atlases in the engine's format (engine/skeleton/FORMAT.md):
// bones, slots, region attachments of the default skin, and animations with translate, rotate,
// scale, colour and attachment keys. Values are rounded to 1/1000 when written, so the same
// animation always gives the same text; the text is compact, because the game parses the
// confetti's several thousand keys in the middle of a frame.
namespace assetgen::skel {

// How a key eases towards the next one.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  double c[4] = {0, 0, 1, 1};

  static Curve linear() { return {}; }
  static Curve stepped() { return {Kind::Stepped, {0, 0, 1, 1}}; }
  static Curve bezier(double cx1, double cy1, double cx2, double cy2) {
    return {Kind::Bezier, {cx1, cy1, cx2, cy2}};
  }
  static Curve easeOut() { return bezier(0.2, 0.8, 0.4, 1); }
  static Curve easeIn() { return bezier(0.6, 0, 0.8, 0.2); }
  static Curve easeInOut() { return bezier(0.45, 0, 0.55, 1); }
  // Shoots past the target and settles back: the pop of a stamp or a logo.
  static Curve backOut() { return bezier(0.3, 1.6, 0.6, 1); }
};

struct Rgba8 {
  int r = 255, g = 255, b = 255, a = 255;
};

class AnimationBuilder {
 public:
  AnimationBuilder& translate(const std::string& bone, double time, double x, double y,
                              Curve curve = {});
  AnimationBuilder& rotate(const std::string& bone, double time, double angle, Curve curve = {});
  AnimationBuilder& scale(const std::string& bone, double time, double sx, double sy,
                          Curve curve = {});
  AnimationBuilder& color(const std::string& slot, double time, Rgba8 color, Curve curve = {});
  // Shows the named attachment from `time` on; an empty optional hides the slot.
  AnimationBuilder& attachment(const std::string& slot, double time,
                               std::optional<std::string> name);
  AnimationBuilder& duration(double seconds);

  // The time of the last key of any timeline.
  double lastKeyTime() const;

 private:
  friend class SkeletonBuilder;
  struct Key {
    double time = 0;
    double v[4] = {0, 0, 0, 0};
    Curve curve;
    std::optional<std::string> name;
  };
  using Timelines = std::map<std::string, std::vector<Key>>;  // per timeline kind
  static void add(std::vector<Key>& keys, Key key);

  std::map<std::string, Timelines> bones_;  // bone → "translate"/"rotate"/"scale" → keys
  std::map<std::string, Timelines> slots_;  // slot → "color"/"attachment" → keys
  std::optional<double> duration_;
};

class SkeletonBuilder {
 public:
  // Bones must be added parents first; an empty parent makes a root bone.
  void bone(const std::string& name, const std::string& parent = "", double x = 0, double y = 0,
            double rotation = 0, double scaleX = 1, double scaleY = 1);
  // Slots draw in the order they are added, first at the back.
  void slot(const std::string& name, const std::string& bone,
            std::optional<std::string> attachment = std::nullopt, Rgba8 color = {});
  // A region attachment of the default skin: an image of w × h centred on (x, y) in the bone.
  void region(const std::string& slot, const std::string& attachment, const std::string& region,
              double width, double height, double x = 0, double y = 0, double rotation = 0,
              double scaleX = 1, double scaleY = 1);
  void event(const std::string& name);
  AnimationBuilder& animation(const std::string& name);

  std::string json() const;

 private:
  struct Bone {
    std::string name, parent;
    double x, y, rotation, scaleX, scaleY;
  };
  struct Slot {
    std::string name, bone;
    std::optional<std::string> attachment;
    Rgba8 color;
  };
  struct Region {
    std::string slot, attachment, region;
    double width, height, x, y, rotation, scaleX, scaleY;
  };
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Region> regions_;
  std::vector<std::string> events_;
  std::vector<std::pair<std::string, AnimationBuilder>> animations_;
};

// --- atlases ---------------------------------------------------------------------------------

struct AtlasRegion {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasPage {
  std::string file;  // relative to the atlas file's folder
  int width = 0, height = 0;
  std::vector<AtlasRegion> regions;
};

// The atlas text of the pages, in order.
std::string atlasText(const std::vector<AtlasPage>& pages);

// One picture to be packed onto a page.
struct PackItem {
  std::string name;
  draw::Canvas image;
};

// Packs the pictures onto one page `width` pixels wide (shelves, tallest first, 2 pixels of
// clear space around each so filtering never picks up a neighbour), as short as it can be.
// Null when a picture is wider than the page. Sizes are in the pictures' units: pictures drawn
// at `scale` make a page of that density with the same layout.
struct PackedPage {
  AtlasPage page;
  draw::Canvas image;
};
std::optional<PackedPage> packPage(const std::string& file, std::vector<PackItem> items, int width,
                                   double scale = 1);

}  // namespace assetgen::skel
