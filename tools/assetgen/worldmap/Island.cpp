#include "tools/assetgen/worldmap/Island.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Random.h"

namespace assetgen::worldmap {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Island::Island(const MapSize& map)
    : map_(map),
      cx_(map.width / 2.0),
      cy_(map.height / 2.0),
      // The largest bulge (1.25 × r0) keeps a band of open sea of about 1/6 of the map around
      // the island, where the waves play.
      r0_(std::min(map.width, map.height) * 0.335) {}

double Island::coastRadius(double a) const {
  return r0_ * (1 + 0.12 * std::sin(2 * a + 0.5) + 0.08 * std::sin(3 * a + 1.3) +
                0.05 * std::sin(5 * a + 2.1));
}

double Island::inland(double x, double y) const {
  double dx = x - cx_, dy = y - cy_;
  return coastRadius(std::atan2(dy, dx)) - std::hypot(dx, dy);
}

std::vector<draw::Point> Island::coast(int samples) const {
  std::vector<draw::Point> pts;
  for (int i = 0; i < samples; ++i) {
    double a = 2 * kPi * i / samples;
    double r = coastRadius(a);
    pts.push_back({cx_ + r * std::cos(a), cy_ + r * std::sin(a)});
  }
  return pts;
}

std::vector<draw::Point> trailSlots(const Island& island, int count, double spacing) {
  // Walk a spiral in small steps and drop a slot every `spacing` points of trail.
  std::vector<draw::Point> slots;
  const double turns = 2.1, start = -kPi / 2;
  const int steps = 20000;
  draw::Point last{};
  double walked = 0;
  for (int i = 0; i <= steps && int(slots.size()) < count; ++i) {
    double t = double(i) / steps;
    double a = start + t * turns * 2 * kPi;
    double f = 0.8 - 0.62 * t;
    double r = f * island.coastRadius(a);
    draw::Point p{island.centerX() + r * std::cos(a), island.centerY() + r * std::sin(a)};
    if (i == 0) {
      slots.push_back(p);
    } else {
      walked += std::hypot(p.x - last.x, p.y - last.y);
      if (walked >= spacing) {
        slots.push_back(p);
        walked = 0;
      }
    }
    last = p;
  }
  for (auto& s : slots) {
    s.x = std::round(s.x);
    s.y = std::round(s.y);
  }
  return slots;
}

draw::Point freeMarkerPlace(const Island& island, const std::vector<draw::Point>& taken) {
  draw::Point best{island.centerX(), island.centerY()};
  double bestDistance = -1;
  const MapSize& map = island.map();
  for (int y = 0; y <= map.height; y += 8) {
    for (int x = 0; x <= map.width; x += 8) {
      if (island.inland(x, y) < 90) continue;
      double nearest = 1e9;
      for (const auto& t : taken) nearest = std::min(nearest, std::hypot(t.x - x, t.y - y));
      if (nearest > bestDistance) {
        bestDistance = nearest;
        best = {double(x), double(y)};
      }
    }
  }
  return best;
}

std::vector<draw::Point> wavePlaces(const Island& island, int count, double minDistance) {
  draw::Random rng(20240611);
  const MapSize& map = island.map();
  std::vector<draw::Point> places;
  // A wave's box is 130 × 20 points from its anchor; keep the whole box on open sea.
  for (int attempt = 0; attempt < 200000 && int(places.size()) < count; ++attempt) {
    double x = std::round(rng.range(60, map.width - 200));
    double y = std::round(rng.range(60, map.height - 80));
    bool open = true;
    for (double dx : {0.0, 65.0, 130.0}) {
      for (double dy : {0.0, 20.0}) open = open && island.inland(x + dx, y + dy) < -60;
    }
    if (!open) continue;
    bool apart = true;
    for (const auto& p : places) apart = apart && std::hypot(p.x - x, p.y - y) >= minDistance;
    if (apart) places.push_back({x, y});
  }
  return places;
}

std::vector<double> cloudLanes(const MapSize& map) {
  // Lanes about one cloud height apart, so two clouds never overlap in the same band.
  std::vector<double> lanes;
  for (double y = 160; y < map.height - 120; y += 150) lanes.push_back(y);
  return lanes;
}

}  // namespace assetgen::worldmap
