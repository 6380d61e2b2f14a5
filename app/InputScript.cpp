#include "app/InputScript.h"

#include <cstdio>
#include <sstream>

#include "engine/events/Event.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

namespace tessaroam {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    int frame = -1;
    std::string verb;
    if (first != "at" || !(words >> frame) || frame < 0 || !(words >> verb))
      return fail("expected 'at FRAME ACTION ...'");
    Step step{Step::Kind::TAP, {}, {}};
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      step.kind = verb == "tap"    ? Step::Kind::TAP
                  : verb == "down" ? Step::Kind::DOWN
                  : verb == "move" ? Step::Kind::MOVE
                                   : Step::Kind::UP;
      if (!(words >> step.point.x >> step.point.y))
        return fail(verb + " needs X Y in window pixels");
    } else if (verb == "key") {
      std::string name;
      if (!(words >> name) || name != "back") return fail("the only key is 'back'");
      step.kind = Step::Kind::KEY_BACK;
    } else if (verb == "screenshot") {
      if (!(words >> step.path)) return fail("screenshot needs a file name");
      step.kind = Step::Kind::SCREENSHOT;
    } else {
      return fail("unknown action '" + verb + "'");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "'");
    script.steps_.emplace(frame, step);
    if (frame > script.lastFrame_) script.lastFrame_ = frame;
  }
  return script;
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
      case Step::Kind::KEY_BACK:
        view.handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        view.handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        break;
      case Step::Kind::SCREENSHOT:
        break;
    }
  }
}

bool InputScript::captureScreenshots(int frame, engine::Renderer* renderer) const {
  bool ok = true;
  auto [begin, end] = steps_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    if (it->second.kind != Step::Kind::SCREENSHOT) continue;
    if (!renderer || !renderer->saveScreenshot(it->second.path)) {
      std::fprintf(stderr, "tessaroam: cannot write the screenshot %s\n", it->second.path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace tessaroam
