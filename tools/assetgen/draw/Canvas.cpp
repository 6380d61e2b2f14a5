/*
 * Wraps a cairo image surface and its context as a movable canvas, and converts between it, plain
 * RGBA pixels and PNG files. Drawing uses canvas units, while the surface holds units times scale
 * in pixels. Cairo stores colours premultiplied by alpha and the Pixels buffers hold them
 * straight, so pixels() and fromPixels() are the crossing points that resizing, loading and saving
 * go through. Direct access to surface memory needs a flush before it and a dirty mark after
 * writing.
 */
#include "tools/assetgen/draw/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

namespace assetgen::draw {

// A scale that is not above zero becomes 1. The pixel sizes are computed from scale_, and members
// are initialised in declaration order, so scale_ must stay declared before them. A width of 33 at
// scale 1.5 gives 49.5, rounded to 50 pixels; the device scale lets callers keep drawing in units.
Canvas::Canvas(int width, int height, double scale)
    : width_(width),
      height_(height),
      scale_(scale > 0 ? scale : 1),
      pixelWidth_(int(std::lround(width * scale_))),
      pixelHeight_(int(std::lround(height * scale_))) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
  cairo_surface_set_device_scale(surface_, scale_, scale_);
  cr_ = cairo_create(surface_);
}

namespace {

// Exact 2×2 averages while the result stays at least twice the target, then one filtered step
// to the target pixel size: cheap and free of the aliasing that a single large bilinear step
// leaves.
Pixels resample(Pixels current, int w, int h);

}  // namespace

// Both pointers are null after a move, hence the tests.
Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Taking the pointers and leaving null behind ensures that only one canvas destroys them. The
// source keeps its old sizes but has nothing left to draw on.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      scale_(other.scale_),
      pixelWidth_(other.pixelWidth_),
      pixelHeight_(other.pixelHeight_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  // Without this test a self-assignment would destroy the surface it is about to keep.
  if (this != &other) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    width_ = other.width_;
    height_ = other.height_;
    scale_ = other.scale_;
    pixelWidth_ = other.pixelWidth_;
    pixelHeight_ = other.pixelHeight_;
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
  }
  return *this;
}

void Canvas::clear(const Rgba& color) {
  cairo_save(cr_);
  // SOURCE replaces what is there instead of blending over it, so a transparent colour really
  // erases. The restore brings the previous operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::drawCanvas(const Canvas& src, double x, double y, double scale, double alpha) {
  drawCanvasInto(src, x, y, src.width() * scale, src.height() * scale, alpha);
}

// Stretches src to exactly w by h units, without keeping its proportions: 100 by 50 into 200 by
// 200 scales by 2 and 4. The context's current transform and clip still apply, so callers can tilt
// or crop the result.
void Canvas::drawCanvasInto(const Canvas& src, double x, double y, double w, double h,
                            double alpha) {
  // A zero scale would put the cairo context into an error state that stops all later drawing on
  // this canvas.
  if (w <= 0 || h <= 0) return;
  cairo_surface_flush(src.surface_);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / src.width(), h / src.height());
  cairo_set_source_surface(cr_, src.surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  // Painting covers the whole clip area, so the clip confines it to the picture's own rectangle.
  cairo_rectangle(cr_, 0, 0, src.width(), src.height());
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  Canvas out(w, h, scale_);
  cairo_surface_flush(surface_);
  // SOURCE copies transparency as it is, and parts of the area outside this canvas come out
  // transparent. The operator is set back to OVER afterwards because the returned canvas keeps
  // this context.
  cairo_set_operator(out.cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(out.cr_, surface_, -x, -y);
  cairo_paint(out.cr_);
  cairo_set_operator(out.cr_, CAIRO_OPERATOR_OVER);
  return out;
}

Canvas Canvas::resized(int w, int h) const { return resized(w, h, scale_); }

// The size is in units: 100 at scale 2 is resampled to 200 pixels.
Canvas Canvas::resized(int w, int h, double scale) const {
  return fromPixels(resample(pixels(), int(std::lround(w * scale)), int(std::lround(h * scale))),
                    scale);
}

// Keeps the size in units and changes only the pixel density. At an equal scale a crop of the full
// area gives the copy without any resampling.
Canvas Canvas::atScale(double scale) const {
  if (scale == scale_) return crop(0, 0, width_, height_);
  return fromPixels(
      resample(pixels(), int(std::lround(width_ * scale)), int(std::lround(height_ * scale))),
      scale);
}

namespace {

Pixels resample(Pixels current, int w, int h) {
  // Both sides must allow a halving. From 1000 to 200 square this goes to 500 and 250, and the
  // filtered step does the rest; 1000 by 300 to 200 by 200 is not halved at all. An odd last row
  // or column is dropped in a halving. The loop relies on positive targets to end.
  while (current.width >= 2 * w && current.height >= 2 * h) {
    Pixels half;
    half.width = current.width / 2;
    half.height = current.height / 2;
    half.rgba.resize(size_t(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y) {
      for (int x = 0; x < half.width; ++x) {
        const uint8_t* p[4] = {current.at(2 * x, 2 * y), current.at(2 * x + 1, 2 * y),
                               current.at(2 * x, 2 * y + 1), current.at(2 * x + 1, 2 * y + 1)};
        // Average in premultiplied space so transparent pixels do not darken the edges.
        int alphaSum = p[0][3] + p[1][3] + p[2][3] + p[3][3];
        uint8_t* o = half.rgba.data() + (size_t(y) * half.width + x) * 4;
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (auto* q : p) sum += q[c] * q[3];
          // Dividing by the alpha sum returns to straight colour. One opaque white pixel among
          // three clear ones stays 255 white with alpha (255 + 2) / 4 = 64.
          o[c] = alphaSum ? uint8_t((sum + alphaSum / 2) / alphaSum) : 0;
        }
        o[3] = uint8_t((alphaSum + 2) / 4);
      }
    }
    current = std::move(half);
  }
  if (current.width == w && current.height == h) return current;
  Canvas source = Canvas::fromPixels(current);
  Canvas out(w, h);
  cairo_t* cr = out.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_scale(cr, double(w) / source.width(), double(h) / source.height());
  cairo_set_source_surface(cr, source.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Repeats the border pixels outwards, so the filter does not mix transparency into the edges.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  return out.pixels();
}

}  // namespace

// Returns tightly packed rows of straight RGBA, at pixel size rather than unit size. Opaque pixels
// come back exactly, translucent ones may shift slightly: red 200 at alpha 128 is stored as 100
// and read back as 199.
Pixels Canvas::pixels() const {
  cairo_surface_flush(surface_);
  Pixels out;
  out.width = pixelWidth_;
  out.height = pixelHeight_;
  out.rgba.resize(size_t(pixelWidth_) * pixelHeight_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // Cairo may pad its rows, so the step between them comes from the stride, not from the width.
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < pixelHeight_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    uint8_t* o = out.rgba.data() + size_t(y) * pixelWidth_ * 4;
    for (int x = 0; x < pixelWidth_; ++x) {
      uint32_t v = row[x];
      uint32_t a = v >> 24;
      uint32_t r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
      // A clear pixel has no colour to recover, and the division below needs a non-zero alpha.
      if (a == 0) {
        r = g = b = 0;
      } else if (a < 255) {
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
      }
      o[4 * x + 0] = uint8_t(r);
      o[4 * x + 1] = uint8_t(g);
      o[4 * x + 2] = uint8_t(b);
      o[4 * x + 3] = uint8_t(a);
    }
  }
  return out;
}

Canvas Canvas::fromPixels(const Pixels& pixels, double scale) {
  // The size is rounded to whole units first and back to pixels in the constructor, so it can
  // differ from the input: 100 pixels at scale 3 become 33 units and 99 pixels. The minimum below
  // keeps the copy inside both buffers.
  Canvas out(int(std::lround(pixels.width / scale)), int(std::lround(pixels.height / scale)),
             scale);
  cairo_surface_flush(out.surface_);
  unsigned char* data = cairo_image_surface_get_data(out.surface_);
  int stride = cairo_image_surface_get_stride(out.surface_);
  // A size that the scale does not divide loses its last partial row or column.
  const int w = std::min(pixels.width, out.pixelWidth_),
            h = std::min(pixels.height, out.pixelHeight_);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = pixels.at(x, y);
      uint32_t a = p[3];
      // Adding 127 rounds to the nearest value, and at alpha 255 the colour stays exactly as it
      // was.
      uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(out.surface_);
  return out;
}

namespace {

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush. It is passed all the same, because a null
// flush function makes libpng fall back to its own, which expects a FILE.
void noFlush(png_structp) {}

}  // namespace

namespace {

// libpng reports errors by longjmp; keeping this frame free of locals that change after
// setjmp makes that safe.
bool writePngRows(std::vector<uint8_t>& out, int width, int height, bool opaque,
                  const uint8_t* base) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in the calls below jumps back here with a non-zero value, so cleanup for them
  // sits in this one place.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendToVector, noFlush);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The caller's rows must be packed without padding and match the colour type set above: 3 bytes
  // per pixel when opaque, otherwise 4.
  const size_t rowBytes = size_t(width) * (opaque ? 3 : 4);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(base + size_t(y) * rowBytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Drops the alpha channel when every pixel is opaque, which makes the file smaller; a single alpha
// below 255 keeps all four channels. An empty result means failure.
std::vector<uint8_t> encodePng(const Pixels& pixels) {
  bool opaque = true;
  for (size_t i = 3; i < pixels.rgba.size(); i += 4) {
    if (pixels.rgba[i] != 255) {
      opaque = false;
      break;
    }
  }
  std::vector<uint8_t> rgb;
  if (opaque) {
    rgb.reserve(size_t(pixels.width) * pixels.height * 3);
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
      rgb.insert(rgb.end(), pixels.rgba.begin() + long(i), pixels.rgba.begin() + long(i) + 3);
    }
  }
  std::vector<uint8_t> out;
  if (!writePngRows(out, pixels.width, pixels.height, opaque,
                    opaque ? rgb.data() : pixels.rgba.data())) {
    return {};
  }
  return out;
}

std::optional<Pixels> decodePng(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format must be set between the two read calls: it makes libpng convert any kind of PNG to
  // 8-bit RGBA, and PNG_IMAGE_SIZE below is computed from it.
  image.format = PNG_FORMAT_RGBA;
  Pixels out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::optional<Canvas> Canvas::loadPng(const std::filesystem::path& path) {
  auto pixels = decodePng(path);
  if (!pixels) return std::nullopt;
  return fromPixels(*pixels);
}

bool Canvas::savePng(const std::filesystem::path& path) const {
  // Encoding comes before the file is opened, so a failed encoding does not truncate an existing
  // file.
  std::vector<uint8_t> bytes = encodePng(pixels());
  if (bytes.empty()) return false;
  std::error_code ec;
  // The error code is not examined here: if the folder could not be made, opening the file fails
  // and the stream test returns false.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

}  // namespace assetgen::draw
