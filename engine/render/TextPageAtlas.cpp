#include "engine/render/TextPageAtlas.h"

#include <algorithm>

#include "engine/render/TextPageSlot.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextPageAtlas& TextPageAtlas::shared() {
  // Never destroyed: a label that outlives the statics at exit still gives its place back to
  // a live atlas. It holds pages only while labels hold places on them.
  static auto* atlas = new TextPageAtlas();
  return *atlas;
}

TextPageAtlas::~TextPageAtlas() = default;

bool TextPageAtlas::accepts(int width, int height) const {
  return enabled_ && width > 0 && height > 0 && width + 2 * TextPage::GUTTER <= PAGE_SIZE &&
         height <= MAX_BITMAP_HEIGHT;
}

bool TextPageAtlas::place(TextPageSlot& slot, const std::uint8_t* rgba, int width, int height) {
  RefPtr<TextPage> oldPage;
  if (slot) {
    const TextPageRegion oldRegion = slot.getRegion();
    oldPage = slot.detach();
    oldPage->free(oldRegion);
  }
  bool placed = false;
  if (rgba && accepts(width, height)) {
    TextPageRegion region;
    // Newest page first: labels made one after another (a screen being built) then sit on
    // one page in the order they draw, and batch; older pages' holes fill when it is full.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
      if ((*it)->place(rgba, width, height, region)) {
        slot = TextPageSlot(*it, region);
        placed = true;
        break;
      }
    }
    if (!placed) {
      RefPtr<TextPage> page(TextPage::create(PAGE_SIZE));
      if (page && page->place(rgba, width, height, region)) {
        pages_.push_back(page);
        slot = TextPageSlot(page, region);
        placed = true;
      }
    }
  }
  if (oldPage) releaseIfEmpty(oldPage.get());
  return placed;
}

void TextPageAtlas::free(TextPage* page, const TextPageRegion& region) {
  if (!page) return;
  page->free(region);
  releaseIfEmpty(page);
}

void TextPageAtlas::releaseIfEmpty(TextPage* page) {
  if (!page->isEmpty()) return;
  pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                              [page](const RefPtr<TextPage>& p) { return p.get() == page; }),
               pages_.end());
}

TextPage* TextPageAtlas::getPage(std::size_t index) const {
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

std::size_t TextPageAtlas::getSlotCount() const {
  std::size_t count = 0;
  for (const auto& page : pages_) count += static_cast<std::size_t>(page->getSlotCount());
  return count;
}

std::size_t TextPageAtlas::getPageBytes() const {
  std::size_t bytes = 0;
  for (const auto& page : pages_) bytes += page->getTexture()->getByteSize();
  return bytes;
}

}  // namespace engine
