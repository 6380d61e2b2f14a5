#pragma once

#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "popup/PopupListener.h"
#include "popup/PopupType.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class BasePopup;

// The process-wide registry of popups and of the listeners that hear their events.
//
// Every BasePopup registers itself in init and unregisters when it leaves the scene, so the
// manager knows which popups exist and which one is in front (the back key acts only on that
// one). It makes and shows the popups that need no arguments, through a table of popup kinds
// that each screen fills with its own (registerPopupKind), and crosses from one popup to
// another.
//
// Listeners are called in registration order. One that is removed during a dispatch (by itself,
// by another, or by its target's cleanup) hears nothing more, and stays alive until the call
// into it has returned. Main thread only.
class PopupManager {
 public:
  using Listener = std::function<void(engine::Node* popup, PopupEventType event)>;
  // Makes a new, initialised (so registered) and autoreleased popup, or null.
  using PopupFactory = std::function<BasePopup*()>;

  static constexpr int DEFAULT_Z_ORDER = 1000;

  static PopupManager* getInstance();
  // The singleton, or null when none exists; never creates one.
  static PopupManager* peekInstance();
  // Releases every registered popup and listener and deletes the singleton. The table of
  // popup kinds stays: it belongs to the program, not to one manager.
  static void destroyInstance();

  // ---- kinds of popup -----------------------------------------------------------------------
  // What createPopup / show make for the type; replaces an earlier factory of the type. An
  // empty factory removes the kind.
  static void registerPopupKind(PopupType type, PopupFactory factory);
  static bool isPopupKindRegistered(PopupType type);

  // ---- registry -----------------------------------------------------------------------------
  // No check for duplicates.
  void addPopup(BasePopup* popup);
  // The first occurrence, if any.
  void removePopup(BasePopup* popup);
  virtual engine::Vector<BasePopup*> getPopups() const;

  // Once per listener: a second registration changes nothing.
  void addListener(PopupListener* listener);
  void addListener(engine::Ref* target, PopupListener* listener);
  void removeListener(PopupListener* listener);
  // Every listener whose target is `target`.
  void removeListener(engine::Ref* target);
  std::size_t getListenerCount() const { return listeners_.size(); }
  void dispatchEvent(engine::Node* popup, PopupEventType event);

  // ---- queries ------------------------------------------------------------------------------
  // The oldest registered popup of the type, or null.
  static BasePopup* getPopup(PopupType type);
  static bool exists(PopupType type);
  // The newest registered popup whose own visibility flag is set, or null.
  static BasePopup* getFrontPopup();
  static int getPopupCount();
  static int getPopupCount(PopupType type);

  // ---- showing ------------------------------------------------------------------------------
  // A popup of a registered kind, not added to any scene; null for other kinds.
  static BasePopup* createPopup(PopupType type);
  // Creates the popup, forwards its events to `listener`, adds it to the current scene (at
  // DEFAULT_Z_ORDER for zOrder -1) and starts its enter action. Null, and nothing shown, for a
  // kind that createPopup does not make or when there is no scene.
  static BasePopup* show(const Listener& listener, PopupType type, int zOrder);
  static BasePopup* show(PopupType type, int zOrder);

  // `from` animates out, then `to` is added to the current scene and animates in; with `back`
  // set, `back` animates in again once `to` has finished its exit action (usually back = from).
  // The crossed popups run at CROSSING_TIME_SCALE until their action has finished. `listener`
  // hears every event of the crossed popups. The crossing ends (its listener is removed) when
  // `back` has entered again, or, without back, when `to` has finished its exit action; it also
  // ends when a crossed popup leaves the scene first. Refused (false) when from or to is null,
  // the same popup, `from` is not in a scene or already on its way out, or `to` already has a
  // parent.
  static bool cross(const Listener& listener, BasePopup* from, BasePopup* to, BasePopup* back);
  static bool cross(BasePopup* from, BasePopup* to, BasePopup* back);

  // "PopupInfo\n[\n", one "\t<TYPE> isVisible: <0|1>\n" per popup from the newest, then "]".
  static std::string getPopupInfo();

 protected:
  PopupManager() = default;
  virtual ~PopupManager();

 private:
  engine::Vector<BasePopup*> popups_;
  engine::Vector<PopupListener*> listeners_;
};
