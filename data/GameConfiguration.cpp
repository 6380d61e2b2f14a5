/*
 * Holds one shared configuration and fills it from JSON text. Each parse first resets the fields
 * and then reads the addresses from the "android" object and the sizes from the top level.
 */
#include "data/GameConfiguration.h"

#include "quillox/utils/QXJSON.h"

namespace {
GameConfiguration* gInstance = nullptr;
}

GameConfiguration* GameConfiguration::getInstance() {
  if (!gInstance) gInstance = new GameConfiguration();
  return gInstance;
}

void GameConfiguration::destroyInstance() {
  // The object is reference-counted, so the singleton gives up its reference instead of deleting.
  if (gInstance) gInstance->release();
  gInstance = nullptr;
}

void GameConfiguration::parse(const std::string& text) {
  rapidjson::Document document = QXJSON::parse(text);
  auto& allocator = document.GetAllocator();

  // Cleared up front because the reads below are skipped when there is no "android" member.
  storeUrl_.clear();
  moreGamesUrl_.clear();
  if (document.IsObject()) {
    auto android = document.FindMember("android");
    if (android != document.MemberEnd())
      QXJSON::parse(android->value, allocator, {"store", "more_games"},
                    std::vector<std::string*>{&storeUrl_, &moreGamesUrl_});
  }

  int worldWidth = 0, worldHeight = 0, boardWidth = 0, boardHeight = 0;
  puzzleMapRows_ = 0;
  puzzleMapColumns_ = 0;
  // Names and targets pair by position, so both lists must keep the same order: the fifth name,
  // puzzle_map_rows, fills the fifth pointer, puzzleMapRows_.
  QXJSON::parse(document, allocator,
                {"world_map_width", "world_map_height", "puzzle_map_content_width",
                 "puzzle_map_content_height", "puzzle_map_rows", "puzzle_map_columns"},
                std::vector<int*>{&worldWidth, &worldHeight, &boardWidth, &boardHeight,
                                  &puzzleMapRows_, &puzzleMapColumns_});
  worldMapSize_ = {static_cast<float>(worldWidth), static_cast<float>(worldHeight)};
  puzzleMapContentSize_ = {static_cast<float>(boardWidth), static_cast<float>(boardHeight)};
}
