#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

// A widget showing an image file, stretched to the widget's size or nine-sliced.
//
// Size: until a size is set the widget takes the size of its image (and follows it when another
// image is loaded); setting a content size, or enabling nine-slicing, fixes the size and the
// image is drawn at it (stretched or sliced). The inner renderer is a Scale9Sprite in either
// case; its rendering type may also be switched directly.
//
// A missing file leaves an empty image (nothing drawn); with an adaptive size the widget is
// then zero-sized.
class ImageView : public Widget {
 public:
  ImageView();
  static ImageView* create();
  // The file is a local image file (through the file search paths).
  static ImageView* create(const std::string& file);
  bool init() override;
  virtual bool init(const std::string& file);

  void loadTexture(const std::string& file);
  const std::string& getFileName() const { return file_; }
  // A region of the image in texels from its top-left.
  void setTextureRect(const Rect& rect);

  // Nine-slicing; enabling it fixes the widget's size.
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  // In the image's texels from its top-left: origin = left and top insets, size = the
  // stretchable centre. A zero rectangle means the middle third.
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  // True: the widget's size follows its image.
  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  void setContentSize(const Size& size) override;

  // The sprite that draws the image.
  Scale9Sprite* getVirtualRenderer() const { return renderer_.get(); }
  // The image's own size.
  Size getVirtualRendererSize() const;

 protected:
  ~ImageView() override;
  void onSizeChanged() override;

 private:
  void adaptSize();

  RefPtr<Scale9Sprite> renderer_;
  std::string file_;
  bool scale9Enabled_ = false;
  bool ignoreSize_ = true;
  Rect capInsets_;
};

}  // namespace engine::ui
