/*
 * Finds tiles that are interchangeable by comparing pixels. computeTileGroups walks the tiles in
 * order, lets each free tile start a group and adds later free tiles that tilesLookAlike accepts.
 */
#include "tools/assetgen/puzzles/TileGroups.h"

#include <cstdlib>

namespace assetgen {

bool tilesLookAlike(const draw::Pixels& a, const draw::Pixels& b, const TileTolerance& t) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return false;
  if (a.rgba.empty()) return true;
  // Transparent pixels carry no colour; compare them by alpha only.
  uint64_t total = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    const int alphaA = a.rgba[i + 3], alphaB = b.rgba[i + 3];
    const bool visible = alphaA > 0 || alphaB > 0;
    for (size_t c = 0; c < 4; ++c) {
      if (c < 3 && !visible) continue;
      int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      if (d > t.maxChannelDiff) return false;
      total += uint64_t(d);
    }
  }
  // The mean runs over all four channels, skipped ones included: a 2x2 tile has 16 values, so a
  // total of 16 still passes the default limit of 1.0.
  return double(total) / double(a.rgba.size()) <= t.maxMeanDiff;
}

std::vector<std::vector<int>> computeTileGroups(const std::vector<draw::Pixels>& tiles,
                                                const TileTolerance& tolerance) {
  std::vector<std::vector<int>> groups;
  std::vector<bool> taken(tiles.size(), false);
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (taken[i]) continue;
    std::vector<size_t> members{i};
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      if (taken[j]) continue;
      bool alike = true;
      // Compared with every member, not just the first, because likeness does not carry over from
      // one pair to the next.
      for (size_t m : members) {
        if (!tilesLookAlike(tiles[m], tiles[j], tolerance)) {
          alike = false;
          break;
        }
      }
      if (alike) members.push_back(j);
    }
    // A tile without a partner needs no mark, since the outer loop never returns to it.
    if (members.size() < 2) continue;
    std::vector<int> group;
    for (size_t m : members) {
      taken[m] = true;
      group.push_back(int(m) + 1);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace assetgen
