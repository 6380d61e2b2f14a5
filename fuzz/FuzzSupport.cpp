/*
 * Gives the fuzz targets a scratch folder, a registered cipher host and file writing. Folder and
 * cipher are set up on first use through function-local statics, so repeated inputs share them.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "host/desktop/SecurityHost.h"
#include "quillox/plugins/PluginBridge.h"

namespace fuzz {

const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/tessaroam-fuzz-XXXXXX";
    // Fills in the X characters in place; on failure /tmp itself serves.
    const char* made = ::mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp") + "/";
  }();
  return dir;
}

void installCipher() {
  static const bool installed = [] {
    quillox::PluginBridge::getInstance().registerHost(
        quillox::plugin_class::SECURITY, std::make_shared<host::desktop::SecurityHost>());
    return true;
  }();
  (void)installed;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace fuzz
