#include "tests/support/TestEnvironment.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

namespace tessaroam::test {

namespace {
std::filesystem::path gScratch;
std::atomic<int> gCounter{0};
}  // namespace

void TestEnvironment::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL unloads the GL libraries when a test shuts video down. Keeping them resident lets leak
  // reports name the library a driver-internal allocation came from, so the suppressions in
  // tests/lsan.supp can match it.
  for (const char* lib : {"libEGL.so.1", "libGLESv2.so.2"}) dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  scratchRoot();
}

void TestEnvironment::TearDown() {
  std::error_code ec;
  if (!gScratch.empty() && !std::getenv("TESSAROAM_KEEP_TEST_FILES"))
    std::filesystem::remove_all(gScratch, ec);
}

const std::filesystem::path& TestEnvironment::scratchRoot() {
  if (gScratch.empty()) {
    gScratch =
        std::filesystem::temp_directory_path() / ("tessaroam-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(gScratch);
  }
  return gScratch;
}

std::filesystem::path TestEnvironment::makeTempDir(const std::string& prefix) {
  auto dir = scratchRoot() / (prefix + "-" + std::to_string(gCounter.fetch_add(1)));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace tessaroam::test
