#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

namespace engine {

// A scene that shows the change from an outgoing scene to an incoming one over a duration.
// The Director replaces the running scene with the transition; when the transition calls
// finish(), the Director switches to the incoming scene and the outgoing one is cleaned up.
// Subclasses (fades and the like) run their effect from onEnter and call finish() at the end.
class TransitionScene : public Scene {
 public:
  TransitionScene() = default;
  static TransitionScene* create(float duration, Scene* incoming);
  bool init(float duration, Scene* incoming);

  Scene* getInScene() const { return inScene_.get(); }
  Scene* getOutScene() const { return outScene_.get(); }
  float getDuration() const { return duration_; }

  // Ends the transition: the incoming scene becomes the running one.
  void finish();
  // Hides the outgoing scene and shows the incoming one.
  void hideOutShowIn();

  void visit(Renderer* renderer, const AffineTransform& parentTransform,
             std::uint32_t parentFlags) override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;

 protected:
  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;
  float duration_ = 0.f;
  // Which scene draws on top while both are shown.
  bool inSceneOnTop_ = true;
};

}  // namespace engine
