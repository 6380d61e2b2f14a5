/*
 * Turns a preferred font and the installed fallbacks into an ordered list of paths, then into open
 * faces. startingWith() fills the paths, open() makes one face slot per path, and face() reads
 * those slots, so open() has to run before any face can be had. Which candidate files exist is
 * found once per process and kept in function statics.
 */
#include "engine/render/FontChain.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {

// Installed by fonts-dejavu-core and fonts-noto-cjk.
constexpr const char* kDefaultFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kBoldFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// Tried in order for characters the label's own font lacks.
constexpr const char* kFallbackFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
};

// Keeps the candidates' order. The error_code overload makes a path that cannot be examined count
// as absent instead of throwing.
std::vector<std::string> existing(const char* const* begin, const char* const* end) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = begin; it != end; ++it)
    if (std::filesystem::is_regular_file(*it, ec)) found.emplace_back(*it);
  return found;
}

const std::vector<std::string>& fallbackFonts() {
  static const std::vector<std::string> fonts =
      existing(std::begin(kFallbackFontCandidates), std::end(kFallbackFontCandidates));
  return fonts;
}

}  // namespace

const std::string& FontChain::defaultFontPath() {
  static const std::string path = [] {
    auto found = existing(std::begin(kDefaultFontCandidates), std::end(kDefaultFontCandidates));
    return found.empty() ? std::string() : found.front();
  }();
  return path;
}

const std::string& FontChain::boldFontPath() {
  static const std::string path = [] {
    auto found = existing(std::begin(kBoldFontCandidates), std::end(kBoldFontCandidates));
    return found.empty() ? std::string() : found.front();
  }();
  return path;
}

FontChain FontChain::startingWith(const std::string& primary) {
  FontChain chain;
  if (!primary.empty()) chain.paths_.push_back(primary);
  // With DejaVuSans.ttf as the primary, the same path among the fallbacks is skipped, so it is
  // listed once.
  for (const auto& f : fallbackFonts())
    if (std::find(chain.paths_.begin(), chain.paths_.end(), f) == chain.paths_.end())
      chain.paths_.push_back(f);
  return chain;
}

bool FontChain::open(int pixelSize, int outline, int style) {
  faces_.clear();
  FontRasterizer& rasterizer = FontRasterizer::get();
  // A font that fails to open still takes a slot, as null, so index i means the same font in
  // paths_ and faces_.
  for (const auto& path : paths_)
    faces_.push_back(rasterizer.open(path, pixelSize, outline, style));
  return !faces_.empty() && faces_[0];
}

FontFace* FontChain::face(std::size_t i) const {
  if (i < faces_.size() && faces_[i]) return faces_[i];
  return primary();
}

}  // namespace engine
