#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct FontFace;

// A label's font followed by the fallback fonts that draw what it lacks (DejaVu Sans for
// Latin, Greek and Cyrillic, Noto Sans CJK for Korean, Japanese and Chinese), opened together
// at one size through the FontRasterizer.
class FontChain {
 public:
  FontChain() = default;
  // `primary` (a resolved file, may be empty) and then every installed fallback not equal to it.
  static FontChain startingWith(const std::string& primary);

  // The system font, or empty when none is installed.
  static const std::string& defaultFontPath();
  // Its bold cut, or empty.
  static const std::string& boldFontPath();

  // Opens every font of the chain; false when the first one does not open.
  bool open(int pixelSize, int outline, int style);
  const std::vector<std::string>& paths() const { return paths_; }
  void setPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }
  std::size_t size() const { return faces_.size(); }
  // The i-th face as opened; the first one stands in for a fallback that did not open.
  FontFace* face(std::size_t i) const;
  FontFace* primary() const { return faces_.empty() ? nullptr : faces_[0]; }
  // Whether the i-th face itself opened.
  bool isOpen(std::size_t i) const { return i < faces_.size() && faces_[i]; }

 private:
  std::vector<std::string> paths_;
  std::vector<FontFace*> faces_;
};

}  // namespace engine
