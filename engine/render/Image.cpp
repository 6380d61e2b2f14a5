#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// SDL_image loads its codecs lazily per format; initialising them once up front keeps that
// out of the worker threads that decode in parallel.
void initCodecs() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// PNG, the format of nearly all packaged pictures, is decoded straight into RGBA with libpng:
// going through an SDL surface costs two more full copies and a format conversion, about a
// third of the load time of a large map picture. False when the data is not a PNG file that
// libpng can read; the caller then tries the other codecs.
bool decodePng(png_image& image, std::vector<std::uint8_t>& out) {
  image.format = PNG_FORMAT_RGBA;
  const std::size_t size = PNG_IMAGE_SIZE(image);
  if (image.width == 0 || image.height == 0 || size == 0) {
    png_image_free(&image);
    return false;
  }
  out.resize(size);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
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
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::uint8_t signature[8] = {};
    const std::size_t got = std::fread(signature, 1, sizeof signature, file);
    std::fclose(file);
    if (isPng(signature, got)) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      std::vector<std::uint8_t> pixels;
      if (png_image_begin_read_from_file(&image, path.c_str()) && decodePng(image, pixels)) {
        adoptStraightPixels(std::move(pixels), static_cast<int>(image.width),
                            static_cast<int>(image.height));
        return true;
      }
    }
  }
  initCodecs();
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) return false;
  return initWithSurface(surface);
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length) {
  width_ = height_ = 0;
  data_.clear();
  if (!data || length == 0) return false;
  if (isPng(data, length)) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    if (png_image_begin_read_from_memory(&image, data, length) && decodePng(image, pixels)) {
      adoptStraightPixels(std::move(pixels), static_cast<int>(image.width),
                          static_cast<int>(image.height));
      return true;
    }
  }
  initCodecs();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
  if (!rw) return false;
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) return false;
  return initWithSurface(surface);
}

bool Image::initWithSurface(void* sdlSurface) {
  auto* surface = static_cast<SDL_Surface*>(sdlSurface);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return false;
  bool ok = false;
  if (rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0) {
    width_ = rgba->w;
    height_ = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    data_.resize(rowBytes * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
      std::memcpy(data_.data() + rowBytes * static_cast<std::size_t>(y),
                  static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, rowBytes);
    SDL_UnlockSurface(rgba);
    premultiply(data_.data(), data_.size() / 4);
    ok = true;
  }
  SDL_FreeSurface(rgba);
  return ok;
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
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), width_, height_, 32,
                                                            width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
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
