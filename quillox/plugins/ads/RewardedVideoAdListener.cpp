/*
 * Builds rewarded-video listeners through the engine's createRef helper.
 */
#include "quillox/plugins/ads/RewardedVideoAdListener.h"

#include "engine/base/Create.h"

RewardedVideoAdListener* RewardedVideoAdListener::create() {
  return engine::createRef<RewardedVideoAdListener>();
}
