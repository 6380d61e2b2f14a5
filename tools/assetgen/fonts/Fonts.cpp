#include "tools/assetgen/fonts/Fonts.h"

#include <map>
#include <mutex>

#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"

namespace assetgen {

namespace {

struct FontInfo {
  GameFont font;
  const char* name;
  const char* source;
};

// Comic Neue Bold: round and friendly yet clear at the 13-point marker counters. Sixtyfour: a
// faithful 8-bit home-computer face for the "retro" role. League Spartan Black: a geometric
// heavy face that stays solid under thick outlines. Package licences are listed in NOTICE.
constexpr FontInfo kFonts[] = {
    {GameFont::Mania, "mania.ttf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"},
    {GameFont::Commodore, "Commodore.ttf", "/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf"},
    {GameFont::SaboFilled, "Sabo-Filled.otf",
     "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"},
};

const FontInfo& info(GameFont font) {
  for (const auto& f : kFonts) {
    if (f.font == font) return f;
  }
  return kFonts[0];
}

}  // namespace

std::filesystem::path gameFontPath(const std::filesystem::path& resourceRoot, GameFont font) {
  return resourceRoot / "fonts" / info(font).name;
}

std::filesystem::path gameFontSource(GameFont font) { return info(font).source; }

bool installFonts(const std::filesystem::path& resourceRoot) {
  bool ok = true;
  for (const auto& f : kFonts) {
    if (!copyFile(f.source, gameFontPath(resourceRoot, f.font))) {
      failure("cannot copy font %s (install the fonts with scripts/setup-deps)", f.source);
      ok = false;
    }
  }
  progress("fonts: %zu installed", std::size(kFonts));
  return ok;
}

std::shared_ptr<draw::Font> loadGameFont(const std::filesystem::path& resourceRoot, GameFont font) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::shared_ptr<draw::Font>> cache;
  std::filesystem::path path = gameFontPath(resourceRoot, font);
  std::lock_guard lock(mutex);
  auto& slot = cache[path];
  if (!slot) slot = draw::Font::load(path);
  if (!slot) failure("cannot load font %s", path.c_str());
  return slot;
}

}  // namespace assetgen
