#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class FrameAnimation;
class LayerColor;
class Node;
class Touch;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace engine

// Stateless helpers every screen uses: full-window touch blockers and backgrounds, world
// bounding boxes and hit tests (a box test and an even-odd polygon test), recursive pause and
// cascade switches, and frame-animation building. Nodes passed in belong to the caller; null is
// tolerated only where a function says so.
//
// A world bounding box here is not the engine's transformed box: the node's own scale and
// rotation are ignored unless scale factors are given, and only its position is taken to world
// space, so a pulsing button keeps one hit area.
class QXNodeUtils {
 public:
  // Anchor (0, 0), position (0, 0), size (0, 0); returns the node.
  static engine::Node* createZeroSizeNode(engine::Node* node);
  // Anchor (0, 0), position (0, 0), the window's size; returns the node.
  static engine::Node* createWinSizeNode(engine::Node* node);
  // A window-sized widget that swallows every touch reaching it.
  static engine::ui::Widget* createTouchNode();
  // The same with a window-sized layer of `color` inside: a dimming blocker.
  static engine::ui::Widget* createTouchNode(const engine::Color4B& color);
  // A zero-sized node whose listener (scene-graph priority) swallows every finger but the
  // first, so that only one finger reaches what is drawn below it.
  static engine::Node* createSwallowMultiTouchNode();
  // A layer of `color` as large as `node`, positioned by its anchor at (0, 0); not added.
  static engine::LayerColor* createBackgroundNode(engine::Node* node, const engine::Color4B& color);
  // Scales the node so that its content size is shown at `size`.
  static void scale(engine::Node* node, const engine::Size& size);

  // Moves the nodes' X so that the group's world boxes are centred in a band `area` wide.
  static void alignCenterHorizontal(const engine::Size& area,
                                    const std::vector<engine::Node*>& nodes);
  static void alignCenterHorizontal(const std::vector<engine::Node*>& nodes);

  static engine::Rect getBoundingBoxInWorld(engine::Node* node, float scaleX, float scaleY);
  static engine::Rect getBoundingBoxInWorld(engine::Node* node, bool useScale = false);
  // Size of the union of the children's world boxes (meaningless without children).
  static engine::Size getChildrenBoundingSize(engine::Node* node);
  // False if the node or an ancestor is hidden; true for null.
  static bool hasVisibleParents(const engine::Node* node);

  // The box test includes the edges; the polygon test is the even-odd crossing test.
  static bool isPointInside(engine::Node* node, const engine::Vec2& point, bool usePolygon = false);
  static bool isTouchInside(engine::Node* node, engine::Touch* touch, bool usePolygon = false);
  // The content rectangle's corners (0, 0), (w, 0), (w, h), (0, h) in world space; the node
  // must have a parent.
  static std::vector<engine::Vec2> getPolygon(engine::Node* node);
  static bool containsPoint(const std::vector<engine::Vec2>& polygon, const engine::Vec2& point);
  // True if at least one of the points is inside.
  static bool containsPoint(const std::vector<engine::Vec2>& polygon,
                            const std::vector<engine::Vec2>& points);
  // The rectangle's corners as points: a rectangle around the polygon with no corner inside
  // it gives false.
  static bool containsPoint(const std::vector<engine::Vec2>& polygon, const engine::Rect& rect);

  // The engine's pause / resume (schedules, actions, listeners) of the node and its subtree.
  static void recursivePause(engine::Node* node);
  static void recursiveResume(engine::Node* node);
  // Schedules and actions only; listeners keep running.
  static void recursivePauseSchedulerAndActions(engine::Node* node);
  static void recursiveResumeSchedulerAndActions(engine::Node* node);
  static void recursiveCascadeOpacityEnabled(engine::Node* node, bool enabled);
  static void recursiveCascadeColorEnabled(engine::Node* node, bool enabled);

  // Loads the three pictures as local files; nothing for a null button.
  static void setButtonImage(engine::ui::Button* button, const std::string& normal,
                             const std::string& pressed, const std::string& disabled);
  // One frame per file, in order, `delayPerUnit` seconds each.
  static engine::FrameAnimation* createAnimation(const std::vector<std::string>& files,
                                                 float delayPerUnit);
};
