/*
 * Checks the interface pictures at three levels: that the inventory and the table of drawing
 * functions list the same paths, that each picture drawn in memory looks plausible and repeatable,
 * and that the generator writes them as PNG files of the listed size. The per-picture tests take
 * their parameters from the inventory, so a new entry is covered without touching the tests. They
 * share one set of fonts, installed into a temporary directory on first use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/TestEnvironment.h"
#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/ui/UiDrawers.h"
#include "tools/assetgen/ui/UiImages.h"
#include "tools/assetgen/ui/UiInventory.h"

namespace assetgen::ui {

// Failures name the picture rather than dumping the record's bytes.
void PrintTo(const UiImageEntry& entry, std::ostream* os) { *os << entry.path; }

namespace {

const UiFonts& fonts() {
  static const UiFonts f = [] {
    auto root = tessaroam::test::TestEnvironment::makeTempDir("ui-fonts");
    EXPECT_TRUE(installFonts(root, TESSAROAM_ART_DIR));
    return UiFonts{loadGameFont(root, GameFont::Mania), loadGameFont(root, GameFont::Commodore),
                   loadGameFont(root, GameFont::SaboFilled)};
  }();
  return f;
}

// Draws on a new canvas at the listed size, bypassing the generator and its files. The `at` lookup
// throws if the path has no drawing, so a missing one fails the test instead of giving an empty
// picture.
draw::Pixels drawn(const UiImageEntry& entry) {
  draw::Canvas canvas(entry.width, entry.height);
  uiDrawers().at(entry.path)(canvas, UiContext{entry, fonts()});
  return canvas.pixels();
}

TEST(UiInventoryTest, EveryListedPictureHasADrawingAndEveryDrawingIsListed) {
  std::set<std::string_view> listed;
  for (const UiImageEntry& entry : uiImageInventory()) {
    EXPECT_TRUE(listed.insert(entry.path).second) << "listed twice: " << entry.path;
    EXPECT_TRUE(uiDrawers().count(entry.path)) << "no drawing for " << entry.path;
    EXPECT_EQ(entry.path.substr(0, 7), "images/") << entry.path;
    // Compares addresses, not contents: the lookup must return the inventory's own entry, not a
    // copy of it.
    EXPECT_EQ(findUiImage(entry.path), &entry);
  }
  for (const auto& [path, drawer] : uiDrawers()) {
    EXPECT_TRUE(listed.count(path)) << "drawn but not listed: " << path;
  }
  EXPECT_EQ(findUiImage("images/main/no_such_picture.png"), nullptr);
}

// The pictures that fill their whole rectangle on purpose: backdrops stretched to the window.
bool isBackdrop(std::string_view path) {
  return path == "images/common/common_bg_cover.png" ||
         path == "images/common/common_banner_bg.png";
}

class UiImageTest : public testing::TestWithParam<UiImageEntry> {};

// Buttons, panels and badges are rounded shapes: a filled corner means a shape ran off its
// picture or a stray background was painted, both of which show as a hard square in the game.
TEST_P(UiImageTest, ShowsSomethingAndKeepsItsCornersClear) {
  const UiImageEntry& entry = GetParam();
  const draw::Pixels px = drawn(entry);
  ASSERT_EQ(px.width, entry.width);
  ASSERT_EQ(px.height, entry.height);
  size_t visible = 0;
  // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits only the
  // alphas. More than a twentieth must be non-zero: for a 100 by 40 picture, over 200 pixels.
  for (size_t i = 3; i < px.rgba.size(); i += 4) visible += px.rgba[i] > 0;
  EXPECT_GT(visible, size_t(px.width) * size_t(px.height) / 20) << "almost nothing drawn";
  // Backdrops must leave before the corner check, which their filled corners would fail.
  if (isBackdrop(entry.path)) {
    EXPECT_EQ(visible, size_t(px.width) * size_t(px.height)) << "a backdrop covers everything";
    return;
  }
  for (auto [x, y] : {std::pair{0, 0}, std::pair{px.width - 1, 0}, std::pair{0, px.height - 1},
                      std::pair{px.width - 1, px.height - 1}}) {
    EXPECT_EQ(px.at(x, y)[3], 0) << "corner (" << x << ", " << y << ")";
  }
}

// Same inputs, same bytes: the build step skips unchanged content only if drawing is stable.
TEST_P(UiImageTest, DrawsTheSameBytesEveryTime) {
  const UiImageEntry& entry = GetParam();
  EXPECT_EQ(draw::encodePng(drawn(entry)), draw::encodePng(drawn(entry)));
}

INSTANTIATE_TEST_SUITE_P(Inventory, UiImageTest,
                         testing::ValuesIn(uiImageInventory().begin(), uiImageInventory().end()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores. The first 7
                           // characters, "images/", are dropped and the rest is replaced, so
                           // images/common/common_bg_cover.png becomes common_common_bg_cover_png.
                           // Two paths that differ only in punctuation would give the same name,
                           // which the test library rejects.
                           std::string n(info.param.path.substr(7));
                           for (char& ch : n) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST(GenerateUiImagesTest, WritesEveryPictureAtItsSizeAndFailsWithoutFonts) {
  auto root = tessaroam::test::TestEnvironment::makeTempDir("ui-out");
  // This call has to come before the fonts are installed into the same root; afterwards it could
  // no longer show the failure.
  EXPECT_FALSE(generateUiImages(root)) << "the fonts are not installed yet";
  ASSERT_TRUE(installFonts(root, TESSAROAM_ART_DIR));
  ASSERT_TRUE(generateUiImages(root));
  for (const UiImageEntry& entry : uiImageInventory()) {
    auto px = draw::decodePng(root / std::string(entry.path));
    ASSERT_TRUE(px) << entry.path;
    EXPECT_EQ(px->width, entry.width) << entry.path;
    EXPECT_EQ(px->height, entry.height) << entry.path;
  }
}

}  // namespace
}  // namespace assetgen::ui
