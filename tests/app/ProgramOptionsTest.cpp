#include <gtest/gtest.h>

#include <vector>

#include "app/ProgramOptions.h"

namespace tessaroam {
namespace {

std::optional<ProgramOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "tessaroam");
  return parseProgramOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ProgramOptions, ReadsEveryOption) {
  std::string error;
  auto o = parse({"--headless", "--frames", "60", "--screenshot", "out.png", "--size", "540x960",
                  "--data-dir", "/tmp/d", "--resources", "/tmp/r", "--showcase", "--script",
                  "s.txt", "--ads", "fill=1,delay=0,video=2"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->showcase);
  EXPECT_EQ(o->frames, 60);
  EXPECT_EQ(o->screenshotPath, "out.png");
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->resourceDir, "/tmp/r");
  EXPECT_EQ(o->scriptPath, "s.txt");
  EXPECT_EQ(o->ads, "fill=1,delay=0,video=2");
}

TEST(ProgramOptions, ReadsAPuzzleToOpenWithEasyAsItsDefaultDifficulty) {
  std::string error;
  auto o = parse({"--puzzle", "p07", "--difficulty", "hard"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->puzzleId, "p07");
  EXPECT_EQ(o->difficulty, "hard");
  o = parse({"--puzzle", "p07"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->difficulty, "easy");
}

TEST(ProgramOptions, ADataFolderStillToBeMadeIsAccepted) {
  std::string error;
  auto o = parse({"--data-dir", "/tmp/tessaroam-no-such-folder/progress"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/tessaroam-no-such-folder/progress");
}

TEST(ProgramOptions, RefusesMalformedCommandLinesWithAReason) {
  const std::vector<std::vector<const char*>> bad = {
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "12x"},
      {"--size", "720"},
      {"--size", "0x100"},
      {"--size", "99999x10"},
      {"--bogus"},
      {"--screenshot", "a.png"},  // no --frames
      {"--script", "s.txt"},      // a file script runs a fixed count
      {"--puzzle"},
      {"--puzzle", "p01", "--difficulty", "medium"},
      {"--difficulty", "hard"},  // no --puzzle
      {"--puzzle", "p01", "--showcase"},
      {"--data-dir", "/dev/null"},  // not a folder
      {"--data-dir", "/proc/self/status"},
      {"--ads"},
      {"--ads", "fill=2"},
      {"--ads", "video"},
      {"--ads", "colour=1"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(ProgramOptions, AConversationOnStandardInputNeedsNoFrameCount) {
  std::string error;
  auto o = parse({"--headless", "--script", "-"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scriptPath, "-");
  EXPECT_EQ(o->frames, -1);
}

}  // namespace
}  // namespace tessaroam
