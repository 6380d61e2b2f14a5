// The five credits characters as small skeletons: each mascot is cut into the parts that move
// (head, ears, eyes, the tool of its role) and plays a looping "idle" of about two seconds:
// breathing, a tilt of the head, a blink, and the tool at work. The parts are drawn in the
// character's 150-point frame (y down, like the still pictures) and cut out by their boxes, so
// a part sits on its bone exactly where the drawing put it.
#include "tools/assetgen/skeletons/CreditCharacters.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/skeletons/SkeletonBuilder.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"
#include "tools/assetgen/util/Files.h"

namespace assetgen::skel {

namespace pal = assetgen::palette;
using draw::circlePath;
using draw::ellipsePath;
using draw::fill;
using draw::fillPreserve;
using draw::fillVertical;
using draw::roundedRectPath;
using draw::stroke;
using Rgba = draw::Rgba;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrame = 150;  // the character's frame, in points
constexpr double kLine = 4;     // ink outline of every part
// Gestures are timed in seconds within this cycle, and their tracks return to the starting pose by
// its end. A shorter loop would push fixed times, such as the bear's blink at 1.9, towards or past
// the end.
constexpr double kLoop = 2.4;   // one idle cycle

// Expects the shape as the current path; the preserving fill keeps it for the stroke. The line is
// centred on the path, so 2 points of ink fall outside the shape and a part's box must leave room
// for them.
void inked(cairo_t* cr, const Rgba& c) {
  fillPreserve(cr, c);
  stroke(cr, pal::kInk, kLine);
}

// Lighter at the top, the colour at the bottom, ink outline.
void inkedShaded(cairo_t* cr, const Rgba& c, double y0, double y1) {
  // The gradient fill uses the path up, so a copy is taken first and appended again for the
  // outline. cairo_copy_path allocates, hence the destroy at the end.
  cairo_path_t* path = cairo_copy_path(cr);
  fillVertical(cr, y0, y1, c.lighter(0.25), c);
  cairo_append_path(cr, path);
  stroke(cr, pal::kInk, kLine);
  cairo_path_destroy(path);
}

// The two eyes of a face `s` wide centred on (cx, cy): a part of its own, so that it blinks.
void eyes(cairo_t* cr, double cx, double cy, double s) {
  for (double side : {-1.0, 1.0}) {
    // All measures scale with `s`. For s = 100 at (75, 80) the eyes sit at x = 53 and 97, 15 wide
    // and 20 tall. The glint is shifted the same way in both eyes, so the light seems to come from
    // one side.
    const double ex = cx + side * s * 0.22;
    ellipsePath(cr, ex, cy, s * 0.075, s * 0.1);
    fill(cr, pal::kInk);
    circlePath(cr, ex + s * 0.025, cy - s * 0.035, s * 0.03);
    fill(cr, pal::kWhite);
  }
}

// Blush and smile of the same face.
void cheeksAndSmile(cairo_t* cr, double cx, double cy, double s, bool blush = true) {
  if (blush) {
    for (double side : {-1.0, 1.0}) {
      ellipsePath(cr, cx + side * s * 0.36, cy + s * 0.13, s * 0.07, s * 0.04);
      fill(cr, pal::kPink.withAlpha(0.6));
    }
  }
  // Without a new subpath, cairo_arc would draw a line from any leftover current point to the
  // start of the smile.
  cairo_new_sub_path(cr);
  // With y pointing down, angles from 0.3 to pi - 0.3 run along the bottom of the circle, which
  // gives a smile rather than a frown.
  cairo_arc(cr, cx, cy + s * 0.06, s * 0.1, 0.3, kPi - 0.3);
  stroke(cr, pal::kInk, 3.5);
}

// `w` is the full width, while the height stays at 14 whatever the width.
void groundShadow(cairo_t* cr, double cx, double y, double w) {
  ellipsePath(cr, cx, y, w / 2, 7);
  fill(cr, Rgba::hex(0x2a1d38, 0.22));
}

// --- the generic character -------------------------------------------------------------------

struct BoneDef {
  // A parent name that matches no bone is treated like an empty one: the bone hangs from the root.
  // A misspelt name therefore changes the motion without any error.
  std::string name, parent;  // an empty parent: the root, at the frame's centre
  // Given in frame coordinates, not relative to the parent; buildCharacter works out the
  // difference. This is the point about which the bone turns and scales.
  double px, py;             // pivot in the frame
};

// One drawn piece. Its name serves as slot, attachment and image name at once, so it must be
// unique within the character. The same draw function also paints the still picture.
struct Part {
  std::string name, bone;
  // Anything drawn outside this box is cut from the skeleton's image, though it still shows in the
  // still picture. Leave room for the outline as well as the shape.
  int x, y, w, h;  // box in the frame
  std::function<void(cairo_t*)> draw;
};

// The idle function refers to bones and slots by plain strings, so renaming one in the lists means
// renaming it there too.
struct Character {
  std::string file;  // name of the skeleton under images/main/, without extension
  std::vector<BoneDef> bones;
  std::vector<Part> parts;  // in draw order, back first
  std::function<void(AnimationBuilder&)> idle;
};

// Renders one part on its own canvas. The size is given in points and the density separately, so
// the same drawing code serves both the normal and the dense image.
draw::Canvas partImage(const Part& part, double scale) {
  draw::Canvas image(part.w, part.h, scale);
  cairo_t* cr = image.cr();
  cairo_save(cr);
  // Moves the box's corner to the image's corner, letting parts draw in frame coordinates. The
  // robot's left eye, at (51, 54) in a box starting at (50, 52), lands at (1, 2).
  cairo_translate(cr, -part.x, -part.y);
  part.draw(cr);
  cairo_restore(cr);
  return image;
}

// Returns null for "root", which is not in the list, as well as for unknown names; callers take
// null to mean the root at the frame's centre. The pointer refers into c.bones and lasts no longer
// than that vector stays unchanged.
const BoneDef* findBone(const Character& c, const std::string& name) {
  for (const BoneDef& b : c.bones)
    if (b.name == name) return &b;
  return nullptr;
}

// Adds the bones, then a slot, a region and two images for each part, then the idle keys, and
// finally packs the pages. The slots are added in the order of the parts, which sets what covers
// what.
SkeletonFiles buildCharacter(const Character& c) {
  SkeletonFiles files;
  files.jsonPath = "images/main/" + c.file + ".json";
  const double centre = kFrame / 2;
  SkeletonBuilder sk;
  sk.bone("root");
  for (const BoneDef& b : c.bones) {
    const BoneDef* parent = b.parent.empty() ? nullptr : findBone(c, b.parent);
    const double ppx = parent ? parent->px : centre, ppy = parent ? parent->py : centre;
    // Turns absolute pivots into offsets from the parent and flips y, which points down in the
    // frame and up in the skeleton. The robot's eyes at y = 61 under a head at y = 100 come out at
    // (0, 39).
    sk.bone(b.name, parent ? parent->name : "root", b.px - ppx, -(b.py - ppy));
  }
  std::vector<PackItem> items, denseItems;
  for (const Part& p : c.parts) {
    // Shadows name "root" and so find no bone here. They stay fixed on the ground while the body
    // moves above them.
    const BoneDef* bone = findBone(c, p.bone);
    const double bx = bone ? bone->px : centre, by = bone ? bone->py : centre;
    sk.slot(p.name, bone ? p.bone : "root", p.name);
    // Places the image's centre relative to the bone, again with y flipped. The robot's head box
    // has its centre at (75, 66) and its bone at (75, 100), giving an offset of (0, 34).
    sk.region(p.name, p.name, p.name, p.w, p.h, p.x + p.w / 2.0 - bx, -(p.y + p.h / 2.0 - by));
    items.push_back({p.name, partImage(p, 1)});
    // Both lists receive the same names in the same order. The region above keeps its size in
    // points, whichever density is shown.
    denseItems.push_back({p.name, partImage(p, kDenseScale)});
  }
  c.idle(sk.animation("idle").duration(kLoop));

  const std::string page = c.file + "_parts.png";
  auto packed = packPage(page, std::move(items), 256);
  auto dense = packPage(page, std::move(denseItems), 256, kDenseScale);
  // If either page fails to pack, the result carries its jsonPath and nothing else, so a caller
  // must not take a returned entry as proof of a finished skeleton.
  if (!packed || !dense) return files;
  files.json = sk.json();
  // The atlas text describes the page at scale 1. The dense page is stored under the same file
  // name, in its own list.
  files.atlas = atlasText({packed->page});
  files.pages.emplace_back(page, std::move(packed->image));
  files.densePages.emplace_back(page, std::move(dense->image));
  return files;
}

// A blink: the eyes' bone flattens for a moment at `at`.
void blink(AnimationBuilder& a, const std::string& bone, double at) {
  // The key at `at` holds the eyes open until then; without it they would sink slowly from time 0.
  // For at = 1.5 they are shut at 1.56 and open again at 1.64. The bone must lie at the height of
  // the eyes' centre, or they would slide as they flatten.
  a.scale(bone, 0, 1, 1)
      .scale(bone, at, 1, 1)
      .scale(bone, at + 0.06, 1, 0.1)
      .scale(bone, at + 0.14, 1, 1)
      .scale(bone, kLoop, 1, 1);
}

// A gentle breath: squashed a little at mid-loop, about the bone's pivot.
void breathe(AnimationBuilder& a, const std::string& bone, double depth) {
  // A depth of 0.04 gives 1.02 wide and 0.96 tall at 1.2 s. This writes scale keys, as blink does,
  // so the two should not be used on one bone. A pivot at the foot of the shape keeps it standing
  // on the ground.
  const Curve ease = Curve::easeInOut();
  a.scale(bone, 0, 1, 1, ease)
      .scale(bone, kLoop / 2, 1 + depth / 2, 1 - depth, ease)
      .scale(bone, kLoop, 1, 1);
}

// A sway between ±degrees, once per loop.
void sway(AnimationBuilder& a, const std::string& bone, double degrees) {
  const Curve ease = Curve::easeInOut();
  // Keys fall every 0.6 s: centre, one side, centre, the other side, centre. Equal first and last
  // values let the loop join without a jump.
  const double angles[] = {0, degrees, 0, -degrees, 0};
  for (int i = 0; i <= 4; ++i) a.rotate(bone, i * kLoop / 4, angles[i], ease);
}

// --- the five --------------------------------------------------------------------------------

Character robot() {
  Character c;
  c.file = "main_character_01";
  // The body's pivot is its lower edge, so breathing presses it down onto the ground. Head and
  // laptop hang from the body and move with it, and eyes and antenna follow the head.
  c.bones = {{"body", "", 75, 136},
             {"head", "body", 75, 100},
             {"antenna", "head", 75, 30},
             {"eyes", "head", 75, 61},
             {"laptop", "body", 75, 130}};
  c.parts = {
      {"shadow", "root", 22, 130, 106, 20, [](cairo_t* cr) { groundShadow(cr, 75, 140, 100); }},
      {"antenna", "antenna", 62, 0, 26, 34,
       [](cairo_t* cr) {
         // The stem runs down to 32, below the head's upper edge at 28. The head comes later in
         // the list and hides the joint as the antenna swings.
         cairo_move_to(cr, 75, 32);
         cairo_line_to(cr, 75, 14);
         stroke(cr, pal::kInk, 5);
         circlePath(cr, 75, 12, 8);
         inked(cr, pal::kRed);
       }},
      {"body", "body", 34, 88, 82, 52,
       [](cairo_t* cr) {
         roundedRectPath(cr, 38, 92, 74, 44, 16);
         inkedShaded(cr, pal::kTeal, 92, 136);
       }},
      {"head", "head", 18, 24, 114, 84,
       [](cairo_t* cr) {
         roundedRectPath(cr, 22, 28, 106, 76, 26);
         inkedShaded(cr, pal::kTeal, 28, 104);
         roundedRectPath(cr, 34, 40, 82, 52, 16);
         inked(cr, pal::kInk.mix(pal::kTeal, 0.2));
         cairo_new_sub_path(cr);
         cairo_arc(cr, 75, 72, 10, 0.35, kPi - 0.35);
         stroke(cr, pal::kTeal.lighter(0.5), 4);
       }},
      {"eyes", "eyes", 50, 52, 50, 18,
       [](cairo_t* cr) {
         for (double side : {-1.0, 1.0}) {
           roundedRectPath(cr, 75 + side * 18 - 6, 54, 12, 14, 3);
           fill(cr, pal::kTeal.lighter(0.5));
         }
       }},
      {"laptop", "laptop", 26, 96, 98, 44,
       [](cairo_t* cr) {
         std::vector<draw::Point> lid{{40, 100}, {110, 100}, {104, 126}, {46, 126}};
         draw::polygonPath(cr, lid);
         inked(cr, pal::kGrey);
         roundedRectPath(cr, 30, 124, 90, 12, 5);
         inked(cr, pal::kGreyDark);
       }},
      {"code", "laptop", 54, 102, 42, 20,
       [](cairo_t* cr) {
         // Three strokes forming "<", ">" and "/". They are a part of their own so that their
         // alpha can flash without the laptop fading, yet they sit on the laptop's bone and tap
         // along with it.
         cairo_move_to(cr, 64, 107);
         cairo_line_to(cr, 58, 113);
         cairo_line_to(cr, 64, 119);
         cairo_move_to(cr, 86, 107);
         cairo_line_to(cr, 92, 113);
         cairo_line_to(cr, 86, 119);
         cairo_move_to(cr, 78, 106);
         cairo_line_to(cr, 72, 120);
         stroke(cr, pal::kWhite, 3);
       }},
  };
  c.idle = [](AnimationBuilder& a) {
    breathe(a, "body", 0.04);
    sway(a, "head", 3);
    // The antenna lags behind the head, twice as quick.
    const Curve ease = Curve::easeInOut();
    // The angles run 0, -9, 0, 9 and repeat, so the antenna makes two full swings while the head
    // makes one. They add to the head's own tilt, since the antenna is its child.
    for (int i = 0; i <= 8; ++i)
      a.rotate("antenna", i * kLoop / 8, i % 2 == 0 ? 0 : (i % 4 == 1 ? -9 : 9), ease);
    blink(a, "eyes", 1.5);
    // Typing: the laptop taps up and down, and its code flashes like a cursor.
    for (int i = 0; i <= 12; ++i) a.translate("laptop", i * kLoop / 12, 0, i % 2 ? 1.5 : 0);
    // Alpha alternates between 255 and 110 every 0.6 s. The even number of steps makes the first
    // and last keys equal. The name here is that of the slot, not of a bone.
    for (int i = 0; i <= 4; ++i)
      a.color("code", i * kLoop / 4, Rgba8{255, 255, 255, i % 2 ? 110 : 255});
  };
  return c;
}

Character cat() {
  Character c;
  c.file = "main_character_02";
  // The pencil hangs from the root rather than the head, so the sketching paw is not carried along
  // by the head's sway and breathing.
  c.bones = {{"head", "", 75, 134},
             {"earL", "head", 45, 50},
             {"earR", "head", 105, 50},
             {"eyes", "head", 75, 80},
             {"pencil", "", 96, 122}};
  auto ear = [](double side) {
    // `side` is captured by value because the function is stored in the part and runs after this
    // one has returned. It is -1 for the left ear and 1 for the right, mirroring the points about
    // x = 75.
    return [side](cairo_t* cr) {
      std::vector<draw::Point> outer{
          {75 + side * 46, 60}, {75 + side * 44, 16}, {75 + side * 12, 40}};
      draw::polygonPath(cr, outer);
      inked(cr, pal::kOrange);
      std::vector<draw::Point> inner{
          {75 + side * 40, 50}, {75 + side * 41, 26}, {75 + side * 22, 40}};
      draw::polygonPath(cr, inner);
      fill(cr, pal::kPink);
    };
  };
  c.parts = {
      {"shadow", "root", 22, 130, 106, 20, [](cairo_t* cr) { groundShadow(cr, 75, 140, 100); }},
      {"earL", "earL", 24, 10, 44, 54, ear(-1)},
      {"earR", "earR", 82, 10, 44, 54, ear(1)},
      {"head", "head", 15, 26, 120, 112,
       [](cairo_t* cr) {
         ellipsePath(cr, 75, 82, 56, 52);
         inkedShaded(cr, pal::kOrange, 30, 134);
         for (double dx : {-12.0, 0.0, 12.0}) {
           cairo_move_to(cr, 75 + dx, 34);
           cairo_line_to(cr, 75 + dx * 0.8, 46);
           stroke(cr, pal::kOrangeDark, 4);
         }
         cheeksAndSmile(cr, 75, 80, 100);
         for (double side : {-1.0, 1.0}) {
           for (double dy : {-4.0, 5.0}) {
             // Whiskers fan out as they leave the face: the upper one goes from y = 90.4 to 86,
             // the lower from 94 to 95.
             cairo_move_to(cr, 75 + side * 34, 92 + dy * 0.4);
             cairo_line_to(cr, 75 + side * 54, 90 + dy);
             stroke(cr, pal::kInk, 2);
           }
         }
       }},
      {"eyes", "eyes", 44, 68, 62, 24, [](cairo_t* cr) { eyes(cr, 75, 80, 100); }},
      {"pencil", "pencil", 54, 88, 88, 64,
       [](cairo_t* cr) {
         cairo_save(cr);
         // The pencil is laid out flat around its own origin, then turned. Its point at (-50, 0)
         // ends near (63, 146) in the frame, which is why the box reaches down to 152.
         cairo_translate(cr, 104, 118);
         cairo_rotate(cr, -0.6);
         roundedRectPath(cr, -34, -7, 56, 14, 3);
         inked(cr, pal::kYellow);
         std::vector<draw::Point> tip{{-34, -7}, {-50, 0}, {-34, 7}};
         draw::polygonPath(cr, tip);
         inked(cr, pal::kSand);
         roundedRectPath(cr, 22, -7, 10, 14, 3);
         inked(cr, pal::kPink);
         cairo_restore(cr);
         // Drawn after the restore, in frame coordinates, and centred on the pencil bone's pivot.
         // The pencil therefore turns in the paw, not around it.
         circlePath(cr, 96, 122, 10);
         inked(cr, pal::kOrange.lighter(0.2));
       }},
  };
  c.idle = [](AnimationBuilder& a) {
    breathe(a, "head", 0.035);
    sway(a, "head", 2.5);
    // One ear twitches, then the other.
    a.rotate("earR", 0, 0).rotate("earR", 0.5, 0).rotate("earR", 0.58, -14).rotate("earR", 0.7, 0);
    // The sign is opposite to the right ear's, so the two twitches mirror each other. The zero key
    // just before each one keeps the ear still until then.
    a.rotate("earL", 0, 0).rotate("earL", 1.7, 0).rotate("earL", 1.78, 14).rotate("earL", 1.9, 0);
    blink(a, "eyes", 1.1);
    // Sketching: quick little strokes, a pause, more strokes.
    const double strokes[] = {0, 7, -3, 7, -3, 0, 0, 6, -4, 6, 0, 0, 0};
    for (int i = 0; i <= 12; ++i) a.rotate("pencil", i * kLoop / 12, strokes[i]);
    for (int i = 0; i <= 12; ++i) a.translate("pencil", i * kLoop / 12, i % 2 ? 2 : 0, 0);
  };
  return c;
}

Character bear() {
  Character c;
  c.file = "main_character_03";
  // The beret is a child of the head, so its keys describe movement relative to the head. The
  // palette hangs from the root and keeps its own rhythm.
  c.bones = {{"head", "", 75, 134},
             {"eyes", "head", 75, 80},
             {"beret", "head", 68, 42},
             {"palette", "", 98, 126}};
  c.parts = {
      {"shadow", "root", 22, 130, 106, 20, [](cairo_t* cr) { groundShadow(cr, 75, 140, 100); }},
      {"head", "head", 13, 24, 124, 114,
       [](cairo_t* cr) {
         // The ears belong to the head's image and have no bones of their own. They come first so
         // that the face covers their inner edges.
         for (double side : {-1.0, 1.0}) {
           circlePath(cr, 75 + side * 42, 44, 16);
           inked(cr, pal::kWood);
           circlePath(cr, 75 + side * 42, 44, 8);
           fill(cr, pal::kSandDark);
         }
         ellipsePath(cr, 75, 84, 54, 50);
         inkedShaded(cr, pal::kWood, 34, 134);
         ellipsePath(cr, 75, 98, 22, 16);
         inked(cr, pal::kSand);
         ellipsePath(cr, 75, 91, 8, 5);
         fill(cr, pal::kInk);
         cheeksAndSmile(cr, 75, 80, 96);
       }},
      {"eyes", "eyes", 46, 68, 58, 24, [](cairo_t* cr) { eyes(cr, 75, 80, 96); }},
      {"beret", "beret", 20, 8, 98, 46,
       [](cairo_t* cr) {
         cairo_save(cr);
         cairo_translate(cr, 68, 36);
         cairo_rotate(cr, -0.25);
         ellipsePath(cr, 0, 0, 42, 14);
         inked(cr, pal::kRed);
         cairo_move_to(cr, 0, -13);
         cairo_line_to(cr, 3, -22);
         stroke(cr, pal::kInk, 4);
         cairo_restore(cr);
       }},
      {"palette", "palette", 74, 88, 74, 54,
       [](cairo_t* cr) {
         cairo_save(cr);
         cairo_translate(cr, 110, 114);
         cairo_rotate(cr, 0.3);
         ellipsePath(cr, 0, 0, 30, 20);
         circlePath(cr, -12, 6, 5);
         // The small circle is the thumb hole. Even-odd filling leaves it unpainted, so whatever
         // lies behind shows through, while the stroke still outlines both curves. The rule is set
         // back before the paint spots are filled.
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
         inked(cr, pal::kSand);
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         const Rgba paints[4] = {pal::kRed, pal::kBlue, pal::kYellow, pal::kGreen};
         // Positions are relative to the tilted palette's centre and pair up with the colours by
         // index.
         const double spots[4][2] = {{-10, -9}, {4, -11}, {16, -3}, {12, 9}};
         for (int i = 0; i < 4; ++i) {
           circlePath(cr, spots[i][0], spots[i][1], 5);
           fill(cr, paints[i]);
         }
         cairo_restore(cr);
       }},
  };
  c.idle = [](AnimationBuilder& a) {
    breathe(a, "head", 0.03);
    sway(a, "head", 3);
    // The beret follows the head's sway a moment later.
    const Curve ease = Curve::easeInOut();
    // A quarter of the loop, 0.6 s, the spacing of the head's sway keys. The head peaks at 0.6 and
    // 1.8, the beret at 0.9 and 2.1 with the opposite sign, which reads as trailing behind. It
    // starts and ends at 2 to close the loop.
    const double q = kLoop / 4;
    a.rotate("beret", 0, 2, ease)
        .rotate("beret", q * 0.5, 0, ease)
        .rotate("beret", q * 1.5, -5, ease)
        .rotate("beret", q * 3.5, 5, ease)
        .rotate("beret", kLoop, 2);
    blink(a, "eyes", 1.9);
    // The palette is held up to be shown, then lowered.
    a.rotate("palette", 0, 0, ease)
        .rotate("palette", 0.6, 10, ease)
        .rotate("palette", 1.2, 0, ease)
        .rotate("palette", 1.8, 6, ease)
        .rotate("palette", kLoop, 0);
    // Positive y lifts here, as the skeleton's axis points up. The lift goes with the first tilt
    // alone; the second, at 1.8, turns the palette without raising it.
    a.translate("palette", 0, 0, 0, ease)
        .translate("palette", 0.6, 0, 4, ease)
        .translate("palette", 1.2, 0, 0);
  };
  return c;
}

Character bird(const ui::UiFonts& fonts) {
  Character c;
  c.file = "main_character_04";
  // The bubbles hang from the root and so do not hop with the body. Their pivots lie near the tips
  // of their tails, which makes them swell out from there.
  c.bones = {{"body", "", 66, 140},    {"eyes", "body", 60, 86}, {"wing", "body", 44, 98},
             {"tuft", "body", 64, 52}, {"hi", "", 22, 40},       {"hola", "", 92, 42}};
  auto bubble = [&fonts](double x, double y, double w, const char* text, Rgba colour) {
    // `fonts` is held by reference and `text` as a bare pointer, and both are used when the part
    // is drawn. The caller's fonts must outlive the returned character; the texts are string
    // literals, which last for the whole run.
    return [&fonts, x, y, w, text, colour](cairo_t* cr) {
      roundedRectPath(cr, x, y, w, 30, 12);
      inked(cr, colour);
      // The tail starts at y + 28, just inside the bubble's lower edge at y + 30. Being filled
      // last, it paints over the outline there and opens the bubble into its tail.
      std::vector<draw::Point> tail{{x + 14, y + 28}, {x + 10, y + 40}, {x + 26, y + 28}};
      draw::polygonPath(cr, tail);
      fill(cr, colour);
      ui::Caption t;
      t.font = fonts.mania;
      t.size = 18;
      t.fill = pal::kInk;
      ui::caption(cr, t, text, x + w / 2, y + 15, w - 10);
    };
  };
  c.parts = {
      {"shadow", "root", 18, 130, 96, 20, [](cairo_t* cr) { groundShadow(cr, 66, 140, 90); }},
      {"hi", "hi", 10, 0, 60, 46, bubble(14, 4, 52, "Hi!", pal::kWhite)},
      {"hola", "hola", 80, 2, 68, 46, bubble(84, 6, 60, "Hola!", pal::kYellow)},
      {"tuft", "tuft", 52, 34, 24, 24,
       [](cairo_t* cr) {
         cairo_move_to(cr, 62, 54);
         cairo_curve_to(cr, 58, 40, 70, 38, 68, 52);
         stroke(cr, pal::kInk, 4);
       }},
      {"body", "body", 12, 48, 122, 96,
       [](cairo_t* cr) {
         ellipsePath(cr, 66, 96, 50, 44);
         inkedShaded(cr, pal::kBlue, 52, 140);
         ellipsePath(cr, 66, 112, 30, 22);
         fill(cr, pal::kIce);
         // The face is centred at x = 60, left of the body's 66. The eyes part must be given the
         // same centre and size, or the features drift apart.
         cheeksAndSmile(cr, 60, 86, 84);
         std::vector<draw::Point> beak{{106, 88}, {128, 96}, {106, 104}};
         draw::polygonPath(cr, beak);
         inked(cr, pal::kOrange);
       }},
      {"eyes", "eyes", 34, 74, 52, 24, [](cairo_t* cr) { eyes(cr, 60, 86, 84); }},
      {"wing", "wing", 4, 84, 52, 42,
       [](cairo_t* cr) {
         cairo_save(cr);
         cairo_translate(cr, 30, 104);
         cairo_rotate(cr, 0.5);
         ellipsePath(cr, 0, 0, 22, 13);
         inked(cr, pal::kBlueDark);
         cairo_restore(cr);
       }},
  };
  c.idle = [](AnimationBuilder& a) {
    // Two little hops, squashing on landing.
    const Curve up = Curve::easeOut(), down = Curve::easeIn();
    for (int hop = 0; hop < 2; ++hop) {
      const double t = hop * kLoop / 2;
      // A key's curve shapes the stretch after it, so the rise slows towards the top and the fall
      // speeds up. The first hop leaves at 0, peaks at 0.25 and lands at 0.5; the second does the
      // same 1.2 s later.
      a.translate("body", t, 0, 0, up).translate("body", t + 0.25, 0, 7, down);
      a.translate("body", t + 0.5, 0, 0);
      a.scale("body", t, 1, 1).scale("body", t + 0.45, 1, 1);
      // The squash peaks at 0.52, just after landing, and is gone by 0.64. The key at 0.45 keeps
      // the body in shape until then. With the pivot at the body's lowest point, it flattens
      // against the ground.
      a.scale("body", t + 0.52, 1.06, 0.93).scale("body", t + 0.64, 1, 1);
    }
    a.translate("body", kLoop, 0, 0).scale("body", kLoop, 1, 1);
    // The wing flaps with each hop.
    for (int hop = 0; hop < 2; ++hop) {
      const double t = hop * kLoop / 2;
      // Two beats for each hop, the second weaker, finishing at 0.5 as the body lands.
      a.rotate("wing", t, 0).rotate("wing", t + 0.12, -28).rotate("wing", t + 0.24, 0);
      a.rotate("wing", t + 0.36, -20).rotate("wing", t + 0.5, 0);
    }
    a.rotate("wing", kLoop, 0);
    a.rotate("tuft", 0, 0).rotate("tuft", 0.3, 12).rotate("tuft", 0.6, 0);
    a.rotate("tuft", 1.5, 0).rotate("tuft", 1.8, -10).rotate("tuft", 2.1, 0);
    blink(a, "eyes", 0.9);
    // Hello in one language, then in the other: each bubble pops in turn.
    const Curve pop = Curve::backOut();
    // Dips to 0.8, overshoots to 1.12 and settles at 1. The other bubble has the same pop 1.1 s
    // later, but it shrinks towards its dip over the whole first 1.2 s.
    a.scale("hi", 0, 1, 1).scale("hi", 0.1, 0.8, 0.8, pop).scale("hi", 0.35, 1.12, 1.12);
    a.scale("hi", 0.5, 1, 1).scale("hi", kLoop, 1, 1);
    a.scale("hola", 0, 1, 1).scale("hola", 1.2, 0.8, 0.8, pop).scale("hola", 1.45, 1.12, 1.12);
    a.scale("hola", 1.6, 1, 1).scale("hola", kLoop, 1, 1);
  };
  return c;
}

Character frog() {
  Character c;
  c.file = "main_character_05";
  // Where the camera's reels sit in the frame, from the camera's own placement.
  cairo_matrix_t camera;
  // These three steps must match the translate, scale and rotate in the camera part's drawing, in
  // the same order, or the reels will not sit on the camera. The first reel, (-18, -16), comes out
  // at about (89.8, 102.1).
  cairo_matrix_init_translate(&camera, 104, 112);
  cairo_matrix_scale(&camera, 0.72, 0.72);
  cairo_matrix_rotate(&camera, -0.12);
  double reel[2][2] = {{-18, -16}, {8, -16}};
  for (auto& r : reel) cairo_matrix_transform_point(&camera, &r[0], &r[1]);

  // The reels are children of the camera, so its pan carries them along, and their pivots are
  // their own centres, so they spin in place.
  c.bones = {{"body", "", 75, 134},
             {"eyeL", "body", 47, 44},
             {"eyeR", "body", 103, 44},
             {"camera", "body", 98, 120},
             {"reel1", "camera", reel[0][0], reel[0][1]},
             {"reel2", "camera", reel[1][0], reel[1][1]}};
  auto eye = [](double side) {
    return [side](cairo_t* cr) {
      const double x = 75 + side * 28;
      circlePath(cr, x, 44, 20);
      // The green rim belongs to the same image as the white and the pupil, so a blink squashes
      // the whole eye. The body is drawn later and covers the lower part.
      inked(cr, pal::kGreen);
      circlePath(cr, x, 44, 12);
      fill(cr, pal::kWhite);
      circlePath(cr, x + 2, 45, 7);
      fill(cr, pal::kInk);
      circlePath(cr, x + 4, 42, 2.5);
      fill(cr, pal::kWhite);
    };
  };
  auto reelPart = [](double cx, double cy) {
    return [cx, cy](cairo_t* cr) {
      // 0.72 repeats the camera's scale, because the reel is drawn directly in frame coordinates.
      const double r = 11 * 0.72;
      circlePath(cr, cx, cy, r);
      fillPreserve(cr, pal::kGrey);
      stroke(cr, pal::kInk, 3);
      // Three holes, so that the turning shows.
      for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * kPi / 3;
        circlePath(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, 1.6);
        fill(cr, pal::kInk);
      }
    };
  };
  // Boxes take whole numbers, so the centre is rounded down before stepping back half of 24. For
  // the first reel that gives (77, 90). The image still turns about the true centre, because its
  // offset is measured from the unrounded pivot.
  const int r1x = int(std::floor(reel[0][0])) - 12, r1y = int(std::floor(reel[0][1])) - 12;
  const int r2x = int(std::floor(reel[1][0])) - 12, r2y = int(std::floor(reel[1][1])) - 12;
  c.parts = {
      {"shadow", "root", 20, 130, 110, 20, [](cairo_t* cr) { groundShadow(cr, 75, 140, 104); }},
      {"eyeL", "eyeL", 25, 22, 44, 44, eye(-1)},
      {"eyeR", "eyeR", 81, 22, 44, 44, eye(1)},
      {"body", "body", 14, 44, 122, 92,
       [](cairo_t* cr) {
         ellipsePath(cr, 75, 90, 58, 44);
         inkedShaded(cr, pal::kGreen, 46, 134);
         cairo_new_sub_path(cr);
         cairo_arc(cr, 75, 86, 24, 0.25, kPi - 0.25);
         stroke(cr, pal::kInk, 4);
         for (double side : {-1.0, 1.0}) {
           ellipsePath(cr, 75 + side * 38, 90, 8, 5);
           fill(cr, pal::kPink.withAlpha(0.6));
         }
       }},
      {"camera", "camera", 78, 96, 60, 40,
       [](cairo_t* cr) {
         cairo_save(cr);
         cairo_translate(cr, 104, 112);
         cairo_scale(cr, 0.72, 0.72);
         cairo_rotate(cr, -0.12);
         roundedRectPath(cr, -30, -8, 52, 32, 8);
         inked(cr, pal::kInkSoft);
         std::vector<draw::Point> lens{{22, 0}, {40, -8}, {40, 26}, {22, 18}};
         draw::polygonPath(cr, lens);
         inked(cr, pal::kInkSoft);
         circlePath(cr, -20, 4, 4);
         fill(cr, pal::kRed);
         cairo_restore(cr);
       }},
      {"reel1", "reel1", r1x, r1y, 24, 24, reelPart(reel[0][0], reel[0][1])},
      {"reel2", "reel2", r2x, r2y, 24, 24, reelPart(reel[1][0], reel[1][1])},
  };
  c.idle = [](AnimationBuilder& a) {
    breathe(a, "body", 0.05);
    // The eyes close one after the other (squashed flat about their centres).
    blink(a, "eyeL", 1.0);
    // Starting 0.08 s later, the right eye is fully shut at 1.14, just as the left one has opened
    // again.
    blink(a, "eyeR", 1.08);
    // Filming: the camera pans slowly, its reels turn all the time.
    const Curve ease = Curve::easeInOut();
    a.rotate("camera", 0, 0, ease).rotate("camera", kLoop / 2, 6, ease).rotate("camera", kLoop, 0);
    for (int i = 0; i <= 8; ++i) {
      // The angle keeps adding up instead of wrapping at 360, so the turning does not reverse.
      // Eight steps of -90 make two whole turns, and the end matches the start.
      a.rotate("reel1", i * kLoop / 8, -90.0 * i);
      a.rotate("reel2", i * kLoop / 8, -90.0 * i);
    }
  };
  return c;
}

// The order here fixes the numbers drawCreditCharacter accepts, starting at 1. The bird keeps a
// reference to `fonts`, so the list must not outlive it.
std::vector<Character> characters(const ui::UiFonts& fonts) {
  return {robot(), cat(), bear(), bird(fonts), frog()};
}

}  // namespace

// The images are rendered inside this call, so `fonts` is not needed by the result. A character
// whose pages did not pack still takes its place in the list, with its content empty.
std::vector<SkeletonFiles> buildCreditCharacterSkeletons(const ui::UiFonts& fonts) {
  std::vector<SkeletonFiles> all;
  for (const Character& c : characters(fonts)) all.push_back(buildCharacter(c));
  return all;
}

// Paints the still picture from the same parts, in rest pose and back to front. It works in the
// 150-point frame, so the caller sets position and size through the transform of `cr` beforehand.
void drawCreditCharacter(int number, cairo_t* cr, const ui::UiFonts& fonts) {
  const std::vector<Character> all = characters(fonts);
  // Numbers count from 1; any other value draws nothing and reports nothing.
  if (number < 1 || number > int(all.size())) return;
  for (const Part& part : all[size_t(number - 1)].parts) {
    // Saving around each part keeps its line settings, fill rule or transform from leaking into
    // the next, much as partImage does for the cut-out images.
    cairo_save(cr);
    part.draw(cr);
    cairo_restore(cr);
  }
}

}  // namespace assetgen::skel
