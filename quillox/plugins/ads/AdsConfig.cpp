/*
 * Looks up a network's configuration name by its enum value.
 */
#include "quillox/plugins/ads/AdsConfig.h"

std::string_view getAdPlatformName(AdPlatform platform) {
  // A negative value wraps to a huge index, so the single upper-bound check covers it too.
  const auto index = static_cast<std::size_t>(platform);
  return index < AD_PLATFORM_NAMES.size() ? AD_PLATFORM_NAMES[index] : std::string_view();
}
