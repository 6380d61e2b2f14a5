#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

// The values of the game configuration file: the store and more-games addresses and the sizes
// of the world map and of the puzzle board, in design points. Empty and zero until parse runs
// (PatchManager::patch, during the splash); read-only afterwards. Main thread only.
class GameConfiguration : public engine::Ref {
 public:
  static GameConfiguration* getInstance();
  static void destroyInstance();

  void init() {}
  // Fills every field from the plain JSON text; what the text lacks becomes empty or 0, so
  // each call replaces the whole configuration.
  void parse(const std::string& text);

  virtual std::string getStoreUrl() const { return storeUrl_; }
  virtual std::string getMoreGamesUrl() const { return moreGamesUrl_; }
  virtual engine::Size getWorldMapSize() const { return worldMapSize_; }
  virtual engine::Size getPuzzleMapContentSize() const { return puzzleMapContentSize_; }
  virtual int getPuzzleMapRows() const { return puzzleMapRows_; }
  virtual int getPuzzleMapColumns() const { return puzzleMapColumns_; }

 private:
  GameConfiguration() = default;

  std::string storeUrl_;
  std::string moreGamesUrl_;
  engine::Size worldMapSize_;
  engine::Size puzzleMapContentSize_;
  int puzzleMapRows_ = 0;
  int puzzleMapColumns_ = 0;
};
