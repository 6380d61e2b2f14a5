#include <gtest/gtest.h>

#include "app/WindowMemory.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TestEnvironment.h"

namespace {

class WindowMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (tessaroam::test::TestEnvironment::makeTempDir("window") / "store.sqlite").string();
    engine::KeyValueStore::setInstancePath(path_);
  }
  void TearDown() override { engine::KeyValueStore::destroyInstance(); }
  std::string path_;
};

TEST_F(WindowMemoryTest, TheWindowAsLeftComesBackAfterARestart) {
  EXPECT_FALSE(WindowMemory::load());
  WindowMemory::save({-200, 35, 540, 960});
  // A new process: the store is read again from its file.
  engine::KeyValueStore::destroyInstance();
  engine::KeyValueStore::setInstancePath(path_);
  auto remembered = WindowMemory::load();
  ASSERT_TRUE(remembered);
  EXPECT_EQ(*remembered, (engine::sdl::ScreenRect{-200, 35, 540, 960}));
}

TEST_F(WindowMemoryTest, WhatCannotBeAWindowIsNotRemembered) {
  auto* store = engine::KeyValueStore::getInstance();
  // A record missing its position, then one with no size.
  store->setIntegerForKey(WindowMemory::KEY_WIDTH, 540);
  store->setIntegerForKey(WindowMemory::KEY_HEIGHT, 960);
  EXPECT_FALSE(WindowMemory::load());
  store->setIntegerForKey(WindowMemory::KEY_X, 0);
  store->setIntegerForKey(WindowMemory::KEY_Y, 0);
  store->setIntegerForKey(WindowMemory::KEY_HEIGHT, 0);
  EXPECT_FALSE(WindowMemory::load());
  // Nor is an empty window saved over a good one.
  WindowMemory::save({10, 10, 400, 700});
  WindowMemory::save({0, 0, 0, 0});
  ASSERT_TRUE(WindowMemory::load());
  EXPECT_EQ(WindowMemory::load()->width, 400);
}

}  // namespace
