#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/TextPage.h"

namespace engine {

class Texture2D;

// A bitmap's place on a shared text page, held by the label that drew it. Moving hands the
// place over; destroying (or reset) gives it back to the TextPageAtlas, which releases a page
// left empty.
class TextPageSlot {
 public:
  TextPageSlot() = default;
  TextPageSlot(RefPtr<TextPage> page, const TextPageRegion& region);
  ~TextPageSlot();
  TextPageSlot(TextPageSlot&& other) noexcept;
  TextPageSlot& operator=(TextPageSlot&& other) noexcept;
  TextPageSlot(const TextPageSlot&) = delete;
  TextPageSlot& operator=(const TextPageSlot&) = delete;

  explicit operator bool() const { return page_ != nullptr; }
  void reset();

  TextPage* getPage() const { return page_.get(); }
  // The page's texture, or null for an empty slot.
  Texture2D* getTexture() const;
  const TextPageRegion& getRegion() const { return region_; }
  // The bitmap's rectangle in texels, from the page's top-left.
  Rect getRect() const;

 private:
  friend class TextPageAtlas;
  // Lets go of the place without giving it back (the atlas does that itself).
  RefPtr<TextPage> detach();

  RefPtr<TextPage> page_;
  TextPageRegion region_;
};

}  // namespace engine
