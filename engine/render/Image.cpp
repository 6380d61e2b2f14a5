/*
 * Fills an image from a file, encoded bytes or raw pixels, and writes it back as PNG. The three
 * init functions first empty the image, so a failure never leaves the previous picture behind; the
 * two decoding ones then share adopt(), which premultiplies and builds the coverage map. Pixels
 * stay premultiplied while held, and only the copy made for saving is converted back.
 */
#include "engine/render/Image.h"

#include <string>
#include <utility>

#include "engine/base/Logger.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

void reportRefused(const std::string& what, const std::string& why) {
  Logger::error("render", "picture " + what + " refused: " + why);
}

}  // namespace

void Image::adopt(DecodedPicture picture) {
  data_ = std::move(picture.rgba);
  width_ = picture.width;
  height_ = picture.height;
  premultiply(data_.data(), data_.size() / 4);
  coverage_ = CoverageMap::build(data_.data(), width_, height_);
}

bool Image::initWithImageFile(const std::string& path) {
  width_ = height_ = 0;
  data_.clear();
  coverage_ = {};
  if (path.empty()) return false;
  DecodedPicture picture;
  std::string error;
  if (!ImageCodec::get().decodeFile(path, picture, error)) {
    reportRefused("\"" + path + "\"", error);
    return false;
  }
  adopt(std::move(picture));
  return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length) {
  width_ = height_ = 0;
  data_.clear();
  coverage_ = {};
  if (!data || length == 0) return false;
  DecodedPicture picture;
  std::string error;
  if (!ImageCodec::get().decode(data, length, picture, error)) {
    reportRefused("of " + std::to_string(length) + " bytes", error);
    return false;
  }
  adopt(std::move(picture));
  return true;
}

// `rgba` must not point into this image's own pixels, which are cleared before the copy.
bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height, bool premultiplied) {
  width_ = height_ = 0;
  data_.clear();
  coverage_ = {};
  if (!rgba || width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  // Each side is widened before multiplying, so the byte count is not computed in int.
  data_.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (!premultiplied) premultiply(data_.data(), data_.size() / 4);
  coverage_ = CoverageMap::build(data_.data(), width_, height_);
  return true;
}

void Image::convertToGreyScale() {
  // The non-const getData() also drops the coverage map, and it is not rebuilt here.
  std::vector<std::uint8_t>& pixels = getData();
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    // The weights add up to 1000 and the 500 rounds to nearest: white gives (255000 + 500) / 1000
    // = 255, pure red 76745 / 1000 = 76.
    const unsigned luma =
        (299u * pixels[i] + 587u * pixels[i + 1] + 114u * pixels[i + 2] + 500u) / 1000u;
    pixels[i] = pixels[i + 1] = pixels[i + 2] = static_cast<std::uint8_t>(luma);
  }
}

Color4B Image::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p =
      data_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)) *
                         4;
  return {p[0], p[1], p[2], p[3]};
}

bool Image::saveToFile(const std::string& path) const {
  if (isEmpty() || path.empty()) return false;
  // Works on a copy, because the image itself has to stay premultiplied.
  std::vector<std::uint8_t> straight = data_;
  unpremultiply(straight.data(), straight.size() / 4);
  return ImageCodec::get().encodePng(straight.data(), width_, height_, path);
}

void Image::premultiply(std::uint8_t* rgba, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    if (a == 255) continue;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At alpha 0
    // the colour becomes 0.
    rgba[0] = static_cast<std::uint8_t>((rgba[0] * a + 127) / 255);
    rgba[1] = static_cast<std::uint8_t>((rgba[1] * a + 127) / 255);
    rgba[2] = static_cast<std::uint8_t>((rgba[2] * a + 127) / 255);
  }
}

void Image::unpremultiply(std::uint8_t* rgba, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    // Alpha 0 has to be skipped, as it is the divisor below.
    if (a == 255 || a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      // Rounding makes the way back inexact: 100 at alpha 128 gives (25500 + 64) / 128 = 199, not
      // the 200 it came from. A colour larger than its alpha would pass 255, hence the clamp.
      const unsigned v = (rgba[c] * 255u + a / 2) / a;
      rgba[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace engine
