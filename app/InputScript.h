#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
struct FrameStats;
class GLView;
class Node;
class Renderer;
class Scene;
}  // namespace engine

namespace tessaroam {

// A scripted input session for headless runs, one step per line:
//
//   # comment
//   at 240 tap 360 640          a press and release at window pixel (360, 640)
//   at 250 down 100 900         finger 0 goes down ...
//   at 252 move 300 900         ... moves ...
//   at 254 up 300 900           ... and lifts
//   at 256 wheel 360 640 -2     the mouse wheel at (360, 640), two notches towards the user
//   at 300 key back             the back key, pressed and released
//   at 310 screenshot out.png   the finished frame 310 as a PNG
//   at 310 dump scene.json      the running scene of frame 310 as JSON (see SceneDump.h)
//   quit                        no more steps: the run ends after the last one named
//
// Frames count from 0 at the program's first frame; input of frame N is injected before it
// runs, screenshots and dumps are taken after it is drawn. A script may also arrive a line at a
// time (ScriptConversation): addLine takes the next one.
class InputScript {
 public:
  // Null, with the line and the reason in `error`, when a line does not parse.
  static std::optional<InputScript> parse(const std::string& text, std::string& error);

  // Adds the script's next line; false, with its number and the reason in `error`, when it does
  // not parse or names a frame before `firstOpenFrame` (one that has run already); nothing is
  // added then.
  bool addLine(const std::string& line, std::string& error, int firstOpenFrame = 0);

  // Injects the input steps of `frame` into the view.
  void injectInput(int frame, engine::GLView& view) const;
  // Writes the screenshots of `frame`; false when one could not be written.
  bool captureScreenshots(int frame, engine::Renderer* renderer) const;
  // Writes the scene dumps of `frame`; false when one could not be written.
  // With the renderer's counts of the frame, the dumps carry them.
  bool writeDumps(int frame, engine::Scene* scene, const engine::GLView& view,
                  engine::Node* overlay = nullptr,
                  const engine::FrameStats* frameStats = nullptr) const;
  // The last frame the script names (a run must last at least this long); -1 for none.
  int lastFrame() const { return lastFrame_; }
  // Whether a `quit` line came: nothing follows it.
  bool isQuit() const { return quit_; }

 private:
  struct Step {
    enum class Kind { TAP, DOWN, MOVE, UP, WHEEL, KEY_BACK, SCREENSHOT, DUMP } kind;
    engine::Vec2 point;
    std::string path;
    int notches = 0;
  };
  std::multimap<int, Step> steps_;
  int lastFrame_ = -1;
  int lineNumber_ = 0;
  bool quit_ = false;
};

}  // namespace tessaroam
