/*
 * Decodes PNG bytes held in memory into tightly packed 8-bit RGBA and writes RGBA pixels out as
 * PNG files. decode checks the signature, creates the libpng structs and hands them to
 * readPicture, which pulls its bytes through readFromMemory. A libpng error there goes to onError,
 * which stores the message in the caller's string and jumps back into readPicture. Cleanup
 * therefore sits in decode, which frees the structs on both outcomes.
 */
#include "engine/render/png/PngImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace engine {

namespace {

// Ancillary chunks (text, colour profiles) are skipped, but libpng still inflates some of
// them: keep what one chunk may take small, and their count bounded.
constexpr png_alloc_size_t MAX_CHUNK_BYTES = 1 << 20;
constexpr png_uint_32 MAX_CACHED_CHUNKS = 64;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t length;
  std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // offset never passes length, so the subtraction cannot wrap. With 100 bytes and offset 90, a
  // request for 10 passes and one for 11 fails. png_error does not return, so the copy is not
  // reached then.
  if (count > reader->length - reader->offset) png_error(png, "the file ends early");
  std::memcpy(out, reader->data + reader->offset, count);
  reader->offset += count;
}

void onError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "damaged file";
  // libpng requires its error handler not to return. This lands at the setjmp in readPicture,
  // whose frame must still be active.
  png_longjmp(png, 1);
}

// Passing an empty handler stops libpng from printing warnings itself; decoding carries on.
void onWarning(png_structp, png_const_charp) {}

// Everything libpng may jump out of lives in the caller's frame: this function's own locals
// are only references, so the jump leaves nothing half-built here.
bool readPicture(png_structp png, png_infop info, MemoryReader& reader, DecodedPicture& out,
                 std::vector<png_bytep>& rows, std::string& error) {
  // Must come before the reads below: this is where onError comes back, with the error text
  // already set.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader, readFromMemory);
  png_set_user_limits(png, ImageCodec::MAX_SIDE, ImageCodec::MAX_SIDE);
  png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);
  png_set_chunk_cache_max(png, MAX_CACHED_CHUNKS);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // The zero tests come first because of the division by height. Dividing the cap, rather than
  // multiplying the sides, keeps the check itself from overflowing.
  if (width == 0 || height == 0 || rowBytes > ImageCodec::MAX_DECODED_BYTES / height) {
    error = "the picture claims " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than any the game ships";
    return false;
  }

  // Every layout becomes 8-bit RGBA.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Turns palette transparency or a transparent colour into a real alpha channel, which the opaque
  // filler below then leaves alone.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are spaced four bytes per pixel, 40 for a width of 10; a longer row
  // would run into the next one.
  if (png_get_rowbytes(png, info) != rowBytes) {
    error = "unexpected row layout";
    return false;
  }

  out.rgba.resize(rowBytes * height);
  rows.resize(height);
  // The rows point into out.rgba, which must not be resized until the image is read.
  for (std::size_t y = 0; y < height; ++y) rows[y] = out.rgba.data() + y * rowBytes;
  png_read_image(png, rows.data());
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return true;
}

}  // namespace

bool PngImageCodec::decode(const std::uint8_t* data, std::size_t length, DecodedPicture& out,
                           std::string& error) {
  out = {};
  // The length test keeps png_sig_cmp from reading past a buffer shorter than the 8-byte
  // signature.
  if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{data, length, 0};
  std::vector<png_bytep> rows;
  const bool ok = info && readPicture(png, info, reader, out, rows, error);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  // An error partway through leaves a partly filled buffer, so a failed decode hands back an empty
  // picture.
  if (!ok) out = {};
  return ok;
}

bool PngImageCodec::encodePng(const std::uint8_t* rgba, int width, int height,
                              const std::string& path) {
  if (!rgba || width <= 0 || height <= 0 || path.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A stride of 0 tells libpng that the rows are packed, width * 4 bytes each.
  return png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) != 0;
}

std::unique_ptr<ImageCodec> createDefaultImageCodec() { return std::make_unique<PngImageCodec>(); }

}  // namespace engine
