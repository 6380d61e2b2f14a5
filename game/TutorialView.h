#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

// What a tutorial step leaves usable: a rectangle of the screen (world points), or the world
// box of a node taken when the step starts. Neither: the whole screen is blocked.
struct TutorialConfig {
  engine::Rect focusRect;
  engine::Node* focusNode = nullptr;
};

// The full-window overlay of one tutorial step. Touches inside the focus box go through to the
// game below (after the focus listener hears of them); every other touch is swallowed and
// reported to the touch listener. While the overlay or an ancestor is hidden it takes nothing.
class TutorialView : public engine::Node {
 public:
  using Listener = std::function<void(engine::Node* view)>;

  static TutorialView* create(const TutorialConfig& config);
  TutorialView() = default;
  bool init(const TutorialConfig& config);

  virtual const TutorialConfig& getConfig() const { return config_; }
  virtual const Listener& getOnFocusBoxTouchListener() const { return onFocusBoxTouchListener_; }
  virtual void setOnFocusBoxTouchListener(Listener listener) {
    onFocusBoxTouchListener_ = std::move(listener);
  }
  virtual const Listener& getOnTouchListener() const { return onTouchListener_; }
  virtual void setOnTouchListener(Listener listener) { onTouchListener_ = std::move(listener); }

  // "focus": [x, y, width, height] of the focus box in world points (all 0 for none).
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void initFocusBox();

  TutorialConfig config_;
  Listener onFocusBoxTouchListener_;
  Listener onTouchListener_;
};
