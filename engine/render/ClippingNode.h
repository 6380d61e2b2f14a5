#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or, inverted, only where it does not).
//
// The stencil is not a child: it is drawn into the stencil buffer, in this node's space, right
// before the children, and it enters and leaves the scene with this node (its actions run).
// With an alpha threshold below 1 only the stencil's texels whose alpha is above the threshold
// count (a round sprite cuts a round hole); at 1 whole quads count.
//
// Without a stencil nothing is clipped away when inverted, and everything is when not.
class ClippingNode : public Node {
 public:
  ClippingNode() = default;
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  bool init() override;
  virtual bool init(Node* stencil);

  Node* getStencil() const { return stencil_.get(); }
  void setStencil(Node* stencil);
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // 0 to 1; default 1.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }

  void visit(Renderer* renderer, const AffineTransform& parentTransform,
             std::uint32_t parentFlags) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

 protected:
  ~ClippingNode() override;

 private:
  RefPtr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1.f;
};

}  // namespace engine
