/*
 * Builds a single scene that shows the engine's features side by side: gradient, outlined text,
 * clipping, frame animation, button, scrolling list and skeleton. init() settles the design size,
 * initialises the base scene and then lets each add method place its own part. Those methods
 * measure down from the top edge, so they need the content size that the base initialisation sets.
 * The only state kept afterwards is the click count and its label.
 */
#include "app/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameConstants.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace tessaroam {

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Size;
using engine::Vec2;

// Evenly spread, saturated hues for the list items.
Color3B hue(float h) {
  // Converts a hue in degrees, from 0 up to 360, to RGB at fixed saturation and brightness. c is
  // the strongest channel's share, x that of the second channel, and the third gets none.
  const float s = 0.65f, v = 0.95f;
  const float c = v * s;
  // x rises and falls between 0 and c within each 120 degrees. At 60 it equals c, so red and green
  // match and the colour is yellow: 242, 242, 85.
  const float x = c * (1.f - std::fabs(std::fmod(h / 60.f, 2.f) - 1.f));
  float r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  // Added to all three channels, this lifts the strongest one to v. At hue 0 red becomes 0.95 *
  // 255, rounded to 242, and the others 85.
  const float m = v - c;
  auto byte = [m](float f) { return static_cast<std::uint8_t>(std::lround((f + m) * 255.f)); };
  return {byte(r), byte(g), byte(b)};
}

// Gives null when the label cannot be created, so callers test the result before placing it.
engine::Label* caption(const std::string& text, float size) {
  engine::Label* label = engine::Label::createWithTTF(text, FONT_MANIA, size);
  if (label) label->setTextColor(Color4B{255, 255, 255, 230});
  return label;
}

}  // namespace

ShowcaseScene* ShowcaseScene::create() { return engine::createRef<ShowcaseScene>(); }

bool ShowcaseScene::init() {
  // The scene takes the window's design size when it is initialised: choose one first if the
  // program did not.
  if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
    if (view->getResolutionPolicy() == engine::ResolutionPolicy::UNKNOWN)
      view->setDesignResolutionSize(DESIGN_SIZE_PHONE.width, DESIGN_SIZE_PHONE.height,
                                    engine::ResolutionPolicy::FIXED_WIDTH);
  }
  if (!Scene::init()) return false;
  addBackground();
  addTitle();
  addClippedSprite();
  addFrameAnimation();
  addButton();
  addList();
  addSkeleton();
  return true;
}

void ShowcaseScene::addBackground() {
  engine::ui::Layout* background = engine::ui::Layout::create();
  background->setContentSize(getContentSize());
  background->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::GRADIENT);
  background->setBackGroundColor(Color3B{52, 128, 178}, Color3B{18, 36, 78});
  // The negative z keeps the gradient behind the other parts, whatever order they are added in.
  addChild(background, -10);
}

void ShowcaseScene::addTitle() {
  const Size win = getContentSize();
  engine::Label* title = engine::Label::createWithTTF("Tessaroam", FONT_MANIA, 84);
  if (!title) return;
  title->setTextColor(Color4B{255, 214, 92, 255});
  title->enableOutline(Color4B{90, 40, 10, 255}, 6);
  title->setPosition(win.width * 0.5f, win.height - 80.f);
  addChild(title);
  if (engine::Label* sub = caption("engine showcase", 34)) {
    sub->setPosition(win.width * 0.5f, win.height - 145.f);
    addChild(sub);
  }
}

void ShowcaseScene::addClippedSprite() {
  const Size win = getContentSize();
  const Vec2 centre{190.f, win.height - 300.f};
  engine::Sprite* character = engine::Sprite::create(DIR_IMAGES_MAIN + "main_character_01.png");
  character->setPosition(centre);
  character->setScale(1.2f);
  addChild(character);

  // A dark panel over the character with a round hole cut out of it.
  engine::DrawNode* hole = engine::DrawNode::create();
  // Drawn around the origin because the clipping node that uses it as a stencil is itself moved to
  // the character's centre.
  hole->drawSolidCircle(Vec2::ZERO, 72.f, 0.f, 48, Color4F::WHITE);
  engine::ClippingNode* clip = engine::ClippingNode::create(hole);
  // Inverted, the clip draws its content outside the circle, which leaves the character visible
  // through the hole.
  clip->setInverted(true);
  clip->setPosition(centre);
  engine::LayerColor* panel = engine::LayerColor::create(Color4B{10, 16, 40, 220}, 240.f, 220.f);
  // Half of 240 by 220, which centres the panel on the hole.
  panel->setPosition(-120.f, -110.f);
  clip->addChild(panel);
  addChild(clip);
  if (engine::Label* label = caption("clipped", 28)) {
    label->setPosition(centre.x, centre.y - 140.f);
    addChild(label);
  }
}

void ShowcaseScene::addFrameAnimation() {
  const Size win = getContentSize();
  engine::FrameAnimation* animation = engine::FrameAnimation::create();
  // Loads main_character_01.png to main_character_05.png. At 0.25 seconds a picture, one round
  // takes 1.25 seconds.
  for (int i = 1; i <= 5; ++i)
    animation->addSpriteFrameWithFile(DIR_IMAGES_MAIN + "main_character_0" + std::to_string(i) +
                                      ".png");
  animation->setDelayPerUnit(0.25f);
  // Created without a picture; the running animation supplies one.
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setPosition(win.width - 190.f, win.height - 300.f);
  addChild(sprite);
  if (engine::Animate* animate = engine::Animate::create(animation))
    sprite->runAction(engine::RepeatForever::create(animate));
  if (engine::Label* label = caption("frame animation", 28)) {
    label->setPosition(win.width - 190.f, win.height - 440.f);
    addChild(label);
  }
}

void ShowcaseScene::addButton() {
  const Size win = getContentSize();
  engine::ui::Button* button = engine::ui::Button::create(DIR_IMAGES_MAIN + "main_btn_easy.png");
  button->setPressedActionEnabled(true);
  button->setZoomScale(-0.05f);
  button->setPosition(win.width * 0.5f, win.height - 540.f);
  button->setScale(1.4f);
  addChild(button);
  // Kept in a member so that the click callback can rewrite it. It may be null, in which case
  // clicks are still counted.
  clickLabel_ = caption("button: tap me", 30);
  if (clickLabel_) {
    clickLabel_->setPosition(win.width * 0.5f, win.height - 620.f);
    addChild(clickLabel_);
  }
  button->setClickCallback([this](engine::Ref*) {
    ++clicks_;
    if (clickLabel_) clickLabel_->setString("clicked " + std::to_string(clicks_) + " times");
  });
}

void ShowcaseScene::addList() {
  const Size win = getContentSize();
  engine::ui::ListView* list = engine::ui::ListView::create();
  list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
  list->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
  list->setItemsMargin(18.f);
  // Ten points are left free on each side: the width is 20 less than the scene's and the list
  // starts at x = 10.
  list->setContentSize(Size{win.width - 20.f, 160.f});
  list->setPosition(10.f, win.height - 850.f);
  list->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
  list->setBackGroundColor(Color3B::BLACK);
  list->setBackGroundColorOpacity(90);
  list->setScrollBarEnabled(true);
  list->setScrollBarAutoHideEnabled(false);
  list->setScrollBarWidth(10.f);
  list->setScrollBarOpacity(127);
  list->setScrollBarColor(Color3B::WHITE);
  list->setScrollBarPositionFromCorner(Vec2::ZERO);
  constexpr int kItems = 14;
  for (int i = 0; i < kItems; ++i) {
    engine::ui::Layout* item = engine::ui::Layout::create();
    item->setContentSize(Size{110.f, 120.f});
    item->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    // The 14 items are about 25.7 degrees apart. The last one gets 334.3, so it does not repeat
    // the first item's red.
    item->setBackGroundColor(hue(360.f * i / kItems));
    if (engine::Label* number = caption(std::to_string(i + 1), 44)) {
      // The middle of the 110 by 120 item.
      number->setPosition(55.f, 60.f);
      item->addChild(number);
    }
    list->pushBackCustomItem(item);
  }
  addChild(list);
  // The jump to 35 percent depends on how wide the content is, so the items are laid out first.
  // They take 14 * 110 + 13 * 18 = 1774 points, gaps included.
  list->forceDoLayout();
  list->jumpToPercentHorizontal(35.f);
  if (engine::Label* label = caption("scrolled list", 28)) {
    label->setPosition(win.width * 0.5f, win.height - 880.f);
    addChild(label);
  }
}

void ShowcaseScene::addSkeleton() {
  const Size win = getContentSize();
  engine::SkeletonAnimation* logo = engine::SkeletonAnimation::createWithJsonFile(ANIM_LOGO);
  if (!logo) return;
  // Fit every pose of the animation into the box between the list's caption and the bottom
  // caption: sample it once through, then start it again.
  const engine::Rect box{40.f, 90.f, win.width - 80.f, win.height - 1000.f};
  // Stays empty if the animation cannot be started or no pose has a size; the scale below is then
  // left at 1.
  engine::Rect bounds;
  if (engine::TrackEntry* entry = logo->setAnimation(0, ANIM_NAME_RUN, false)) {
    constexpr int kSamples = 24;
    const float step = entry->getAnimation()->duration / kSamples;
    // A step of zero applies the starting pose, so that it is measured as well. The 24 steps that
    // follow cover the full duration.
    logo->update(0.f);
    bounds = logo->getSkeletonBounds();
    for (int i = 0; i < kSamples; ++i) {
      logo->update(step);
      const engine::Rect pose = logo->getSkeletonBounds();
      // Poses without width are skipped, because joining an empty rectangle could stretch the
      // bounds to a place where nothing is drawn. The first pose with a width replaces empty
      // bounds instead of being joined to them.
      if (pose.size.width > 0.f)
        bounds = bounds.size.width > 0.f ? bounds.unionWithRect(pose) : pose;
    }
  }
  // The sampling run has used up the animation, so it starts again from the beginning, this time
  // looping.
  logo->setAnimation(0, ANIM_NAME_RUN, true);
  logo->update(0.f);
  float scale = 1.f;
  // Guards the divisions below. The smaller ratio makes both sides fit, and the 1 prevents
  // enlarging: bounds of 800 by 600 in a box of 400 by 450 give 0.5 and 0.75, so the scale is 0.5.
  if (bounds.size.width > 0.f && bounds.size.height > 0.f)
    scale =
        std::min({1.f, box.size.width / bounds.size.width, box.size.height / bounds.size.height});
  logo->setScale(scale);
  // The drawing need not be centred on the skeleton's origin, so its scaled offset is taken off.
  // With the box's middle at x = 320, the bounds' middle at 100 and a scale of 0.5, the logo goes
  // to x = 270.
  logo->setPosition(box.getMidX() - bounds.getMidX() * scale,
                    box.getMidY() - bounds.getMidY() * scale);
  addChild(logo);
  if (engine::Label* label = caption("skeletal animation", 28)) {
    label->setPosition(win.width * 0.5f, 60.f);
    addChild(label);
  }
}

}  // namespace tessaroam
