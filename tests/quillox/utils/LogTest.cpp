/*
 * Checks that a log record is formatted when it is made, cut at a fixed length, and shown in a
 * message box only through the presenter that was set. The presenter is shared by all records, so
 * the test that sets one also clears it.
 */
#include <gtest/gtest.h>

#include "quillox/utils/Log.h"

namespace {

using quillox::Log;

// Lets the compiler check arguments against the format; GCC takes this attribute on a declaration,
// not on a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = quillox::stringFormat(fmt, args);
  va_end(args);
  return out;
}

TEST(Log, RecordsCarryLevelAndFormattedMessageAndPrintNothing) {
  // Capturing starts before the records are made, so output from building them would be seen.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Log records[] = {Log::d("d %d", 0), Log::i("i %s", "one"), Log::w("w %.1f", 2.5),
                   Log::e("e %c%c", 'o', 'k')};
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const char* messages[] = {"d 0", "i one", "w 2.5", "e ok"};
  for (int level = 0; level < 4; ++level) {
    // The array lists the records by rising level, so the index is the expected level, 0 to 3.
    EXPECT_EQ(records[level].level, level);
    EXPECT_EQ(records[level].message, messages[level]);
  }
}

TEST(Log, StringFormatKeepsAtMost16383Bytes) {
  std::string longText(20000, 'x');
  std::string out = format("%s", longText.c_str());
  EXPECT_EQ(out.size(), 16383u);
  EXPECT_EQ(out, longText.substr(0, 16383));
  // Exactly at the limit nothing is cut.
  EXPECT_EQ(format("%s", std::string(16383, 'y').c_str()).size(), 16383u);
  EXPECT_EQ(format("%d-%s", 7, "퍼즐"), "7-퍼즐");
}

TEST(Log, MessageBoxGetsTheLevelTitleAndTheRecordComesBack) {
  std::vector<std::pair<std::string, std::string>> shown;
  Log::setMessageBoxPresenter([&](const std::string& title, const std::string& message) {
    shown.emplace_back(title, message);
  });
  Log copy = Log::w("low %s", "disk").showMessageBox();
  Log::e("bad").showMessageBox();
  Log::d("dbg").showMessageBox();
  Log::i("info").showMessageBox();
  // A level without a title is still shown, under an empty one.
  Log{7, "odd"}.showMessageBox();
  // The presenter refers to the local list shown, so it must be cleared before the test returns.
  // The next call then adds no sixth entry.
  Log::setMessageBoxPresenter(nullptr);
  Log::e("unseen").showMessageBox();

  EXPECT_EQ(copy.level, Log::LEVEL_WARNING);
  EXPECT_EQ(copy.message, "low disk");
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"WARNING", "low disk"}));
  EXPECT_EQ(shown[1].first, "ERROR");
  EXPECT_EQ(shown[2].first, "DEBUG");
  EXPECT_EQ(shown[3].first, "INFO");
  EXPECT_EQ(shown[4].first, "");
}

}  // namespace
