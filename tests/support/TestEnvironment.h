#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessaroam::test {

// Process-wide test setup: headless SDL drivers and a scratch directory removed at exit.
class TestEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  // A fresh empty directory under the run's scratch directory.
  static std::filesystem::path makeTempDir(const std::string& prefix);
  static const std::filesystem::path& scratchRoot();
};

}  // namespace tessaroam::test
