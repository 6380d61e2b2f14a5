/*
 * Draws the listed interface pictures and writes each as a PNG twice, at normal and at dense
 * scale. The inventory says which pictures exist and how big they are; the drawer table, looked up
 * by the same path, says how to draw them. Fonts, list and table are ready before the parallel
 * loop starts, and the workers report through one atomic failure counter.
 */
#include "tools/assetgen/ui/UiImages.h"

#include <atomic>
#include <string>

#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/ui/UiDrawers.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"
#include "tools/assetgen/util/Parallel.h"

namespace assetgen {

namespace ui {

const UiDrawerTable& uiDrawers() {
  // Built on the first call; C++ makes other threads wait until it is complete. The keys are
  // string_views, so the text behind them has to outlive the table.
  static const UiDrawerTable table = [] {
    UiDrawerTable t;
    addCommonDrawers(t);
    addMainDrawers(t);
    addCreditDrawers(t);
    addGameDrawers(t);
    addTutorialDrawers(t);
    addPopupDrawers(t);
    return t;
  }();
  return table;
}

}  // namespace ui

bool generateUiImages(const std::filesystem::path& resourceRoot) {
  ui::UiFonts fonts{loadGameFont(resourceRoot, GameFont::Mania),
                    loadGameFont(resourceRoot, GameFont::Commodore),
                    loadGameFont(resourceRoot, GameFont::SaboFilled)};
  if (!fonts.mania || !fonts.commodore || !fonts.sabo) {
    failure("ui images need the game fonts in %s", (resourceRoot / "fonts").c_str());
    return false;
  }
  const auto inventory = ui::uiImageInventory();
  const auto& drawers = ui::uiDrawers();
  std::atomic<int> failed{0};
  parallelFor(inventory.size(), [&](size_t i) {
    const ui::UiImageEntry& entry = inventory[i];
    auto it = drawers.find(entry.path);
    // A missing drawer costs this one picture and the final result, while the other entries are
    // still drawn.
    if (it == drawers.end()) {
      // The length goes along because a string_view need not end in a null character.
      failure("no drawing for %.*s", int(entry.path.size()), entry.path.data());
      ++failed;
      return;
    }
    // Drawn again at the dense scale rather than scaled: strokes and lettering stay sharp.
    for (double scale : {1.0, kDenseScale}) {
      draw::Canvas canvas(entry.width, entry.height, scale);
      it->second(canvas, ui::UiContext{entry, fonts});
      const auto base = scale == 1.0 ? resourceRoot : denseResourceRoot(resourceRoot);
      if (!canvas.savePng(base / std::string(entry.path))) {
        failure("cannot write %.*s", int(entry.path.size()), entry.path.data());
        ++failed;
      }
    }
  });
  progress("ui images: %zu drawn, %d failed", inventory.size() - size_t(failed.load()),
           failed.load());
  return failed == 0;
}

}  // namespace assetgen
