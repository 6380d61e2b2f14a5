/*
 * Creates reference-counted listeners and moves the given callback into them; without one, the
 * callback stays empty.
 */
#include "popup/PopupListener.h"

#include "engine/base/Create.h"

PopupListener* PopupListener::create() { return engine::createRef<PopupListener>(); }

PopupListener* PopupListener::create(Callback callback) {
  return engine::createRef<PopupListener>(std::move(callback));
}

bool PopupListener::init(Callback callback) {
  onPopupEvent_ = std::move(callback);
  return true;
}
