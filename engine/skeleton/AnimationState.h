#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class AnimationState;
class Skeleton;
class TrackEntry;

// An event key reached while an entry played.
struct SkeletonEvent {
  std::string name;
  float time = 0.f;  // the key's time within the animation
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

using TrackEntryListener = std::function<void(TrackEntry* entry)>;
using TrackEventListener = std::function<void(TrackEntry* entry, const SkeletonEvent& event)>;

// The notifications an entry gives. Each entry has its own set, and the state one set that
// hears every entry.
class TrackListeners {
 public:
  void setStartListener(TrackEntryListener listener) { onStart_ = std::move(listener); }
  void setInterruptListener(TrackEntryListener listener) { onInterrupt_ = std::move(listener); }
  void setEndListener(TrackEntryListener listener) { onEnd_ = std::move(listener); }
  void setCompleteListener(TrackEntryListener listener) { onComplete_ = std::move(listener); }
  void setDisposeListener(TrackEntryListener listener) { onDispose_ = std::move(listener); }
  void setEventListener(TrackEventListener listener) { onEvent_ = std::move(listener); }

 protected:
  friend class AnimationState;
  TrackEntryListener onStart_, onInterrupt_, onEnd_, onComplete_, onDispose_;
  TrackEventListener onEvent_;
};

// One animation set or queued on a track. The state owns it: the pointer stays valid until the
// entry's dispose notification has been delivered, and must not be used afterwards.
class TrackEntry : public TrackListeners {
 public:
  int getTrackIndex() const { return track_; }
  const Animation* getAnimation() const { return animation_; }
  const std::string& getAnimationName() const { return animation_->name; }
  bool getLoop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  float getDelay() const { return delay_; }
  // Seconds played since the entry started (not counting its delay).
  float getTrackTime() const { return static_cast<float>(trackTime_); }
  // The time within the animation that is shown: wrapped when looping, else clamped.
  float getAnimationTime() const;
  // Number of complete notifications so far (loops finished, or 1 once a single play ended).
  int getCompletedCount() const { return completed_; }

 private:
  friend class AnimationState;
  TrackEntry(int track, const Animation* animation, bool loop, float delay)
      : track_(track), animation_(animation), loop_(loop), delay_(delay < 0.f ? 0.f : delay) {}

  int track_;
  const Animation* animation_;
  bool loop_;
  float delay_;
  double trackTime_ = 0.0;
  double eventCursor_ = -1.0;  // events up to this track time were delivered
  double startAt_ = 0.0;       // queued: predecessor's track time at which this one starts
  double waited_ = 0.0;        // queued on an empty track: time waited so far
  int completed_ = 0;
};

// Plays animations on numbered tracks and poses a skeleton from them.
//
// Rules (mirrored in FORMAT.md):
// - setAnimation replaces what the track plays and discards what was queued on it.
// - addAnimation queues behind the last entry of the track. It starts `delay` seconds after the
//   entry before it completes: for a looping one, at the end of the loop in progress; for one
//   that already completed, counted from the moment of queuing. On an empty track the delay
//   counts from the moment of queuing (with no delay it becomes current at once).
// - A single play that completed stays current and holds its last pose until replaced.
// - Leftover time of a frame carries over into the entry that starts in it.
// - Notifications: start when the entry becomes current; complete at the end of every loop (or
//   once for a single play); interrupt when setAnimation replaces a current entry; end when a
//   current entry stops for any reason; dispose last, for every entry, also for queued entries
//   that never started (they get dispose only). Per entry the order is start, (events,
//   complete)*, interrupt, end, dispose; the entry's own listener runs before the state's.
// - Notifications are delivered at the end of update(), clearTrack() and clearTracks(), never
//   from inside setAnimation / addAnimation, so listeners set on the returned entry see its
//   start. Listeners may call any method of the state, except destroying it.
class AnimationState : public TrackListeners {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Null (and the track unchanged) for a negative track or an unknown animation name.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
  TrackEntry* getCurrent(int track) const;
  void clearTrack(int track);
  void clearTracks();
  std::size_t getTrackCount() const { return tracks_.size(); }

  // Multiplies every dt given to update(). Negative values count as 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  float getTimeScale() const { return timeScale_; }

  void update(float dt);
  // Poses the skeleton: bones start from their setup pose, then the current entry of every
  // track is applied, in track order. Slots keep their colour and attachment unless a timeline
  // sets them, so an attachment chosen by hand stays until a key changes it (and what the last
  // animation set stays after clearing; Skeleton::setSlotsToSetupPose() resets it).
  // Call skeleton.updateWorldTransform() afterwards.
  void apply(Skeleton& skeleton) const;

 private:
  enum class Notice { Start, Interrupt, End, Complete, Dispose, Event };
  struct Pending {
    Notice notice;
    TrackEntry* entry;
    int eventKey = -1;  // index into the entry's animation events, for Notice::Event
  };
  struct Track {
    TrackEntry* current = nullptr;
    std::deque<TrackEntry*> queue;
  };

  Track* findTrack(int index, bool create);
  TrackEntry* makeEntry(int track, const std::string& name, bool loop, float delay);
  void updateTrack(Track& track, double dt);
  // Plays `entry` from its current track time to `to`, queuing its events and completions.
  void advance(TrackEntry* entry, double to);
  void becomeCurrent(Track& track, TrackEntry* entry);
  void scheduleFront(Track& track);
  void endCurrent(Track& track, bool interrupted);
  void discardQueue(Track& track);
  void post(Notice notice, TrackEntry* entry, int eventKey = -1);
  void deliver();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::unique_ptr<TrackEntry>> entries_;  // every entry not yet disposed
  std::vector<Track> tracks_;
  std::vector<Pending> pending_;
  bool delivering_ = false;
  float timeScale_ = 1.f;
};

}  // namespace engine
