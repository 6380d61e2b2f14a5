#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "engine/base/ProgramName.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using tessaroam::test::TestEnvironment;

void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entriesOf(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Two search paths that both hold "images/both.png", plus a file beside them that relative
// names must never reach.
class FileSystemSearch : public testing::Test {
 protected:
  void SetUp() override {
    root = TestEnvironment::makeTempDir("fs-search");
    first = root / "first";
    second = root / "second";
    writeFile(first / "images/both.png", "from-first");
    writeFile(second / "images/both.png", "from-second");
    writeFile(second / "sounds/only-second.mp3", "second-only");
    writeFile(root / "secret.txt", "outside");
    files.setSearchPaths({first.string(), second.string()});
  }
  fs::path root, first, second;
  FileSystem files;
};

TEST_F(FileSystemSearch, FirstSearchPathHoldingTheNameWins) {
  EXPECT_EQ(files.fullPathForFilename("images/both.png"), (first / "images/both.png").string());
  EXPECT_EQ(files.getStringFromFile("images/both.png"), "from-first");
  EXPECT_EQ(files.getStringFromFile("sounds/only-second.mp3"), "second-only");
  EXPECT_EQ(files.fullPathForFilename("images/missing.png"), "");
  EXPECT_FALSE(files.isFileExist("images/missing.png"));

  files.addSearchPath(second.string(), /*front=*/true);
  EXPECT_EQ(files.getStringFromFile("images/both.png"), "from-second");
}

TEST_F(FileSystemSearch, RedundantSeparatorsAndDotComponentsStillResolve) {
  EXPECT_EQ(files.getStringFromFile("./images//both.png"), "from-first");
  EXPECT_TRUE(files.isDirectoryExist("images"));
  EXPECT_FALSE(files.isFileExist("images"));
  EXPECT_TRUE(files.getDataFromFile("images").empty());
}

TEST_F(FileSystemSearch, NamesThatClimbOutOfASearchPathAreNotFound) {
  // Each of these would reach root/secret.txt (or a sibling) if joined naively.
  for (const char* name : {"../secret.txt", "images/../../secret.txt", "./../secret.txt",
                           "images/../both.png", "..", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.fullPathForFilename(name), "");
    EXPECT_FALSE(files.isFileExist(name));
    EXPECT_EQ(files.getStringFromFile(name), "");
  }
  // A name with ".." inside a component is an ordinary name.
  writeFile(first / "a..b", "dots");
  EXPECT_EQ(files.getStringFromFile("a..b"), "dots");
}

TEST_F(FileSystemSearch, AbsolutePathsBypassTheSearchPaths) {
  std::string secret = (root / "secret.txt").string();
  EXPECT_EQ(files.fullPathForFilename(secret), secret);
  EXPECT_EQ(files.getStringFromFile(secret), "outside");
  EXPECT_EQ(files.fullPathForFilename((root / "nope").string()), "");
}

// A resolved path is often resolved again (a skeleton looks for its atlas next to its own
// file), so it must come out absolute even when the search path was given relative.
TEST_F(FileSystemSearch, RelativeSearchPathsResolveToAbsolutePathsThatResolveAgain) {
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  FileSystem relative;
  relative.setSearchPaths({"second"});
  relative.addSearchPath("./first", /*front=*/true);
  const std::string resolved = relative.fullPathForFilename("images/both.png");
  fs::current_path(previous);
  EXPECT_EQ(resolved, (first / "images/both.png").lexically_normal().string());
  EXPECT_EQ(relative.fullPathForFilename(resolved), resolved);
  EXPECT_EQ(relative.getStringFromFile("sounds/only-second.mp3"), "second-only");
}

TEST_F(FileSystemSearch, BinaryContentIsReadByteForByte) {
  std::string bytes("\x00\xff\x10\r\n\x00z", 7);
  writeFile(first / "blob.bin", bytes);
  auto data = files.getDataFromFile("blob.bin");
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
  EXPECT_EQ(files.getStringFromFile("blob.bin"), bytes);
}

// Resolution folders: the dense copy of a name wins within its search path, the plain name is
// the fallback, and an earlier search path's plain file still beats a later path's dense one
// (a patch folder in front replaces pictures at every density).
TEST_F(FileSystemSearch, ResolutionFoldersAreTriedFirstWithinEachSearchPath) {
  writeFile(first / "2x/images/dense.png", "dense-first");
  writeFile(first / "images/dense.png", "plain-first");
  writeFile(second / "2x/images/both.png", "dense-second");
  writeFile(second / "2x/sounds/only-second.mp3", "dense-sound");
  files.setResolutionOrder({{"2x", 2.f}, {"", 3.f}, {"../up", 2.f}, {"0x", 0.f}});
  ASSERT_EQ(files.getResolutionOrder(), (std::vector<FileSystem::ResolutionFolder>{{"2x", 2.f}}));

  const std::string dense = files.fullPathForFilename("images/dense.png");
  EXPECT_EQ(dense, (first / "2x/images/dense.png").string());
  EXPECT_FLOAT_EQ(files.getResolutionScale(dense), 2.f);
  EXPECT_EQ(files.getStringFromFile("images/both.png"), "from-first");
  EXPECT_FLOAT_EQ(files.getResolutionScale(files.fullPathForFilename("images/both.png")), 1.f);
  EXPECT_EQ(files.getStringFromFile("sounds/only-second.mp3"), "dense-sound");
  // Names still may not climb out, through the folder or past it.
  EXPECT_EQ(files.fullPathForFilename("../secret.txt"), "");
  // A path that merely starts like the folder is not in it.
  writeFile(first / "2xtra/x.png", "x");
  EXPECT_FLOAT_EQ(files.getResolutionScale((first / "2xtra/x.png").string()), 1.f);

  files.setResolutionOrder({});
  EXPECT_EQ(files.getStringFromFile("images/dense.png"), "plain-first");
  EXPECT_FLOAT_EQ(files.getResolutionScale(dense), 1.f);
}

struct ResolutionChoice {
  float contentScale;
  bool dense;  // the 2× folder is chosen
};
void PrintTo(const ResolutionChoice& c, std::ostream* os) {
  *os << "content scale " << c.contentScale << (c.dense ? " (2x)" : " (1x)");
}

class FileSystemResolutionChoice : public testing::TestWithParam<ResolutionChoice> {};

TEST_P(FileSystemResolutionChoice, PicksTheSetNearestTheWindowsScale) {
  const auto order = FileSystem::resolutionOrderFor(GetParam().contentScale, {{"2x", 2.f}});
  if (GetParam().dense)
    EXPECT_EQ(order, (std::vector<FileSystem::ResolutionFolder>{{"2x", 2.f}}));
  else
    EXPECT_TRUE(order.empty());
}

// 720 × 1280 is 1, 900 × 1600 is 1.25, 1080 × 1920 is 1.5, 1536 × 2048 on 960 × 1280 is 1.6;
// √2 is the tie between 1 and 2, which the denser set takes.
INSTANTIATE_TEST_SUITE_P(
    Scales, FileSystemResolutionChoice,
    testing::Values(ResolutionChoice{1.f, false}, ResolutionChoice{0.5f, false},
                    ResolutionChoice{1.25f, false}, ResolutionChoice{1.41f, false},
                    ResolutionChoice{1.4143f, true}, ResolutionChoice{1.5f, true},
                    ResolutionChoice{1.6f, true}, ResolutionChoice{2.f, true},
                    ResolutionChoice{3.f, true}, ResolutionChoice{0.f, false},
                    ResolutionChoice{-2.f, false}));

TEST(FileSystemResolutionOrder, ChoosesAmongSeveralSetsAndIgnoresBrokenOnes) {
  const std::vector<FileSystem::ResolutionFolder> sets{{"3x", 3.f}, {"bad", 0.f}, {"2x", 2.f}};
  EXPECT_EQ(FileSystem::resolutionOrderFor(2.2f, sets).at(0).folder, "2x");
  EXPECT_EQ(FileSystem::resolutionOrderFor(2.8f, sets).at(0).folder, "3x");
  EXPECT_TRUE(FileSystem::resolutionOrderFor(1.1f, sets).empty());
}

class FileSystemWrite : public testing::Test {
 protected:
  void SetUp() override {
    dir = TestEnvironment::makeTempDir("fs-write");
    files.setWritablePath((dir / "data/nested").string());
  }
  fs::path dir;
  FileSystem files;
};

TEST_F(FileSystemWrite, WritablePathIsCreatedWithItsParentsAndEndsInASlash) {
  std::string writable = files.getWritablePath();
  EXPECT_EQ(writable, (dir / "data/nested/").string());
  EXPECT_TRUE(fs::is_directory(writable));
}

TEST_F(FileSystemWrite, OverwriteReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
  std::string target = files.getWritablePath() + "game_config.json";
  ASSERT_TRUE(files.writeStringToFile(std::string(10000, 'x'), target));
  ASSERT_TRUE(files.writeStringToFile("short", target));
  EXPECT_EQ(readFile(target), "short");
  EXPECT_EQ(entriesOf(files.getWritablePath()), std::vector<std::string>{"game_config.json"});

  std::vector<std::uint8_t> bytes{0, 1, 2, 0, 255};
  ASSERT_TRUE(files.writeDataToFile(bytes, target));
  EXPECT_EQ(files.getDataFromFile(target), bytes);
}

// A relative folder is resolved once against the working folder, so the writable path that
// callers join names to is absolute and is not prefixed a second time when written to.
TEST_F(FileSystemWrite, ARelativeWritableFolderResolvesOnceToAnAbsolutePath) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  FileSystem relative;
  relative.setWritablePath("./progress/../data-rel");
  const std::string writable = relative.getWritablePath();
  fs::current_path(before);
  EXPECT_EQ(writable, (dir / "data-rel/").string());
  ASSERT_TRUE(relative.writeStringToFile("copy", writable + "game_config.json"));
  EXPECT_EQ(readFile(dir / "data-rel/game_config.json"), "copy");
  EXPECT_FALSE(fs::exists(dir / "data-rel/data-rel"));
}

TEST_F(FileSystemWrite, RelativeNamesAreWrittenInsideTheWritableDirectory) {
  ASSERT_TRUE(files.createDirectory("cache/puzzles"));
  ASSERT_TRUE(files.writeStringToFile("inside", "cache/puzzles/p01.json"));
  EXPECT_EQ(readFile(files.getWritablePath() + "cache/puzzles/p01.json"), "inside");
  EXPECT_FALSE(files.writeStringToFile("escape", "../escaped.txt"));
  EXPECT_FALSE(fs::exists(dir / "data/escaped.txt"));
  EXPECT_TRUE(files.removeFile("cache/puzzles/p01.json"));
  EXPECT_FALSE(files.removeFile("cache/puzzles/p01.json"));
}

TEST_F(FileSystemWrite, FailedWritesReportFalseAndKeepTheOldState) {
  // Missing directory: nothing may appear.
  EXPECT_FALSE(files.writeStringToFile("x", (dir / "absent/file.txt").string()));
  EXPECT_FALSE(fs::exists(dir / "absent"));
  // The target is a directory: it must survive, and no temporary file may be left behind.
  fs::path occupied = dir / "occupied";
  writeFile(occupied / "keep.txt", "kept");
  EXPECT_FALSE(files.writeStringToFile("x", occupied.string()));
  EXPECT_EQ(readFile(occupied / "keep.txt"), "kept");
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"occupied"});
}

// A writer killed at an arbitrary moment must leave either a whole old or a whole new file.
TEST_F(FileSystemWrite, WriterKilledMidWriteLeavesOneCompleteVersion) {
  std::string target = files.getWritablePath() + "big.bin";
  constexpr std::size_t kSize = 4 << 20;
  ASSERT_TRUE(files.writeStringToFile(std::string(kSize, 'a'), target));
  for (int round = 0; round < 4; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      for (int i = 0;; ++i) {
        if (!files.writeStringToFile(std::string(kSize, static_cast<char>('b' + i % 20)), target))
          ::_exit(3);
        char one = 1;
        if (i == 0 && ::write(ready[1], &one, 1) != 1) ::_exit(4);
      }
    }
    ::close(ready[1]);
    char one;
    ASSERT_EQ(::read(ready[0], &one, 1), 1) << "the writer died before its first write";
    ::close(ready[0]);
    // Let it get into the next write, then kill it wherever it is.
    ::usleep(static_cast<useconds_t>(3000 * (round + 1)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string content = readFile(target);
    ASSERT_EQ(content.size(), kSize);
    EXPECT_EQ(content.find_first_not_of(content[0]), std::string::npos);
  }
}

struct WritableDefaultCase {
  std::optional<std::string> xdgDataHome;
  std::string home;
  std::string expected;
};

void PrintTo(const WritableDefaultCase& c, std::ostream* os) {
  *os << "XDG_DATA_HOME=" << (c.xdgDataHome ? "\"" + *c.xdgDataHome + "\"" : "(unset)")
      << " HOME=" << c.home;
}

class FileSystemDefaultWritable : public testing::TestWithParam<WritableDefaultCase> {
 protected:
  void SetUp() override {
    // The folder is named after the program, as the application names it.
    setProgramName({"someapp", "Some App"});
    saveEnv("XDG_DATA_HOME", savedXdg_);
    saveEnv("HOME", savedHome_);
  }
  void TearDown() override {
    restoreEnv("XDG_DATA_HOME", savedXdg_);
    restoreEnv("HOME", savedHome_);
  }

 private:
  static void saveEnv(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
    if (slot)
      ::setenv(name, slot->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::optional<std::string> savedXdg_, savedHome_;
};

TEST_P(FileSystemDefaultWritable, FollowsTheXdgDataDirectory) {
  const auto& c = GetParam();
  if (c.xdgDataHome)
    ::setenv("XDG_DATA_HOME", c.xdgDataHome->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", c.home.c_str(), 1);
  EXPECT_EQ(FileSystem::defaultWritablePath(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, FileSystemDefaultWritable,
    testing::Values(WritableDefaultCase{"/xdg/data", "/home/u", "/xdg/data/someapp/"},
                    WritableDefaultCase{"/xdg/data/", "/home/u", "/xdg/data/someapp/"},
                    WritableDefaultCase{std::nullopt, "/home/u", "/home/u/.local/share/someapp/"},
                    // A relative XDG value is invalid and ignored.
                    WritableDefaultCase{"relative", "/home/u", "/home/u/.local/share/someapp/"},
                    WritableDefaultCase{"", "/home/u", "/home/u/.local/share/someapp/"}));

}  // namespace
}  // namespace engine
