#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared set-up of the fuzz targets: a scratch folder for files a target writes, and the
// desktop cipher behind the plug-in bridge so encrypted content takes its real path.
namespace fuzz {

// A fresh folder under the system's temporary folder, made once per process.
const std::string& scratchDir();
// Registers the desktop cipher host once.
void installCipher();
// The bytes as text, zero bytes included.
inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
// Writes bytes to a file, replacing it; false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace fuzz
