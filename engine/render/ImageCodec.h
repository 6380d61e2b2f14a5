#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels as a codec hands them over: straight-alpha RGBA8, rows from the top.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Turns picture files into pixels and back. The game ships PNG only, so that is the one format
// read: anything else, or a file that claims more than the limits below, is refused before a
// byte of pixels is allocated. A backend lives beside render/gl (render/png); Image and the
// texture cache use whichever is installed. Decoding may run on several threads at once.
class ImageCodec {
 public:
  // Per side, and for the decoded RGBA; larger claims come from damaged or crafted files.
  static constexpr std::uint32_t MAX_SIDE = 4096;
  static constexpr std::size_t MAX_DECODED_BYTES = std::size_t{MAX_SIDE} * MAX_SIDE * 4;
  // Files are read whole before decoding; nothing the game ships comes near this.
  static constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20;

  virtual ~ImageCodec() = default;

  // The installed codec: the PNG one unless another was installed.
  static ImageCodec& get();
  // Replaces the installed codec (null goes back to the default). Call before decoding starts.
  static void install(std::unique_ptr<ImageCodec> codec);

  // False with the reason in `error` when the bytes are not a picture this codec accepts.
  virtual bool decode(const std::uint8_t* data, std::size_t length, DecodedPicture& out,
                      std::string& error) = 0;
  // Straight-alpha RGBA8 rows from the top, written as a PNG file.
  virtual bool encodePng(const std::uint8_t* rgba, int width, int height,
                         const std::string& path) = 0;

  // Reads the file (at most MAX_FILE_BYTES) and decodes it.
  bool decodeFile(const std::string& path, DecodedPicture& out, std::string& error);
};

// Defined by the backend linked into the program (render/png).
std::unique_ptr<ImageCodec> createDefaultImageCodec();

}  // namespace engine
