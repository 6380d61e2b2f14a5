// assetgen: builds the game's packaged content from the sources in art/.
//
//   assetgen generate --art DIR --out DIR [--contact-sheet FILE]
//   assetgen add-puzzle PICTURE --grid RxC --name NAME [--subtitle TEXT]
//            [--type normal|view_ads|coming_soon] [--unlock-cost N] [--id ID] [--art DIR]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/Generate.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  assetgen generate --art DIR --out DIR [--contact-sheet FILE]\n"
               "  assetgen add-puzzle PICTURE --grid RxC --name NAME [--subtitle TEXT]\n"
               "           [--type normal|view_ads|coming_soon] [--unlock-cost N] [--id ID]\n"
               "           [--art DIR]\n");
}

// Finds "--name value" pairs; returns false on an option without its value or an unknown one.
bool parseOptions(const std::vector<std::string>& args, size_t first,
                  const std::vector<std::string>& known, std::vector<std::string>& positional,
                  std::vector<std::pair<std::string, std::string>>& options) {
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      positional.push_back(a);
      continue;
    }
    bool isKnown = false;
    for (const auto& k : known) isKnown = isKnown || k == a;
    if (!isKnown || i + 1 >= args.size()) {
      std::fprintf(stderr, "assetgen: bad option %s\n", a.c_str());
      return false;
    }
    options.emplace_back(a, args[++i]);
  }
  return true;
}

std::string optionValue(const std::vector<std::pair<std::string, std::string>>& options,
                        const char* name, const std::string& fallback = "") {
  std::string value = fallback;
  for (const auto& [k, v] : options) {
    if (k == name) value = v;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.size() < 2) {
    usage();
    return 2;
  }
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  if (args[1] == "generate") {
    if (!parseOptions(args, 2, {"--art", "--out", "--contact-sheet"}, positional, options) ||
        !positional.empty()) {
      usage();
      return 2;
    }
    assetgen::GenerateOptions o;
    o.artRoot = optionValue(options, "--art", TESSAROAM_ART_DIR);
    o.resourceRoot = optionValue(options, "--out");
    o.contactSheet = optionValue(options, "--contact-sheet");
    if (o.resourceRoot.empty()) {
      usage();
      return 2;
    }
    return assetgen::generateAll(o) ? 0 : 1;
  }
  usage();
  return 2;
}
