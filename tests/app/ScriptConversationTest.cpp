#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/ScriptConversation.h"

namespace tessaroam {
namespace {

// The test writes the conversation's input into a pipe, as the driving test process would.
class ScriptConversationTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void send(const std::string& text) {
    ASSERT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void endInput() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  int readEnd() const { return fds_[0]; }

  int fds_[2] = {-1, -1};
};

TEST_F(ScriptConversationTest, RunsWhatArrivedAndEndsWithTheInput) {
  ScriptConversation talk(readEnd(), true);
  send("at 0 tap 1 1\nat 2 dump a.json\nat 3 ta");
  EXPECT_TRUE(talk.prepareFrame(0, true));
  EXPECT_EQ(talk.script().lastFrame(), 2) << "a line arrives whole before it counts";
  EXPECT_TRUE(talk.prepareFrame(1, true));
  EXPECT_TRUE(talk.prepareFrame(2, true));
  // Nothing pending at frame 3 without waiting: a windowed run goes on.
  EXPECT_TRUE(talk.prepareFrame(3, false));
  send("p 2 2\n");
  endInput();
  // The waiting run takes the rest of the line, then the end of the input.
  EXPECT_TRUE(talk.prepareFrame(3, true));
  EXPECT_EQ(talk.script().lastFrame(), 3);
  EXPECT_TRUE(talk.isInputOver());
  EXPECT_FALSE(talk.prepareFrame(4, true)) << "nothing left: the run ends";
  EXPECT_FALSE(talk.failed());
}

TEST_F(ScriptConversationTest, QuitEndsTheRunAfterItsLastStepOrRunsOnToTheFrameCount) {
  ScriptConversation ending(readEnd(), true);
  send("at 1 tap 1 1\nquit\nat 9 tap 1 1\n");
  EXPECT_TRUE(ending.prepareFrame(0, true));
  EXPECT_TRUE(ending.isInputOver());
  EXPECT_TRUE(ending.prepareFrame(1, true));
  EXPECT_FALSE(ending.prepareFrame(2, true));
  EXPECT_EQ(ending.script().lastFrame(), 1) << "nothing after quit is read";

  // With --frames the run goes on to its count once the input is over.
  ScriptConversation counted(readEnd(), false);
  endInput();
  EXPECT_TRUE(counted.prepareFrame(0, true));
  EXPECT_TRUE(counted.prepareFrame(50, true));
}

TEST_F(ScriptConversationTest, ABadLineOrAFrameThatRanFailsTheSession) {
  ScriptConversation talk(readEnd(), true);
  send("at 0 tap 1 1\n");
  EXPECT_TRUE(talk.prepareFrame(0, true));
  send("at 0 dump late.json\r\n");
  EXPECT_FALSE(talk.prepareFrame(1, true));
  EXPECT_TRUE(talk.failed());
  EXPECT_EQ(talk.error(), "line 2: frame 0 has run already (the next is 1)");

  ScriptConversation garbled(readEnd(), true);
  send("at 4 hop\n");
  EXPECT_FALSE(garbled.prepareFrame(0, true));
  EXPECT_EQ(garbled.error(), "line 1: unknown action 'hop'");
}

}  // namespace
}  // namespace tessaroam
