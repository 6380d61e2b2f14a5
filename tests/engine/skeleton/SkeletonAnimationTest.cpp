/*
 * Runs the skeleton node end to end on files written to a temporary directory: loading, playback,
 * batching, colour, texture mapping and lifetime. Nodes are driven either by calling update()
 * directly or by stepping the director with a running scene, and what they draw is read back from
 * a renderer that records its draws. Created nodes belong to the autorelease pool until a parent
 * holds them, so the tests depend on when that pool is emptied. The texture cache and the director
 * are singletons, torn down after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

// Slots "a" and "b" show regions of page one, "c" a region of page two; "run" turns the arm
// (slots b and c) a quarter turn in 1 s, "idle" lasts 0.5 s.
constexpr const char* kJson = R"({
  "bones":[{"name":"root"},{"name":"body","parent":"root"},
           {"name":"arm","parent":"body","x":10}],
  "slots":[{"name":"a","bone":"body","attachment":"red"},
           {"name":"b","bone":"arm","attachment":"blue"},
           {"name":"c","bone":"arm","attachment":"green"}],
  "skins":{"default":{"a":{"red":{"width":8,"height":8}},
                      "b":{"blue":{"x":4,"width":8,"height":4}},
                      "c":{"green":{"width":2,"height":2}}}},
  "animations":{
    "run":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
    "idle":{"bones":{"body":{"translate":[{"time":0,"x":0},{"time":0.5,"x":5}]}}}}})";

// The page sizes have to match the PNGs that SetUp writes, 16 x 8 and 4 x 4, and the region names
// have to match the attachment names in the JSON.
constexpr const char* kAtlas =
    "page man.png 16 8\n"
    "region red 0 0 8 8\n"
    "region blue 8 0 8 4\n"
    "page man2.png 4 4\n"
    "region green 0 0 2 2\n";

void writeText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps the line endings as given on every platform. The temporary stream closes at
  // the end of the statement, so the file is complete when the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

void writePng(const std::filesystem::path& path, int w, int h) {
  // Four bytes per pixel, all 255, give an opaque white picture.
  std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 255);
  Image image;
  // ASSERT_TRUE leaves only this helper; the calling test records the failure but carries on.
  ASSERT_TRUE(image.initWithRawData(rgba.data(), w, h, true));
  ASSERT_TRUE(image.saveToFile(path.string()));
}

class SkeletonAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = tessaroam::test::TestEnvironment::makeTempDir("skeleton");
    writeText(dir / "man.json", kJson);
    writeText(dir / "man.atlas", kAtlas);
    writePng(dir / "man.png", 16, 8);
    writePng(dir / "man2.png", 4, 4);
    // The trailing comma in the bones array makes this invalid JSON.
    writeText(dir / "broken.json", R"({"bones":[{"name":"b"},]})");
    director = Director::getInstance();
  }
  void TearDown() override {
    // The pool goes first, so that nodes still waiting in it are released while the texture cache
    // and the director exist.
    PoolManager::getInstance().currentPool()->clear();
    TextureCache::destroyInstance();
    Director::destroyInstance();
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  SkeletonAnimation* load() {
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(path("man.json"));
    // The ASSERT macros need a function returning void, so this uses EXPECT. The returned pointer
    // carries no ownership: it stays valid until the pool is emptied, unless a parent has taken
    // the node.
    EXPECT_NE(node, nullptr);
    EXPECT_TRUE(node && node->isLoaded());
    return node;
  }
  // Draws the node alone; returns the draws the renderer made.
  std::vector<NullRenderer::Record> drawOnce(Node* node) {
    // Visiting with the identity transform makes the recorded vertices world coordinates of the
    // given node's tree. The draws are returned by value, so a result can be kept and compared
    // after another frame has been recorded.
    renderer.beginFrame(Size{720, 1280}, Color4F::BLACK);
    node->visit(&renderer, AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer.endFrame();
    return renderer.getDraws();
  }

  std::filesystem::path dir;
  Director* director = nullptr;
  NullRenderer renderer;
};

TEST(SkeletonAnimationPaths, AtlasIsTheJsonPathWithItsEndingReplaced) {
  // Only a final ".json" is replaced. A name without one, such as "dir.json/wave", gets ".atlas"
  // appended, and so does the empty path.
  EXPECT_EQ(SkeletonAnimation::atlasPathFor("images/splash/logo.json"), "images/splash/logo.atlas");
  EXPECT_EQ(SkeletonAnimation::atlasPathFor("a.json.json"), "a.json.atlas");
  EXPECT_EQ(SkeletonAnimation::atlasPathFor("dir.json/wave"), "dir.json/wave.atlas");
  EXPECT_EQ(SkeletonAnimation::atlasPathFor(""), ".atlas");
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveANodeThatDoesNothing) {
  // A missing file, an unparsable one and an empty path must all behave alike: a real node whose
  // calls do nothing, so callers need no null check on the node itself, only on the track entries.
  for (std::string file : {path("nothing.json"), path("broken.json"), std::string()}) {
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(file);
    ASSERT_NE(node, nullptr) << file;
    EXPECT_FALSE(node->isLoaded());
    EXPECT_TRUE(node->getAnimationNames().empty());
    EXPECT_FALSE(node->hasAnimation("run"));
    EXPECT_EQ(node->setAnimation(0, "run", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "run", true, 1.f), nullptr);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    node->update(1.f);
    node->clearTracks();
    EXPECT_EQ(node->getSkeletonBounds(), Rect::ZERO);
    EXPECT_TRUE(drawOnce(node).empty());
  }
}

TEST_F(SkeletonAnimationTest, LoadsBothFilesAndReportsItsAnimations) {
  SkeletonAnimation* node = load();
  // The names come in file order; sorting would put "idle" first.
  EXPECT_EQ(node->getAnimationNames(), (std::vector<std::string>{"run", "idle"}));
  EXPECT_EQ(node->getContentSize(), Size::ZERO);
  // A skeleton without its atlas still plays.
  SkeletonAnimation* bare = SkeletonAnimation::create(path("man.json"), path("none.atlas"));
  ASSERT_TRUE(bare->isLoaded());
  int completes = 0;
  bare->setCompleteListener([&](TrackEntry*) { ++completes; });
  bare->setAnimation(0, "idle", true);
  bare->update(1.f);
  // One update of 1 s crosses the end of the looping 0.5 s animation twice, and each crossing is
  // reported.
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(drawOnce(bare).empty());
}

TEST_F(SkeletonAnimationTest, DrawsOneBatchPerRunOfAPage) {
  SkeletonAnimation* node = load();
  std::vector<NullRenderer::Record> draws = drawOnce(node);
  // a, b on page one, then c on page two.
  ASSERT_EQ(draws.size(), 2u);
  // Slots a and b make two quads of four vertices on one page. Slot c needs the other texture and
  // so starts a second draw.
  EXPECT_EQ(draws[0].vertexCount, 8u);
  EXPECT_EQ(draws[1].vertexCount, 4u);
  EXPECT_NE(draws[0].texture, draws[1].texture);
  EXPECT_EQ(renderer.getFrameStats().quads, 3u);

  // An empty name clears the slot and counts as success; false means that there is no such slot.
  ASSERT_TRUE(node->setAttachment("c", ""));
  EXPECT_FALSE(node->setAttachment("nope", ""));
  draws = drawOnce(node);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(renderer.getFrameStats().drawCalls, 1u);
  EXPECT_EQ(draws[0].vertexCount, 8u);
}

TEST_F(SkeletonAnimationTest, PoseFollowsUpdateAndTheNodeTransform) {
  SkeletonAnimation* node = load();
  node->setPosition(100.f, 200.f);
  // Hiding the other two slots leaves b as the only source of the bounds and vertices below.
  node->setAttachment("a", "");
  node->setAttachment("c", "");
  node->setAnimation(0, "run", false);
  node->update(0.f);
  // Slot b: 8 x 4 centred 4 along an arm 10 from the origin.
  Rect bounds = node->getSkeletonBounds();
  // The bounds are in node space: the node's position of (100, 200) does not show up here.
  EXPECT_NEAR(bounds.getMinX(), 10.f, 1e-4f);
  EXPECT_NEAR(bounds.getMaxX(), 18.f, 1e-4f);
  node->update(1.f);  // the arm now points up
  bounds = node->getSkeletonBounds();
  // Turned upright about (10, 0), the picture is 4 wide and 8 high, so x runs from 10 - 2 = 8 and
  // y from 0 to 8.
  EXPECT_NEAR(bounds.getMinX(), 8.f, 1e-4f);
  EXPECT_NEAR(bounds.getMinY(), 0.f, 1e-4f);
  EXPECT_NEAR(bounds.getMaxY(), 8.f, 1e-4f);

  std::vector<NullRenderer::Record> draws = drawOnce(node);
  ASSERT_EQ(draws.size(), 1u);
  float minY = 1e9f;
  for (const Vertex& v : draws[0].vertices) minY = std::min(minY, v.y);
  EXPECT_NEAR(minY, 200.f, 1e-3f);  // node space → world through the node's position
}

TEST_F(SkeletonAnimationTest, OpacityAndColourCascadeIntoTheQuads) {
  RefPtr<Node> parent = Node::create();
  // A parent's opacity reaches its children only with cascading enabled.
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  SkeletonAnimation* node = load();
  node->setColor(Color3B{255, 0, 255});
  parent->addChild(node);
  std::vector<NullRenderer::Record> draws = drawOnce(parent.get());
  ASSERT_FALSE(draws.empty());
  Color4B c = draws[0].vertices[0].color;
  EXPECT_EQ(c.a, 128);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.r, 128);  // premultiplied
}

TEST_F(SkeletonAnimationTest, ScheduledUpdatesDriveTheTracks) {
  RefPtr<Scene> scene = Scene::create();
  director->runWithScene(scene.get());
  SkeletonAnimation* node = load();
  scene->addChild(node);
  director->stepFrame(0.f);  // the scene enters at the end of its first frame
  int completes = 0;
  node->setCompleteListener([&](TrackEntry*) { ++completes; });
  TrackEntry* entry = node->setAnimation(0, "idle", true);
  int ownStarts = 0;
  // Attached after setAnimation() and still called, because the start is reported by a later
  // update. Looping does not report it again.
  node->setTrackStartListener(entry, [&](TrackEntry*) { ++ownStarts; });
  // 120 steps of 1/60 s make 2 s, which is four rounds of 0.5 s. At half speed the same steps
  // below advance the track by 1 s and add two more.
  for (int i = 0; i < 120; ++i) director->stepFrame(1.f / 60.f);
  EXPECT_EQ(ownStarts, 1);
  EXPECT_EQ(completes, 4);
  node->setTimeScale(0.5f);
  for (int i = 0; i < 120; ++i) director->stepFrame(1.f / 60.f);
  EXPECT_EQ(completes, 6);
}

// The atlas and the sprites share one texture convention (v down, rotated = turned clockwise),
// which the renderer's pixel tests pin down for sprites: the same region must map alike.
TEST_F(SkeletonAnimationTest, RegionsMapOntoTheTextureLikeSpritesDo) {
  auto atlas =
      Atlas::parse("page p.png 64 32\nregion flat 4 2 20 10\nregion turned 30 1 20 10 rotate\n");
  ASSERT_TRUE(atlas);
  // Only coordinates are compared, so the pixel contents do not matter.
  std::vector<std::uint8_t> rgba(64 * 32 * 4, 255);
  RefPtr<Texture2D> texture = Texture2D::createWithData(rgba.data(), 64, 32);
  for (const AtlasRegion& region : atlas->getRegions()) {
    // The rectangle takes the upright 20 x 10 size even for the turned region; the rotated flag
    // alone says that it covers 10 x 20 on the page.
    Sprite* sprite = Sprite::createWithTexture(
        texture.get(),
        Rect(float(region.x), float(region.y), float(region.width), float(region.height)),
        region.rotated);
    const Quad& quad = sprite->getQuad();
    Vec2 uv[4];  // bottom-left, bottom-right, top-right, top-left
    region.getUVs(atlas->getPages()[0], uv);
    // The corners are listed in the order getUVs() fills. For the turned region, entry 0 is the
    // area's top-left at (30 / 64, 1 / 32).
    const Vertex* corners[4] = {&quad.bl, &quad.br, &quad.tr, &quad.tl};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(uv[i].x, corners[i]->u, 1e-6f) << region.name << " corner " << i;
      EXPECT_NEAR(uv[i].y, corners[i]->v, 1e-6f) << region.name << " corner " << i;
    }
  }
}

TEST_F(SkeletonAnimationTest, AnAtlasPagePackedWithAScreensPicturesDrawsFromTheSharedPage) {
  std::vector<NullRenderer::Record> own = drawOnce(load());
  ASSERT_EQ(own.size(), 2u);
  // Emptying the pool lets go of the first node, and clearing the cache then drops its page
  // textures, so the second load has to look its pages up afresh. From here on only the vertices
  // in own are used, not its texture pointers.
  PoolManager::getInstance().currentPool()->clear();
  TextureCache::getInstance()->removeAllTextures();

  writePng(dir / "marker.png", 6, 6);
  RefPtr<TexturePageGroup> pages(
      TexturePageGroup::create("screen", TexturePageGroup::DEFAULT_PAGE_SIZE));
  // All three pictures must be packed before the nodes are created. The count also guarantees that
  // the findPacked() lookups below have an entry.
  ASSERT_EQ(pages->addImages({path("marker.png"), path("man.png"), path("man2.png")}), 3);
  ASSERT_EQ(pages->getPageCount(), 1u);
  RefPtr<Node> parent = Node::create();
  parent->addChild(Sprite::create(path("marker.png")));
  parent->addChild(load());
  std::vector<NullRenderer::Record> packed = drawOnce(parent.get());
  // The sprite and both atlas pages: one batch on the shared page.
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_EQ(packed[0].texture, pages->getPage(0));
  ASSERT_EQ(packed[0].vertices.size(), 4u + 12u);
  // Every corner samples what it sampled on its own page image, now at that image's place.
  const Size pageSize = pages->getPage(0)->getContentSize();
  // The first four vertices belong to the marker sprite, which was added first. The skeleton's
  // twelve follow in the order of the separate draws.
  std::size_t k = 4;
  for (const NullRenderer::Record& draw : own) {
    // The draw with eight vertices is the one with two quads, which identifies page one.
    const char* file = draw.vertices.size() == 8u ? "man.png" : "man2.png";
    const Rect& rect = TextureCache::getInstance()->findPacked(path(file))->rect;
    for (const Vertex& v : draw.vertices) {
      const Vertex& w = packed[0].vertices[k++];
      // A coordinate on the old page image is scaled to the packed rectangle and shifted by its
      // origin. The left edge of "blue" was u = 8 / 16 = 0.5, so it now lies halfway across the
      // rectangle of man.png.
      EXPECT_NEAR(w.u, (rect.origin.x + v.u * rect.size.width) / pageSize.width, 1e-6f) << file;
      EXPECT_NEAR(w.v, (rect.origin.y + v.v * rect.size.height) / pageSize.height, 1e-6f) << file;
      EXPECT_FLOAT_EQ(w.x, v.x);
      EXPECT_FLOAT_EQ(w.y, v.y);
    }
  }
}

// A wave's pattern: when its single play completes it leaves the map, and the map's reference
// was the last one. Driven by the scheduler, and by a direct update() call.
class SkeletonRemovesItself : public SkeletonAnimationTest,
                              public testing::WithParamInterface<bool> {};

TEST_P(SkeletonRemovesItself, FromItsCompleteListener) {
  const bool scheduled = GetParam();
  RefPtr<Scene> scene = Scene::create();
  director->runWithScene(scene.get());
  load();                    // textures now sit in the cache,
  director->stepFrame(0.f);  // and the first node is gone with the pool
  // The baseline is taken with the textures already cached; otherwise they would count as objects
  // left over by the second node.
  long before = liveRefCount();
  SkeletonAnimation* node = load();
  scene->addChild(node);
  director->stepFrame(0.f);  // only the scene holds the node now
  bool ended = false;
  TrackEntry* entry = node->setAnimation(0, "idle", false);
  node->setTrackEndListener(entry, [&](TrackEntry*) { ended = true; });
  // The listener captures a plain pointer, since an owning one would keep the node alive through
  // its own listener. Clearing the tracks comes first, because removing the node gives up the
  // scene's reference and the node must not be used after that.
  node->setTrackCompleteListener(entry, [node](TrackEntry*) {
    node->clearTracks();
    node->removeFromParent();
  });
  if (scheduled) {
    // The animation completes about halfway through these steps, so the remaining ones run with
    // the node already gone from the scene.
    for (int i = 0; i < 60; ++i) director->stepFrame(1.f / 60.f);
  } else {
    // No frame follows this call, so the count below is met only if the node is gone by the time
    // update() has returned.
    node->update(1.f);
  }
  // Clearing the tracks from within the complete listener must still report the end of the entry.
  EXPECT_TRUE(ended);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(liveRefCount(), before);
}

INSTANTIATE_TEST_SUITE_P(SkeletonAnimation, SkeletonRemovesItself, testing::Bool());

}  // namespace
}  // namespace engine
