#pragma once

// When the player is invited to review the game: as the map comes back after a cleared puzzle,
// a moment of success that interrupts nothing. The date rule of the review helper still decides
// whether today is a day for it; a puzzle left unfinished never asks.
class ReviewMoment {
 public:
  // Long enough for the closing view to be gone and the markers' stars to be seen first.
  static constexpr float DELAY = 0.6f;

  // Called whenever a puzzle view has closed over the map. True when the invitation is on its
  // way (it shows after DELAY, with the screen's touches locked meanwhile).
  static bool onPuzzleClosed(bool cleared);
};
