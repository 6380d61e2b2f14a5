/*
 * Drives buttons with injected touches and checks what they report: phases, clicks, zoom, size,
 * sound and dump state. Most cases take the button from addButton, whose two listeners write into
 * clicks_ and phases_, so a test touches first and then compares those two with what it expects.
 * The edge cases start a director with their own window size before they make the button.
 * Positions are design points, except for the edge offsets, which are window pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "quillox/ui/QXButton.h"
#include "tests/quillox/ui/ToolkitUiFixture.h"

namespace quillox::test {
namespace {

using engine::Vec2;

// The listeners below capture this, so what they record lives in the fixture; gtest builds a new
// fixture object for each test, which starts the counts afresh.
class QXButtonTest : public ToolkitUiTest {
 protected:
  // A 100 × 50 image button centred at (360, 640): its rectangle is x 310..410, y 615..665.
  QXButton* addButton() {
    QXButton* button = QXButton::create(writeImage("face.png", 100, 50, {200, 80, 40, 255}));
    button->setPosition(360.f, 640.f);
    button->setOnClickListener([this](engine::Node*) { ++clicks_; });
    // The phase's numeric value indexes kNames, so the names must stand in the enum's order, 0 to
    // 3; a reordered enum would record wrong names.
    button->setOnTouchListener([this](engine::Node*, QXTouchEventType type) {
      static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
      phases_.push_back(kNames[static_cast<int>(type)]);
    });
    scene_->addChild(button);
    return button;
  }
  float contentsScale(QXButton* button) const { return button->getContentsLayer()->getScale(); }

  int clicks_ = 0;
  std::vector<std::string> phases_;
};

// A tap on a window pixel relative to an edge of the button; the window may be larger than
// the design, so one pixel is less than one point.
struct EdgeTap {
  std::string name;
  // Window size over design size: at 2 the window is 1440 × 2560 and one pixel is half a point.
  float windowScale;
  Vec2 designPoint;  // the edge point
  Vec2 pixelOffset;  // added in window pixels
  bool clicks;
};

class QXButtonEdgeTest : public QXButtonTest, public testing::WithParamInterface<EdgeTap> {};

TEST_P(QXButtonEdgeTest, ClicksExactlyWithinTheEdgesOfThePicture) {
  const EdgeTap& c = GetParam();
  startDirector({720.f * c.windowScale, 1280.f * c.windowScale}, {720.f, 1280.f});
  addButton();
  // The offset is added after the conversion, so it counts pixels at either scale. In a doubled
  // window x 310 becomes pixel 620; an offset of -1 gives 619, which is 309.5 points, just off the
  // button.
  const Vec2 pixel = toWindow(c.designPoint) + c.pixelOffset;
  downPixel(pixel);
  upPixel(pixel);
  EXPECT_EQ(clicks_, c.clicks ? 1 : 0);
  // A hit adds two phases, began and ended, as the finger does not move in between.
  EXPECT_EQ(phases_.size(), c.clicks ? 2u : 0u) << "a miss raises no phase either";
}

// Cases come in pairs: a point on the border, which must click, and one a pixel further out, which
// must not. All four borders thus belong to the button. The doubled window shows that half a point
// outside is already a miss, so the hit test must not round to whole points.
INSTANTIATE_TEST_SUITE_P(
    Edges, QXButtonEdgeTest,
    testing::Values(EdgeTap{"LeftEdge", 1.f, {310.f, 640.f}, {0.f, 0.f}, true},
                    EdgeTap{"LeftOutside", 1.f, {310.f, 640.f}, {-1.f, 0.f}, false},
                    EdgeTap{"RightEdge", 1.f, {410.f, 640.f}, {0.f, 0.f}, true},
                    EdgeTap{"RightOutside", 1.f, {410.f, 640.f}, {1.f, 0.f}, false},
                    // Window y runs down: the top edge (y 665) is the smaller pixel row.
                    EdgeTap{"TopEdge", 1.f, {360.f, 665.f}, {0.f, 0.f}, true},
                    EdgeTap{"TopOutside", 1.f, {360.f, 665.f}, {0.f, -1.f}, false},
                    EdgeTap{"BottomEdge", 1.f, {360.f, 615.f}, {0.f, 0.f}, true},
                    EdgeTap{"BottomOutside", 1.f, {360.f, 615.f}, {0.f, 1.f}, false},
                    EdgeTap{"Corner", 1.f, {410.f, 665.f}, {0.f, 0.f}, true},
                    EdgeTap{"CornerOutside", 1.f, {410.f, 665.f}, {1.f, -1.f}, false},
                    EdgeTap{"DoubleWindowLeftEdge", 2.f, {310.f, 640.f}, {0.f, 0.f}, true},
                    EdgeTap{"DoubleWindowHalfPointOut", 2.f, {310.f, 640.f}, {-1.f, 0.f}, false},
                    EdgeTap{"DoubleWindowBottomEdge", 2.f, {360.f, 615.f}, {0.f, 0.f}, true},
                    EdgeTap{"DoubleWindowBelow", 2.f, {360.f, 615.f}, {0.f, 1.f}, false}),
    engine::ui::test::CaseName());

TEST_F(QXButtonTest, PressedContentsZoomUntilReleaseOrCancelAndOnlyAReleaseOnItClicks) {
  QXButton* button = addButton();
  down({360.f, 640.f});
  // The default zoom of 0.05 is added to 1 while the button is held.
  EXPECT_FLOAT_EQ(contentsScale(button), 1.05f);
  // Off the button the pressed look stays until the finger lifts.
  move({600.f, 1000.f});
  EXPECT_FLOAT_EQ(contentsScale(button), 1.05f);
  up({600.f, 1000.f});
  // An exact comparison: the release must bring back a scale of 1 with no rounding error left from
  // the zoom.
  EXPECT_EQ(contentsScale(button), 1.f);
  EXPECT_EQ(clicks_, 0) << "released outside";
  // A release outside still reports ended, so that phase alone is no sign of a click.
  EXPECT_EQ(phases_, (std::vector<std::string>{"began", "moved", "ended"}));

  // The game's common buttons shrink instead.
  button->setZoomScale(-0.05f);
  phases_.clear();
  down({360.f, 640.f});
  // The zoom is an offset, not a factor: 1 + (-0.05) = 0.95.
  EXPECT_FLOAT_EQ(contentsScale(button), 0.95f);
  view_->cancelAllTouches();
  EXPECT_EQ(contentsScale(button), 1.f);
  EXPECT_EQ(phases_, (std::vector<std::string>{"began", "canceled"}));

  // A full tap after the cancel shows that no pressed state was left behind. The count reaches 1
  // here, so neither earlier press clicked.
  tap({360.f, 640.f});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(contentsScale(button), 1.f);
  // The button itself keeps scale 1: only its contents zoom, so its hit area stays put.
  EXPECT_EQ(button->getScale(), 1.f);
}

TEST_F(QXButtonTest, TakesItsPictureSizeAndATextButtonIsNotHitUntilItHasASize) {
  QXButton* image = QXButton::create(writeImage("face.png", 120, 60, {1, 2, 3, 255}));
  EXPECT_EQ(image->getContentSize(), (engine::Size{120.f, 60.f}));
  EXPECT_EQ(image->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(image->getImage()->getContentSize(), (engine::Size{120.f, 60.f}));
  // Half of 120 × 60: the contents layer sits at the button's middle, so scaling it keeps the
  // centre in place.
  EXPECT_EQ(image->getContentsLayer()->getPosition(), (Vec2{60.f, 30.f}));
  EXPECT_EQ(image->getTitle(), nullptr);
  // A size passed to create wins over the picture's own 120 × 60.
  QXButton* sized = QXButton::create(writeImage("face.png", 120, 60, {1, 2, 3, 255}), {200, 90});
  EXPECT_EQ(sized->getImage()->getContentSize(), (engine::Size{200.f, 90.f}));

  QXButton* text = QXButton::create("Play", "", 30.f);
  ASSERT_NE(text, nullptr);
  // Without a picture there is no size to take over, and the caption does not lend its own.
  EXPECT_EQ(text->getContentSize(), engine::Size::ZERO);
  EXPECT_EQ(text->getImage(), nullptr);
  EXPECT_EQ(text->getDumpText(), "Play");
  text->setPosition(360.f, 640.f);
  int clicks = 0;
  text->setOnClickListener([&](engine::Node*) { ++clicks; });
  scene_->addChild(text);
  // The tap lands exactly on the button's position, yet a button of zero size takes no click.
  tap({360.f, 640.f});
  EXPECT_EQ(clicks, 0);
  text->setContentSize({160.f, 80.f});
  EXPECT_EQ(text->getTitle()->getPosition(), (Vec2{80.f, 40.f})) << "the caption is centred";
  tap({360.f, 640.f});
  EXPECT_EQ(clicks, 1);

  EXPECT_EQ(text->setTitle("Go", 44), text->getTitle());
  EXPECT_EQ(text->getTitle()->getString(), "Go");
  EXPECT_EQ(text->getTitle()->getSystemFontSize(), 44.f);
  text->setTitle("Again");
  EXPECT_EQ(text->getTitle()->getSystemFontSize(), 44.f) << "0 keeps the size";
  EXPECT_EQ(image->setTitle("none"), nullptr) << "no caption to set";
}

TEST_F(QXButtonTest, SlicesItsPictureOnlyWhenAsked) {
  QXButton* button = QXButton::create(writeImage("face.png", 90, 90, {9, 9, 9, 255}));
  // Fetched once and read after each switch, so the test relies on setScale9Enabled changing this
  // renderer rather than replacing it.
  engine::Scale9Sprite* renderer = button->getImage()->getVirtualRenderer();
  EXPECT_EQ(renderer->getRenderingType(), engine::Scale9Sprite::RenderingType::SIMPLE);
  button->setScale9Enabled(false);
  EXPECT_EQ(renderer->getRenderingType(), engine::Scale9Sprite::RenderingType::SIMPLE);
  EXPECT_FALSE(button->isScale9Enabled());
  button->setScale9Enabled(true);
  EXPECT_EQ(renderer->getRenderingType(), engine::Scale9Sprite::RenderingType::SLICE);
  button->setScale9Enabled(false);
  EXPECT_EQ(renderer->getRenderingType(), engine::Scale9Sprite::RenderingType::SIMPLE);
  // Without a picture there is nothing to slice.
  QXButton* text = QXButton::create("x", "", 20.f);
  text->setScale9Enabled(true);
  EXPECT_TRUE(text->isScale9Enabled());
}

TEST_F(QXButtonTest, PlaysItsClickSoundBeforeTheListenerAndGuardsAgainstRepeatedClicks) {
  QXButton* button = addButton();
  const std::string sound = soundFile("click.mp3");
  button->setClickSound(sound);
  button->setClickGuard(0.5f);
  std::size_t playsBeforeListener = 0;
  // Replaces the listener from addButton, so it must count clicks itself. The number of player
  // calls at this moment tells the order: 1 means the sound came first, 0 would mean it came
  // after.
  button->setOnClickListener([&](engine::Node*) {
    ++clicks_;
    playsBeforeListener = player_->getCalls().size();
  });
  tap({360.f, 640.f});
  ASSERT_EQ(clicks_, 1);
  ASSERT_EQ(player_->getCalls().size(), 1u);
  EXPECT_EQ(player_->getCalls()[0].operation, "play");
  EXPECT_EQ(player_->getCalls()[0].path, sound);
  EXPECT_EQ(playsBeforeListener, 1u);

  // A second tap within the guard is dropped whole: no sound, no click.
  frames(10);
  tap({360.f, 640.f});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(player_->getCalls().size(), 1u);
  EXPECT_TRUE(button->isClickGuarded());
  // 10 + 25 frames at 60 a second pass the 0.5 s guard counted from the first click. Counted from
  // the dropped tap it would be about 0.42 s, so a dropped tap must not restart the guard.
  frames(25);
  tap({360.f, 640.f});
  EXPECT_EQ(clicks_, 2);

  // Without a guard every click counts.
  button->setClickGuard(0.f);
  // 31 frames are just over 0.5 s, so the guard of the last click is over too; then two taps in a
  // row bring the count from 2 to 4.
  frames(31);
  tap({360.f, 640.f});
  tap({360.f, 640.f});
  EXPECT_EQ(clicks_, 4);
}

TEST_F(QXButtonTest, AListenerMayRemoveTheButtonItWasCalledFor) {
  QXButton* button = addButton();
  button->setOnClickListener([&](engine::Node* sender) {
    ++clicks_;
    // The scene lets go of the button while its click is still being handled, so the button must
    // outlive that call by other means. The test does not touch the pointer after the tap.
    sender->removeFromParent();
  });
  tap({360.f, 640.f});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // One more frame, to show that nothing still reaches for the removed button.
  frames(1);
}

TEST_F(QXButtonTest, ReportsWhetherItIsPressedToTheSceneDump) {
  QXButton* button = addButton();
  engine::ValueMap info;
  button->addDumpInfo(info);
  EXPECT_FALSE(info.at("pressed").asBool());
  EXPECT_TRUE(info.at("touchEnabled").asBool());
  down({360.f, 640.f});
  // Emptied so that the second reading cannot be a leftover of the first.
  info.clear();
  button->addDumpInfo(info);
  EXPECT_TRUE(info.at("pressed").asBool());
  up({360.f, 640.f});
}

}  // namespace
}  // namespace quillox::test
