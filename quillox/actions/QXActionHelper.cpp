/*
 * Starts a move by setting the position first, since the move action begins from wherever the node
 * then stands.
 */
#include "quillox/actions/QXActionHelper.h"

#include "engine/actions/IntervalActions.h"
#include "engine/core/Node.h"

void QXActionHelper::runMoveAction(engine::Node* node, const engine::Vec2& from,
                                   const engine::Vec2& to, float duration, bool stopAllActions) {
  if (stopAllActions) node->stopAllActions();
  node->setPosition(from);
  node->runAction(engine::MoveTo::create(duration, to));
}
