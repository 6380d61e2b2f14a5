/*
 * Runs the two number actions and the move helper on a node in a test scene, advancing time by
 * hand in small fixed steps. The number actions hand each new text to a listener, which here
 * appends it to a shared list, so tests can check the values in between as well as the last one.
 * Whether such an action runs out or is stopped early, its last report must be the final number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "quillox/actions/QXActionHelper.h"
#include "quillox/actions/QXIncreaseNumber.h"
#include "quillox/actions/QXRollingNumber.h"
#include "quillox/utils/QXMath.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace quillox::test {
namespace {

class NumberActionsTest : public engine::ui::test::UiTest {
 protected:
  // The seed source may hold a reference to a local of the finished test, so it is replaced before
  // anything else can call it.
  void TearDown() override {
    QXMath::setSeedSource({});
    UiTest::TearDown();
  }
  // The node is added to the scene so that its actions advance with the frames.
  engine::Node* target() {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    return node;
  }
  // Steps of 0.05 s, `count` of them.
  void step(int count) { frames(count, 0.05f); }

  std::vector<std::string> reports_;
};

TEST_F(NumberActionsTest, ARollingNumberSettlesItsDigitsLastFirstAndEndsOnTheNumber) {
  // Counting up gives each request a different seed and still makes the digits the same on each
  // run.
  std::uint32_t seed = 1;
  QXMath::setSeedSource([&] { return seed++; });
  auto* rolling = QXRollingNumber::create(
      [this](const std::string& text) { reports_.push_back(text); }, 305, 0.3f, 0.05f);
  ASSERT_NE(rolling, nullptr);
  // Three digits at 0.3 s each make 0.9 s.
  EXPECT_FLOAT_EQ(rolling->getDuration(), 0.9f);
  target()->runAction(rolling);
  // Holds a reference of the test's own, because the action is still asked for its state after it
  // has finished and the node has let it go.
  engine::RefPtr<QXRollingNumber> keep(rolling);

  auto settledAt = [&](int steps) {
    step(steps);
    return rolling->getSettledCount();
  };
  // Five steps reach 0.25 s, short of the first settle at 0.3 s. The digits so far are random, but
  // each text already has the full width of three.
  EXPECT_EQ(settledAt(5), 0);  // 0.25 s
  ASSERT_FALSE(reports_.empty());
  for (const std::string& shown : reports_) {
    ASSERT_EQ(shown.size(), 3u) << shown;
    for (char c : shown) EXPECT_TRUE(c >= '0' && c <= '9') << shown;
  }
  EXPECT_EQ(settledAt(1), 1);  // 0.3 s: the 5
  EXPECT_EQ(reports_.back().back(), '5');
  EXPECT_EQ(settledAt(5), 1);
  EXPECT_EQ(settledAt(1), 2);  // 0.6 s: the 0
  EXPECT_EQ(reports_.back().substr(1), "05");
  // Between settles only the unsettled digit changes.
  step(3);
  EXPECT_EQ(reports_.back().substr(1), "05");
  EXPECT_EQ(settledAt(3), 3);  // 0.9 s: the 3, and the end
  EXPECT_EQ(reports_.back(), "305");
  const std::size_t count = reports_.size();
  // Another half second passes without a report.
  step(10);
  EXPECT_EQ(reports_.size(), count) << "nothing after the end";
  EXPECT_TRUE(rolling->isDone());
}

TEST_F(NumberActionsTest, StoppingEitherNumberEarlyShowsItsFinalText) {
  auto* rolling = QXRollingNumber::create(
      [this](const std::string& text) { reports_.push_back(text); }, 4721, 0.5f, 0.05f);
  engine::Node* node = target();
  node->runAction(rolling);
  // At 0.15 s none of the four digits has settled, so the final text below can come only from the
  // stop.
  step(3);
  node->stopAllActions();
  EXPECT_EQ(reports_.back(), "4721");
  const std::size_t count = reports_.size();
  step(20);
  EXPECT_EQ(reports_.size(), count);

  // Starts the list afresh, so that the last report checked below belongs to the increase.
  reports_.clear();
  node->runAction(QXIncreaseNumber::create(
      [this](const std::string& text) { reports_.push_back(text); }, 2.f, 0, 500));
  step(4);
  node->stopAllActions();
  // Only 0.2 s of the 2 s have passed, so the target is reported by stopping, not by counting.
  EXPECT_EQ(reports_.back(), "500");
  step(20);
  EXPECT_EQ(reports_.back(), "500");
}

TEST_F(NumberActionsTest, AnIncreaseTicksInEvenStepsAndEndsOnItsTarget) {
  // The expected step follows from the time per unit. For 0 to 100 in 1 s that is 0.01 s, below
  // the limit of 0.04 s, so the step is 0.04 / 0.01 = 4. For 50 to 0 it is 0.02 s, giving 2 units
  // downwards. Equal ends give a step of 0.
  struct Case {
    int from, to;
    float duration;
    int step;
  };
  // 0 → 10 in 1 s: every 0.1 s by 1. Faster than 0.04 s per unit the steps grow instead.
  for (const Case& c : {Case{0, 10, 1.f, 1}, Case{0, 100, 1.f, 4}, Case{50, 0, 1.f, -2},
                        Case{0, 7, 0.7f, 1}, Case{3, 3, 1.f, 0}}) {
    reports_.clear();
    auto* increase = QXIncreaseNumber::create(
        [this](const std::string& text) { reports_.push_back(text); }, c.duration, c.from, c.to);
    engine::RefPtr<QXIncreaseNumber> keep(increase);
    target()->runAction(increase);
    EXPECT_EQ(increase->getStep(), c.step) << c.from << "→" << c.to;
    // Frames of 0.01 s for the whole duration, plus five to absorb rounding: 105 frames for 1 s.
    frames(static_cast<int>(c.duration * 100.f) + 5, 0.01f);
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_.back(), std::to_string(c.to)) << c.from << "→" << c.to;
    // Every report lies between the ends, in order.
    int previous = c.from;
    // A step that does not divide the range evenly must not carry a report past the target.
    for (const std::string& text : reports_) {
      const int value = std::stoi(text);
      EXPECT_TRUE(c.to >= c.from ? value >= previous && value <= c.to
                                 : value <= previous && value >= c.to)
          << text;
      previous = value;
    }
  }
  reports_.clear();
  auto* tenths = QXIncreaseNumber::create(
      [this](const std::string& text) { reports_.push_back(text); }, 1.f, 0, 10);
  target()->runAction(tenths);
  step(2);
  // Two steps of 0.05 s make one tick. The start value 0 is not reported.
  EXPECT_EQ(reports_, (std::vector<std::string>{"1"}));
  step(16);
  EXPECT_EQ(reports_.back(), "9");
  step(2);
  EXPECT_EQ(reports_.back(), "10");
  // One report for each value from 1 to 10, so the target is not repeated at the end.
  EXPECT_EQ(reports_.size(), 10u);
}

TEST_F(NumberActionsTest, RefusesAMissingListener) {
  EXPECT_EQ(QXRollingNumber::create({}, 5, 0.1f, 0.1f), nullptr);
  // A settle time of zero is refused like a missing listener.
  EXPECT_EQ(QXRollingNumber::create([](const std::string&) {}, 5, 0.f, 0.1f), nullptr);
  EXPECT_EQ(QXIncreaseNumber::create({}, 1.f, 0, 5), nullptr);
}

TEST_F(NumberActionsTest, AMoveStartsFromItsStartAndMayStopWhatRanBefore) {
  engine::Node* node = target();
  // A long move that would drag the node along by 100 units a second if it went on beside the new
  // one.
  node->runAction(engine::MoveBy::create(10.f, {1000.f, 0.f}));
  QXActionHelper::runMoveAction(node, {0.f, 0.f}, {100.f, 50.f}, 0.5f, true);
  // The start position is applied at once, before a frame has run.
  EXPECT_EQ(node->getPosition(), engine::Vec2::ZERO);
  step(10);
  EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
  // Zero shows that the earlier move, with most of its 10 s left, was stopped as well.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace quillox::test
