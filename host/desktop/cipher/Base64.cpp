/*
 * Converts between bytes and Base64 text, three bytes to four characters, by way of a 24-bit
 * number. Both directions rest on one alphabet: the encoder indexes it, and the decoder uses a
 * reverse table built from it at compile time. The decoder gives up at the first irregular group,
 * so a caller gets the whole result or none.
 */
#include "host/desktop/cipher/Base64.h"

#include <array>
#include <cstdint>

namespace host::desktop {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t INVALID = -1;

// Characters outside the alphabet keep INVALID. That includes "=", so padding in an earlier group
// fails the ordinary lookup.
constexpr std::array<std::int8_t, 256> makeReverse() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = INVALID;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = std::int8_t(i);
  return table;
}
constexpr auto REVERSE = makeReverse();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                      std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                      std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += ALPHABET[n >> 18 & 63];
    out += ALPHABET[n >> 12 & 63];
    out += ALPHABET[n >> 6 & 63];
    out += ALPHABET[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes remain, and the missing ones count as zero. A lone "A" (65) gives the
    // indexes 16 and 16, hence "QQ==".
    std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += ALPHABET[n >> 18 & 63];
    out += ALPHABET[n >> 12 & 63];
    out += rest == 2 ? ALPHABET[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
  // Empty text passes this test and decodes to an empty string, not to nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int padding = 0;
    if (last) {
      if (text[i + 3] == '=') ++padding;
      if (text[i + 2] == '=') {
        if (padding == 0) return std::nullopt;  // "x=" followed by a letter
        ++padding;
      }
    }
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padding counts as zero bits, so n always fills 24 bits. "QQ==" gives 0x410000 and is
      // accepted; "QR==" gives 0x411000 and fails the stray-bit test below.
      std::int8_t v = k < 4 - padding ? REVERSE[static_cast<unsigned char>(text[i + k])] : 0;
      if (v == INVALID) return std::nullopt;
      n = n << 6 | std::uint32_t(v);
    }
    out += static_cast<char>(n >> 16 & 0xff);
    if (padding < 2) out += static_cast<char>(n >> 8 & 0xff);
    if (padding < 1) out += static_cast<char>(n & 0xff);
    // The bits below the last kept byte must be zero, or two texts would decode alike.
    if ((padding == 1 && (n & 0xff) != 0) || (padding == 2 && (n & 0xffff) != 0))
      return std::nullopt;
  }
  return out;
}

}  // namespace host::desktop
