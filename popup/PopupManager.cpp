/*
 * Keeps the registered popups and listeners, builds popups from a table of types and runs
 * crossings between popups. Events come in through dispatchEvent, which calls a snapshot of the
 * listeners in order. A crossing is itself such a listener: cross sets up a shared Crossing,
 * starts the exit of the first popup and adds the next when that exit reports back; from then on
 * the events of the crossed popups drive it to its end. The static queries go through getInstance
 * and so create the manager when there is none.
 */
#include "popup/PopupManager.h"

#include <map>
#include <memory>

#include "app/SceneManager.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"
#include "popup/BasePopup.h"

namespace {

PopupManager* gInstance = nullptr;

// A static of its own rather than a member, so the kinds survive destroyInstance and can be
// registered before a manager exists.
std::map<PopupType, PopupManager::PopupFactory>& popupKinds() {
  static std::map<PopupType, PopupManager::PopupFactory> kinds;
  return kinds;
}

// One crossing from a popup to another and, optionally, back.
struct Crossing {
  // Strong references: a crossed popup may leave the scene midway, and end still has to reset its
  // time scales.
  engine::RefPtr<BasePopup> from;
  engine::RefPtr<BasePopup> to;
  engine::RefPtr<BasePopup> back;
  PopupManager::Listener listener;
  // Registered with the manager, which owns it; plain so that the crossing owns no cycle.
  PopupListener* self = nullptr;
  // Set by the first enterBack. When `to` finishes its exit action and then leaves the scene, both
  // events ask for `back`, and the second must not start it again.
  bool backEntering = false;
  bool ended = false;

  bool isCrossed(const engine::Node* node) const {
    return node && (node == from.get() || node == to.get() || node == back.get());
  }

  // Runs once; the flag is set first, so a call that comes in during the clean-up returns at once.
  // peekInstance is used because getInstance would create a new manager while the old one is being
  // destroyed.
  void end() {
    if (ended) return;
    ended = true;
    for (BasePopup* popup : {from.get(), to.get(), back.get()}) {
      if (!popup) continue;
      popup->setEnterTimeScale(1.f);
      popup->setExitTimeScale(1.f);
    }
    if (PopupManager* manager = PopupManager::peekInstance()) manager->removeListener(self);
  }

  void enterBack() {
    if (backEntering || !back) return;
    backEntering = true;
    // A `back` that is no longer in a running scene cannot animate in, so no finishing event would
    // come to end the crossing.
    if (back->isRunning())
      back->runEnterAction(nullptr);
    else
      end();
  }

  void onPopupEvent(engine::Node* node, PopupEventType event) {
    if (ended || !isCrossed(node)) return;
    if (listener) listener(node, event);
    // The listener is outside code and may have ended the crossing during its call.
    if (ended) return;
    auto* popup = static_cast<BasePopup*>(node);
    // With back = from, the normal course is: the exit of `from` resets its exit scale, the exit
    // of `to` calls enterBack, and the enter of `from` ends the crossing. An earlier enter event
    // of `from` does not end it, because backEntering is still false.
    switch (event) {
      case PopupEventType::ENTER_ACTION_FINISHED:
        popup->setEnterTimeScale(1.f);
        if (back && popup == back.get() && backEntering) end();
        break;
      case PopupEventType::EXIT_ACTION_FINISHED:
        popup->setExitTimeScale(1.f);
        if (popup == to.get()) {
          if (back)
            enterBack();
          else
            end();
        }
        break;
      case PopupEventType::EXIT:
        // `to` dismissed without its exit action still brings `back` in; a popup that leaves
        // otherwise ends the crossing, so no listener stays behind for popups that are gone.
        if (popup == to.get() && back)
          enterBack();
        else
          end();
        break;
      default:
        break;
    }
  }
};

}  // namespace

PopupManager* PopupManager::getInstance() {
  if (!gInstance) gInstance = new PopupManager();
  return gInstance;
}

PopupManager* PopupManager::peekInstance() { return gInstance; }

void PopupManager::destroyInstance() {
  PopupManager* instance = gInstance;
  // Cleared before the delete, so that peekInstance already answers null while the destructor
  // releases popups and listeners.
  gInstance = nullptr;
  delete instance;
}

PopupManager::~PopupManager() {
  // Cleared before the members go, so a popup released here finds no manager to leave.
  engine::Vector<BasePopup*> popups;
  popups.swap(popups_);
  engine::Vector<PopupListener*> listeners;
  listeners.swap(listeners_);
}

void PopupManager::registerPopupKind(PopupType type, PopupFactory factory) {
  if (factory)
    popupKinds()[type] = std::move(factory);
  else
    popupKinds().erase(type);
}

bool PopupManager::isPopupKindRegistered(PopupType type) { return popupKinds().count(type) > 0; }

engine::Vector<BasePopup*> PopupManager::getPopups() const { return popups_; }

void PopupManager::addPopup(BasePopup* popup) {
  if (popup) popups_.pushBack(popup);
}

void PopupManager::removePopup(BasePopup* popup) {
  if (popup) popups_.eraseObject(popup);
}

void PopupManager::addListener(PopupListener* listener) {
  if (listener && !listeners_.contains(listener)) listeners_.pushBack(listener);
}

void PopupManager::addListener(engine::Ref* target, PopupListener* listener) {
  if (!listener) return;
  listener->setTarget(target);
  addListener(listener);
}

void PopupManager::removeListener(PopupListener* listener) {
  if (listener) listeners_.eraseObject(listener);
}

void PopupManager::removeListener(engine::Ref* target) {
  if (!target) return;
  // The list is rebuilt and swapped in, so the loop does not erase from what it walks. The dropped
  // listeners are released with the old list, after listeners_ has its new content.
  engine::Vector<PopupListener*> kept;
  for (PopupListener* listener : listeners_)
    if (listener->getTarget() != target) kept.pushBack(listener);
  listeners_.swap(kept);
}

void PopupManager::dispatchEvent(engine::Node* popup, PopupEventType event) {
  // The snapshot keeps every listener alive until its call has returned.
  const engine::Vector<PopupListener*> snapshot = listeners_;
  for (PopupListener* listener : snapshot) {
    // A listener removed by an earlier call in this round is skipped. One added during the round
    // is not in the snapshot and first hears the next event.
    if (!listeners_.contains(listener)) continue;
    const PopupListener::Callback& callback = listener->getOnPopupEvent();
    if (callback) callback(popup, event);
  }
}

BasePopup* PopupManager::getPopup(PopupType type) {
  for (BasePopup* popup : getInstance()->popups_)
    if (popup->getType() == type) return popup;
  return nullptr;
}

bool PopupManager::exists(PopupType type) { return getPopup(type) != nullptr; }

BasePopup* PopupManager::getFrontPopup() {
  const auto& popups = getInstance()->popups_;
  // Counts down without going below zero in an unsigned index: three popups give 2, 1, 0, and an
  // empty list ends at once.
  for (std::size_t i = popups.size(); i-- > 0;)
    if (popups[i]->isVisible()) return popups[i];
  return nullptr;
}

int PopupManager::getPopupCount() { return static_cast<int>(getInstance()->popups_.size()); }

int PopupManager::getPopupCount(PopupType type) {
  int count = 0;
  for (BasePopup* popup : getInstance()->popups_)
    if (popup->getType() == type) ++count;
  return count;
}

BasePopup* PopupManager::createPopup(PopupType type) {
  auto it = popupKinds().find(type);
  if (it == popupKinds().end()) return nullptr;
  // A copy: the factory may register kinds itself.
  PopupFactory factory = it->second;
  return factory();
}

BasePopup* PopupManager::show(const Listener& listener, PopupType type, int zOrder) {
  engine::Scene* scene = SceneManager::getScene();
  // Checked first: a popup made without a scene to show it in would stay registered for good.
  if (!scene || !isPopupKindRegistered(type)) return nullptr;
  BasePopup* popup = createPopup(type);
  if (!popup) return nullptr;
  // Set before the popup joins the scene, so the listener also hears events raised while it is
  // being added and entering.
  popup->setOnPopupEventListener([listener](engine::Node* node, PopupEventType event) {
    if (listener) listener(node, event);
  });
  // -1 stands for the default and so cannot be asked for as a real z order.
  scene->addChild(popup, zOrder == -1 ? DEFAULT_Z_ORDER : zOrder);
  popup->runEnterAction(nullptr);
  return popup;
}

BasePopup* PopupManager::show(PopupType type, int zOrder) { return show(nullptr, type, zOrder); }

bool PopupManager::cross(const Listener& listener, BasePopup* from, BasePopup* to,
                         BasePopup* back) {
  if (!from || !to || from == to || back == to) return false;
  // `to` must have no parent because the exit callback below adds it to the scene, and a node can
  // have only one parent.
  if (!from->isRunning() || from->isRunningExitAction() || to->getParent()) return false;
  if (!SceneManager::getScene()) return false;

  // Shared by the registered listener and the exit callback, so it lives until both have let go of
  // it.
  auto crossing = std::make_shared<Crossing>();
  crossing->from = from;
  crossing->to = to;
  crossing->back = back;
  crossing->listener = listener;
  for (BasePopup* popup : {from, to, back}) {
    if (!popup) continue;
    popup->setEnterTimeScale(BasePopup::CROSSING_TIME_SCALE);
    popup->setExitTimeScale(BasePopup::CROSSING_TIME_SCALE);
  }
  PopupListener* self = PopupListener::create([crossing](engine::Node* node, PopupEventType event) {
    crossing->onPopupEvent(node, event);
  });
  crossing->self = self;
  // Registered before the exit starts, so that events raised from within runExitAction already
  // reach the crossing.
  getInstance()->addListener(self);

  from->runExitAction([crossing] {
    // The crossing may have ended while `from` was animating, for instance because `from` left the
    // scene; `to` must then not appear.
    if (crossing->ended) return;
    // Asked for again, since the scene may have changed during the animation; `to` may also have
    // been given a parent meanwhile, and then the crossing ends without showing it.
    engine::Scene* scene = SceneManager::getScene();
    BasePopup* next = crossing->to.get();
    if (!scene || next->getParent()) {
      crossing->end();
      return;
    }
    scene->addChild(next, DEFAULT_Z_ORDER);
    next->runEnterAction(nullptr);
  });
  return true;
}

bool PopupManager::cross(BasePopup* from, BasePopup* to, BasePopup* back) {
  return cross(nullptr, from, to, back);
}

std::string PopupManager::getPopupInfo() {
  std::string info = "PopupInfo\n[\n";
  const auto& popups = getInstance()->popups_;
  for (std::size_t i = popups.size(); i-- > 0;) {
    info += "\t";
    info += getPopupTypeName(popups[i]->getType());
    info += " isVisible: ";
    info += popups[i]->isVisible() ? "1" : "0";
    info += "\n";
  }
  info += "]";
  return info;
}
