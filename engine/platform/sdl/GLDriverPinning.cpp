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
    // The dri drivers and the vendor libraries the GL dispatch loads for them (glvnd's
    // libEGL.so opens libEGL_mesa.so, and closes it again when SDL unloads GL at exit).
    for (const char* part : {"/dri/", "libEGL_mesa", "libGLX_mesa", "libgallium", "libglapi"})
      if (path.find(part) != std::string::npos) drivers.insert(path);
  }
  // RTLD_NOLOAD: only libraries already in memory; RTLD_NODELETE: never unloaded. The handle's
  // own reference is dropped again, the pin stays.
  for (const std::string& path : drivers)
    if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
      ::dlclose(handle);
#endif
}

}  // namespace engine::sdl
