#include "engine/render/TextPage.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Create.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextPage* TextPage::create(int size) { return createRef<TextPage>(size); }

TextPage::~TextPage() = default;

bool TextPage::init(int size) {
  if (size < 4 * GUTTER + HEIGHT_STEP) return false;
  size_ = size;
  // Transparent where nothing lives, so a page read back (or a bug in a rectangle) shows
  // nothing rather than garbage.
  // The texture keeps this buffer as its copy (for a lost context) instead of copying it.
  texture_ = createRef<Texture2D>(
      std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0), size, size);
  return texture_ != nullptr;
}

int TextPage::takeSpan(Shelf& shelf, int width) {
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
    if (it->width < width) continue;
    const int x = it->x;
    it->x += width;
    it->width -= width;
    if (it->width == 0) shelf.free.erase(it);
    return x;
  }
  return -1;
}

int TextPage::findShelf(int heightClass, int width) {
  const auto fits = [&](const Shelf& s) {
    return std::any_of(s.free.begin(), s.free.end(),
                       [&](const Span& span) { return span.width >= width; });
  };
  // A shelf of the same class first, then the smallest empty shelf that is tall enough,
  // then a new shelf below the last.
  int emptyBest = -1;
  for (std::size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (s.used > 0) {
      if (s.heightClass == heightClass && fits(s)) return static_cast<int>(i);
    } else if (s.height >= heightClass &&
               (emptyBest < 0 || s.height < shelves_[static_cast<std::size_t>(emptyBest)].height)) {
      emptyBest = static_cast<int>(i);
    }
  }
  if (emptyBest >= 0) {
    Shelf& s = shelves_[static_cast<std::size_t>(emptyBest)];
    s.heightClass = heightClass;
    s.free.assign(1, Span{0, size_});
    return emptyBest;
  }
  if (nextShelfY_ + heightClass > size_) return -1;
  Shelf shelf;
  shelf.y = nextShelfY_;
  shelf.height = heightClass;
  shelf.heightClass = heightClass;
  shelf.free.push_back(Span{0, size_});
  nextShelfY_ += heightClass;
  shelves_.push_back(std::move(shelf));
  return static_cast<int>(shelves_.size() - 1);
}

bool TextPage::place(const std::uint8_t* rgba, int width, int height, TextPageRegion& out) {
  if (!rgba || width <= 0 || height <= 0) return false;
  const int slotW = width + 2 * GUTTER, slotH = height + 2 * GUTTER;
  if (slotW > size_ || slotH > size_) return false;
  const int heightClass = (slotH + HEIGHT_STEP - 1) / HEIGHT_STEP * HEIGHT_STEP;
  const int index = findShelf(std::min(heightClass, size_), slotW);
  if (index < 0) return false;
  Shelf& shelf = shelves_[static_cast<std::size_t>(index)];
  const int x = takeSpan(shelf, slotW);
  if (x < 0) return false;
  ++shelf.used;
  ++slotCount_;

  // The bitmap with its gutter, so that whatever an earlier bitmap left around it is cleared.
  // The gutter's inner ring repeats the bitmap's edge texels: filtering there then sees what
  // clamping a texture of its own would, and the text looks the same either way.
  staging_.assign(static_cast<std::size_t>(slotW) * slotH * 4, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int row = -1; row <= height; ++row) {
    const std::uint8_t* in =
        rgba + static_cast<std::size_t>(std::clamp(row, 0, height - 1)) * rowBytes;
    std::uint8_t* out =
        staging_.data() + (static_cast<std::size_t>(row + GUTTER) * slotW + GUTTER) * 4;
    std::memcpy(out, in, rowBytes);
    std::memcpy(out - 4, in, 4);
    std::memcpy(out + rowBytes, in + rowBytes - 4, 4);
  }
  texture_->updateWithData(staging_.data(), x, shelf.y, slotW, slotH);

  out.shelf = index;
  out.spanX = x;
  out.spanWidth = slotW;
  out.x = x + GUTTER;
  out.y = shelf.y + GUTTER;
  out.width = width;
  out.height = height;
  return true;
}

void TextPage::free(const TextPageRegion& region) {
  if (region.shelf < 0 || region.shelf >= static_cast<int>(shelves_.size())) return;
  Shelf& shelf = shelves_[static_cast<std::size_t>(region.shelf)];
  if (shelf.used <= 0) return;
  --shelf.used;
  --slotCount_;
  // Back into the sorted list, merged with the spans it touches.
  auto it = std::lower_bound(shelf.free.begin(), shelf.free.end(), region.spanX,
                             [](const Span& s, int x) { return s.x < x; });
  it = shelf.free.insert(it, Span{region.spanX, region.spanWidth});
  if (it + 1 != shelf.free.end() && it->x + it->width == (it + 1)->x) {
    it->width += (it + 1)->width;
    shelf.free.erase(it + 1);
  }
  if (it != shelf.free.begin() && (it - 1)->x + (it - 1)->width == it->x) {
    (it - 1)->width += it->width;
    shelf.free.erase(it);
  }
  // Empty shelves at the end give their rows back to new shelves of any height.
  while (!shelves_.empty() && shelves_.back().used == 0) {
    nextShelfY_ = shelves_.back().y;
    shelves_.pop_back();
  }
}

}  // namespace engine
