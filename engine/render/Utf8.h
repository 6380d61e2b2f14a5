#pragma once

#include <string>

namespace engine {

// Code points of UTF-8 text. A malformed sequence (bad lead or continuation byte, overlong
// end, surrogate, beyond U+10FFFF) becomes one U+FFFD per offending byte, so text from any
// source shows rather than vanishes.
std::u32string decodeUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
