/*
 * Wraps the children's drawing in stencil calls on the renderer and passes scene events on to a
 * stencil node held outside the child list. The enter, exit and cleanup hooks forward each event
 * by hand, and setStencil brings a stencil swapped in mid-run up to date. Drawing keeps one order:
 * begin clip, stencil, begin content, children, end clip.
 */
#include "engine/render/ClippingNode.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createRef<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createRef<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  return true;
}

ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil_.get() == stencil) return;
  // The old stencil leaves before the assignment, which may drop its last reference.
  if (stencil_ && stencil_->isRunning()) {
    stencil_->onExitTransitionDidStart();
    stencil_->onExit();
  }
  stencil_ = stencil;
  if (stencil_ && isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The guard keeps a stencil that already runs from entering twice.
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                         std::uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!renderer) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const bool hasStencil = stencil_ && stencil_->isVisible();
  if (!hasStencil) {
    // Nothing to cut with: an inverted clip shows everything, a plain one nothing.
    if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // This node's world transform, computed without touching its dirty state: Node::visit
  // below does that for the children.
  const AffineTransform world = parentTransform * getNodeToParentTransform();
  renderer->beginStencilClip(inverted_, alphaThreshold_);
  // If only this node moved, parentFlags carries no sign of it, so the dirty bit is forced to make
  // the stencil take up the new world transform.
  stencil_->visit(renderer, world, parentFlags | VISIT_TRANSFORM_DIRTY);
  renderer->beginStencilContent();
  // Takes parentTransform, not world: Node::visit applies this node's own transform, which would
  // otherwise count twice.
  Node::visit(renderer, parentTransform, parentFlags);
  renderer->endStencilClip();
}

}  // namespace engine
