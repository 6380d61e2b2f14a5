/*
 * Taps a toggle that SetUp places at the window's centre and checks its state in two ways: the
 * selected flag and the file behind the picture on show. The listener is asked with the state the
 * toggle would take, and its answer decides: false lets the switch happen, true refuses it.
 * Setting the state from code goes past the listener.
 */
#include <gtest/gtest.h>

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "quillox/ui/QXToggleButton.h"
#include "tests/quillox/ui/ToolkitUiFixture.h"

namespace quillox::test {
namespace {

class QXToggleButtonTest : public ToolkitUiTest {
 protected:
  void SetUp() override {
    ToolkitUiTest::SetUp();
    off_ = writeImage("off.png", 80, 80, {90, 90, 90, 255});
    on_ = writeImage("on.png", 80, 80, {40, 200, 40, 255});
    toggle_ = QXToggleButton::create(off_, on_);
    toggle_->setPosition(360.f, 640.f);
    scene_->addChild(toggle_);
  }
  // Reads the path from the texture in use, so a flag that changes without its picture is caught.
  std::string shownFile() const { return toggle_->getRendererNormal()->getTexture()->getPath(); }

  std::string off_, on_;
  QXToggleButton* toggle_ = nullptr;
};

TEST_F(QXToggleButtonTest, EachReleaseOnItAsksTheListenerAndSwitchesUnlessRefused) {
  std::vector<bool> asked;
  toggle_->setOnSelectedListener([&](bool selected) {
    asked.push_back(selected);
    return false;
  });
  EXPECT_FALSE(toggle_->isSelected());
  EXPECT_EQ(shownFile(), off_);
  tap({360.f, 640.f});
  EXPECT_TRUE(toggle_->isSelected());
  EXPECT_EQ(shownFile(), on_);
  tap({360.f, 640.f});
  EXPECT_FALSE(toggle_->isSelected());
  EXPECT_EQ(shownFile(), off_);
  // The listener receives the new state, not the current one: true while turning on, then false.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  // A release off the button is no change.
  down({360.f, 640.f});
  up({10.f, 10.f});
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QXToggleButtonTest, AListenerThatAlwaysRefusesKeepsTheStateButIsAskedEveryTime) {
  int asked = 0;
  toggle_->setOnSelectedListener([&](bool) {
    ++asked;
    // True means handled here, so the state and picture stay as they were.
    return true;
  });
  for (int i = 0; i < 3; ++i) tap({360.f, 640.f});
  // A refusal is not remembered: the next tap asks again.
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(toggle_->isSelected());
  EXPECT_EQ(shownFile(), off_);
}

TEST_F(QXToggleButtonTest, SetSelectedShowsTheStateWithoutAskingAndTheDumpReportsIt) {
  int asked = 0;
  toggle_->setOnSelectedListener([&](bool) {
    ++asked;
    return false;
  });
  toggle_->setSelected(true);
  EXPECT_TRUE(toggle_->isSelected());
  EXPECT_EQ(shownFile(), on_);
  EXPECT_EQ(asked, 0);
  engine::ValueMap info;
  toggle_->addDumpInfo(info);
  EXPECT_TRUE(info.at("selected").asBool());
  // Without a listener the switch always goes through.
  toggle_->setOnSelectedListener({});
  tap({360.f, 640.f});
  EXPECT_FALSE(toggle_->isSelected());
}

}  // namespace
}  // namespace quillox::test
