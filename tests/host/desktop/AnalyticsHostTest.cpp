/*
 * Checks that the analytics host turns bridge calls into a log file with one JSON object per line.
 * Each test runs with a fixed clock, a fixed time zone and a temporary writable directory, so
 * stamps and paths can be compared exactly. All three are process-wide settings, which the fixture
 * puts back afterwards. Tests call the bridge and then read the file back through `records`, which
 * expects each line to parse on its own.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/storage/FileSystem.h"
#include "host/desktop/AnalyticsHost.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/support/TestEnvironment.h"

namespace host::desktop {
namespace {

using quillox::PluginBridge;
using quillox::plugin_class::ANALYTICS;

// A file that cannot be opened gives an empty list, so a test that expects records fails on the
// count.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fixed clock and zone, so the stamps of the lines are known.
class AnalyticsHostTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // An unset variable is kept apart from an empty one, so that `TearDown` can remove it again
    // instead of leaving it set to nothing.
    savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    // POSIX zone strings count the hours to be added to reach UTC, so a zone nine hours ahead is
    // written with -9 and appears as +0900 in the stamps.
    setenv("TZ", "KST-9", 1);
    tzset();
    // 2026-01-31 00:15:02.120 UTC = 09:15:02.120 in Seoul.
    QXSystemUtils::setTimeSource([] { return QXSystemUtils::TimeValue{1769818502, 120000}; });
    savedWritable_ = engine::FileSystem::getInstance()->getWritablePath();
    dir_ = tessaroam::test::TestEnvironment::makeTempDir("analytics");
    // Set before the host is built, so that its log goes to the test's own directory.
    engine::FileSystem::getInstance()->setWritablePath(dir_.string());
    host_ = std::make_shared<AnalyticsHost>();
    bridge.registerHost(ANALYTICS, host_);
  }
  void TearDown() override {
    bridge.reset();
    QXSystemUtils::setTimeSource(nullptr);
    engine::FileSystem::getInstance()->setWritablePath(savedWritable_);
    if (savedZone_)
      setenv("TZ", savedZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  std::vector<rapidjson::Document> records() {
    std::vector<rapidjson::Document> out;
    for (const auto& line : readLines(host_->getFilePath())) {
      rapidjson::Document record;
      // `Parse` copies the text into the document, so the record stays valid after `line` is gone.
      record.Parse(line.c_str());
      EXPECT_FALSE(record.HasParseError()) << line;
      out.push_back(std::move(record));
    }
    return out;
  }

  PluginBridge& bridge = PluginBridge::getInstance();
  std::shared_ptr<AnalyticsHost> host_;
  std::filesystem::path dir_;
  std::string savedWritable_;
  std::optional<std::string> savedZone_;
};

TEST_F(AnalyticsHostTest, WritesOneStampedLinePerScreenAndEventInTheWritableDirectory) {
  EXPECT_EQ(host_->getFilePath(), (dir_ / "analytics.jsonl").string());
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("main"), std::string());
  bridge.callStaticVoidMethod(ANALYTICS, "logEvent", std::string("puzzle_play"),
                              std::string(R"({"puzzle_id":"p01","difficulty":2})"));
  bridge.callStaticVoidMethod(ANALYTICS, "logEvent", std::string("credit"), std::string());

  auto lines = records();
  ASSERT_EQ(lines.size(), 3u);
  for (auto& line : lines) {
    EXPECT_STREQ(line["time"].GetString(), "2026-01-31T09:15:02.120+0900");
    // The clock's 1769818502 s and 120000 µs make 1769818502120 ms; the time zone plays no part in
    // this field.
    EXPECT_EQ(line["time_ms"].GetInt64(), 1769818502120);
  }
  EXPECT_STREQ(lines[0]["screen"].GetString(), "main");
  EXPECT_STREQ(lines[0]["screen_class"].GetString(), "");
  EXPECT_STREQ(lines[1]["event"].GetString(), "puzzle_play");
  // Parameters that hold a JSON object are nested as an object, so their fields can be read
  // directly. The empty text of the third call stays a string.
  ASSERT_TRUE(lines[1]["parameters"].IsObject());
  EXPECT_STREQ(lines[1]["parameters"]["puzzle_id"].GetString(), "p01");
  EXPECT_EQ(lines[1]["parameters"]["difficulty"].GetInt(), 2);
  ASSERT_TRUE(lines[2]["parameters"].IsString());
  EXPECT_STREQ(lines[2]["parameters"].GetString(), "");
}

TEST_F(AnalyticsHostTest, KeepsParametersThatAreNoObjectAsText) {
  // The array and the quoted text are valid JSON but no objects; the second text is not JSON, and
  // the third fails on its trailing comma. Each is kept character for character.
  for (const char* text : {"[1,2]", "not json", "{\"a\":1,}", "\"quoted\""})
    bridge.callStaticVoidMethod(ANALYTICS, "logEvent", std::string("e"), std::string(text));
  auto lines = records();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_STREQ(lines[0]["parameters"].GetString(), "[1,2]");
  EXPECT_STREQ(lines[1]["parameters"].GetString(), "not json");
  EXPECT_STREQ(lines[2]["parameters"].GetString(), "{\"a\":1,}");
  EXPECT_STREQ(lines[3]["parameters"].GetString(), "\"quoted\"");
}

TEST_F(AnalyticsHostTest, NamesCannotBreakTheLineFormat) {
  // A raw line break would split the record in two, so it has to be escaped in the file and come
  // back intact when parsed.
  bridge.callStaticVoidMethod(ANALYTICS, "logEvent", std::string("two\nlines \"q\""),
                              std::string());
  auto lines = records();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_STREQ(lines[0]["event"].GetString(), "two\nlines \"q\"");
}

TEST_F(AnalyticsHostTest, AppendsAcrossHostsAndIgnoresOtherMethods) {
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("splash"), std::string());
  // The new host takes the first one's place on the bridge and must add to the same file rather
  // than empty it.
  bridge.registerHost(ANALYTICS, std::make_shared<AnalyticsHost>());
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("main"), std::string());
  // Neither an unknown method nor `logEvent` with one text instead of two may write a line, so the
  // count stays at 2.
  bridge.callStaticVoidMethod(ANALYTICS, "setUserId", std::string("u"), std::string());
  bridge.callStaticVoidMethod(ANALYTICS, "logEvent", std::string("only one text"));
  auto lines = records();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_STREQ(lines[0]["screen"].GetString(), "splash");
  EXPECT_STREQ(lines[1]["screen"].GetString(), "main");
}

// Something other than a file in the log's place: nothing is written and nothing waits (a FIFO
// without a reader would block a plain open, and with it the start of the game, for good).
TEST_F(AnalyticsHostTest, AFifoOrFolderInPlaceOfTheLogIsLeftAloneWithoutWaiting) {
  const std::string path = host_->getFilePath();
  // `mkfifo` fails when the path exists, so this also shows that building the host creates no
  // file.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("main"), std::string());
  // A reader that comes later finds nothing queued in the FIFO.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // Now that there is a reader, even a non-blocking open for writing would succeed, so this call
  // checks that the host still writes nothing into the FIFO.
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("map"), std::string());
  char byte;
  // `read` gives 0 with no writer and -1 when a writer has the FIFO open but sent nothing; 1 would
  // mean that a byte had been written.
  EXPECT_LE(::read(fd, &byte, 1), 0);
  ::close(fd);
  std::filesystem::remove(path);

  std::filesystem::create_directory(path);
  bridge.callStaticVoidMethod(ANALYTICS, "setCurrentScreen", std::string("main"), std::string());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace host::desktop
