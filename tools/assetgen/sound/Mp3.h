#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/sound/Synth.h"

namespace assetgen::sound {

// Encodes the buffer as an MPEG-1 Layer III stream with LAME at a constant bit rate. The first
// frame is the LAME info frame (encoder delay and padding, for players that loop without a gap);
// no ID3 tag, nothing that depends on time, so equal input gives equal bytes. Mono when
// `mono` (the left and right channels are averaged). Empty on failure.
std::vector<uint8_t> encodeMp3(const Buffer& buffer, bool mono, int kbps);

}  // namespace assetgen::sound
