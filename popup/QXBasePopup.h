#pragma once

#include <cstdint>
#include <functional>

#include "app/QXNodeListener.h"
#include "engine/base/Color.h"
#include "engine/core/Node.h"

namespace engine::ui {
class Layout;
}

// A modal window: a node as large as the window, added on top of a scene, with a background
// view (the dimming layer, z-order -1) and a content view (the popup's own widgets, z-order 1).
// While it and its ancestors are visible it claims every touch that reaches it, so nothing
// below can be pressed; the back key reaches onBackKeyReleased.
//
// The background fade and (in BasePopup) the slide lock the screen's touches while they run.
// A popup that leaves the scene while one of them still runs lifts that lock itself, so no
// lock outlives the popup that took it.
class QXBasePopup : public engine::Node, public QXNodeListener {
 public:
  using DismissListener = std::function<void(engine::Node* popup)>;
  using Callback = std::function<void()>;

  QXBasePopup();

  // Builds the two views, then the touch and back-key listeners. Subclasses call the base first.
  bool init() override;

  // Called by init, in this order, before the listeners exist; overrides call the base first
  // (or make a view of their own and hand it to the setter).
  virtual void initBackgroundView();
  virtual void initContentView();
  // The tag handed on is the child's own tag, unless that is -1; then `tag`.
  virtual void addBackgroundChild(engine::Node* child, int zOrder, int tag);
  virtual void addContentChild(engine::Node* child, int zOrder, int tag);

  // The dismiss listener, then removal from the parent (with cleanup). Safe to call from any
  // callback of the popup: it keeps itself alive meanwhile.
  virtual void dismiss();

  // Fades the background view from one opacity to another (0..255) with screen touches locked,
  // then unlocks and calls onFinished.
  virtual void runBackgroundFadeAction(const Callback& onFinished, float duration,
                                       float fromOpacity, float toOpacity);
  virtual void runBackgroundFadeInAction(const Callback& onFinished, float duration);
  virtual void runBackgroundFadeOutAction(const Callback& onFinished, float duration);

  virtual engine::ui::Layout* getBackgroundView() const { return backgroundView_; }
  virtual void setBackgroundView(engine::ui::Layout* view) { backgroundView_ = view; }
  virtual engine::Node* getContentView() const { return contentView_; }
  virtual void setContentView(engine::Node* view) { contentView_ = view; }
  virtual DismissListener getOnDismissListener() const { return onDismissListener_; }
  virtual void setOnDismissListener(DismissListener listener) {
    onDismissListener_ = std::move(listener);
  }

  void onExit() override;

 protected:
  // Locks screen touches for an action of this popup; the matching release unlocks them again
  // (the lock is one flag, so the first action to end unlocks, as every lock user expects).
  void lockScreenTouchForAction();
  void releaseScreenTouchForAction();

 private:
  // Plain pointers: both views are children of the popup.
  engine::ui::Layout* backgroundView_ = nullptr;
  engine::Node* contentView_ = nullptr;
  DismissListener onDismissListener_;
  // Lock-taking actions of this popup still running.
  int touchLockActions_ = 0;
};
