// The five credits characters' still pictures: each mascot whole, drawn from the parts its
// skeleton animates (tools/assetgen/skeletons/CreditCharacters.cpp).
#include <array>

#include "tools/assetgen/skeletons/CreditCharacters.h"
#include "tools/assetgen/ui/UiDrawers.h"

namespace assetgen::ui {

void addCreditDrawers(UiDrawerTable& t) {
  static constexpr std::array<const char*, 5> kPaths = {
      "images/main/main_character_01.png", "images/main/main_character_02.png",
      "images/main/main_character_03.png", "images/main/main_character_04.png",
      "images/main/main_character_05.png"};
  for (int n = 1; n <= int(kPaths.size()); ++n) {
    t[kPaths[size_t(n - 1)]] = [n](Canvas& canvas, const UiContext& ctx) {
      skel::drawCreditCharacter(n, canvas.cr(), ctx.fonts);
    };
  }
}

}  // namespace assetgen::ui
