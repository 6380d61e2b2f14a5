// The game configuration's decrypted text.
#include "data/GameConfiguration.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same configuration object serves each input, so a parse may start from what earlier inputs
  // left behind.
  auto* config = GameConfiguration::getInstance();
  config->parse(fuzz::text(data, size));
  (void)config->getWorldMapSize();
  (void)config->getStoreUrl();
  (void)config->getMoreGamesUrl();
  return 0;
}
