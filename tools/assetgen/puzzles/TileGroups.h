#pragma once

#include <vector>

#include "tools/assetgen/draw/Canvas.h"

namespace assetgen {

// How close two tiles must be to count as the same piece: no channel of any pixel may differ by
// more than maxChannelDiff (out of 255), and the average difference over all channels must stay
// below maxMeanDiff. Far below what a player can see on a phone, far above what a real detail
// (a bird, a ripple, an edge) produces.
struct TileTolerance {
  int maxChannelDiff = 6;
  double maxMeanDiff = 1.0;
};

bool tilesLookAlike(const draw::Pixels& a, const draw::Pixels& b, const TileTolerance& tolerance);

// Groups of interchangeable tiles, as the database stores them: tile numbers 1-based in the
// order of `tiles`, each group ascending, groups ordered by their first tile, only groups of
// two or more. Every member of a group looks alike with every other member (the tolerance is
// not transitive, so a chain of near matches never pulls in a visibly different tile).
std::vector<std::vector<int>> computeTileGroups(const std::vector<draw::Pixels>& tiles,
                                                const TileTolerance& tolerance = {});

}  // namespace assetgen
