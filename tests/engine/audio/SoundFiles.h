#pragma once

#include <string>

namespace engine::test {

// Short tones written by the tests themselves, so no binary fixtures are shipped.
// Both return false when the file could not be written.

// 16-bit PCM mono WAV of `seconds` at `rate`.
bool writeWav(const std::string& path, double seconds, int rate = 22050);
// MP3 of a mono tone, encoded with LAME.
bool writeMp3(const std::string& path, double seconds, int rate = 44100);
// MP3 of a stereo phrase (a different tone on each side, gliding), as the music is encoded: the
// LAME info frame records the encoder's delay and padding, so it decodes gaplessly.
bool writeMusicMp3(const std::string& path, double seconds, int rate = 44100);

}  // namespace engine::test
