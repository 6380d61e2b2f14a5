#include "tests/support/TestEnvironment.h"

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
