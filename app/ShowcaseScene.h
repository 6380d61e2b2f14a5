#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Label;
}

namespace tessaroam {

// One screen of what the engine draws and how its widgets behave, shown by
// `tessaroam --showcase`: a gradient layout, a label with an outline, a sprite seen through a
// hole that an inverted clipping node cuts into a panel, a frame-animated sprite, a button that
// counts its clicks, a scrolled horizontal list of coloured items with its scroll bar, and a
// skeletal animation playing.
//
// It uses the generated resources (images, the logo skeleton, the game font); a missing file
// leaves its part empty and the rest of the screen as it is. Without a design size chosen by
// the program it lays itself out on the phone design size.
class ShowcaseScene : public engine::Scene {
 public:
  ShowcaseScene() = default;
  static ShowcaseScene* create();
  bool init() override;

  int getClickCount() const { return clicks_; }

 private:
  void addBackground();
  void addTitle();
  void addClippedSprite();
  void addFrameAnimation();
  void addButton();
  void addList();
  void addSkeleton();

  engine::Label* clickLabel_ = nullptr;
  int clicks_ = 0;
};

}  // namespace tessaroam
