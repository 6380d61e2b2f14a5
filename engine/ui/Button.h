#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

// A widget with a normal, a pressed and a disabled image (local image files) and an optional
// caption.
//
// Pressed look: the pressed image when one is loaded; with the pressed action enabled (or when
// there is no pressed image) the shown image and the caption also zoom to 1 + zoom scale
// around the centre, in ZOOM_ACTION_DURATION, and back when released. Disabled look: the
// disabled image when one is loaded, else the normal one.
//
// Size: until a size is set the button takes the size of its normal image; setting a content
// size (or enabling nine-slicing) fixes it and every image is drawn at that size, stretched
// or sliced by the cap insets.
class Button : public Widget {
 public:
  Button();
  static constexpr float ZOOM_ACTION_DURATION = 0.05f;
  static constexpr int ZOOM_ACTION_TAG = 0x5a00;

  static Button* create();
  // Empty names leave that image out.
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  bool init() override;
  virtual bool init(const std::string& normal, const std::string& pressed,
                    const std::string& disabled);

  // ---- images -------------------------------------------------------------------------------
  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled);
  // An empty name (or a missing file) removes that image.
  void loadTextureNormal(const std::string& file);
  void loadTexturePressed(const std::string& file);
  void loadTextureDisabled(const std::string& file);
  bool hasPressedTexture() const { return pressedLoaded_; }
  bool hasDisabledTexture() const { return disabledLoaded_; }
  Size getNormalTextureSize() const;

  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  // For all three images (see ImageView::setCapInsets).
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  void setContentSize(const Size& size) override;

  // ---- pressed feedback ---------------------------------------------------------------------
  void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
  bool isPressedActionEnabled() const { return pressedActionEnabled_; }
  // Default 0.1; negative values shrink the pressed button.
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }

  // ---- caption ------------------------------------------------------------------------------
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  std::string getDumpText() const override { return getTitleText(); }
  void setTitleColor(const Color3B& color);
  Color3B getTitleColor() const;
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return titleFontSize_; }
  // A TrueType file, or a system font name; empty for the system font.
  void setTitleFontName(const std::string& name);
  const std::string& getTitleFontName() const { return titleFontName_; }
  // Null until a caption is set.
  Label* getTitleRenderer() const { return title_.get(); }

  // ---- renderers ----------------------------------------------------------------------------
  Scale9Sprite* getRendererNormal() const { return normal_.get(); }
  Scale9Sprite* getRendererClicked() const { return pressed_.get(); }
  Scale9Sprite* getRendererDisabled() const { return disabled_.get(); }

 protected:
  ~Button() override;
  void onSizeChanged() override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;

 private:
  bool loadInto(Scale9Sprite* renderer, const std::string& file);
  void adaptSize();
  void zoomTo(Node* node, float scale);
  void ensureTitle();
  void showOnly(Scale9Sprite* renderer);

  RefPtr<Scale9Sprite> normal_;
  RefPtr<Scale9Sprite> pressed_;
  RefPtr<Scale9Sprite> disabled_;
  RefPtr<Label> title_;
  bool normalLoaded_ = false;
  bool pressedLoaded_ = false;
  bool disabledLoaded_ = false;
  bool scale9Enabled_ = false;
  bool ignoreSize_ = true;
  Rect capInsets_;
  bool pressedActionEnabled_ = false;
  float zoomScale_ = 0.1f;
  std::string titleFontName_;
  float titleFontSize_ = 24.f;
};

}  // namespace engine::ui
