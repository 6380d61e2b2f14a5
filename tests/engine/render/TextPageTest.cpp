#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/TextPage.h"
#include "engine/render/TextPageAtlas.h"
#include "engine/render/TextPageSlot.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

constexpr int G = TextPage::GUTTER;

// The region's bitmap grown by its gutter.
Rect withGutter(const TextPageRegion& r) {
  return {static_cast<float>(r.x - G), static_cast<float>(r.y - G),
          static_cast<float>(r.width + 2 * G), static_cast<float>(r.height + 2 * G)};
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool overlap(const Rect& a, const Rect& b) {
  return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
         b.getMinY() < a.getMaxY();
}

class TextPageTest : public EngineFixture {
 protected:
  // Premultiplied pixels of one colour, as long as the test needs them.
  const std::uint8_t* pixels(int w, int h, const Color4B& c = Color4B::WHITE) {
    buffers_.push_back(solidPixels(w, h, c));
    return buffers_.back().data();
  }
  TextPageRegion place(TextPage* page, int w, int h, bool expectRoom = true) {
    TextPageRegion r;
    EXPECT_EQ(page->place(pixels(w, h), w, h, r), expectRoom) << w << " x " << h;
    return r;
  }

  std::vector<std::vector<std::uint8_t>> buffers_;
};

TEST_F(TextPageTest, BitmapsAndTheirGuttersNeverOverlapUntilThePageIsFull) {
  RefPtr<TextPage> page(TextPage::create(128));
  ASSERT_TRUE(page);
  std::vector<TextPageRegion> placed;
  // Widths and heights of labels of several sizes, until one finds no room.
  for (int i = 0;; ++i) {
    const int w = 5 + (i * 7) % 31, h = 4 + (i * 5) % 19;
    TextPageRegion r;
    if (!page->place(pixels(w, h), w, h, r)) break;
    ASSERT_LT(i, 1000);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
    placed.push_back(r);
  }
  ASSERT_GT(placed.size(), 10u);
  EXPECT_EQ(page->getSlotCount(), static_cast<int>(placed.size()));
  const Rect bounds{0.f, 0.f, 128.f, 128.f};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect a = withGutter(placed[i]);
    EXPECT_TRUE(contains(bounds, a)) << i;
    for (std::size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(overlap(a, withGutter(placed[j]))) << i << " and " << j;
  }
}

TEST_F(TextPageTest, FreedSpansMergeAndAreTakenAgain) {
  RefPtr<TextPage> page(TextPage::create(128));
  const TextPageRegion a = place(page.get(), 20, 10);
  const TextPageRegion b = place(page.get(), 30, 10);
  const TextPageRegion c = place(page.get(), 10, 10);
  ASSERT_EQ(a.shelf, b.shelf);
  ASSERT_EQ(b.shelf, c.shelf);
  // The same size again takes the same texels.
  page->free(b);
  const TextPageRegion b2 = place(page.get(), 30, 10);
  EXPECT_EQ(b2.x, b.x);
  EXPECT_EQ(b2.y, b.y);
  // Two neighbours freed make room for one bitmap as wide as both with their gutters.
  page->free(a);
  page->free(b2);
  const TextPageRegion wide = place(page.get(), 20 + 30 + 2 * G, 10);
  EXPECT_EQ(wide.x, a.x);
  EXPECT_EQ(wide.shelf, a.shelf);
  page->free(wide);
  page->free(c);
  EXPECT_TRUE(page->isEmpty());
  EXPECT_EQ(page->getUsedHeight(), 0) << "an empty page keeps no shelf";
}

TEST_F(TextPageTest, AnEmptyShelfTakesBitmapsOfAnotherHeight) {
  RefPtr<TextPage> page(TextPage::create(128));
  const TextPageRegion tall = place(page.get(), 40, 40);
  const TextPageRegion low = place(page.get(), 40, 8);
  ASSERT_NE(tall.shelf, low.shelf);
  page->free(tall);
  // Not the last shelf, so its rows stay; a lower bitmap uses them instead of a new shelf.
  const int used = page->getUsedHeight();
  const TextPageRegion mid = place(page.get(), 60, 20);
  EXPECT_EQ(mid.shelf, tall.shelf);
  EXPECT_EQ(mid.y, tall.y);
  EXPECT_EQ(page->getUsedHeight(), used);
  // Shelves at the end that empty give their rows back to a bitmap of any height.
  page->free(low);
  page->free(mid);
  const TextPageRegion big = place(page.get(), 100, 120);
  EXPECT_EQ(big.y, G);
}

TEST_F(TextPageTest, BitmapsLargerThanThePageAreRefused) {
  RefPtr<TextPage> page(TextPage::create(64));
  place(page.get(), 64 - 2 * G + 1, 4, false);
  place(page.get(), 4, 64 - 2 * G + 1, false);
  place(page.get(), 64 - 2 * G, 64 - 2 * G);
  place(page.get(), 1, 1, false);
}

TEST_F(TextPageTest, TheAtlasMakesPagesAsNeededAndReleasesThemWhenEmpty) {
  TextPageAtlas& atlas = TextPageAtlas::shared();
  ASSERT_EQ(atlas.getPageCount(), 0u);
  const int side = TextPageAtlas::MAX_BITMAP_HEIGHT;
  const auto* square = pixels(side, side);
  // Nine of the largest bitmaps fill a page (three by three with their gutters).
  std::vector<TextPageSlot> slots(12);
  for (auto& slot : slots) ASSERT_TRUE(atlas.place(slot, square, side, side));
  EXPECT_EQ(atlas.getSlotCount(), slots.size());
  ASSERT_GE(atlas.getPageCount(), 2u);
  // A slot placed again with the same bitmap keeps its place, even as its page's only one.
  for (std::size_t i = 1; i < slots.size(); ++i) slots[i].reset();
  EXPECT_EQ(atlas.getPageCount(), 1u);
  const Rect before = slots[0].getRect();
  TextPage* page = slots[0].getPage();
  ASSERT_TRUE(atlas.place(slots[0], square, side, side));
  EXPECT_EQ(slots[0].getPage(), page);
  EXPECT_EQ(slots[0].getRect().origin, before.origin);
  // Moving a slot hands the place over without giving it back.
  TextPageSlot moved = std::move(slots[0]);
  EXPECT_FALSE(slots[0]);
  EXPECT_EQ(atlas.getSlotCount(), 1u);
  moved.reset();
  EXPECT_EQ(atlas.getSlotCount(), 0u);
  EXPECT_EQ(atlas.getPageCount(), 0u);
}

TEST_F(TextPageTest, TheAtlasRefusesWhatAPageShouldNotHold) {
  TextPageAtlas& atlas = TextPageAtlas::shared();
  const int tall = TextPageAtlas::MAX_BITMAP_HEIGHT + 1;
  const int wide = TextPageAtlas::PAGE_SIZE - 2 * G + 1;
  TextPageSlot slot;
  ASSERT_TRUE(atlas.place(slot, pixels(10, 10), 10, 10));
  // A refused bitmap still gives the old place back: the label draws it from its own texture.
  EXPECT_FALSE(atlas.place(slot, pixels(10, tall), 10, tall));
  EXPECT_FALSE(slot);
  EXPECT_EQ(atlas.getPageCount(), 0u);
  EXPECT_FALSE(atlas.place(slot, pixels(wide, 10), wide, 10));
  atlas.setEnabled(false);
  EXPECT_FALSE(atlas.place(slot, pixels(10, 10), 10, 10));
  atlas.setEnabled(true);
  EXPECT_EQ(atlas.getPageCount(), 0u);
}

// The gutter is uploaded with each bitmap: a small bitmap put where a larger one was has its
// edge repeated once around it and a transparent ring beyond, not the old bitmap's texels.
TEST_F(GLFixture, ABitmapPlacedOverAnOldOneHasAClearGutter) {
  RefPtr<TextPage> page(TextPage::create(64));
  const auto white = solidPixels(30, 20, Color4B::WHITE);
  const auto red = solidPixels(6, 4, Color4B::RED);
  TextPageRegion old, now;
  ASSERT_TRUE(page->place(white.data(), 30, 20, old));
  page->free(old);
  ASSERT_TRUE(page->place(red.data(), 6, 4, now));
  ASSERT_EQ(now.x, old.x);
  ASSERT_EQ(now.y, old.y);
  const Rect ring = withGutter(now);
  Sprite* sprite = Sprite::createWithTexture(page->getTexture(), ring);
  page->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  sprite->setPosition(100.f, 100.f);
  scene()->addChild(sprite);
  const Image frame = render(Color4F{0.f, 0.f, 1.f, 1.f});
  const int w = static_cast<int>(ring.size.width), h = static_cast<int>(ring.size.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= G - 1 && x < w - G + 1 && y >= G - 1 && y < h - G + 1;
      const Color4B p =
          at(frame, 100.f + static_cast<float>(x) + 0.5f, 100.f + static_cast<float>(y) + 0.5f);
      const Color4B expected = inside ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
      EXPECT_TRUE(near(p, expected, 1)) << x << ", " << y << ": " << str(p);
    }
}

}  // namespace
}  // namespace engine::test
