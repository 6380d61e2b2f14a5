/*
 * Lets an interval action follow a curve by changing the progress it is given, not its duration.
 * EaseAction holds the inner action and passes it the curve's value for its own t; the named
 * structs only supply a curve, and for some a parameter, to EaseAction::create. They are not
 * action types themselves, so what comes back is an EaseAction whichever name was used. The
 * wrapper starts and stops the inner action, which must not be run separately at the same time.
 */
#pragma once

#include "engine/actions/Tween.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

// Runs an interval action along an easing curve instead of linearly.
class EaseAction : public ActionInterval {
 public:
  static EaseAction* create(ActionInterval* action, tween::Function curve, float param = 0.f);
  bool init(ActionInterval* action, tween::Function curve, float param);
  EaseAction* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<ActionInterval> inner_;
  tween::Function curve_ = tween::linear;
  // Handed to the curve together with t; the easings without a parameter leave it at 0.
  float param_ = 0.f;
};

// Named easings, e.g. EaseSineOut::create(MoveTo::create(0.25f, p)).
#define ENGINE_EASE(Name, curve)                        \
  struct Name {                                         \
    static EaseAction* create(ActionInterval* action) { \
      return EaseAction::create(action, curve);         \
    }                                                   \
  }
#define ENGINE_EASE_WITH_PARAM(Name, curve, defaultParam)                           \
  struct Name {                                                                     \
    static EaseAction* create(ActionInterval* action, float param = defaultParam) { \
      return EaseAction::create(action, curve, param);                              \
    }                                                                               \
  }

ENGINE_EASE_WITH_PARAM(EaseIn, tween::easeIn, 2.f);
ENGINE_EASE_WITH_PARAM(EaseOut, tween::easeOut, 2.f);
ENGINE_EASE_WITH_PARAM(EaseInOut, tween::easeInOut, 2.f);
ENGINE_EASE(EaseSineIn, tween::sineIn);
ENGINE_EASE(EaseSineOut, tween::sineOut);
ENGINE_EASE(EaseSineInOut, tween::sineInOut);
ENGINE_EASE(EaseQuadIn, tween::quadIn);
ENGINE_EASE(EaseQuadOut, tween::quadOut);
ENGINE_EASE(EaseQuadInOut, tween::quadInOut);
ENGINE_EASE(EaseCubicIn, tween::cubicIn);
ENGINE_EASE(EaseCubicOut, tween::cubicOut);
ENGINE_EASE(EaseCubicInOut, tween::cubicInOut);
ENGINE_EASE(EaseExponentialIn, tween::expoIn);
ENGINE_EASE(EaseExponentialOut, tween::expoOut);
ENGINE_EASE(EaseExponentialInOut, tween::expoInOut);
// Back curves leave the range 0 to 1: backIn dips below 0 early on and backOut passes 1 before the
// end. The inner action receives those values as they are.
ENGINE_EASE(EaseBackIn, tween::backIn);
ENGINE_EASE(EaseBackOut, tween::backOut);
ENGINE_EASE(EaseBackInOut, tween::backInOut);
ENGINE_EASE_WITH_PARAM(EaseElasticIn, tween::elasticIn, 0.3f);
ENGINE_EASE_WITH_PARAM(EaseElasticOut, tween::elasticOut, 0.3f);
ENGINE_EASE_WITH_PARAM(EaseElasticInOut, tween::elasticInOut, 0.45f);
// Bounce curves fall back on the way to 1. A Sequence inside one does not reopen a child it has
// finished.
ENGINE_EASE(EaseBounceIn, tween::bounceIn);
ENGINE_EASE(EaseBounceOut, tween::bounceOut);
ENGINE_EASE(EaseBounceInOut, tween::bounceInOut);

#undef ENGINE_EASE
#undef ENGINE_EASE_WITH_PARAM

}  // namespace engine
