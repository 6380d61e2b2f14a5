#pragma once

#include "engine/render/ImageCodec.h"

namespace engine {

// PNG through libpng, with its limits set before the header is trusted: the dimensions and the
// decoded size are checked against ImageCodec's caps, every row offset is computed in size_t,
// and a damaged stream stops at the first error.
class PngImageCodec : public ImageCodec {
 public:
  bool decode(const std::uint8_t* data, std::size_t length, DecodedPicture& out,
              std::string& error) override;
  bool encodePng(const std::uint8_t* rgba, int width, int height, const std::string& path) override;
};

}  // namespace engine
