/*
 * Tests how TextureCache loads, shares and drops textures, both directly and in the background.
 * The fixture writes small PNG files into a temporary folder and the tests load them by path.
 * Results of background loads arrive through the Director's main-thread queue, so nothing is
 * delivered until a test runs that queue, usually through pumpUntil. This lets a test check the
 * state between request and delivery without racing the decoder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/render/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace engine::test {
namespace {

using tessaroam::test::TestEnvironment;

class TextureCacheTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = TestEnvironment::makeTempDir("textures");
  }
  // Returns the full path, which the tests use as the cache key. A failed write is reported with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  std::string png(const std::string& name, int w, int h, Color4B color = Color4B::RED) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(writePng(path, w, h, color));
    return path;
  }
  // Runs the main-thread queue until `done` or a few seconds passed.
  template <typename Done>
  bool pumpUntil(Done done) {
    // A steady clock is not moved by changes to the system time. On timeout the result is false,
    // so the caller's ASSERT ends the test instead of letting it hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Director::getInstance()->getMainThreadQueue().runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Asked for anew on each call, since a stored pointer would dangle once a test calls
  // destroyInstance().
  TextureCache* cache() { return TextureCache::getInstance(); }

  std::filesystem::path dir_;
};

TEST_F(TextureCacheTest, BackgroundLoadCallsBackOnTheMainThreadOnceForAllRequests) {
  const std::string path = png("a.png", 32, 16);
  const auto mainThread = std::this_thread::get_id();
  std::vector<Texture2D*> received;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 3; ++i)
    cache()->addImageAsync(path, [&](Texture2D* t) {
      received.push_back(t);
      threads.push_back(std::this_thread::get_id());
    });
  // One decode for the three requests, and nobody called back yet.
  EXPECT_EQ(cache()->getPendingAsyncCount(), 1u);
  // Holds however fast the decode finishes, because the queue has not been run yet.
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(cache()->getTextureForKey(path), nullptr);

  ASSERT_TRUE(pumpUntil([&] { return received.size() == 3; }));
  ASSERT_NE(received[0], nullptr);
  // All three requests share one texture object, not three equal copies.
  EXPECT_EQ(received[1], received[0]);
  EXPECT_EQ(received[2], received[0]);
  for (auto id : threads) EXPECT_EQ(id, mainThread);
  EXPECT_EQ(received[0]->getPixelsWide(), 32);
  EXPECT_EQ(received[0]->getPixelsHigh(), 16);
  EXPECT_EQ(cache()->getTextureForKey(path), received[0]);
  EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, AnAlreadyCachedFileStillCallsBackLaterWithTheSameTexture) {
  const std::string path = png("b.png", 4, 4);
  Texture2D* loaded = cache()->addImage(path);
  ASSERT_NE(loaded, nullptr);
  Texture2D* received = nullptr;
  bool called = false;
  cache()->addImageAsync(path, [&](Texture2D* t) {
    called = true;
    received = t;
  });
  // Even a cached file must not call back from inside addImageAsync, so callers can count on the
  // same order in both cases. No decode is needed, which is why the pending count stays at 0.
  EXPECT_FALSE(called);
  EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
  ASSERT_TRUE(pumpUntil([&] { return called; }));
  EXPECT_EQ(received, loaded);
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndCacheNothing) {
  const std::string broken = (dir_ / "broken.png").string();
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // cache reads the file.
  std::ofstream(broken) << "this is not a picture";
  for (const std::string& path : {(dir_ / "missing.png").string(), broken}) {
    EXPECT_EQ(cache()->addImage(path), nullptr) << path;
    bool called = false;
    // A non-null marker that is never dereferenced: it tells a callback that delivered null from
    // one that left the variable untouched.
    Texture2D* received = reinterpret_cast<Texture2D*>(1);
    cache()->addImageAsync(path, [&](Texture2D* t) {
      called = true;
      received = t;
    });
    ASSERT_TRUE(pumpUntil([&] { return called; })) << path;
    EXPECT_EQ(received, nullptr) << path;
  }
  EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ASynchronousLoadDuringABackgroundOneKeepsOneTexture) {
  const std::string path = png("c.png", 8, 8);
  Texture2D* received = nullptr;
  cache()->addImageAsync(path, [&](Texture2D* t) { received = t; });
  // The queue has not run since the request above, so the direct load finishes first. The
  // background result then has to hand over that texture instead of replacing it, or holders of
  // the two pointers would have different objects.
  Texture2D* sync = cache()->addImage(path);
  ASSERT_TRUE(pumpUntil([&] { return received != nullptr; }));
  EXPECT_EQ(received, sync);
  EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, UnboundCallbacksAreNotCalled) {
  const std::string path = png("d.png", 8, 8);
  bool called = false;
  cache()->addImageAsync(path, [&](Texture2D*) { called = true; });
  cache()->unbindImageAsync(path);
  // Unbinding drops the callback, not the load. Waiting until the texture is in the cache proves
  // that delivery has taken place; checking "called" earlier would prove nothing.
  ASSERT_TRUE(pumpUntil([&] { return cache()->getTextureForKey(path) != nullptr; }));
  EXPECT_FALSE(called);
}

TEST_F(TextureCacheTest, DestroyingTheCacheWithLoadsInFlightCallsNobody) {
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) paths.push_back(png("e" + std::to_string(i) + ".png", 64, 64));
  int calls = 0;
  for (const auto& p : paths) cache()->addImageAsync(p, [&](Texture2D*) { ++calls; });
  TextureCache::destroyInstance();
  // Runs the queue for at least 20 milliseconds, giving decodes that were under way a chance to
  // deliver late. A callback that survived the cache would raise the count.
  for (int i = 0; i < 20; ++i) {
    Director::getInstance()->getMainThreadQueue().runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, RemovalByKeyAndOfUnusedTexturesAndTheMemoryCounters) {
  const std::string kept = png("kept.png", 16, 8);
  const std::string dropped = png("dropped.png", 4, 4);
  // The RefPtr is a second owner beside the cache. The other texture is not retained, and that
  // difference decides what removeUnusedTextures keeps.
  RefPtr<Texture2D> held(cache()->addImage(kept));
  ASSERT_TRUE(held);
  ASSERT_NE(cache()->addImage(dropped), nullptr);
  EXPECT_EQ(cache()->getTextureCount(), 2u);
  // Four bytes per pixel: 16 * 8 * 4 = 512 and 4 * 4 * 4 = 64, together 576. Once the unused
  // texture is gone, 512 remain.
  EXPECT_EQ(cache()->getTotalBytes(), 16u * 8 * 4 + 4u * 4 * 4);
  EXPECT_NE(cache()->getCachedTextureInfo().find("kept.png"), std::string::npos);

  cache()->removeUnusedTextures();
  EXPECT_EQ(cache()->getTextureCount(), 1u);
  EXPECT_EQ(cache()->getTextureForKey(kept), held.get());
  EXPECT_EQ(cache()->getTextureForKey(dropped), nullptr);
  EXPECT_EQ(cache()->getTotalBytes(), 16u * 8 * 4);

  // Removal by key ignores other owners: the entry goes although "held" still refers to the
  // texture.
  cache()->removeTextureForKey(kept);
  EXPECT_EQ(cache()->getTextureCount(), 0u);
  // Still alive for its holder.
  EXPECT_EQ(held->getPixelsWide(), 16);
}

TEST_F(TextureCacheTest, NamesResolveThroughTheSearchPathsToOneKey) {
  png("shared.png", 2, 2);
  FileSystem::getInstance()->addSearchPath(dir_.string(), true);
  Texture2D* byName = cache()->addImage("shared.png");
  ASSERT_NE(byName, nullptr);
  // The short name and the full path have to end in the same key; otherwise the picture would be
  // loaded twice.
  EXPECT_EQ(cache()->addImage((dir_ / "shared.png").string()), byName);
  EXPECT_EQ(cache()->getTextureForKey("shared.png"), byName);
  Sprite* sprite = Sprite::create("shared.png");
  EXPECT_EQ(sprite->getTexture(), byName);
  EXPECT_EQ(sprite->getContentSize(), (Size{2, 2}));
  auto paths = FileSystem::getInstance()->getSearchPaths();
  // std::remove shifts the other paths forward and erase cuts off the rest, so just this test's
  // folder leaves the shared list.
  paths.erase(std::remove(paths.begin(), paths.end(), dir_.string()), paths.end());
  FileSystem::getInstance()->setSearchPaths(paths);
}

}  // namespace
}  // namespace engine::test
