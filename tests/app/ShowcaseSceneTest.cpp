/*
 * Runs the showcase scene through the real director, with a renderer that only records, to see
 * that it builds without resources and that touches reach its button. The fixture starts from a
 * new director and points the file system at an empty scratch folder; show() then creates the
 * scene and steps one frame. Tests reach the scene's parts with find() and send touches through
 * the view in window pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "app/ShowcaseScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "tests/support/TestEnvironment.h"

namespace tessaroam::test {
namespace {

// The showcase on a window-less 360 × 640 view (half a pixel per point) that did not choose a
// design size, with resources only from a scratch folder.
class ShowcaseSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::destroyInstance();
    // Releases what earlier tests left in the pool now, and not in the middle of this test.
    engine::PoolManager::getInstance().currentPool()->clear();
    auto* files = engine::FileSystem::getInstance();
    // The file system is shared by the whole process, so its paths are kept here and put back in
    // TearDown().
    savedSearchPaths_ = files->getSearchPaths();
    dir_ = TestEnvironment::makeTempDir("showcase");
    files->setSearchPaths({dir_.string()});
    view_ = engine::GLView::create("showcase", engine::Size{360, 640});
    engine::Director::getInstance()->setOpenGLView(view_);
    engine::Director::getInstance()->setRenderer(&renderer_);
  }
  void TearDown() override {
    view_ = nullptr;
    engine::TextureCache::destroyInstance();
    engine::Director::destroyInstance();
    engine::ShaderCache::destroyInstance();
    engine::FileSystem::getInstance()->setSearchPaths(savedSearchPaths_);
  }

  ShowcaseScene* show() {
    ShowcaseScene* scene = ShowcaseScene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // A step of no time brings the scene on without moving its animations forward.
    engine::Director::getInstance()->stepFrame(0.f);
    return scene;
  }

  template <typename T>
  static T* find(engine::Node* scene) {
    // Looks at direct children only and returns the first that is a T or derived from it, or null.
    for (engine::Node* child : scene->getChildren())
      if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
  }

  void writeImage(const std::string& name, int w, int h) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    // Four bytes per pixel; the cast comes first so that the product is computed as size_t. The
    // 148 × 84 button picture takes 49,728 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 200);
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h, false) &&
                image.saveToFile((dir_ / name).string()));
  }

  std::filesystem::path dir_;
  engine::RefPtr<engine::GLView> view_;
  engine::NullRenderer renderer_;
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(ShowcaseSceneTest, BuildsOnThePhoneDesignWithoutAnyResources) {
  ShowcaseScene* scene = show();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getContentSize(), DESIGN_SIZE_PHONE);
  auto* list = find<engine::ui::ListView>(scene);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getItems().size(), 14u);
  EXPECT_NEAR(list->getScrolledPercentHorizontal(), 35.f, 1e-3f) << "shown scrolled";
  auto* logo = find<engine::SkeletonAnimation>(scene);
  ASSERT_NE(logo, nullptr);
  // The logo node is there although its file is not, and stepping a second of frames has to cope
  // with that.
  EXPECT_FALSE(logo->isLoaded());
  for (int i = 0; i < 60; ++i) engine::Director::getInstance()->stepFrame(1.f / 60.f);
  EXPECT_FALSE(renderer_.getDraws().empty()) << "the rest of the screen still draws";
}

TEST_F(ShowcaseSceneTest, ButtonCountsItsClicks) {
  // Written before show(), because the scene is built there.
  writeImage(DIR_IMAGES_MAIN + "main_btn_easy.png", 148, 84);
  ShowcaseScene* scene = show();
  auto* button = find<engine::ui::Button>(scene);
  ASSERT_NE(button, nullptr);
  const engine::Vec2 centre = button->getPosition();  // design points, y up
  // Window pixels: half a pixel per point, y from the top.
  const float x = centre.x * view_->getScaleX();
  // With half a pixel per point, a design y of 400 would land at 640 − 400 × 0.5 = 440.
  const float y = view_->getFrameSize().height - centre.y * view_->getScaleY();
  for (int i = 0; i < 2; ++i) {
    view_->touchBegin(x, y);
    view_->touchEnd(x, y);
  }
  EXPECT_EQ(scene->getClickCount(), 2);
}

}  // namespace
}  // namespace tessaroam::test
