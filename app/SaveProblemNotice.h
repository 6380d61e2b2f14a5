#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {
class Scene;
}

// Tells the player, once, that progress is not being kept: a line on stderr (in every build,
// since the game plays on and nothing else would say so) and a small banner at the top of the
// screen, "progress cannot be saved", which stays until it has been on screen for
// SHOWN_SECONDS in all (it follows the player from the splash into the game).
//
// Main thread only.
class SaveProblemNotice : public engine::Node {
 public:
  static constexpr float SHOWN_SECONDS = 6.f;
  static constexpr int Z_ORDER = 1000;
  static constexpr const char* TEXT = "progress cannot be saved";

  // Installs the store's problem handler: report() for every store that cannot save.
  static void install();
  // Records the problem (the first one is printed) and shows the banner on the running scene.
  static void report(const std::string& path, const std::string& reason);
  // Adds the banner to `scene` while a reported problem has not yet been shown long enough.
  static void showIfPending(engine::Scene* scene);
  // Forgets any reported problem (tests).
  static void reset();
  static bool isPending();

  static SaveProblemNotice* create();
  SaveProblemNotice() = default;
  bool init() override;
  void update(float dt) override;
  void addDumpInfo(engine::ValueMap& info) const override;
  std::string getDumpText() const override { return TEXT; }
};
