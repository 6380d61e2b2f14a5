#pragma once

#include <string>
#include <vector>

#include "data/PuzzleData.h"
#include "engine/base/Geometry.h"

// Every puzzle of the game and the world map's decoration places, read once from the packaged
// content during the splash and read-only afterwards.
//
// "content/data/puzzle.json" (encrypted) lists the puzzles in the order the game shows them;
// "content/data/world_map_deco.json" (plain) gives the heights where clouds may cross the map
// and the places where waves may play. A file that is missing, does not decrypt or is not
// JSON gives empty lists. A puzzle whose identifier is not a valid file name part (see
// PuzzleData::isValidPuzzleId) is left out, since its id is spliced into picture paths.
//
// Lookups copy: the lists hold a few dozen entries and are read on player actions only.
// Main thread only.
class Database {
 public:
  static Database* getInstance();
  static void destroyInstance();

  // Reads both files, replacing whatever an earlier init read.
  void init();

  static std::vector<PuzzleData> getPuzzles();
  // The first puzzle with that id; an empty record (empty id, zeros, no groups) when none.
  static PuzzleData getPuzzle(const std::string& puzzleId);
  static std::vector<engine::Vec2> getWorldMapCloudPositions();
  static std::vector<engine::Vec2> getWorldMapWavePositions();

 private:
  Database() = default;
  void parsePuzzleJson();
  void parseWorldMapDecoJson();

  std::vector<PuzzleData> puzzles_;
  std::vector<engine::Vec2> cloudPositions_;
  std::vector<engine::Vec2> wavePositions_;
};
