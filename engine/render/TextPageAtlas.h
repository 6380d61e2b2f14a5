#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/TextPage.h"

namespace engine {

class TextPageSlot;

// The shared pages labels rasterise their text into, so that every label of a screen draws
// from one or two textures and batches with its neighbours instead of costing a draw call
// each.
//
// Pages are made when a bitmap finds no room on the existing ones and released as soon as
// their last bitmap goes. Bitmaps the pages do not take (wider than a page, or taller than
// MAX_BITMAP_HEIGHT) stay with their label as a texture of its own: a tall block of text would
// take a shelf of its height for itself, wasting most of the page beside it, and such texts
// are few on a screen and expensive to fill anyway, so their extra draw call is not what a
// frame costs.
//
// One atlas for the process (shared()); main thread only.
class TextPageAtlas {
 public:
  static constexpr int PAGE_SIZE = 1024;
  static constexpr int MAX_BITMAP_HEIGHT = 256;

  static TextPageAtlas& shared();
  TextPageAtlas() = default;
  ~TextPageAtlas();
  TextPageAtlas(const TextPageAtlas&) = delete;
  TextPageAtlas& operator=(const TextPageAtlas&) = delete;

  // Whether a bitmap of that size goes on a page (while the atlas is enabled).
  bool accepts(int width, int height) const;
  // Puts a premultiplied RGBA bitmap (rows from the top) on a page. The slot's old place is
  // given back first, so the new bitmap may reuse it; its page is released only if it is still
  // empty afterwards (a counter changing its text does not make and drop a page each time).
  // False, with the slot empty, when the atlas does not take the bitmap.
  bool place(TextPageSlot& slot, const std::uint8_t* rgba, int width, int height);
  // For TextPageSlot: gives a place back and releases its page when that left it empty.
  void free(TextPage* page, const TextPageRegion& region);

  // Off, labels rasterised afterwards get textures of their own (as a reference to compare
  // the pages with, or to look for a fault in them). Bitmaps already placed stay.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  std::size_t getPageCount() const { return pages_.size(); }
  TextPage* getPage(std::size_t index) const;
  // Bitmaps on all pages.
  std::size_t getSlotCount() const;
  std::size_t getPageBytes() const;

 private:
  void releaseIfEmpty(TextPage* page);

  bool enabled_ = true;
  std::vector<RefPtr<TextPage>> pages_;
};

}  // namespace engine
