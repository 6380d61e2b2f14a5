#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/CoverageMap.h"
#include "engine/render/ImageCodec.h"

namespace engine {

// Decoded pixels: RGBA8, rows from the top, alpha premultiplied into the colour (decoding
// premultiplies; see Texture2D.h for why there is only this one convention).
//
// A plain value, safe to build on a worker thread and hand to the main thread.
class Image {
 public:
  Image() = default;

  // The largest side accepted; a header that claims more is refused before anything is decoded.
  static constexpr int MAX_SIDE = static_cast<int>(ImageCodec::MAX_SIDE);

  // A PNG file (through the installed ImageCodec) from a path as given. False, with a log line,
  // for a missing, damaged or oversized file, or one of another format; the image stays empty.
  bool initWithImageFile(const std::string& path);
  // The same from encoded bytes in memory.
  bool initWithImageData(const std::uint8_t* data, std::size_t length);
  // Raw RGBA8 rows from the top; `premultiplied` says whether `rgba` already is.
  bool initWithRawData(const std::uint8_t* rgba, int width, int height, bool premultiplied);

  bool isEmpty() const { return width_ == 0 || height_ == 0; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const std::vector<std::uint8_t>& getData() const { return data_; }
  // The pixels may change through it: the coverage map is dropped.
  std::vector<std::uint8_t>& getData() {
    coverage_ = {};
    return data_;
  }
  std::size_t getDataLength() const { return data_.size(); }
  // Which cells are empty or opaque (CoverageMap), built with the pixels for large pictures;
  // empty for small ones.
  const CoverageMap& getCoverage() const { return coverage_; }
  // x from the left, y from the top; transparent black outside.
  Color4B getPixel(int x, int y) const;

  // Writes a PNG with the colours un-premultiplied. False when it cannot be written.
  bool saveToFile(const std::string& path) const;

  // Turns every texel to its luma (Rec. 601 weights: 0.299, 0.587, 0.114), alpha kept: what the
  // packaged greyscale shader draws, made ahead of time. Luma is linear, so on premultiplied
  // texels it is the premultiplied luma, and filtering the copy gives what filtering then
  // greying gives, to rounding.
  void convertToGreyScale();

  static void premultiply(std::uint8_t* rgba, std::size_t pixelCount);
  static void unpremultiply(std::uint8_t* rgba, std::size_t pixelCount);

 private:
  // Takes decoded straight-alpha pixels and premultiplies them.
  void adopt(DecodedPicture picture);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
  CoverageMap coverage_;
};

}  // namespace engine
