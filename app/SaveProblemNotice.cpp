/*
 * Warns the player that saving fails, through a log line and a timed banner. A storage problem
 * reaches report(), which logs it once and puts the banner on the running scene; update() then
 * counts screen time and removes the banner. The state is shared by every banner, so a new scene's
 * banner carries on the count of the last one.
 */
#include "app/SaveProblemNotice.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Kept outside the node because a banner goes away with its scene: 2 seconds shown in one scene
// leave 4 of the 6 for the next.
struct NoticeState {
  bool pending = false;
  bool printed = false;
  // Time the banner has been on screen, over every scene that showed it.
  float shownSeconds = 0.f;
};

NoticeState& state() {
  static NoticeState s;
  return s;
}

constexpr float BANNER_HEIGHT = 56.f;
constexpr float FONT_SIZE = 26.f;
constexpr engine::Color4B BANNER_COLOR{160, 30, 30, 230};

}  // namespace

void SaveProblemNotice::install() { engine::KeyValueStore::setProblemHandler(report); }

void SaveProblemNotice::report(const std::string& path, const std::string& reason) {
  NoticeState& s = state();
  if (!s.printed) {
    s.printed = true;
    engine::Logger::critical("storage", std::string(TEXT) + ": " + reason + " (" + path + ")");
  }
  // Repeated failures neither stack banners nor bring one back after its time is used up.
  if (s.pending || s.shownSeconds >= SHOWN_SECONDS) return;
  // Must be set before showIfPending(), which does nothing unless a problem is pending.
  s.pending = true;
  showIfPending(engine::Director::getInstance()->getRunningScene());
}

void SaveProblemNotice::showIfPending(engine::Scene* scene) {
  // The name lookup keeps a scene to one banner, however often this is called.
  if (!scene || !isPending() || scene->getChildByName("SaveProblemNotice")) return;
  if (auto* notice = create()) scene->addChild(notice, Z_ORDER, "SaveProblemNotice");
}

bool SaveProblemNotice::isPending() {
  return state().pending && state().shownSeconds < SHOWN_SECONDS;
}

void SaveProblemNotice::reset() { state() = NoticeState{}; }

SaveProblemNotice* SaveProblemNotice::create() { return engine::createRef<SaveProblemNotice>(); }

bool SaveProblemNotice::init() {
  if (!Node::init()) return false;
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  setContentSize({visible.width, BANNER_HEIGHT});
  // The band's lower edge sits one banner height below the top of the visible area.
  setPosition({origin.x, origin.y + visible.height - BANNER_HEIGHT});
  if (auto* band = engine::LayerColor::create(BANNER_COLOR, visible.width, BANNER_HEIGHT))
    addChild(band);
  if (auto* label = engine::Label::createWithTTF(TEXT, FONT_MANIA, FONT_SIZE)) {
    label->setPosition({visible.width / 2, BANNER_HEIGHT / 2});
    addChild(label);
  }
  scheduleUpdate();
  return true;
}

void SaveProblemNotice::update(float dt) {
  NoticeState& s = state();
  s.shownSeconds += dt;
  if (s.shownSeconds < SHOWN_SECONDS) return;
  s.pending = false;
  // Comes last, since leaving the parent may destroy this node.
  removeFromParentAndCleanup(true);
}

void SaveProblemNotice::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  info["secondsLeft"] = engine::Value(SHOWN_SECONDS - state().shownSeconds);
}
