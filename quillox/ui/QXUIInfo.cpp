/*
 * Writes a placement record to a node; anchor, position and visibility are overwritten even at
 * their defaults.
 */
#include "quillox/ui/QXUIInfo.h"

#include "engine/core/Node.h"

void QXUIInfo::apply(engine::Node* node) const {
  if (tag != -1) node->setTag(tag);
  if (zOrder != 0) node->setLocalZOrder(zOrder);
  node->setAnchorPoint(anchorPoint);
  node->setPosition(position);
  node->setVisible(visible);
}
