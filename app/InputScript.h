#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class GLView;
class Renderer;
}  // namespace engine

namespace tessaroam {

// A scripted input session for headless runs, one step per line:
//
//   # comment
//   at 240 tap 360 640          a press and release at window pixel (360, 640)
//   at 250 down 100 900         finger 0 goes down ...
//   at 252 move 300 900         ... moves ...
//   at 254 up 300 900           ... and lifts
//   at 300 key back             the back key, pressed and released
//   at 310 screenshot out.png   the finished frame 310 as a PNG
//
// Frames count from 0 at the program's first frame; input of frame N is injected before it
// runs, screenshots are read after it is drawn.
class InputScript {
 public:
  // Null, with the line and the reason in `error`, when a line does not parse.
  static std::optional<InputScript> parse(const std::string& text, std::string& error);

  // Injects the input steps of `frame` into the view.
  void injectInput(int frame, engine::GLView& view) const;
  // Writes the screenshots of `frame`; false when one could not be written.
  bool captureScreenshots(int frame, engine::Renderer* renderer) const;
  // The last frame the script names (a run must last at least this long).
  int lastFrame() const { return lastFrame_; }

 private:
  struct Step {
    enum class Kind { TAP, DOWN, MOVE, UP, KEY_BACK, SCREENSHOT } kind;
    engine::Vec2 point;
    std::string path;
  };
  std::multimap<int, Step> steps_;
  int lastFrame_ = -1;
};

}  // namespace tessaroam
