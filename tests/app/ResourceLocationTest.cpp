/*
 * Pins down where resources are looked for and what is reported when none are found. The fixture
 * makes a fresh root with a bin folder, the tests place marked resource folders around it, and
 * find() gets a given folder, the program's path and an error string to fill. Paths are compared
 * as text, so a trailing slash counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ResourceLocation.h"
#include "tests/support/TestEnvironment.h"

namespace tessaroam {
namespace {

namespace fs = std::filesystem;

// The config folder is made before the marker is written, since an ofstream creates a file but no
// folders.
void makeResources(const fs::path& folder) {
  fs::create_directories(folder / "config");
  std::ofstream(folder / ResourceLocation::MARKER) << "{}";
}

// A program at <root>/<bin>/tessaroam, with resources placed by each test.
class ResourceLocationTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test::TestEnvironment::makeTempDir("resources");
    fs::create_directories(root_ / "bin");
    program_ = (root_ / "bin" / "tessaroam").string();
  }
  fs::path root_;
  std::string program_;
};

TEST_F(ResourceLocationTest, TheBuildTreesFolderBesideTheProgramComesFirst) {
  makeResources(root_ / "bin" / "resources");
  // Both places qualify here, so only the order of the search can decide the result.
  makeResources(root_ / "share" / "tessaroam");
  std::string error;
  EXPECT_EQ(ResourceLocation::find("", program_, error), (root_ / "bin/resources/").string());
}

TEST_F(ResourceLocationTest, AnInstalledProgramFindsShareFromItsOwnFolder) {
  makeResources(root_ / "share" / "tessaroam");
  std::string error;
  EXPECT_EQ(ResourceLocation::find("", program_, error), (root_ / "share/tessaroam/").string());
}

TEST_F(ResourceLocationTest, AGivenFolderIsTheOnlyOneLookedAt) {
  // Share qualifies too, so falling back to it would show as a non-empty result for the missing
  // folder below.
  makeResources(root_ / "share" / "tessaroam");
  makeResources(root_ / "mine");
  std::string error;
  EXPECT_EQ(ResourceLocation::find((root_ / "mine").string(), program_, error),
            (root_ / "mine/").string());
  EXPECT_EQ(ResourceLocation::find((root_ / "none").string(), program_, error), "");
  EXPECT_NE(error.find((root_ / "none/").string()), std::string::npos) << error;
}

TEST_F(ResourceLocationTest, NoResourcesNamesEveryPlaceLookedAt) {
  // An empty folder, or one without the configuration, does not count.
  fs::create_directories(root_ / "bin" / "resources" / "images");
  std::string error;
  EXPECT_EQ(ResourceLocation::find("", program_, error), "");
  EXPECT_NE(error.find((root_ / "bin/resources/").string()), std::string::npos) << error;
  EXPECT_NE(error.find((root_ / "share/tessaroam/").string()), std::string::npos) << error;
  EXPECT_NE(error.find("--resources"), std::string::npos) << error;
}

TEST(ResourceLocation, TheProgramsPathIsItsOwnNotHowItWasCalled) {
  // Started through $PATH, argv[0] has no folder; the path must still be absolute.
  const std::string path = ResourceLocation::programPath("tessaroam");
  // Asserted first, because front() on an empty string is undefined.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace tessaroam
