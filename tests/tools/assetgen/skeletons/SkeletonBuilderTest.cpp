/*
 * Builds small skeletons and atlas pages in memory and checks them by reading them back through
 * the engine's own parsers. The skeleton tests describe bones, slots, regions and animations on a
 * builder, turn it into JSON, parse that and compare the loaded fields. The packing tests fill
 * canvases with flat shades, pack them onto one page, and use the shades to tell whose pixels
 * ended up where. Nothing is written to disk, and no state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/assetgen/skeletons/SkeletonBuilder.h"

namespace assetgen::skel {
namespace {

// What the builder writes must be what the engine's strict loader accepts, read back with the
// same values.
class SkeletonBuilderTest : public testing::Test {
 protected:
  // A failed parse is only recorded here, with the loader's message and the whole JSON, and the
  // null pointer is returned. Each caller therefore asserts the result again before dereferencing
  // it.
  std::shared_ptr<engine::SkeletonData> load(const SkeletonBuilder& sk) {
    std::string error;
    auto data = engine::SkeletonJson::parse(sk.json(), 1.f, &error);
    EXPECT_TRUE(data) << error << "\n" << sk.json();
    return data;
  }
};

// The rotate keys go in at 1.0, 0.0 and 0.5 and must come back as -15, 10, 45. The stepped curve
// has to move with the key at 0.5 and so ends up at index 1.
TEST_F(SkeletonBuilderTest, KeysAddedOutOfOrderLoadSortedWithTheirValues) {
  SkeletonBuilder sk;
  sk.bone("root");
  sk.bone("arm", "root", 10, -4, 30);
  sk.slot("arm", "arm", "hand");
  sk.region("arm", "hand", "hand_region", 20, 10, 1, 2);
  sk.animation("wave")
      .rotate("arm", 1.0, 45)
      .rotate("arm", 0.0, -15)
      .rotate("arm", 0.5, 10, Curve::stepped())
      .translate("arm", 0.25, 3, 4);
  auto data = load(sk);
  ASSERT_TRUE(data);
  const engine::Animation* anim = data->findAnimation("wave");
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->duration, 1.0f);  // the last key, when no duration is given
  // The arm has a translate timeline too, so the rotate one is looked up by kind and not by
  // position. The pointer refers into the loaded data and is valid only while `data` lives.
  const engine::BoneTimeline* rotate = nullptr;
  for (const auto& t : anim->boneTimelines) {
    if (t.kind == engine::BoneTimeline::Kind::Rotate) rotate = &t;
  }
  ASSERT_NE(rotate, nullptr);
  ASSERT_EQ(rotate->keys.size(), 3u);
  EXPECT_FLOAT_EQ(rotate->keys[0].a, -15);
  EXPECT_FLOAT_EQ(rotate->keys[1].a, 10);
  EXPECT_EQ(rotate->keys[1].curve.kind, engine::Curve::Kind::Stepped);
  EXPECT_FLOAT_EQ(rotate->keys[2].a, 45);
  EXPECT_FLOAT_EQ(data->bones[1].rotation, 30);
  EXPECT_FLOAT_EQ(data->bones[1].y, -4);
  // The lookup takes the slot's index and the attachment's name, "hand", which differs on purpose
  // from the atlas region's name, so mixing up the two would show.
  const engine::RegionAttachment* hand = data->getDefaultSkin()->find(0, "hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->region, "hand_region");
  EXPECT_FLOAT_EQ(hand->width, 20);
  EXPECT_FLOAT_EQ(hand->y, 2);
}

TEST_F(SkeletonBuilderTest, ValuesAreRoundedAndOvershootingCurvesStayLoadable) {
  SkeletonBuilder sk;
  sk.bone("root", "", 0.12345678, -0.0001);
  sk.slot("s", "root", std::nullopt, Rgba8{300, -5, 128, 255});
  // A control x outside 0..1 would make the loader reject the whole file.
  sk.animation("pop")
      .scale("root", 0, 0, 0, Curve::bezier(1.4, 1.6, -0.2, 1))
      .scale("root", 0.3, 1, 1)
      .duration(2);
  const std::string json = sk.json();
  EXPECT_NE(json.find("0.123"), std::string::npos);
  EXPECT_EQ(json.find("0.1234"), std::string::npos);
  EXPECT_EQ(json.find("-0"), std::string::npos);
  auto data = load(sk);
  ASSERT_TRUE(data);
  // The last key is at 0.3, so 2 can only come from the explicit duration.
  EXPECT_FLOAT_EQ(data->findAnimation("pop")->duration, 2.0f);
  EXPECT_FLOAT_EQ(data->slots[0].color.r, 1.0f);  // clamped to 255
  EXPECT_FLOAT_EQ(data->slots[0].color.g, 0.0f);  // clamped to 0
  EXPECT_TRUE(data->slots[0].attachment.empty());
}

TEST_F(SkeletonBuilderTest, AttachmentKeysCanHideTheSlot) {
  SkeletonBuilder sk;
  sk.bone("root");
  sk.slot("s", "root", "a");
  sk.region("s", "a", "a", 4, 4);
  sk.region("s", "b", "b", 4, 4);
  // A key without a name loads as an empty attachment name, which is a key of its own and not a
  // dropped one.
  sk.animation("swap").attachment("s", 0.5, std::string("b")).attachment("s", 1.0, std::nullopt);
  auto data = load(sk);
  ASSERT_TRUE(data);
  const auto& keys = data->findAnimation("swap")->attachmentTimelines.at(0).keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].name, "b");
  EXPECT_TRUE(keys[1].name.empty());
}

draw::Canvas solid(int w, int h, uint8_t shade) {
  draw::Canvas c(w, h);
  c.clear(draw::Rgba::bytes(shade, shade, shade));
  return c;
}

TEST(PackPageTest, RegionsKeepTheirPixelsApartAndInsideThePage) {
  std::vector<PackItem> items;
  const int sizes[][2] = {{40, 30}, {100, 12}, {60, 60}, {10, 10}, {120, 20}, {33, 47}};
  // The shades run 20, 60, 100 up to 220: all different and none of them 0, so a corner
  // overwritten by another picture or left unpainted cannot pass for the right one.
  for (int i = 0; i < 6; ++i) {
    items.push_back(
        {"r" + std::to_string(i), solid(sizes[i][0], sizes[i][1], uint8_t(40 * i + 20))});
  }
  auto packed = packPage("page.png", std::move(items), 128);
  ASSERT_TRUE(packed);
  const AtlasPage& page = packed->page;
  ASSERT_EQ(page.regions.size(), 6u);
  EXPECT_EQ(packed->image.width(), page.width);
  EXPECT_EQ(packed->image.height(), page.height);
  const draw::Pixels px = packed->image.pixels();
  for (size_t i = 0; i < page.regions.size(); ++i) {
    const AtlasRegion& r = page.regions[i];
    EXPECT_EQ(r.name, "r" + std::to_string(i));  // input order, whatever the packing order
    EXPECT_EQ(r.width, sizes[i][0]);
    EXPECT_EQ(r.height, sizes[i][1]);
    EXPECT_GE(r.x, 2);
    EXPECT_GE(r.y, 2);
    EXPECT_LE(r.x + r.width + 2, page.width);
    EXPECT_LE(r.y + r.height + 2, page.height);
    // The region's corners carry its own shade.
    for (auto [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.width - 1, r.y + r.height - 1}}) {
      EXPECT_EQ(px.at(x, y)[0], uint8_t(40 * i + 20)) << r.name;
    }
    // With j below i each pair is compared once, 15 pairs for six regions. A gap of 2 pixels along
    // one axis is enough, whatever the other axis does.
    for (size_t j = 0; j < i; ++j) {
      const AtlasRegion& o = page.regions[j];
      // At least 2 clear pixels between any two regions.
      bool apart = r.x >= o.x + o.width + 2 || o.x >= r.x + r.width + 2 ||
                   r.y >= o.y + o.height + 2 || o.y >= r.y + r.height + 2;
      EXPECT_TRUE(apart) << r.name << " touches " << o.name;
    }
  }
  std::string error;
  auto atlas = engine::Atlas::parse(atlasText({page}), &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_EQ(atlas->getRegions().size(), 6u);
}

// The 2 pixel margin on both sides counts: 127 + 4 is 131, more than the page's 128, although the
// picture alone would fit.
TEST(PackPageTest, APictureWiderThanThePageIsRefused) {
  std::vector<PackItem> items;
  items.push_back({"wide", solid(127, 4, 0)});
  EXPECT_FALSE(packPage("page.png", std::move(items), 128));
}

}  // namespace
}  // namespace assetgen::skel
