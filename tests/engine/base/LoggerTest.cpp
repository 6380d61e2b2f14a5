/*
 * Checks which log lines reach the sink and how they are worded. The fixture swaps in a sink that
 * collects lines, the tests write through the static Logger functions, and TearDown puts back the
 * earlier sink and the default of the developer switch. Sink, switch and program name are
 * process-wide, so a test has to set what it relies on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Logger.h"
#include "engine/base/ProgramName.h"

namespace engine {
namespace {

// Captures what the facility writes, and puts the build's defaults back afterwards.
class LoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before every test, because the expected prefixes depend on it and the ProgramName test
    // changes the same global.
    setProgramName({"testprogram", "Test Program"});
    previous_ =
        Logger::setSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    // The capturing sink holds this, so it must be replaced before the fixture is destroyed.
    Logger::setSink(previous_);
    Logger::resetDeveloperLines();
  }
  std::vector<std::string> lines_;

 private:
  Logger::Sink previous_;
};

struct LevelCase {
  LogLevel level;
  bool developerLines;
  bool written;
};

// GoogleTest finds this by argument-dependent lookup and names the case with it in its output.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << Logger::levelName(c.level) << (c.developerLines ? " with" : " without")
      << " developer lines";
}

class LoggerLevels : public LoggerTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LoggerLevels, OnlyCriticalLinesIgnoreTheDeveloperSwitch) {
  const LevelCase& c = GetParam();
  Logger::setDeveloperLinesEnabled(c.developerLines);
  Logger::write(c.level, "tag", "message");
  // One write gives one line or none, and isEnabled() has to predict the same outcome.
  EXPECT_EQ(lines_.size(), c.written ? 1u : 0u);
  EXPECT_EQ(Logger::isEnabled(c.level), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoggerLevels,
                         testing::Values(LevelCase{LogLevel::DEBUG, false, false},
                                         LevelCase{LogLevel::INFO, false, false},
                                         LevelCase{LogLevel::WARNING, false, false},
                                         LevelCase{LogLevel::ERROR, false, false},
                                         LevelCase{LogLevel::CRITICAL, false, true},
                                         LevelCase{LogLevel::DEBUG, true, true},
                                         LevelCase{LogLevel::ERROR, true, true},
                                         LevelCase{LogLevel::CRITICAL, true, true}));

TEST_F(LoggerTest, LinesCarryTheApplicationsNameTheLevelAndTheTag) {
  Logger::setDeveloperLinesEnabled(true);
  Logger::warning("render", "no image \"a.png\"");
  Logger::critical("storage", "nothing will be saved");
  // Critical lines leave out the bracketed level, and an empty tag drops its colon too.
  Logger::critical("", "unknown option --x");
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[0], "testprogram [warning] render: no image \"a.png\"");
  EXPECT_EQ(lines_[1], "testprogram: storage: nothing will be saved");
  EXPECT_EQ(lines_[2], "testprogram: unknown option --x");
}

TEST_F(LoggerTest, FormattedLinesAreNotCutShort) {
  // Long enough that formatting into a modest fixed buffer would lose the end.
  const std::string longText(20000, 'x');
  Logger::writef(LogLevel::CRITICAL, "t", "%d %s", 42, longText.c_str());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "testprogram: t: 42 " + longText);
}

TEST(ProgramName, TheTitleFallsBackToTheName) {
  setProgramName({"short", ""});
  EXPECT_EQ(programName().name, "short");
  EXPECT_EQ(programName().title, "short");
  // An empty name leaves the earlier one in place, while the title is still replaced.
  setProgramName({"", "Only A Title"});
  EXPECT_EQ(programName().name, "short");
  EXPECT_EQ(programName().title, "Only A Title");
}

}  // namespace
}  // namespace engine
