#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Logger.h"

namespace engine {

namespace {

// The game ships PNG only. A picture larger than this on either side is no picture of ours: a
// damaged or crafted header would otherwise make the decoder reserve gigabytes and labour over
// them for minutes.
constexpr png_uint_32 MAX_SIDE = Image::MAX_SIDE;

void logRefused(const char* what, const std::string& source) {
  Logger::warning("image", std::string(what) + (source.empty() ? "" : ": " + source));
}

// Decoded straight into RGBA with libpng (no intermediate surface: a third of a large
// picture's load time). False, with the reason logged, for anything else.
bool decodePng(png_image& image, std::vector<std::uint8_t>& out, const std::string& source) {
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
    png_image_free(&image);
    logRefused(("a PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels is refused")
                   .c_str(),
               source);
    return false;
  }
  // Both sides are capped, so the size fits in size_t with room to spare.
  const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 4;
  out.resize(size);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    logRefused((std::string("a damaged PNG (") + image.message + ")").c_str(), source);
    png_image_free(&image);
    out.clear();
    return false;
  }
  return true;
}

bool isPng(const std::uint8_t* data, std::size_t length) {
  return length >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

}  // namespace

void Image::adoptStraightPixels(std::vector<std::uint8_t> pixels, int width, int height) {
  data_ = std::move(pixels);
  width_ = width;
  height_ = height;
  premultiply(data_.data(), data_.size() / 4);
}

bool Image::initWithImageFile(const std::string& path) {
  width_ = height_ = 0;
  data_.clear();
  if (path.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::uint8_t signature[8] = {};
  const std::size_t got = std::fread(signature, 1, sizeof signature, file);
  std::fclose(file);
  if (!isPng(signature, got)) {
    logRefused("not a PNG file", path);
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    logRefused((std::string("an unreadable PNG (") + image.message + ")").c_str(), path);
    png_image_free(&image);
    return false;
  }
  if (!decodePng(image, pixels, path)) return false;
  adoptStraightPixels(std::move(pixels), static_cast<int>(image.width),
                      static_cast<int>(image.height));
  return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length) {
  width_ = height_ = 0;
  data_.clear();
  if (!data || length == 0) return false;
  if (!isPng(data, length)) {
    logRefused("not a PNG file", "");
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_memory(&image, data, length)) {
    logRefused((std::string("an unreadable PNG (") + image.message + ")").c_str(), "");
    png_image_free(&image);
    return false;
  }
  if (!decodePng(image, pixels, "")) return false;
  adoptStraightPixels(std::move(pixels), static_cast<int>(image.width),
                      static_cast<int>(image.height));
  return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height, bool premultiplied) {
  width_ = height_ = 0;
  data_.clear();
  if (!rgba || width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  data_.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (!premultiplied) premultiply(data_.data(), data_.size() / 4);
  return true;
}

Color4B Image::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Image::saveToFile(const std::string& path) const {
  if (isEmpty() || path.empty()) return false;
  std::vector<std::uint8_t> straight = data_;
  unpremultiply(straight.data(), straight.size() / 4);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, straight.data(), 0, nullptr);
  png_image_free(&image);
  return ok;
}

void Image::premultiply(std::uint8_t* rgba, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    if (a == 255) continue;
    rgba[0] = static_cast<std::uint8_t>((rgba[0] * a + 127) / 255);
    rgba[1] = static_cast<std::uint8_t>((rgba[1] * a + 127) / 255);
    rgba[2] = static_cast<std::uint8_t>((rgba[2] * a + 127) / 255);
  }
}

void Image::unpremultiply(std::uint8_t* rgba, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    if (a == 255 || a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = (rgba[c] * 255u + a / 2) / a;
      rgba[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace engine
