#pragma once

#include "engine/core/Node.h"

namespace engine {
class DrawNode;
}

// The small progress ring a map marker wears while one of its puzzle's boards is kept
// unfinished: a dark disc with a light track, filled clockwise from the top by the share of the
// picture that lies on the board.
class KeptBoardRing : public engine::Node {
 public:
  static constexpr float RADIUS = 12.f;
  static constexpr float THICKNESS = 5.f;

  static KeptBoardRing* create(int percent);
  KeptBoardRing() = default;
  bool init(int percent);

  // 0 .. 100; values outside are held to that range.
  void setPercent(int percent);
  int getPercent() const { return percent_; }

  // "keptShare": the percent shown.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  void redraw();

  engine::DrawNode* shape_ = nullptr;
  int percent_ = 0;
};
