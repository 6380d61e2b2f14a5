#pragma once

namespace engine {

// Source of frame time for the Director's real loop.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed point; never goes backwards.
  virtual double now() const = 0;
};

// Monotonic wall time.
class SteadyClock : public Clock {
 public:
  double now() const override;
};

// Time that moves only when told to: tests and scripted runs.
class ManualClock : public Clock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace engine
