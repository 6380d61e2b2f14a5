#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Texture2D;

// A region of a texture that a sprite shows: frame animations switch between them.
//
// The rectangle is in texels measured from the TOP-LEFT of the texture (as image rows are
// stored). A rotated frame was packed turned 90° clockwise: it occupies rect.height × rect.width
// texels in the texture and is shown upright.
class SpriteFrame : public Ref {
 public:
  // The texture comes from the TextureCache; null when the file is missing. A file packed into
  // a shared page (TexturePageGroup) gives the page, and `rect` moved to the picture's place.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);
  // The whole image.
  static SpriteFrame* create(const std::string& filename);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  SpriteFrame() = default;
  // A frame without texture (a clone of a cleared frame).
  bool init() { return true; }
  // Refuses a null texture.
  bool init(Texture2D* texture, const Rect& rect, bool rotated);

  Texture2D* getTexture() const { return texture_.get(); }
  void setTexture(Texture2D* texture);
  const Rect& getRect() const { return rect_; }
  void setRect(const Rect& rect) { rect_ = rect; }
  bool isRotated() const { return rotated_; }
  void setRotated(bool rotated) { rotated_ = rotated; }
  // The size the frame is shown at (rect size).
  Size getOriginalSize() const { return rect_.size; }

  // The file the frame was made from when it shows a packed picture (empty otherwise), and
  // whether that picture is opaque.
  const std::string& getPackedPath() const { return packedPath_; }
  bool isPackedOpaque() const { return packedOpaque_; }

  SpriteFrame* clone() const;

 private:
  std::string packedPath_;
  bool packedOpaque_ = false;
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
};

}  // namespace engine
