#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

// Encodes pixels of the given libpng format (grey, grey + alpha, RGB, RGBA) as a PNG file.
std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& pixels, int w, int h,
                                    png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

struct PngCase {
  const char* name;
  png_uint_32 format;
  std::vector<std::uint8_t> pixel;  // one pixel in that format
  Color4B expected;                 // premultiplied RGBA after loading
};

class ImagePng : public testing::TestWithParam<PngCase> {};

// Every PNG layout the packaged content or an imported picture may use comes out as
// premultiplied RGBA, from a file and from memory alike.
TEST_P(ImagePng, DecodesToPremultipliedRgba) {
  const PngCase& c = GetParam();
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 6; ++i) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
  const auto bytes = encodePng(pixels, 3, 2, c.format);

  Image fromMemory;
  ASSERT_TRUE(fromMemory.initWithImageData(bytes.data(), bytes.size()));
  EXPECT_EQ(fromMemory.getWidth(), 3);
  EXPECT_EQ(fromMemory.getHeight(), 2);
  EXPECT_EQ(fromMemory.getPixel(2, 1), c.expected);

  const auto path = tessaroam::test::TestEnvironment::makeTempDir("png") / "p.png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Image fromFile;
  ASSERT_TRUE(fromFile.initWithImageFile(path.string()));
  EXPECT_EQ(fromFile.getPixel(0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImagePng,
    testing::Values(PngCase{"Rgba", PNG_FORMAT_RGBA, {200, 100, 50, 128}, {100, 50, 25, 128}},
                    PngCase{"Rgb", PNG_FORMAT_RGB, {200, 100, 50}, {200, 100, 50, 255}},
                    PngCase{"Grey", PNG_FORMAT_GRAY, {90}, {90, 90, 90, 255}},
                    PngCase{"GreyAlpha", PNG_FORMAT_GA, {200, 0}, {0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(Image, DamagedOrForeignDataLoadsNothing) {
  std::vector<std::uint8_t> rgba(4 * 16 * 16, 200);
  auto bytes = encodePng(rgba, 16, 16, PNG_FORMAT_RGBA);
  const std::vector<std::vector<std::uint8_t>> bad = {
      {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)},  // truncated
      {bytes.begin(), bytes.begin() + 8},                                    // signature only
      std::vector<std::uint8_t>(64, 0x42),                                   // not an image
  };
  for (const auto& data : bad) {
    Image image;
    EXPECT_FALSE(image.initWithImageData(data.data(), data.size()));
    EXPECT_TRUE(image.isEmpty());
  }
  Image missing;
  EXPECT_FALSE(missing.initWithImageFile("/nonexistent/picture.png"));
}

}  // namespace
}  // namespace engine
