/*
 * Runs the generators one after another and writes their results under one resource root. Each
 * runs as a named step that is timed, logged and folded into one overall result, so a failing step
 * does not keep later ones from running. The exception is the board and map size, without which
 * the function returns at once. The puzzle step fills a list of records that the quality check,
 * adverts, world map and contact sheet read afterwards, so it must stay ahead of them.
 */
#include "tools/assetgen/Generate.h"

#include <chrono>

#include "tools/assetgen/ads/HouseAdverts.h"
#include "tools/assetgen/contact/ContactSheet.h"
#include "tools/assetgen/data/DataFiles.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/icon/AppIcon.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"
#include "tools/assetgen/puzzles/Puzzles.h"
#include "tools/assetgen/skeletons/Skeletons.h"
#include "tools/assetgen/sound/Sounds.h"
#include "tools/assetgen/ui/UiImages.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"
#include "tools/assetgen/worldmap/Island.h"
#include "tools/assetgen/worldmap/WorldMap.h"

namespace assetgen {

namespace {

// Waves the map keeps alive at once (18) need more free places than that to move around.
constexpr int kWavePlaces = 40;

}  // namespace

bool generateAll(const GenerateOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto& root = options.resourceRoot;
  const auto& art = options.artRoot;
  bool ok = true;
  // The step's function has already run when its result is combined, so an earlier failure never
  // skips it. Once `ok` is false it stays false.
  auto step = [&](const char* name, auto&& fn) {
    const auto t0 = Clock::now();
    bool stepOk = fn();
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    progress("%s %s in %.1f s", name, stepOk ? "done" : "FAILED", seconds);
    ok = ok && stepOk;
  };
  // The error comes in by reference because callers pass the writing call and its error string in
  // the same argument list. The text is read only after that call has filled it, in whatever order
  // the arguments are evaluated.
  auto report = [](bool result, const std::string& error) {
    if (!result) failure("%s", error.c_str());
    return result;
  };

  step("fonts", [&] { return installFonts(root, art); });

  BoardSize board;
  MapSize map;
  std::string error;
  // Puzzle validation and the island both need these sizes, so there is no point in going on. The
  // fonts are already written by then, and the closing summary is not logged.
  if (!loadBoardAndMapSize(art / "game_config.json", board, map, error)) {
    failure("%s", error.c_str());
    return false;
  }
  step("configuration", [&] {
    // Both files are attempted before the results are combined, each with its own error text, so
    // one failure does not hide the other.
    std::string e1, e2;
    bool game = report(
        writeGameConfig(art, root, ConfigOverrides{options.storeUrl, options.moreGamesUrl}, e1),
        e1);
    bool plugin = report(writePluginConfig(art, root, e2), e2);
    return game && plugin;
  });
  step("credits", [&] {
    std::string e;
    return report(writeCredits(art, root, e), e);
  });

  std::vector<PuzzleRecord> records;
  step("puzzles", [&] {
    auto sources = loadPuzzleSources(art / "puzzles.json", error);
    if (!sources) return report(false, error);
    std::string problem = validatePuzzleSources(*sources, board, map);
    if (!problem.empty()) return report(false, problem);
    // The database is written first and `built` tested second: the other way round, a failed build
    // would short-circuit the write and lose the records that did succeed.
    bool built = buildPuzzles(art, root, *sources, board, records);
    return writePuzzleDatabase(root, records) && built;
  });
  std::vector<PuzzleQuality> quality;
  step("puzzle quality", [&] {
    // One entry per record in the same order, which lets the contact sheet pair the two lists by
    // index.
    for (const auto& r : records) quality.push_back({r.source.id, r.figures, 0, {}});
    const auto problems = checkQuality(quality);
    for (const auto& q : quality)
      progress("quality %s: %s", q.id.c_str(), describeQuality(q).c_str());
    for (const auto& p : problems) failure("puzzle %s", p.c_str());
    return problems.empty();
  });

  step("house adverts", [&] { return generateHouseAdverts(art, root, records, board); });

  // Built once, so the decoration and the map picture work from the same coastline.
  const worldmap::Island island(map);
  step("world map decoration", [&] {
    // The search may return fewer places than asked for. With 39 the step fails and no decoration
    // file is written.
    auto waves = worldmap::wavePlaces(island, kWavePlaces, 90);
    if (int(waves.size()) < kWavePlaces) {
      return report(false, "the sea around the island has too few free wave places");
    }
    return writeWorldMapDeco(root, worldmap::cloudLanes(map), waves);
  });
  step("world map", [&] {
    std::vector<PuzzleSource> placed;
    for (const auto& r : records) placed.push_back(r.source);
    return worldmap::generateWorldMap(root, island, placed);
  });

  step("sounds", [&] { return sound::generateSounds(root); });
  step("shaders", [&] {
    // Kept as text beside the other sources; shipped unchanged.
    bool copied =
        copyFile(art / "shaders/example_GreyScale.fsh", root / "shaders/example_GreyScale.fsh");
    return report(copied, "cannot copy art/shaders/example_GreyScale.fsh");
  });

  step("program icon", [&] { return generateAppIcons(root); });

  step("ui images", [&] { return generateUiImages(root); });
  step("skeletons", [&] { return generateSkeletons(root); });
  // Comes last because it is given the finished resource tree as well as the records. Its failure
  // counts towards the overall result like the others.
  if (!options.contactSheet.empty()) {
    std::vector<SheetPuzzle> sheetPuzzles;
    for (size_t i = 0; i < records.size(); ++i) {
      const auto& r = records[i];
      sheetPuzzles.push_back({r.source.id, r.source.rows, r.source.columns, r.source.x, r.source.y,
                              r.tileGroups, i < quality.size() ? describeQuality(quality[i]) : ""});
    }
    step("contact sheet",
         [&] { return writeContactSheet(root, options.contactSheet, sheetPuzzles); });
  }
  progress("all %s in %.1f s", ok ? "done" : "done with errors",
           std::chrono::duration<double>(Clock::now() - start).count());
  return ok;
}

}  // namespace assetgen
