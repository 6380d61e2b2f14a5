#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"
#include "quillox/ui/QXTouchEventType.h"

namespace engine {
class Label;
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace engine

// The toolkit's image and / or text button. Its picture and caption sit in a contents layer
// that is drawn at 1 + zoom scale while a finger is down on the button (a negative zoom scale
// shrinks it) and at exactly 1 otherwise, without animation. It reports clicks and the raw
// touch phases to single-slot listeners; the hit test is the engine widget's (the content
// rectangle, edges included).
//
// Two optional guards of its own, off by default: a click sound played through the audio
// wrapper before the click listener runs, and a click guard that drops the clicks that follow
// an accepted one within a given time (so a fast double tap does not open a popup twice).
class QXButton : public engine::ui::Widget {
 public:
  struct _Config {
    // Image file of the button face; empty for none.
    std::string file;
    // Content size; zero takes the image's own size.
    engine::Size size;
    // Caption; empty for none.
    std::string title;
    // TrueType font of the caption; empty for the system font.
    std::string font;
    float fontSize = 0.f;

    _Config() = default;
    _Config(std::string file, const engine::Size& size, std::string title, std::string font,
            float fontSize)
        : file(std::move(file)),
          size(size),
          title(std::move(title)),
          font(std::move(font)),
          fontSize(fontSize) {}
  };

  using OnClickListener = std::function<void(engine::Node* sender)>;
  using OnTouchListener = std::function<void(engine::Node* sender, QXTouchEventType type)>;

  static constexpr float DEFAULT_ZOOM_SCALE = 0.05f;
  static constexpr const char* CLICK_GUARD_SCHEDULER_KEY = "QX_BUTTON_CLICK_GUARD";

  static QXButton* create(const _Config& config);
  // An image button: the overload the game's screens use.
  static QXButton* create(const std::string& file, const engine::Size& size = engine::Size::ZERO);
  // A text-only button (zero-sized, so not hit, until a size is set).
  static QXButton* create(const std::string& title, const std::string& font, float fontSize);

  QXButton() = default;
  using engine::ui::Widget::init;
  virtual bool init(const _Config& config);

  virtual void setScale9Enabled(bool enabled);
  virtual void setRenderingType(engine::Scale9Sprite::RenderingType type);
  // Needs a caption (a button made with a title). A font size of 0 keeps the size.
  virtual engine::Label* setTitle(const std::string& text, int fontSize = 0);

  virtual OnClickListener getOnClickListener() const { return onClickListener_; }
  virtual void setOnClickListener(OnClickListener listener) {
    onClickListener_ = std::move(listener);
  }
  virtual OnTouchListener getOnTouchListener() const { return onTouchListener_; }
  virtual void setOnTouchListener(OnTouchListener listener) {
    onTouchListener_ = std::move(listener);
  }
  virtual float getZoomScale() const { return zoomScale_; }
  virtual void setZoomScale(float zoomScale) { zoomScale_ = zoomScale; }
  virtual bool isScale9Enabled() const { return scale9Enabled_; }
  virtual engine::ui::Layout* getContentsLayer() const { return contentsLayer_; }
  virtual engine::ui::ImageView* getImage() const { return image_; }
  virtual engine::Label* getTitle() const { return title_; }
  const _Config& getConfig() const { return config_; }

  // Played (QXAudioEngine::playEffect) on every accepted click, before the listener; empty
  // (the default) plays nothing.
  void setClickSound(const std::string& file) { clickSound_ = file; }
  const std::string& getClickSound() const { return clickSound_; }
  // Seconds after an accepted click during which further clicks are dropped; 0 (the default)
  // accepts every click. Kept on the button's scheduler, so it follows the game's clock.
  void setClickGuard(float seconds) { clickGuard_ = seconds > 0.f ? seconds : 0.f; }
  float getClickGuard() const { return clickGuard_; }
  bool isClickGuarded() const { return guarding_; }

  std::string getDumpText() const override;
  // "pressed": whether the pressed look is on.
  void addDumpInfo(engine::ValueMap& info) const override;
  void onExit() override;

 protected:
  // The widget's touch handlers keep their names; these are the button's own phase steps.
  using engine::ui::Widget::onTouchBegan;
  using engine::ui::Widget::onTouchEnded;
  using engine::ui::Widget::onTouchMoved;
  virtual void initContents();
  virtual void initListener();
  virtual void updateTitlePosition();
  virtual void onTouchBegan();
  virtual void onTouchMoved();
  virtual void onTouchEnded();
  virtual void onTouchCanceled();
  virtual void onClick();
  void onSizeChanged() override;

 private:
  void reportTouch(QXTouchEventType type);
  void setPressedLook(bool pressed);

  _Config config_;
  OnClickListener onClickListener_;
  OnTouchListener onTouchListener_;
  float zoomScale_ = DEFAULT_ZOOM_SCALE;
  bool scale9Enabled_ = false;
  // Children of the button (the scene graph owns them).
  engine::ui::Layout* contentsLayer_ = nullptr;
  engine::ui::ImageView* image_ = nullptr;
  engine::Label* title_ = nullptr;
  bool pressed_ = false;
  std::string clickSound_;
  float clickGuard_ = 0.f;
  bool guarding_ = false;
};
