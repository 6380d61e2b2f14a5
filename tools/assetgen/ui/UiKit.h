#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Color.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/ui/UiInventory.h"

// The game's interface look, built on the drawing toolkit: candy buttons with a dark rim and a
// bevel lip, cream popup panels with a coloured title band, ribbons, and a set of white icons.
// Every picture of images/ is drawn from these pieces, so a button on the pause panel and one on
// the difficulty card read as the same family. The shapes live in UiKit.cpp, the words and logo
// letters in UiLettering.cpp, the icons in UiIcons.cpp.
namespace assetgen::ui {

using draw::Canvas;
using draw::Rgba;

struct UiFonts {
  std::shared_ptr<draw::Font> mania;      // rounded, friendly: instructions and names
  std::shared_ptr<draw::Font> commodore;  // 8-bit: counters and small print
  std::shared_ptr<draw::Font> sabo;       // heavy: button words and titles
};

// What a picture's drawing function receives.
struct UiContext {
  const UiImageEntry& entry;
  const UiFonts& fonts;
  // The entry's words split at '\n'.
  std::vector<std::string> lines() const;
  // Line i of the words, or empty.
  std::string line(size_t i) const;
};

// A button colour: the body and the darker rim/lip around it.
struct Tone {
  Rgba body;
  Rgba rim;
};
Tone greenTone();
Tone orangeTone();
Tone redTone();
Tone blueTone();
Tone purpleTone();
Tone yellowTone();
Tone greyTone();
Tone tealTone();
Tone pinkTone();

// --- shapes ----------------------------------------------------------------------------------
// A rounded rectangular candy button filling (x, y, w, h) with room for its shadow inside.
void candyRect(Canvas& canvas, double x, double y, double w, double h, const Tone& tone,
               double radius);
// A round candy button of radius r centred on (cx, cy).
void candyCircle(Canvas& canvas, double cx, double cy, double r, const Tone& tone);
// The raised face of a candy button: the area where icons and words sit (above the lip).
struct Face {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};
Face candyRectFace(double x, double y, double w, double h, double radius);
Face candyCircleFace(double cx, double cy, double r);

// An icon drawn in a box of size s centred on (cx, cy) in one colour.
using IconFn = std::function<void(cairo_t*, double cx, double cy, double s, const Rgba&)>;
// A pill-shaped candy button filling the canvas, its word (and an optional icon before it)
// centred on the face.
void wordButton(Canvas& canvas, const UiFonts& fonts, const Tone& tone, std::string_view word,
                const IconFn& icon = {});

// A cream popup panel with a title band of `tone` across its top, `bandHeight` tall, and the
// title written on it. Returns the panel's inner area below the band.
Face popupPanel(Canvas& canvas, double x, double y, double w, double h, const Tone& tone,
                double bandHeight, const UiFonts& fonts, std::string_view title);

// A ribbon banner with folded tails, its centre strip (x, y, w, h); tails stick out beyond x
// and x + w by `tail`.
void ribbon(Canvas& canvas, double x, double y, double w, double h, double tail, const Tone& tone);

// --- text ------------------------------------------------------------------------------------
struct Caption {
  std::shared_ptr<draw::Font> font;
  double size = 40;
  Rgba fill{1, 1, 1, 1};
  Rgba outline{0, 0, 0, 0};
  double outlineWidth = 0;
  Rgba shadow{0, 0, 0, 0};
  double shadowDy = 0;
  draw::Align align = draw::Align::Center;
  double letterSpacing = 0;
};
// Writes one line centred on cy, shrunk to maxWidth when it is wider. Returns its width.
double caption(cairo_t* cr, const Caption& style, std::string_view text, double x, double cy,
               double maxWidth);
// Plain words in one colour: no outline, no shadow.
Caption plainCaption(const std::shared_ptr<draw::Font>& font, double size, const Rgba& color);
// The white, dark-outlined, drop-shadowed words of a button in the heavy face.
Caption buttonCaption(const UiFonts& fonts, double size, const Tone& tone);

// Big logo letters: each glyph in its own colour, thick ink outline, optional white inner
// line, a top sheen, and a playful wave and tilt along the word.
struct CandyWord {
  std::shared_ptr<draw::Font> font;
  double size = 80;
  std::vector<Rgba> colors;  // per letter, repeated when shorter than the word
  double outline = 10;       // ink line width outside the glyphs
  double innerLine = 0;      // white line between the ink and the fill
  double spacing = 0;        // extra advance between letters
  double wave = 0;           // the middle letters sit this much higher than the ends
  double tilt = 0;           // degrees; letters lean alternately left and right
  double shadow = 6;         // drop of the soft shadow under the word
};
double candyWordWidth(const CandyWord& style, std::string_view text);
void candyWord(Canvas& canvas, const CandyWord& style, std::string_view text, double cx, double cy);

// The Vextrel brand emblem: a rounded hexagon badge with a bold chevron "V" and a spark,
// `size` across, centred on (cx, cy).
// `spark` draws the four-pointed spark over the right arm; the splash logo leaves it out because
// its animation brings its own sparkle to that spot.
void brandEmblem(Canvas& canvas, double cx, double cy, double size, bool spark = true);

// --- icons (white unless a colour is given; s is the icon's box size) ------------------------
// Draws `icon` twice: first as a soft darker copy offset downwards, then itself, so white
// symbols stand off their button.
void withDepth(cairo_t* cr, const Rgba& shadow, double dy,
               const std::function<void(const Rgba&)>& icon, const Rgba& color);

void iconNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconSpeaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool waves);
void iconSlash(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& edge);
void iconGear(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconPause(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconRetry(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconMap(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& ink);
void iconPlay(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconPadlock(cairo_t* cr, double cx, double cy, double s, const Rgba& body, const Rgba& shackle,
                 const Rgba& hole);
void iconStar(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
// A gold star with a dark rim and a highlight, the game's one star look.
void goldStar(Canvas& canvas, double cx, double cy, double s);
// `line` outlines the plane when its alpha is above 0.
void iconAirplane(cairo_t* cr, double cx, double cy, double s, double angleDeg, const Rgba& c,
                  const Rgba& line = Rgba{0, 0, 0, 0}, double lineWidth = 0);
void iconMagnifier(cairo_t* cr, double cx, double cy, double s, const Rgba& ring, const Rgba& glass,
                   const Rgba& handle);
void iconVideo(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconGift(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& ribbon);
void iconPuzzlePiece(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void iconHand(Canvas& canvas, double tipX, double tipY, double s, bool pressed);

}  // namespace assetgen::ui
