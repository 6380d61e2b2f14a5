#pragma once

#include <vector>

#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/puzzles/PuzzleSource.h"

namespace assetgen::worldmap {

// The island of the world map, in map content points (origin at the lower left, y up, as the
// game places markers). Its coast is a smooth closed curve around the map's centre: the
// distance from the centre to the coast varies with the angle.
class Island {
 public:
  explicit Island(const MapSize& map);

  const MapSize& map() const { return map_; }
  double centerX() const { return cx_; }
  double centerY() const { return cy_; }
  // Distance from the centre to the coast in the direction of `angle` (radians, from +x).
  double coastRadius(double angle) const;
  // How far (x, y) lies inside the coast along its ray from the centre; negative at sea.
  double inland(double x, double y) const;
  // The coast as a closed polygon (map points).
  std::vector<draw::Point> coast(int samples = 360) const;

 private:
  MapSize map_;
  double cx_;
  double cy_;
  double r0_;
};

// Marker places along a spiral trail from the south coast towards the middle, about `spacing`
// points apart: where the shipped puzzles stand.
std::vector<draw::Point> trailSlots(const Island& island, int count, double spacing);
// A free place for one more marker: on land, away from the coast, as far as possible from the
// markers already placed.
draw::Point freeMarkerPlace(const Island& island, const std::vector<draw::Point>& taken);
// Places on open sea where a wave may appear (anchor at the wave's lower left), away from the
// coast and the map's edges, at least `minDistance` apart.
std::vector<draw::Point> wavePlaces(const Island& island, int count, double minDistance);
// Heights at which clouds may cross the map.
std::vector<double> cloudLanes(const MapSize& map);

}  // namespace assetgen::worldmap
