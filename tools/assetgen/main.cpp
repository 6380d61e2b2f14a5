// assetgen: builds the game's packaged content from the sources in art/.
//
//   assetgen generate --art DIR --out DIR [--contact-sheet FILE] [--store-url URL]
//            [--more-games-url URL]
//   assetgen add-puzzle PICTURE --grid RxC --name NAME [--subtitle TEXT]
//            [--type normal|view_ads|coming_soon] [--unlock-cost N] [--id ID] [--art DIR]
//   assetgen scenes DIR     (every picture recipe at every time of day, to choose from)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/Generate.h"
#include "tools/assetgen/importer/AddPuzzle.h"
#include "tools/assetgen/puzzles/scenes/Scenes.h"

namespace {

// Goes to stderr, apart from the success message of add-puzzle on stdout.
void usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  assetgen generate --art DIR --out DIR [--contact-sheet FILE]\n"
               "           [--store-url URL] [--more-games-url URL]\n"
               "  assetgen add-puzzle PICTURE --grid RxC --name NAME [--subtitle TEXT]\n"
               "           [--type normal|view_ads|coming_soon] [--unlock-cost N] [--id ID]\n"
               "           [--art DIR]\n"
               "  assetgen scenes DIR\n");
}

// Finds "--name value" pairs; returns false on an option without its value or an unknown one.
bool parseOptions(const std::vector<std::string>& args, size_t first,
                  const std::vector<std::string>& known, std::vector<std::string>& positional,
                  std::vector<std::pair<std::string, std::string>>& options) {
  // Both callers pass 2 for `first`, which skips the program name and the command.
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Matches only at position 0, so "a--b" is positional. So is an argument with a single dash,
    // such as "-x".
    if (a.rfind("--", 0) != 0) {
      positional.push_back(a);
      continue;
    }
    bool isKnown = false;
    for (const auto& k : known) isKnown = isKnown || k == a;
    // An unknown name and a known one at the very end of the line are both reported here.
    if (!isKnown || i + 1 >= args.size()) {
      std::fprintf(stderr, "assetgen: bad option %s\n", a.c_str());
      return false;
    }
    // The next argument is the value whatever it looks like, so a subtitle may begin with dashes.
    // The increment keeps the loop from reading it again as an argument.
    options.emplace_back(a, args[++i]);
  }
  return true;
}

// The last of repeated options wins: "--id a --id b" gives b. The fallback applies only when the
// option is absent, so an explicitly empty value stays empty.
std::string optionValue(const std::vector<std::pair<std::string, std::string>>& options,
                        const char* name, const std::string& fallback = "") {
  std::string value = fallback;
  for (const auto& [k, v] : options) {
    if (k == name) value = v;
  }
  return value;
}

}  // namespace

// The exit status is 0 when the work succeeded, 1 when it failed and 2 when the command line was
// wrong, in which case the usage is printed.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.size() < 2) {
    usage();
    return 2;
  }
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  if (args[1] == "generate") {
    // This command takes no positional arguments, so a stray word is an error and is not silently
    // ignored.
    if (!parseOptions(args, 2,
                      {"--art", "--out", "--contact-sheet", "--store-url", "--more-games-url"},
                      positional, options) ||
        !positional.empty()) {
      usage();
      return 2;
    }
    assetgen::GenerateOptions o;
    o.artRoot = optionValue(options, "--art", TESSAROAM_ART_DIR);
    o.resourceRoot = optionValue(options, "--out");
    o.contactSheet = optionValue(options, "--contact-sheet");
    o.storeUrl = optionValue(options, "--store-url");
    o.moreGamesUrl = optionValue(options, "--more-games-url");
    // Unlike --art, --out has no default. Leaving it out and giving it empty both end here.
    if (o.resourceRoot.empty()) {
      usage();
      return 2;
    }
    return assetgen::generateAll(o) ? 0 : 1;
  }
  if (args[1] == "add-puzzle") {
    // The one positional argument is the picture, which may stand before, between or after the
    // options.
    if (!parseOptions(
            args, 2, {"--grid", "--name", "--subtitle", "--type", "--unlock-cost", "--id", "--art"},
            positional, options) ||
        positional.size() != 1) {
      usage();
      return 2;
    }
    assetgen::AddPuzzleRequest r;
    // The fields stay text here. addPuzzle parses them and words the errors, including the one for
    // a missing name.
    r.picture = positional[0];
    r.grid = optionValue(options, "--grid");
    r.name = optionValue(options, "--name");
    r.subtitle = optionValue(options, "--subtitle");
    r.type = optionValue(options, "--type", "normal");
    r.unlockCost = optionValue(options, "--unlock-cost");
    r.id = optionValue(options, "--id");
    r.artRoot = optionValue(options, "--art", TESSAROAM_ART_DIR);
    std::string message;
    bool ok = assetgen::addPuzzle(r, message);
    std::fprintf(ok ? stdout : stderr, "assetgen: %s\n", message.c_str());
    return ok ? 0 : 1;
  }
  // With any other number of arguments this falls through to the usage at the end.
  if (args[1] == "scenes" && args.size() == 3) {
    namespace sc = assetgen::scenes;
    bool ok = true;
    const auto& all = sc::allScenes();
    // Cells are half a scene in each direction, matching the 0.5 scale passed to drawCanvas below;
    // change both together or the sheet overlaps or leaves gaps.
    const int perRow = 7, cellW = sc::kSceneWidth / 2, cellH = sc::kSceneHeight / 2;
    // Rounds up so that a partly filled last row gets its space: 15 scenes give (15 + 6) / 7 = 3
    // rows.
    const int sheetRows = int((all.size() + perRow - 1) / perRow);
    for (const char* time : {"day", "dusk", "night"}) {
      // One overview sheet per time of day, beside the full-size pictures.
      assetgen::draw::Canvas sheet(perRow * cellW, sheetRows * cellH);
      for (size_t i = 0; i < all.size(); ++i) {
        sc::SceneParams params;
        sc::parseTimeOfDay(time, params.time);
        assetgen::draw::Canvas canvas(sc::kSceneWidth, sc::kSceneHeight);
        canvas.clear(assetgen::draw::Rgba{1, 1, 1, 1});
        all[i].draw(canvas, params);
        // The save stands before `&& ok`, so it still runs after an earlier failure: one bad write
        // does not stop the remaining pictures, yet the exit status reports it.
        ok = canvas.savePng(args[2] + "/" + all[i].name + "_" + time + ".png") && ok;
        // Fills the sheet row by row: scene 9 lands in column 2 of row 1, both counted from 0.
        sheet.drawCanvas(canvas, double(int(i) % perRow * cellW), double(int(i) / perRow * cellH),
                         0.5);
      }
      ok = sheet.savePng(args[2] + "/sheet_" + time + ".png") && ok;
    }
    return ok ? 0 : 1;
  }
  usage();
  return 2;
}
