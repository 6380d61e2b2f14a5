// The per-user store's file: whatever bytes are found on disk are opened, read, written to and
// closed; a damaged file must be moved aside and a fresh store must still save.
#include <cstdio>

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratchDir() + "store.sqlite";
  for (const char* suffix : {"", "-wal", "-shm", "-journal", ".corrupt-1", ".corrupt-1-wal",
                             ".corrupt-1-shm", ".corrupt-1-journal"})
    std::remove((path + suffix).c_str());
  if (!fuzz::writeFile(path, fuzz::text(data, size))) return 0;
  {
    engine::KeyValueStore store(path);
    (void)store.getStringForKey("USER_PUZZLE");
    (void)store.getIntegerForKey("QUILLOX_RUN_COUNT");
    store.setIntegerForKey("QUILLOX_RUN_COUNT", 1);
    store.setStringForKey("USER_PUZZLE_LATEST_PLAY", "p01");
    const bool saved = store.flush();
    // A store on a file it could open must save: anything else would lose progress silently.
    if (store.isPersistent() && !saved) __builtin_trap();
  }
  return 0;
}
