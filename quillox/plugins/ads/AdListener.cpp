/*
 * Builds a listener for one advert type; init only stores that type.
 */
#include "quillox/plugins/ads/AdListener.h"

#include "engine/base/Create.h"

AdListener* AdListener::create(AdType type) { return engine::createRef<AdListener>(type); }

bool AdListener::init(AdType type) {
  type_ = type;
  return true;
}
