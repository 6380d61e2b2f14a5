/*
 * Draws a progress ring for a percentage: a dark disc, a full grey track and a yellow arc over it,
 * clockwise from the top. Creation and later changes both go through setPercent, which limits the
 * value and redraws the whole shape.
 */
#include "map/KeptBoardRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Create.h"
#include "engine/render/DrawNode.h"

namespace {

constexpr engine::Color4F DISC{0.12f, 0.15f, 0.2f, 1.f};
constexpr engine::Color4F TRACK{0.42f, 0.47f, 0.53f, 1.f};
constexpr engine::Color4F FILL{1.f, 0.82f, 0.1f, 1.f};
// Steps of a whole turn: smooth at the ring's size, and few vertices.
constexpr int STEPS = 40;

// The part of the ring from the top, clockwise, over `turn` of a whole turn, as quads.
void drawArc(engine::DrawNode* shape, float inner, float outer, float turn,
             const engine::Color4F& color) {
  // Rounded up, so a small share still shows: 1 percent gives 0.4, hence one step, and 34 percent
  // gives 13.6, hence 14.
  const int steps = static_cast<int>(std::ceil(STEPS * turn));
  for (int i = 0; i < steps; ++i) {
    // Starts at a quarter turn, the top, and subtracts to go clockwise. Dividing by the rounded
    // step count makes the arc end exactly at `turn`.
    const float a0 = std::numbers::pi_v<float> / 2.f -
                     2.f * std::numbers::pi_v<float> * turn * static_cast<float>(i) / steps;
    const float a1 = std::numbers::pi_v<float> / 2.f -
                     2.f * std::numbers::pi_v<float> * turn * static_cast<float>(i + 1) / steps;
    // Corners in order around the outline; inner, outer, inner, outer would cross itself.
    const engine::Vec2 quad[4] = {{inner * std::cos(a0), inner * std::sin(a0)},
                                  {outer * std::cos(a0), outer * std::sin(a0)},
                                  {outer * std::cos(a1), outer * std::sin(a1)},
                                  {inner * std::cos(a1), inner * std::sin(a1)}};
    shape->drawSolidPoly(quad, 4, color);
  }
}

}  // namespace

KeptBoardRing* KeptBoardRing::create(int percent) {
  return engine::createRef<KeptBoardRing>(percent);
}

bool KeptBoardRing::init(int percent) {
  if (!Node::init()) return false;
  setContentSize({2.f * (RADIUS + 1.f), 2.f * (RADIUS + 1.f)});
  setAnchorPoint({0.5f, 0.5f});
  shape_ = engine::DrawNode::create();
  // Moves the drawing's origin to the middle of the box, so the ring is drawn around (0, 0).
  shape_->setPosition(RADIUS + 1.f, RADIUS + 1.f);
  addChild(shape_);
  // Needs shape_ to exist, since setting the percentage redraws at once.
  setPercent(percent);
  return true;
}

void KeptBoardRing::setPercent(int percent) {
  // Out-of-range values are limited: 120 becomes 100 and -5 becomes 0.
  percent_ = std::clamp(percent, 0, 100);
  redraw();
}

void KeptBoardRing::redraw() {
  // Without clearing, a lower percentage would leave the longer old arc visible.
  shape_->clear();
  shape_->drawSolidCircle({0.f, 0.f}, RADIUS + 1.f, 0.f, STEPS, DISC);
  const float outer = RADIUS - 1.f, inner = outer - THICKNESS;
  drawArc(shape_, inner, outer, 1.f, TRACK);
  if (percent_ > 0) drawArc(shape_, inner, outer, static_cast<float>(percent_) / 100.f, FILL);
}

void KeptBoardRing::addDumpInfo(engine::ValueMap& info) const {
  Node::addDumpInfo(info);
  info["keptShare"] = engine::Value(percent_);
}
