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
  const char* credit;  // the face, its package and its copyright line, for the licence file
};

// Comic Neue Bold: round and friendly yet clear at the 13-point marker counters. League Mono
// Bold: a monospaced face with solid strokes for the counters and small print (a pixel face
// with built-in scan lines looked striped at 16-22 points). League Spartan Black: a geometric
// heavy face that stays solid under thick outlines. All three are under the SIL Open Font
// Licence, which asks that its text travel with the fonts: installFonts writes it beside them.
constexpr FontInfo kFonts[] = {
    {GameFont::Mania, "mania.ttf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
     "Comic Neue Bold (ComicNeue-Bold.otf), Debian package fonts-comic-neue.\n"
     "Copyright 2014-2016 Craig Rozynski, 2014 Hrant Papazian, 2016 Brandon Schoech.\n"},
    {GameFont::Commodore, "Commodore.ttf",
     "/usr/share/fonts/opentype/league-mono/LeagueMono-Bold.otf",
     "League Mono Bold (LeagueMono-Bold.otf), Debian package fonts-league-mono.\n"
     "Copyright 2017-2022 Tyler Finck <hi@tylerfinck.com>.\n"},
    {GameFont::SaboFilled, "Sabo-Filled.otf",
     "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
     "League Spartan Black (LeagueSpartan-Black.otf), Debian package fonts-league-spartan.\n"
     "Copyright 2011-2020 Micah Rich, 2011-2018 Caroline Hadilaksono, 2011-2020 Tyler Finck.\n"},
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

std::filesystem::path gameFontLicensePath(const std::filesystem::path& resourceRoot,
                                          GameFont font) {
  return resourceRoot / "fonts/LICENSES" / (std::string(info(font).name) + ".txt");
}

bool installFonts(const std::filesystem::path& resourceRoot, const std::filesystem::path& artRoot) {
  bool ok = true;
  const std::string ofl = readFile(artRoot / "licenses/OFL-1.1.txt").value_or("");
  if (ofl.find("SIL OPEN FONT LICENSE Version 1.1") == std::string::npos) {
    failure("art/licenses/OFL-1.1.txt is missing or not the SIL Open Font Licence");
    ok = false;
  }
  for (const auto& f : kFonts) {
    if (!copyFile(f.source, gameFontPath(resourceRoot, f.font))) {
      failure("cannot copy font %s (install the fonts with scripts/setup-deps)", f.source);
      ok = false;
    }
    const std::string text = std::string("fonts/") + f.name + " is " + f.credit +
                             "Licensed under the SIL Open Font License, Version 1.1:\n\n" + ofl;
    if (!writeFile(gameFontLicensePath(resourceRoot, f.font), text)) {
      failure("cannot write the licence of %s", f.name);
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
