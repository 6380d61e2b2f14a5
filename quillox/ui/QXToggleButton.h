#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"

// A two-state image button: each release on it asks the selected listener about the new state,
// and the listener may refuse the change by returning true. The pressed look is the engine
// button's zoom (it has no pressed picture).
class QXToggleButton : public engine::ui::Button {
 public:
  // Takes the state the button would change to; true refuses the change.
  using OnSelectedListener = std::function<bool(bool selected)>;

  // Empty names leave that picture out.
  static QXToggleButton* create(const std::string& offImage, const std::string& onImage,
                                const std::string& disabledImage = "");

  QXToggleButton() = default;
  using engine::ui::Button::init;
  virtual bool init(const std::string& offImage, const std::string& onImage,
                    const std::string& disabledImage);

  virtual bool isSelected() const { return selected_; }
  // Shows the matching picture; the listener is not asked.
  void setSelected(bool selected);
  virtual OnSelectedListener getOnSelectedListener() const { return onSelectedListener_; }
  virtual void setOnSelectedListener(OnSelectedListener listener) {
    onSelectedListener_ = std::move(listener);
  }

  // "selected": the state shown.
  void addDumpInfo(engine::ValueMap& info) const override;

 protected:
  void releaseUpEvent() override;

 private:
  std::string offImage_;
  std::string onImage_;
  std::string disabledImage_;
  bool selected_ = false;
  OnSelectedListener onSelectedListener_;
};
