#include "engine/platform/sdl/GLDriverPinning.h"

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TESSAROAM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAROAM_ASAN 1
#endif
#endif

namespace engine::sdl {

void pinLoadedGLDrivers() {
#ifdef TESSAROAM_ASAN
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> drivers;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find("/dri/") != std::string::npos && path.size() > 3 &&
        path.compare(path.size() - 3, 3, ".so") == 0)
      drivers.insert(path);
  }
  // RTLD_NOLOAD: only libraries already in memory; RTLD_NODELETE: never unloaded. The handle's
  // own reference is dropped again, the pin stays.
  for (const std::string& path : drivers)
    if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
      ::dlclose(handle);
#endif
}

}  // namespace engine::sdl
