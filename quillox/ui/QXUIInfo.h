#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Where a node goes, in one record: tag, z-order, anchor, position and visibility, applied in
// one call. `file` is the picture the caller makes the node from; apply() does not use it.
struct QXUIInfo {
  // -1 leaves the node's tag as it is.
  int tag = -1;
  // 0 leaves the node's z-order as it is.
  int zOrder = 0;
  engine::Vec2 anchorPoint;
  engine::Vec2 position;
  std::string file;
  bool visible = true;

  QXUIInfo() = default;
  QXUIInfo(int tag, int zOrder, const engine::Vec2& anchorPoint, const engine::Vec2& position,
           std::string file)
      : tag(tag),
        zOrder(zOrder),
        anchorPoint(anchorPoint),
        position(position),
        file(std::move(file)) {}
  QXUIInfo(int tag, int zOrder) : tag(tag), zOrder(zOrder) {}
  QXUIInfo(int tag, std::string file) : tag(tag), file(std::move(file)) {}
  QXUIInfo(int tag, const engine::Vec2& anchorPoint, const engine::Vec2& position, std::string file,
           bool visible)
      : tag(tag),
        anchorPoint(anchorPoint),
        position(position),
        file(std::move(file)),
        visible(visible) {}
  QXUIInfo(int tag, const engine::Vec2& anchorPoint, const engine::Vec2& position, std::string file)
      : tag(tag), anchorPoint(anchorPoint), position(position), file(std::move(file)) {}
  QXUIInfo(const engine::Vec2& anchorPoint, const engine::Vec2& position, std::string file)
      : anchorPoint(anchorPoint), position(position), file(std::move(file)) {}
  explicit QXUIInfo(std::string file) : file(std::move(file)) {}

  void apply(engine::Node* node) const;
};
