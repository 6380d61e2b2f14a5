#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Texture2D;

// Where a bitmap sits on a TextPage: the bitmap's own rectangle in texels (from the top-left),
// and the shelf space that holds it with its gutter.
struct TextPageRegion {
  int shelf = -1;
  int spanX = 0;
  int spanWidth = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// One square RGBA page of rasterised text and the allocator of its space, so that many labels
// draw from one texture and batch.
//
// Space is handed out on shelves: a shelf is a band of rows for bitmaps of one height class
// (heights rounded up to a few texels, so that "12" and "125" of one font share a shelf), and
// keeps a list of its free spans. Labels change text all the time (counters, timers), so space
// is given back: a freed span merges with its free neighbours, a shelf left empty takes any
// height class that fits in it, and empty shelves at the end of the page give their rows back.
//
// Every bitmap is surrounded by a gutter that is uploaded with it, so that linear filtering at
// its edge never picks up a neighbour, or what an earlier bitmap left there: its inner ring
// repeats the bitmap's edge (as clamping a texture of its own would), the rest is transparent.
//
// The page texture keeps a copy of its texels (as every texture made from pixels does), so a
// lost GL context restores every live bitmap with it. Main thread only.
class TextPage : public Ref {
 public:
  // Texels around each bitmap (at least 2: the edge's copy and a transparent ring).
  static constexpr int GUTTER = 2;
  // Shelf heights are multiples of this.
  static constexpr int HEIGHT_STEP = 8;

  static TextPage* create(int size);
  TextPage() = default;
  ~TextPage() override;
  bool init(int size);

  // Finds room for a premultiplied RGBA bitmap (rows from the top) and uploads it with its
  // gutter. False when the page has no room (or the bitmap could never fit a page).
  bool place(const std::uint8_t* rgba, int width, int height, TextPageRegion& out);
  // Gives a region back; its texels are left as they are (no live bitmap samples them).
  void free(const TextPageRegion& region);

  bool isEmpty() const { return slotCount_ == 0; }
  int getSlotCount() const { return slotCount_; }
  int getSize() const { return size_; }
  Texture2D* getTexture() const { return texture_.get(); }
  // Rows taken by shelves, from the top (what is left is free for new shelves).
  int getUsedHeight() const { return nextShelfY_; }

 private:
  struct Span {
    int x = 0;
    int width = 0;
  };
  struct Shelf {
    int y = 0;
    int height = 0;          // rows the shelf covers
    int heightClass = 0;     // the slot height it hands out now (≤ height)
    int used = 0;            // live slots
    std::vector<Span> free;  // sorted by x, never adjacent
  };

  // The x of a free span of `width` taken from the shelf, or -1.
  int takeSpan(Shelf& shelf, int width);
  // The index of a shelf with room for `width` in that class (made when needed), or -1.
  int findShelf(int heightClass, int width);

  int size_ = 0;
  int nextShelfY_ = 0;
  int slotCount_ = 0;
  std::vector<Shelf> shelves_;
  RefPtr<Texture2D> texture_;
  std::vector<std::uint8_t> staging_;
};

}  // namespace engine
