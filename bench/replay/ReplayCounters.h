#pragma once

#include <benchmark/benchmark.h>

#include "bench/replay/ReplayMeter.h"

namespace bench {

// A screen's engine / replay figures as benchmark counters, each beside its limit (a limit of 0:
// the screen has none of its own; the replay time is the floor it is read against).
inline void reportReplayFigures(benchmark::State& state, const ReplayMeter::Figures& f,
                                double ratioLimit, double overdrawLimit) {
  state.counters["engine_ms"] = f.engineFrameMs();
  state.counters["replay_ms"] = f.replayFrameMs();
  state.counters["engine_replay_ratio"] = f.ratio();
  if (f.updateMs > 0.0) {
    state.counters["update_ms"] = f.updateMs / f.frames;
    state.counters["draw_replay_ratio"] = f.drawRatio();
  }
  if (ratioLimit > 0.0) state.counters["ratio_limit"] = ratioLimit;
  state.counters["draw_calls"] = f.drawCalls();
  state.counters["draw_calls_max"] = f.drawCallsMax;
  state.counters["overdraw"] = f.overdraw();
  state.counters["overdraw_max"] = f.overdrawMax;
  if (overdrawLimit > 0.0) state.counters["overdraw_limit"] = overdrawLimit;
  state.counters["renderer_overdraw"] = f.rendererOverdraw();
  // Must be 0: otherwise the replay did not draw the engine's pixels.
  state.counters["replay_mismatched_px"] = static_cast<double>(f.mismatchedPixelsMax);
  state.counters["replay_compared_frames"] = f.comparedFrames;
  if (f.unreplayedFrames > 0) {
    state.counters["unreplayed_frames"] = f.unreplayedFrames;
    state.SetLabel(f.error);
  }
}

}  // namespace bench
