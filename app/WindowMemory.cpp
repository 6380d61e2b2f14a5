/*
 * Keeps a window rectangle as four separate integers in the key/value store, and refuses a width
 * or height of zero or less both when reading and when writing.
 */
#include "app/WindowMemory.h"

#include "engine/storage/KeyValueStore.h"

std::optional<engine::sdl::ScreenRect> WindowMemory::load() {
  auto* store = engine::KeyValueStore::getInstance();
  for (const char* key : {KEY_X, KEY_Y, KEY_WIDTH, KEY_HEIGHT}) {
    // Zero and negative positions are accepted, so a missing part is detected by its key, not its
    // value.
    if (!store->hasKey(key)) return std::nullopt;
  }
  engine::sdl::ScreenRect placement{store->getIntegerForKey(KEY_X), store->getIntegerForKey(KEY_Y),
                                    store->getIntegerForKey(KEY_WIDTH),
                                    store->getIntegerForKey(KEY_HEIGHT)};
  if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
  return placement;
}

void WindowMemory::save(const engine::sdl::ScreenRect& placement) {
  // Returning before the first write leaves the earlier record whole.
  if (placement.width <= 0 || placement.height <= 0) return;
  auto* store = engine::KeyValueStore::getInstance();
  store->setIntegerForKey(KEY_X, placement.x);
  store->setIntegerForKey(KEY_Y, placement.y);
  store->setIntegerForKey(KEY_WIDTH, placement.width);
  store->setIntegerForKey(KEY_HEIGHT, placement.height);
  store->flush();
}
