#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/replay/FrameCapture.h"
#include "bench/replay/FrameReplayer.h"

namespace engine {
class GLRenderer;
}

namespace bench {

// Puts a screen's frames beside their own floor: each measured frame is drawn through the
// engine (timed), drawn once more with a FrameCapture on the renderer (not timed), and the
// capture is replayed through plain GL (timed the same way). Both timings end with a one-pixel
// read-back, so the rasterising is inside them, and start after glFinish, so neither pays for
// the other's work. Engine and replay alternate frame by frame: load from elsewhere on the
// machine falls on both alike.
//
// Now and then (the first frame, then every `comparisonInterval` frames) the whole frame is
// read back after the engine's drawing and after the replay's, and the pixels that differ are
// counted: a replay that is not the same picture would make the ratio meaningless.
class ReplayMeter {
 public:
  struct Figures {
    int frames = 0;
    // Sums over the frames, milliseconds of wall time; the engine's includes the update.
    double engineMs = 0.0;
    double updateMs = 0.0;
    double replayMs = 0.0;
    double drawCallsSum = 0.0;
    double drawCallsMax = 0.0;
    // Filled pixels of the captured frames (clipped to what they draw into) in screens' worth,
    // and the renderer's own count (whole geometry, clipped to nothing).
    double overdrawSum = 0.0;
    double overdrawMax = 0.0;
    double rendererOverdrawSum = 0.0;
    int comparedFrames = 0;
    // The most pixels that differed between engine and replay in one compared frame.
    std::size_t mismatchedPixelsMax = 0;
    // Frames that could not be replayed (foreign GL code in them) or failed to prepare.
    int unreplayedFrames = 0;
    std::string error;

    double ratio() const { return replayMs > 0.0 ? engineMs / replayMs : 0.0; }
    // The drawing alone (visit, batching, GL) against the replay.
    double drawRatio() const { return replayMs > 0.0 ? (engineMs - updateMs) / replayMs : 0.0; }
    double engineFrameMs() const { return frames > 0 ? engineMs / frames : 0.0; }
    double replayFrameMs() const { return frames > 0 ? replayMs / frames : 0.0; }
    double drawCalls() const { return frames > 0 ? drawCallsSum / frames : 0.0; }
    double overdraw() const { return frames > 0 ? overdrawSum / frames : 0.0; }
    double rendererOverdraw() const { return frames > 0 ? rendererOverdrawSum / frames : 0.0; }
  };

  // `renderer` draws the frames (its GL context current) and must outlive the meter.
  explicit ReplayMeter(engine::GLRenderer& renderer, int comparisonInterval = 30);

  // One frame of the screen. `update` (may be empty) advances the screen and is part of the
  // engine's time; `draw` draws the current state through the renderer, beginFrame to endFrame,
  // and must draw the same pixels when called twice without an update between. Returns the
  // engine's time for this frame in seconds (for a benchmark's manual timing).
  double measureFrame(const std::function<void()>& update, const std::function<void()>& draw);

  const Figures& getFigures() const { return figures_; }
  // The capture of the last measured frame.
  const FrameCapture& getLastCapture() const { return capture_; }

 private:
  engine::GLRenderer& renderer_;
  int comparisonInterval_;
  FrameCapture capture_;
  FrameReplayer replayer_;
  Figures figures_;
  std::vector<std::uint8_t> enginePixels_;
  std::vector<std::uint8_t> replayPixels_;
};

// Reads the pixels of a framebuffer-pixel rectangle of the bound framebuffer, rows from the
// bottom, RGBA.
void readPixels(const engine::Rect& pixels, std::vector<std::uint8_t>& out);
// The number of pixels whose RGBA differs between two equally sized read-backs.
std::size_t countMismatchedPixels(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b);

}  // namespace bench
