#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Logger.h"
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

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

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

// A PNG whose header claims another size, with the header's checksum made right again so
// that only the size can give it away.
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                          std::uint32_t height) {
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
  put(20, height);
  put(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));  // type + 13 data bytes
  return png;
}

// Pictures made to hurt: sizes no shipped picture has (which used to reserve gigabytes and, in
// a damaged file, keep the decoder busy for minutes) and small files of other formats (which
// used to reach a format-guessing loader). Each is refused at once and leaves the image empty.
TEST(Image, CraftedPicturesAreRefusedBeforeAnythingIsDecoded) {
  const auto small = encodePng(std::vector<std::uint8_t>(4 * 4 * 3, 90), 4, 3, PNG_FORMAT_RGBA);
  auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> crafted = {
      {"huge claimed size", withClaimedSize(small, 25600, 67840)},
      {"one side too long", withClaimedSize(small, Image::MAX_SIDE + 1, 1)},
      {"largest size, no data behind it", withClaimedSize(small, Image::MAX_SIDE, Image::MAX_SIDE)},
      {"portable pixmap", text("P6\n25600 67840\n255\n" + std::string(30, '\x7f'))},
      {"gif", text("GIF89a\xff\xff\xff\xff\x80\x00\x00" + std::string(37, '\x01'))},
      {"svg", {0x6d, 0x89, 0x3c, 0x73, 0x76, 0x67, 0xff, 0xff, 0xff, 0xff, 0xff, 0x9c}},
  };
  for (const auto& [name, data] : crafted) {
    Image image;
    EXPECT_FALSE(image.initWithImageData(data.data(), data.size())) << name;
    EXPECT_TRUE(image.isEmpty()) << name;
    EXPECT_TRUE(image.getData().empty()) << name;
  }
  // The largest side allowed still loads when the picture is real.
  const int side = Image::MAX_SIDE;
  const auto tall = encodePng(std::vector<std::uint8_t>(4 * side, 255), 1, side, PNG_FORMAT_RGBA);
  Image image;
  EXPECT_TRUE(image.initWithImageData(tall.data(), tall.size()));
  EXPECT_EQ(image.getHeight(), side);
}

TEST(Image, SavedPicturesReadBackThePixels) {
  Image image;
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 128, 0, 128};
  ASSERT_TRUE(image.initWithRawData(rgba, 2, 1, false));
  const auto path = tessaroam::test::TestEnvironment::makeTempDir("png-save") / "s.png";
  ASSERT_TRUE(image.saveToFile(path.string()));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(path.string()));
  EXPECT_EQ(back.getPixel(0, 0), image.getPixel(0, 0));
  EXPECT_EQ(back.getPixel(1, 0), image.getPixel(1, 0));
}

// Crafted and damaged pictures are refused from their header, before their pixels are
// allocated, and each refusal says why in a log line.
struct CraftedCase {
  const char* name;
  const char* file;
};

void PrintTo(const CraftedCase& c, std::ostream* os) { *os << c.file; }

class CraftedPicture : public testing::TestWithParam<CraftedCase> {
 protected:
  void SetUp() override {
    Logger::setDeveloperLinesEnabled(true);
    previous_ = Logger::setSink([this](LogLevel, const std::string& line) { lines_ += line; });
  }
  void TearDown() override {
    Logger::setSink(previous_);
    Logger::resetDeveloperLines();
  }
  std::string lines_;

 private:
  Logger::Sink previous_;
};

TEST_P(CraftedPicture, IsRefusedWithALogLine) {
  const std::string path =
      std::string(TESSAROAM_TEST_FIXTURES) + "/fixtures/pictures/" + GetParam().file;
  Image image;
  EXPECT_FALSE(image.initWithImageFile(path));
  EXPECT_TRUE(image.isEmpty());
  EXPECT_NE(lines_.find(GetParam().file), std::string::npos) << lines_;
  EXPECT_NE(lines_.find("refused"), std::string::npos) << lines_;

  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  Image fromMemory;
  EXPECT_FALSE(fromMemory.initWithImageData(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CraftedPicture,
    testing::Values(
        // 100000 x 100000 pixels claimed by a 68-byte file.
        CraftedCase{"HugeDimensions", "huge_dimensions.png"},
        // 20000 x 20000 over a damaged stream: the picture that stalled the loading.
        CraftedCase{"DamagedLarge", "damaged_large.png"},
        CraftedCase{"DamagedStream", "damaged_stream.png"},
        // Another format's header claiming 25600 x 67840: no format is guessed.
        CraftedCase{"ForeignFormat", "foreign_format.bmp"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
