#pragma once

#include "quillox/ui/QXTouchEventType.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

// What scenes and popups hear from the application and from the widgets they own. The
// defaults accept everything and do nothing, so an owner overrides only what it handles.
class QXNodeListener {
 public:
  virtual ~QXNodeListener() = default;

  // The application went to the background / came back. True: handled.
  virtual bool onApplicationEnterBackground() { return true; }
  virtual bool onApplicationEnterForeground() { return true; }
  // The Back key was released. Overrides return false when the press is to be ignored.
  virtual bool onBackKeyReleased() { return true; }
  // A widget owned by the listener was clicked / touched.
  virtual void onClick(engine::Node* sender) { (void)sender; }
  virtual void onTouch(engine::Node* sender, engine::Touch* touch, QXTouchEventType type) {
    (void)sender;
    (void)touch;
    (void)type;
  }
};
