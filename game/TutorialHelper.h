#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

// Where the first-play tutorial stands, for the whole run of the program: 0 set up, 1 drag a
// piece onto the board, 2 scroll the tray, 3 look at the preview. It survives the puzzle view
// on purpose: a player who leaves the first puzzle early meets the same step in the next one,
// until step 3 is dismissed and the helper destroyed. Main thread only.
class TutorialHelper : public engine::Ref {
 public:
  // Created on first use, not initialised (step undefined until init).
  static TutorialHelper* getInstance();
  static void destroyInstance();
  // True only when the helper exists and init ran on it; never creates it.
  static bool isInitialized();

  void init(int step, int lastStep);
  bool isLastStep() const { return step_ == lastStep_; }
  virtual int getStep() const { return step_; }
  virtual void setStep(int step) { step_ = step; }
  virtual int getLastStep() const { return lastStep_; }

 private:
  TutorialHelper() = default;

  bool initialized_ = false;
  std::int32_t step_ = 0;
  std::int32_t lastStep_ = 0;
};
