/*
 * Feeds command lines to the option parser and checks the values it returns, or the reason it
 * gives when it refuses. Most refusals concern a single value, but some come from combinations,
 * such as a difficulty without a puzzle. The last test ties the parser to its documentation: it
 * walks the option table, parses each entry, and looks for it in both the help text and the manual
 * page.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace tessaroam {
namespace {

// Puts a program name in front, since the first argument of a command line is the program and not
// an option. The list is taken by value, so the caller's own stays as it was. An empty result
// means refusal, with the reason in error.
std::optional<ProgramOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "tessaroam");
  return parseProgramOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ProgramOptions, ReadsEveryOption) {
  std::string error;
  // All these options are given together, which also shows that they do not exclude one another.
  // The size 540x960 is split into a width of 540 and a height of 960.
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
  // Only the difficulty is left out this time, so the value checked below is the default and not a
  // leftover from the first parse.
  o = parse({"--puzzle", "p07"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->difficulty, "easy");
}

TEST(ProgramOptions, ADataFolderStillToBeMadeIsAccepted) {
  std::string error;
  // Neither the folder nor its parent is expected to exist, and the path is kept as it was given.
  auto o = parse({"--data-dir", "/tmp/tessaroam-no-such-folder/progress"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/tessaroam-no-such-folder/progress");
}

TEST(ProgramOptions, RefusesMalformedCommandLinesWithAReason) {
  // Each entry breaks one rule. "12x" starts as a number but has a letter after it, and "0x100" is
  // a width of 0 by a height of 100, not a hexadecimal number. The two --data-dir paths exist but
  // are not folders, unlike the missing folder accepted above.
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
    // A fresh string for each case, so a reason left by an earlier one cannot satisfy the check
    // below.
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
  // -1 stands for no frame count given. A script file without --frames is refused, but here the
  // lines arrive while the program runs.
  EXPECT_EQ(o->frames, -1);
}

TEST(ProgramOptions, VersionNamesTheProgramAndItsVersion) {
  std::string error;
  auto o = parse({"--version"}, error);
  ASSERT_TRUE(o) << error;
  // The pattern below must match the whole text: the name, three numbers separated by dots, and
  // the closing line break.
  EXPECT_TRUE(o->version);
  EXPECT_TRUE(
      std::regex_match(programVersion(), std::regex("tessaroam [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << programVersion();
}

// --help and the manual page are written from one table; every option in it is one the parser
// takes, and both texts list them all.
TEST(ProgramOptions, HelpAndTheManualPageListEveryOptionOfTheOneTable) {
  const std::string usage = programUsage();
  const std::string manual = programManPage();
  std::set<std::string> documented;
  for (const auto& option : programOptionTable()) {
    documented.insert(option.name);
    // The table's placeholder is passed as the value at first. That is enough where any text will
    // do; the cases below replace it where the parser wants a particular form.
    std::vector<const char*> args = {option.name};
    // An option without a value has an empty argument text, so its first character is the
    // terminating zero.
    if (*option.argument) args.push_back(option.argument);
    // A value each option takes on its own.
    const std::string arg = option.argument;
    if (arg == "N") args.back() = "5";
    if (arg == "WxH") args.back() = "360x640";
    // A difficulty is refused without a puzzle, so the whole command line is replaced and not just
    // the value.
    if (arg == "D") args = {"--puzzle", "p01", "--difficulty", "hard"};
    if (arg == "SETTINGS") args.back() = "fill=1";
    // These options need a fixed frame count as well, as the refused --screenshot and --script
    // lines above show.
    if (arg == "FILE") args.insert(args.end(), {"--frames", "5"});
    std::string error;
    EXPECT_TRUE(parse(args, error)) << option.name << ": " << error;

    // Help entries are indented by two spaces and show the placeholder after the name, for example
    // "  --frames N".
    std::string head = std::string("  ") + option.name;
    if (*option.argument) head += std::string(" ") + option.argument;
    EXPECT_NE(usage.find(head), std::string::npos) << head;
    // In roff a plain hyphen may be set as a typographic one, so the page writes each as \-. The
    // name --size is therefore looked for as \-\-size, between the marks for bold and roman type.
    std::string roffName;
    for (char c : std::string(option.name))
      roffName += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find("\\fB" + roffName + "\\fR"), std::string::npos) << roffName;
  }
  // The loop above would pass on an empty table or one with entries missing, so a few names are
  // required outright.
  for (const char* name : {"--size", "--data-dir", "--resources", "--version", "--help"})
    EXPECT_TRUE(documented.count(name)) << name;
  // Every line of --help fits a terminal.
  std::size_t start = 0;
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    // The length leaves out the line break, so exactly 80 characters still pass.
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    start = end + 1;
  }
  // The page has to open with its title line; section 6 of the manual is the one for games.
  EXPECT_EQ(manual.rfind(".TH TESSAROAM 6 ", 0), 0u);
}

}  // namespace
}  // namespace tessaroam
