#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::desktop {

// Standard Base64 (RFC 4648 alphabet with "=" padding). The decoder is strict: no whitespace,
// no missing or misplaced padding, no stray bits in the last group; anything else is rejected,
// so one text has exactly one decoding and damaged envelopes never decode "close enough".
class Base64 {
 public:
  static std::string encode(std::string_view bytes);
  static std::optional<std::string> decode(std::string_view text);
};

}  // namespace host::desktop
