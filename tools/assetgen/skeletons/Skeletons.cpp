/*
 * Builds every skeleton in memory first, then writes them one after another under the resource
 * root. For each skeleton the pictures come before the JSON and atlas text, and failures are
 * logged and collected so that one run reports as many problems as it can. One failed skeleton
 * does not stop the rest, but it makes the whole step return false.
 */
#include "tools/assetgen/skeletons/Skeletons.h"

#include <string>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"

namespace assetgen {

namespace {

// The path must end in a five-character extension, which is cut off unchecked:
// "content/world_map/wave.json" becomes "content/world_map/wave.atlas".
std::string atlasPathOf(const std::string& jsonPath) {
  return jsonPath.substr(0, jsonPath.size() - 5) + ".atlas";
}

bool writeSkeleton(const std::filesystem::path& root, const skel::SkeletonFiles& files) {
  const std::filesystem::path json = root / files.jsonPath;
  // Empty text is the builder's sign that packing failed, so nothing of this skeleton is written.
  if (files.json.empty()) {
    failure("%s: its pictures do not fit on an atlas page", files.jsonPath.c_str());
    return false;
  }
  const std::filesystem::path folder = json.parent_path();
  bool ok = true;
  // These pages are only checked, never written; a missing, undecodable or differently sized
  // picture fails the skeleton.
  for (const auto& page : files.existingPages) {
    auto pixels = draw::decodePng(folder / page.file);
    if (!pixels || pixels->width != page.width || pixels->height != page.height) {
      failure("%s needs the page %s (%d x %d) drawn by the world-map step", files.jsonPath.c_str(),
              (folder / page.file).c_str(), page.width, page.height);
      ok = false;
    }
  }
  for (const auto& [file, image] : files.pages) {
    if (!image.savePng(folder / file)) {
      failure("cannot write %s", (folder / file).c_str());
      ok = false;
    }
  }
  const std::filesystem::path denseFolder =
      denseResourceRoot(root) / std::filesystem::path(files.jsonPath).parent_path();
  for (const auto& [file, image] : files.densePages) {
    if (!image.savePng(denseFolder / file)) {
      failure("cannot write %s", (denseFolder / file).c_str());
      ok = false;
    }
  }
  // Reached even after a page failed. The atlas is attempted only once the JSON has been written.
  if (!writeFile(json, files.json) || !writeFile(root / atlasPathOf(files.jsonPath), files.atlas)) {
    failure("cannot write %s", json.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

bool generateSkeletons(const std::filesystem::path& resourceRoot) {
  ui::UiFonts fonts{loadGameFont(resourceRoot, GameFont::Mania),
                    loadGameFont(resourceRoot, GameFont::Commodore),
                    loadGameFont(resourceRoot, GameFont::SaboFilled)};
  if (!fonts.sabo || !fonts.mania) {
    failure("skeletons need the game fonts in %s", (resourceRoot / "fonts").c_str());
    return false;
  }
  int written = 0, failed = 0;
  std::vector<skel::SkeletonFiles> all;
  all.push_back(skel::buildLogoSkeleton(fonts));
  all.push_back(skel::buildConfettiSkeleton());
  all.push_back(skel::buildWaveSkeleton());
  all.push_back(skel::buildCloudSkeleton());
  all.push_back(skel::buildComingSoonSkeleton());
  // Moved rather than copied, since each entry owns its page pictures.
  for (auto& files : skel::buildCreditCharacterSkeletons(fonts)) all.push_back(std::move(files));
  for (const auto& files : all) {
    (writeSkeleton(resourceRoot, files) ? written : failed) += 1;
  }
  progress("skeletons: %d written, %d failed", written, failed);
  return failed == 0;
}

}  // namespace assetgen
