/*
 * Keeps an on/off flag and reloads the button's normal picture to match it. A release runs the
 * base button's handling first, then consults the listener, and flips the flag only if the change
 * is not refused.
 */
#include "quillox/ui/QXToggleButton.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

QXToggleButton* QXToggleButton::create(const std::string& offImage, const std::string& onImage,
                                       const std::string& disabledImage) {
  return engine::createRef<QXToggleButton>(offImage, onImage, disabledImage);
}

bool QXToggleButton::init(const std::string& offImage, const std::string& onImage,
                          const std::string& disabledImage) {
  if (!engine::ui::Button::init(offImage, "", disabledImage)) return false;
  offImage_ = offImage;
  onImage_ = onImage;
  disabledImage_ = disabledImage;
  return true;
}

void QXToggleButton::releaseUpEvent() {
  engine::ui::Button::releaseUpEvent();
  // The listener may remove the button, whose members are still used after it returns.
  engine::RefPtr<QXToggleButton> keep(this);
  // Read before the listener runs, so a setSelected call made inside it is overwritten unless it
  // returns true.
  const bool old = selected_;
  if (onSelectedListener_) {
    // A copy: the listener may replace itself.
    OnSelectedListener listener = onSelectedListener_;
    if (listener(!old)) return;
  }
  selected_ = !old;
  loadTextureNormal(selected_ ? onImage_ : offImage_);
}

void QXToggleButton::setSelected(bool selected) {
  selected_ = selected;
  loadTextureNormal(selected ? onImage_ : offImage_);
}

void QXToggleButton::addDumpInfo(engine::ValueMap& info) const {
  engine::ui::Button::addDumpInfo(info);
  info["selected"] = engine::Value(selected_);
}
