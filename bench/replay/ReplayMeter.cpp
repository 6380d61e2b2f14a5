/*
 * Times an engine frame against its replay and adds the results to running figures. measureFrame
 * draws the engine's frame twice: once timed together with the update, once untimed with capture_
 * recording, so that the copying does not count as engine time. The capture is then prepared
 * untimed and replayed timed, and at intervals the two images are compared pixel by pixel. The
 * draw callback has to produce the same image both times.
 */
#include "bench/replay/ReplayMeter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/gl/GLRenderer.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the frame's pixels: a read-back cannot return before the rasteriser is done.
void readOnePixel(const engine::Rect& viewport) {
  std::uint8_t p[4];
  glReadPixels(static_cast<GLint>(viewport.getMidX()), static_cast<GLint>(viewport.getMidY()), 1, 1,
               GL_RGBA, GL_UNSIGNED_BYTE, p);
  volatile std::uint8_t sink = p[0];
  (void)sink;
}

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void readPixels(const engine::Rect& pixels, std::vector<std::uint8_t>& out) {
  const int x = static_cast<int>(std::lround(pixels.origin.x));
  const int y = static_cast<int>(std::lround(pixels.origin.y));
  const int w = static_cast<int>(std::lround(pixels.size.width));
  const int h = static_cast<int>(std::lround(pixels.size.height));
  // A negative size counts as 0, and then no GL call is made.
  out.assign(
      static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4, 0);
  if (out.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows must be packed without gaps: at alignment 8, rows of 3 pixels would take 16 bytes instead
  // of 12 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

std::size_t countMismatchedPixels(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b) {
  // Different sizes count as all pixels of the larger image differing.
  if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3])
      ++differing;
  return differing;
}

// The interval is at least 1, as measureFrame takes the frame count modulo it.
ReplayMeter::ReplayMeter(engine::GLRenderer& renderer, int comparisonInterval)
    : renderer_(renderer), comparisonInterval_(std::max(comparisonInterval, 1)) {}

double ReplayMeter::measureFrame(const std::function<void()>& update,
                                 const std::function<void()>& draw) {
  // Finishes earlier GL work so that it is not timed here.
  glFinish();
  const Clock::time_point engineStart = Clock::now();
  if (update) update();
  const Clock::time_point drawStart = Clock::now();
  draw();
  const engine::Rect viewport = renderer_.getFrameViewport();
  readOnePixel(viewport);
  const double engineSeconds = seconds(engineStart, Clock::now());
  // Read before the second draw, so the stats belong to the timed frame.
  const engine::FrameStats stats = renderer_.getFrameStats();

  // The same frame again, recorded.
  engine::GLFrameRecorder* before = renderer_.getFrameRecorder();
  renderer_.setFrameRecorder(&capture_);
  draw();
  renderer_.setFrameRecorder(before);
  // frames counts replayed frames: an interval of 10 compares at 0, 10, 20.
  const bool compare = figures_.frames % comparisonInterval_ == 0;
  if (compare) readPixels(viewport, enginePixels_);

  std::string error;
  // A failed frame joins no sums, so averages cover replayed frames only; the first error is kept.
  if (!replayer_.prepare(capture_, &error)) {
    ++figures_.unreplayedFrames;
    if (figures_.error.empty()) figures_.error = error;
    return engineSeconds;
  }
  glFinish();
  const Clock::time_point replayStart = Clock::now();
  replayer_.draw();
  readOnePixel(viewport);
  const double replaySeconds = seconds(replayStart, Clock::now());

  if (compare) {
    readPixels(viewport, replayPixels_);
    figures_.mismatchedPixelsMax =
        std::max(figures_.mismatchedPixelsMax, countMismatchedPixels(enginePixels_, replayPixels_));
    ++figures_.comparedFrames;
  }
  ++figures_.frames;
  figures_.engineMs += engineSeconds * 1e3;
  figures_.updateMs += seconds(engineStart, drawStart) * 1e3;
  figures_.replayMs += replaySeconds * 1e3;
  const double calls = stats.drawCalls;
  figures_.drawCallsSum += calls;
  figures_.drawCallsMax = std::max(figures_.drawCallsMax, calls);
  const double framePixels = static_cast<double>(viewport.size.width) * viewport.size.height;
  // 960000 filled pixels in an 800 by 600 viewport give 2.0.
  const double overdraw = framePixels > 0.0 ? capture_.countFilledPixels() / framePixels : 0.0;
  figures_.overdrawSum += overdraw;
  figures_.overdrawMax = std::max(figures_.overdrawMax, overdraw);
  figures_.rendererOverdrawSum += stats.overdraw();
  return engineSeconds;
}

}  // namespace bench
