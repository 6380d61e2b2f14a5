/*
 * Checks the size a button or image view takes from its images, which renderer shows in each
 * button state, and how nine-slice, press zoom, title and clicks behave. The fixture writes fresh
 * images for every test. Buttons under touch sit at (200, 200) in the scene, touches are sent to
 * that point, and frames are run where an action needs time. The checks then read the renderers
 * directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui::test {
namespace {

using RenderingType = Scale9Sprite::RenderingType;

// Three images of different sizes and colours: normal 40 × 20, pressed 44 × 22, disabled
// 36 × 18, plus a larger normal one.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    normal_ = writeImage("normal.png", 40, 20, Color4B::RED);
    pressed_ = writeImage("pressed.png", 44, 22, Color4B::GREEN);
    disabled_ = writeImage("disabled.png", 36, 18, Color4B::GRAY);
    large_ = writeImage("large.png", 60, 30, Color4B::BLUE);
  }

  Button* addButton(const std::string& pressed = "", const std::string& disabled = "") {
    Button* button = Button::create(normal_, pressed, disabled);
    button->setPosition(200.f, 200.f);
    scene_->addChild(button);
    return button;
  }

  // Which renderer shows: "normal", "pressed", "disabled" or "none".
  static std::string shown(const Button* b) {
    // Counts the visible renderers as well as naming one: with normal and pressed both showing,
    // the name ends as "pressed" but the count is 2, so the result is "several". Comparing with
    // one state's name therefore also checks that the other two are hidden.
    int visible = 0;
    std::string name = "none";
    if (b->getRendererNormal()->isVisible()) ++visible, name = "normal";
    if (b->getRendererClicked()->isVisible()) ++visible, name = "pressed";
    if (b->getRendererDisabled()->isVisible()) ++visible, name = "disabled";
    return visible > 1 ? "several" : name;
  }

  std::string normal_, pressed_, disabled_, large_;
};

TEST_F(ButtonTest, TakesItsNormalImageSizeUntilASizeIsSet) {
  Button* button = addButton(pressed_, disabled_);
  EXPECT_EQ(button->getContentSize(), Size(40, 20));
  button->loadTextureNormal(large_);
  EXPECT_EQ(button->getContentSize(), Size(60, 30));
  button->setContentSize(Size{100, 50});
  button->loadTextureNormal(normal_);
  EXPECT_EQ(button->getContentSize(), Size(100, 50)) << "a set size stays";
  for (Scale9Sprite* r :
       {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
    EXPECT_EQ(r->getContentSize(), Size(100, 50)) << "every image is drawn at the button's size";
    EXPECT_EQ(r->getPosition(), Vec2(50, 25));
  }
  // Gives up the set size and returns to that of the normal image, last loaded as 40 × 20.
  button->ignoreContentAdaptWithSize(true);
  EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

TEST_F(ButtonTest, NineSliceSwitchesEveryImageAndKeepsTheSize) {
  Button* button = addButton(pressed_, disabled_);
  EXPECT_EQ(button->getRendererNormal()->getRenderingType(), RenderingType::SIMPLE);
  button->setScale9Enabled(true);
  // The rectangle is the stretchable middle: on the 40 × 20 normal image, 4 + 32 and 4 + 12 leave
  // a border of 4 on each side. The other images get the same rectangle although their sizes
  // differ.
  button->setCapInsets(Rect{4, 4, 32, 12});
  for (Scale9Sprite* r :
       {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
    EXPECT_EQ(r->getRenderingType(), RenderingType::SLICE);
    EXPECT_EQ(r->getCapInsets(), Rect(4, 4, 32, 12));
  }
  // No size was set here, yet the 60 × 30 image does not resize the button: switching nine-slice
  // on has fixed it.
  button->loadTextureNormal(large_);
  EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

struct PressCase {
  const char* name;
  bool pressedImage;
  bool pressedAction;
  float zoom;
  const char* shownWhilePressed;
  float scaleWhilePressed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase; failures then print the name.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPress : public ButtonTest, public testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, ShowsThePressedLookUntilReleased) {
  const PressCase& c = GetParam();
  Button* button = addButton(c.pressedImage ? pressed_ : "");
  button->setPressedActionEnabled(c.pressedAction);
  button->setZoomScale(c.zoom);
  button->setTitleText("Go");
  down({200, 200});
  frames(4);  // past the zoom action
  EXPECT_EQ(shown(button), c.shownWhilePressed);
  // Scale is checked on the renderer that should be visible; the title has to zoom along with it.
  Node* face = c.pressedImage ? static_cast<Node*>(button->getRendererClicked())
                              : static_cast<Node*>(button->getRendererNormal());
  EXPECT_FLOAT_EQ(face->getScale(), c.scaleWhilePressed);
  EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), c.scaleWhilePressed);
  up({200, 200});
  frames(4);
  EXPECT_EQ(shown(button), "normal");
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.f);
  EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    testing::Values(PressCase{"PressedImageOnly", true, false, 0.1f, "pressed", 1.f},
                    PressCase{"PressedImageAndAction", true, true, 0.1f, "pressed", 1.1f},
                    PressCase{"NoPressedImageZooms", false, false, 0.1f, "normal", 1.1f},
                    PressCase{"NegativeZoomShrinks", false, true, -0.05f, "normal", 0.95f}),
    CaseName());

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledImageAndDoesNotClick) {
  Button* button = addButton(pressed_, disabled_);
  TouchLog log;
  log.watch(button, "b");
  button->setEnabled(false);
  EXPECT_EQ(shown(button), "disabled");
  tap({200, 200});
  // Stricter than counting clicks: nothing at all may be logged.
  EXPECT_TRUE(log.lines.empty());
  button->setEnabled(true);
  EXPECT_EQ(shown(button), "normal");
  tap({200, 200});
  EXPECT_EQ(log.count("b:click"), 1u);
}

// The fallback is the normal image even though a pressed one is loaded.
TEST_F(ButtonTest, DisabledWithoutDisabledImageShowsTheNormalOne) {
  Button* button = addButton(pressed_);
  button->setEnabled(false);
  EXPECT_EQ(shown(button), "normal");
}

// A two-state button in the way a toggle builds on the engine button: it flips on the
// release-up step only.
class FlipButton : public Button {
 public:
  // Button::create would build a plain Button, so the subclass needs its own factory.
  static FlipButton* create(const std::string& normal) {
    auto* b = new FlipButton();
    b->init(normal, "", "");
    b->autorelease();
    return b;
  }
  int flips = 0;

 protected:
  // The base step runs first, so the override adds to the release handling and does not replace
  // it.
  void releaseUpEvent() override {
    Button::releaseUpEvent();
    ++flips;
  }
};

TEST_F(ButtonTest, ReleaseUpStepRunsOnlyForAReleaseOnTheButton) {
  FlipButton* button = FlipButton::create(normal_);
  button->setPosition(200.f, 200.f);
  scene_->addChild(button);
  tap({200, 200});
  // Pressed on the button but released far outside its 40 × 20 area, so the count stays at the 1
  // from the tap.
  down({200, 200});
  up({300, 300});
  EXPECT_EQ(button->flips, 1);
}

TEST_F(ButtonTest, TitleSitsAtTheCentreAndFollowsTheSize) {
  Button* button = addButton();
  // The title renderer does not exist until a title is set, hence the ASSERT_NE before it is used
  // below.
  EXPECT_EQ(button->getTitleRenderer(), nullptr);
  button->setTitleText("Play");
  button->setTitleColor(Color3B::YELLOW);
  button->setTitleFontSize(30);
  ASSERT_NE(button->getTitleRenderer(), nullptr);
  EXPECT_EQ(button->getTitleText(), "Play");
  EXPECT_EQ(button->getTitleColor(), Color3B::YELLOW);
  EXPECT_FLOAT_EQ(button->getTitleRenderer()->getSystemFontSize(), 30.f);
  EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(20, 10));
  button->setContentSize(Size{200, 80});
  EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(100, 40));
}

// Files that cannot be loaded still yield a button. hasPressedTexture() is false although a path
// was given.
TEST_F(ButtonTest, MissingImagesLeaveAButtonWithoutFace) {
  Button* button = Button::create("no/such/file.png", "missing.png", "");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getContentSize(), Size(0, 0));
  EXPECT_FALSE(button->hasPressedTexture());
  EXPECT_EQ(button->getRendererNormal()->getTexture(), nullptr);
}

// ---- ImageView --------------------------------------------------------------------------------

TEST_F(ButtonTest, ImageViewTakesItsImageSizeUntilASizeIsSet) {
  ImageView* image = ImageView::create(normal_);
  scene_->addChild(image);
  EXPECT_EQ(image->getContentSize(), Size(40, 20));
  EXPECT_EQ(image->getVirtualRendererSize(), Size(40, 20));
  image->loadTexture(large_);
  EXPECT_EQ(image->getContentSize(), Size(60, 30));
  image->setContentSize(Size{120, 90});
  image->loadTexture(normal_);
  EXPECT_EQ(image->getContentSize(), Size(120, 90));
  EXPECT_EQ(image->getVirtualRenderer()->getContentSize(), Size(120, 90));
  EXPECT_EQ(image->getVirtualRenderer()->getPosition(), Vec2(60, 45));
}

TEST_F(ButtonTest, ImageViewNineSliceCanBeSwitchedOnItsInnerRenderer) {
  // The toolkit button's way: slicing capability on, then stretched through the renderer.
  ImageView* image = ImageView::create(normal_);
  image->setScale9Enabled(true);
  image->setCapInsets(Rect{5, 5, 30, 10});
  EXPECT_EQ(image->getVirtualRenderer()->getRenderingType(), RenderingType::SLICE);
  EXPECT_EQ(image->getVirtualRenderer()->getCapInsets(), Rect(5, 5, 30, 10));
  // Set on the renderer directly, not through the widget; the resize that follows must not switch
  // slicing on again.
  image->getVirtualRenderer()->setRenderingType(RenderingType::SIMPLE);
  image->setContentSize(Size{80, 80});
  EXPECT_EQ(image->getVirtualRenderer()->getRenderingType(), RenderingType::SIMPLE);
  EXPECT_EQ(image->getVirtualRenderer()->getContentSize(), Size(80, 80));
  // Switching slicing off does not bring back the image's own 40 × 20.
  image->setScale9Enabled(false);
  EXPECT_EQ(image->getContentSize(), Size(80, 80)) << "slicing fixed the size";
}

TEST_F(ButtonTest, ImageViewOfAMissingFileIsEmpty) {
  ImageView* image = ImageView::create("missing.png");
  ASSERT_NE(image, nullptr);
  scene_->addChild(image);
  // The view needs a frame in the scene before an empty draw list can show that it draws nothing.
  frames(1);
  EXPECT_EQ(image->getContentSize(), Size(0, 0));
  EXPECT_EQ(image->getVirtualRenderer()->getTexture(), nullptr);
  EXPECT_TRUE(renderer_.getDraws().empty());
}

}  // namespace
}  // namespace engine::ui::test
