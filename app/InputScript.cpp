/*
 * Files each parsed step under its frame number and replays a frame in three separate passes:
 * input, screenshots and dumps, each picking its own kinds and skipping the rest. addLine checks a
 * whole line before it stores the step, so a refused line leaves the steps as they were. Steps of
 * one frame run in the order of their lines, because a multimap puts a new equal key behind the
 * older ones. The replay methods are const and remove nothing, so calling one twice for a frame
 * repeats its effects.
 */
#include "app/InputScript.h"

#include <sstream>

#include "app/SceneDump.h"
#include "engine/base/Logger.h"
#include "engine/events/Event.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

namespace tessaroam {

// Keeps no partial result: the first bad line discards the script read so far. An empty text gives
// a script without steps.
std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (!script.addLine(line, error)) return std::nullopt;
  return script;
}

bool InputScript::addLine(const std::string& line, std::string& error, int firstOpenFrame) {
  // Counted before the checks, so blank, comment and refused lines count too and the number
  // matches the line's place in the text.
  const int number = ++lineNumber_;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  std::istringstream words(line);
  std::string first;
  // A blank line fails the read and short-circuits before first[0]. Standing ahead of the quit
  // test, this lets blank lines and comments follow 'quit'.
  if (!(words >> first) || first[0] == '#') return true;
  if (quit_) return fail("nothing may follow 'quit'");
  std::string extra;
  if (first == "quit") {
    if (words >> extra) return fail("unexpected '" + extra + "'");
    quit_ = true;
    return true;
  }
  int frame = -1;
  std::string verb;
  if (first != "at" || !(words >> frame) || frame < 0 || !(words >> verb))
    return fail("expected 'at FRAME ACTION ...' or 'quit'");
  if (frame < firstOpenFrame)
    return fail("frame " + std::to_string(frame) + " has run already (the next is " +
                std::to_string(firstOpenFrame) + ")");
  Step step{Step::Kind::TAP, {}, {}};
  if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
    step.kind = verb == "tap"    ? Step::Kind::TAP
                : verb == "down" ? Step::Kind::DOWN
                : verb == "move" ? Step::Kind::MOVE
                                 : Step::Kind::UP;
    if (!(words >> step.point.x >> step.point.y)) return fail(verb + " needs X Y in window pixels");
  } else if (verb == "wheel") {
    if (!(words >> step.point.x >> step.point.y >> step.notches))
      return fail("wheel needs X Y in window pixels and a whole number of STEPS");
    step.kind = Step::Kind::WHEEL;
  } else if (verb == "key") {
    std::string name;
    if (!(words >> name) || name != "back") return fail("the only key is 'back'");
    step.kind = Step::Kind::KEY_BACK;
  } else if (verb == "screenshot" || verb == "dump") {
    if (!(words >> step.path)) return fail(verb + " needs a file name");
    step.kind = verb == "dump" ? Step::Kind::DUMP : Step::Kind::SCREENSHOT;
  } else {
    return fail("unknown action '" + verb + "'");
  }
  // The reads above stop where a number ends: 'wheel 360 640 2.5' takes 2 as the notches and
  // leaves '.5', which is refused here.
  if (words >> extra) return fail("unexpected '" + extra + "'");
  steps_.emplace(frame, step);
  // Lines may name frames out of order, so the largest is kept: 310 followed by 240 leaves 310.
  if (frame > lastFrame_) lastFrame_ = frame;
  return true;
}

void InputScript::injectInput(int frame, engine::GLView& view) const {
  auto [begin, end] = steps_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    const Step& step = it->second;
    const float x = step.point.x, y = step.point.y;
    switch (step.kind) {
      case Step::Kind::TAP:
        view.touchBegin(x, y);
        view.touchEnd(x, y);
        break;
      case Step::Kind::DOWN:
        view.touchBegin(x, y);
        break;
      case Step::Kind::MOVE:
        view.touchMove(x, y);
        break;
      case Step::Kind::UP:
        view.touchEnd(x, y);
        break;
      case Step::Kind::WHEEL:
        view.handleMouseWheel(x, y, step.notches);
        break;
      case Step::Kind::KEY_BACK:
        view.handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        view.handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        break;
      // Left to captureScreenshots and writeDumps. Naming both kinds instead of using a default
      // lets a compiler warn when a new Kind is not handled.
      case Step::Kind::SCREENSHOT:
      case Step::Kind::DUMP:
        break;
    }
  }
}

bool InputScript::captureScreenshots(int frame, engine::Renderer* renderer) const {
  // A failure is remembered but does not end the loop, so the frame's other screenshots are still
  // tried. A null renderer counts as a failure only if the frame has one.
  bool ok = true;
  auto [begin, end] = steps_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    if (it->second.kind != Step::Kind::SCREENSHOT) continue;
    if (!renderer || !renderer->saveScreenshot(it->second.path)) {
      engine::Logger::critical("", "cannot write the screenshot " + it->second.path);
      ok = false;
    }
  }
  return ok;
}

bool InputScript::writeDumps(int frame, engine::Scene* scene, const engine::GLView& view,
                             engine::Node* overlay, const engine::FrameStats* frameStats) const {
  bool ok = true;
  auto [begin, end] = steps_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    if (it->second.kind != Step::Kind::DUMP) continue;
    if (!SceneDump::write(it->second.path, frame, scene, view, overlay, frameStats)) {
      engine::Logger::critical("", "cannot write the scene dump " + it->second.path);
      ok = false;
    }
  }
  return ok;
}

}  // namespace tessaroam
