/*
 * Carries one claim on a region of a text page: moving passes it along, and reset or destruction
 * hands it back to the shared atlas through detach.
 */
#include "engine/render/TextPageSlot.h"

#include <utility>

#include "engine/render/TextPageAtlas.h"

namespace engine {

TextPageSlot::TextPageSlot(RefPtr<TextPage> page, const TextPageRegion& region)
    : page_(std::move(page)), region_(region) {}

TextPageSlot::~TextPageSlot() { reset(); }

TextPageSlot::TextPageSlot(TextPageSlot&& other) noexcept
    : page_(std::move(other.page_)), region_(other.region_) {}

TextPageSlot& TextPageSlot::operator=(TextPageSlot&& other) noexcept {
  if (this == &other) return *this;
  reset();
  page_ = std::move(other.page_);
  region_ = other.region_;
  return *this;
}

void TextPageSlot::reset() {
  if (!page_) return;
  // Copied first, because detach clears region_ and the atlas needs it to free the place.
  const TextPageRegion region = region_;
  // This reference keeps the page alive during free, which may drop the atlas's own.
  RefPtr<TextPage> page = detach();
  TextPageAtlas::shared().free(page.get(), region);
}

RefPtr<TextPage> TextPageSlot::detach() {
  region_ = TextPageRegion{};
  return std::move(page_);
}

Texture2D* TextPageSlot::getTexture() const { return page_ ? page_->getTexture() : nullptr; }

Rect TextPageSlot::getRect() const {
  return {static_cast<float>(region_.x), static_cast<float>(region_.y),
          static_cast<float>(region_.width), static_cast<float>(region_.height)};
}

}  // namespace engine
