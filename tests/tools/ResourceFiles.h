#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Helpers the content tests share: where the generated tree is and how to read its files.
namespace tessaroam::test {

inline std::filesystem::path resourceRoot() { return TESSAROAM_RESOURCE_DIR; }

// Number of MPEG-1 Layer III frames and the seconds they play, walking the frame headers from
// the first sync word; empty when the bytes are not such a stream.
struct Mp3Info {
  int frames = 0;
  int sampleRate = 0;
  int channels = 0;
  double seconds = 0;
};
std::optional<Mp3Info> readMp3Info(const std::filesystem::path& file);

}  // namespace tessaroam::test
