#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The AES-256 key of every encrypted packaged file and of the stored progress. It is a build
// setting (cmake/DataKey.cmake, cache entry DATA_ENCRYPTION_KEY) shared with the content
// generator; link `tessaroam_data_key` to get it. Never log it.

#ifndef TESSAROAM_DATA_ENCRYPTION_KEY_HEX
#error "DATA_ENCRYPTION_KEY is a build setting: link the tessaroam_data_key target"
#endif

namespace data_key_detail {

inline constexpr std::size_t KEY_LENGTH = 32;

constexpr char hexNibble(char c) {
  if (c >= '0' && c <= '9') return static_cast<char>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<char>(c - 'a' + 10);
  return static_cast<char>(c - 'A' + 10);
}

// The build hands the key over hex-encoded so that no character of it needs quoting.
constexpr std::array<char, KEY_LENGTH> decode(std::string_view hex) {
  std::array<char, KEY_LENGTH> key{};
  for (std::size_t i = 0; i < KEY_LENGTH; ++i)
    key[i] = static_cast<char>(hexNibble(hex[2 * i]) << 4 | hexNibble(hex[2 * i + 1]));
  return key;
}

static_assert(std::string_view(TESSAROAM_DATA_ENCRYPTION_KEY_HEX).size() == 2 * KEY_LENGTH,
              "the data key must be 32 characters");

inline constexpr std::array<char, KEY_LENGTH> KEY_BYTES = decode(TESSAROAM_DATA_ENCRYPTION_KEY_HEX);

}  // namespace data_key_detail

inline constexpr std::string_view DATA_ENCRYPTION_KEY{data_key_detail::KEY_BYTES.data(),
                                                      data_key_detail::KEY_LENGTH};
