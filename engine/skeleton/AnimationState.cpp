/*
 * Plays animations on numbered tracks, each with one current entry and a queue, and reports what
 * happens to listeners. update moves time forward and switches entries at their exact moment
 * within the frame; apply only poses a skeleton from the current entries. Track changes do not
 * call listeners but append notices to pending_, which deliver runs in order at the end of update,
 * clearTrack and clearTracks. Delivering an entry's Dispose notice also frees it, so pointers
 * returned to callers are valid only until then.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
// Shorter animations count as instantaneous: they complete once and never loop, which keeps a
// looping zero-length animation from completing endlessly in one frame.
constexpr double kMinDuration = 1e-6;
}  // namespace

float TrackEntry::getAnimationTime() const {
  double d = animation_->duration;
  if (d <= kMinDuration) return 0.f;
  // With a duration of 1, a track time of 2.5 gives 0.5 when looping and 1 otherwise, holding the
  // last pose. A loop's exact end gives 0, the first pose again.
  if (loop_) return static_cast<float>(std::fmod(trackTime_, d));
  return static_cast<float>(std::min(trackTime_, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Notifications still pending are dropped: listeners never run from a destructor.
AnimationState::~AnimationState() = default;

AnimationState::Track* AnimationState::findTrack(int index, bool create) {
  if (index < 0) return nullptr;
  if (std::size_t(index) >= tracks_.size()) {
    if (!create) return nullptr;
    // Creating track 3 first also creates the empty tracks below it.
    tracks_.resize(std::size_t(index) + 1);
  }
  return &tracks_[std::size_t(index)];
}

TrackEntry* AnimationState::makeEntry(int track, const std::string& name, bool loop, float delay) {
  const Animation* animation = data_ ? data_->findAnimation(name) : nullptr;
  if (track < 0 || !animation) return nullptr;
  // entries_ owns the entry; tracks and queues hold plain pointers to it.
  entries_.push_back(std::unique_ptr<TrackEntry>(new TrackEntry(track, animation, loop, delay)));
  return entries_.back().get();
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  TrackEntry* entry = makeEntry(track, name, loop, 0.f);
  // Returning before the track is touched lets an unknown name leave the playing animation alone.
  if (!entry) return nullptr;
  Track& t = *findTrack(track, true);
  // The order of these steps is the order listeners see: Interrupt, End and Dispose for the old
  // entry, Dispose for the queued ones, then Start. Nothing is delivered here, so the caller can
  // still set listeners on the returned entry before its Start runs.
  if (t.current) endCurrent(t, true);
  discardQueue(t);
  becomeCurrent(t, entry);
  return entry;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
  TrackEntry* entry = makeEntry(track, name, loop, delay);
  if (!entry) return nullptr;
  Track& t = *findTrack(track, true);
  // An idle track starts the entry at once unless it has a delay to wait out in the queue.
  if (!t.current && t.queue.empty() && entry->delay_ <= 0.f) {
    becomeCurrent(t, entry);
    return entry;
  }
  t.queue.push_back(entry);
  // Only the front entry needs a start time. Later ones get theirs from becomeCurrent once they
  // reach the front.
  if (t.queue.size() == 1) scheduleFront(t);
  return entry;
}

TrackEntry* AnimationState::getCurrent(int track) const {
  if (track < 0 || std::size_t(track) >= tracks_.size()) return nullptr;
  return tracks_[std::size_t(track)].current;
}

void AnimationState::clearTrack(int track) {
  if (Track* t = findTrack(track, false)) {
    // False leaves out the Interrupt notice: a cleared entry gets End and Dispose only.
    if (t->current) endCurrent(*t, false);
    discardQueue(*t);
  }
  deliver();
}

void AnimationState::clearTracks() {
  for (Track& t : tracks_) {
    if (t.current) endCurrent(t, false);
    discardQueue(t);
  }
  deliver();
}

void AnimationState::becomeCurrent(Track& track, TrackEntry* entry) {
  track.current = entry;
  entry->trackTime_ = 0.0;
  // Below zero means nothing has fired yet, so that an event at time 0 still counts as new.
  entry->eventCursor_ = -1.0;
  post(Notice::Start, entry);
  scheduleFront(track);
}

// Fixes when the first queued entry takes over, in the current entry's track time.
void AnimationState::scheduleFront(Track& track) {
  if (track.queue.empty()) return;
  TrackEntry* next = track.queue.front();
  next->waited_ = 0.0;
  TrackEntry* current = track.current;
  // With nothing playing there is no track time to measure against; updateTrack counts the delay
  // in waited_ instead.
  if (!current) return;
  double d = current->animation_->duration;
  double now = current->trackTime_;
  double done;
  if (d <= kMinDuration) {
    done = now;
  } else if (current->loop_) {
    // The end of the loop now running: duration 2 at time 5 gives 6. At exactly 4 it also gives 6,
    // one more full loop.
    done = (std::floor(now / d) + 1.0) * d;
  } else {
    // An animation already held past its end counts as done now, so the delay runs from here.
    done = std::max(d, now);
  }
  // A negative delay starts the next entry early: done at 2 with delay -0.5 gives 1.5.
  next->startAt_ = done + next->delay_;
}

void AnimationState::endCurrent(Track& track, bool interrupted) {
  TrackEntry* entry = track.current;
  track.current = nullptr;
  if (interrupted) post(Notice::Interrupt, entry);
  post(Notice::End, entry);
  // Dispose must be the last notice for an entry, because deliver frees it there.
  post(Notice::Dispose, entry);
}

void AnimationState::discardQueue(Track& track) {
  for (TrackEntry* entry : track.queue) post(Notice::Dispose, entry);
  track.queue.clear();
}

void AnimationState::update(float dt) {
  // A negative or NaN dt counts as no time passed.
  double step = (dt > 0.f ? double(dt) : 0.0) * timeScale_;
  for (Track& t : tracks_) updateTrack(t, step);
  // Delivery waits until the loop is over, because a listener may add tracks and resize tracks_.
  deliver();
}

void AnimationState::updateTrack(Track& track, double dt) {
  double left = dt;
  // Each pass either consumes the rest of the frame or moves one queued entry to current, so
  // the loop ends after at most queue-length + 1 passes.
  while (true) {
    TrackEntry* current = track.current;
    if (!current) {
      if (track.queue.empty()) return;
      TrackEntry* next = track.queue.front();
      double need = next->delay_ - next->waited_;
      if (need > left) {
        next->waited_ += left;
        return;
      }
      // What remains after the wait goes to the new entry: delay 1 with 0.75 waited and 0.5 left
      // hands on 0.25. A negative need adds no time.
      left -= std::max(need, 0.0);
      track.queue.pop_front();
      becomeCurrent(track, next);
      continue;
    }
    double target = current->trackTime_ + left;
    if (!track.queue.empty() && track.queue.front()->startAt_ <= target) {
      TrackEntry* next = track.queue.front();
      // A negative delay can put the start in the past; the switch then happens at the current
      // time.
      double switchAt = std::max(next->startAt_, current->trackTime_);
      // Runs before endCurrent so that events and Complete up to the switch are posted ahead of
      // End. At time 1.9 with 0.2 left and a start at 2, this entry advances to 2 and the next one
      // receives 0.1.
      advance(current, switchAt);
      left = target - switchAt;
      track.queue.pop_front();
      endCurrent(track, false);
      becomeCurrent(track, next);
      continue;
    }
    advance(current, target);
    return;
  }
}

void AnimationState::advance(TrackEntry* entry, double to) {
  const Animation& animation = *entry->animation_;
  const std::vector<EventKey>& events = animation.events;
  double from = entry->eventCursor_;
  to = std::max(to, entry->trackTime_);
  // Events with from < time <= to, times relative to `base`.
  auto fireEvents = [&](double base, double lo, double hi) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      double t = base + events[i].time;
      // Stopping here relies on the events being sorted by time.
      if (t > hi) break;
      if (t > lo) post(Notice::Event, entry, int(i));
    }
  };
  double d = animation.duration;
  if (d <= kMinDuration) {
    if (from < 0.0) fireEvents(0.0, -1.0, d);
    if (entry->completed_ == 0) {
      entry->completed_ = 1;
      post(Notice::Complete, entry);
    }
  } else if (!entry->loop_) {
    // Capped at the duration, so events placed after the end do not fire while the last pose is
    // held.
    fireEvents(0.0, from, std::min(to, d));
    if (entry->completed_ == 0 && to >= d) {
      entry->completed_ = 1;
      post(Notice::Complete, entry);
    }
  } else {
    double firstLoop = from < 0.0 ? 0.0 : std::floor(from / d);
    double lastLoop = std::floor(to / d);
    // Goes through each loop touched. With duration 1, from 0.8 to 2.1 covers (0.8, 1], (1, 2] and
    // (2, 2.1] and posts two Completes, each after its own loop's events.
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
      double base = k * d;
      fireEvents(base, from, std::min(to, base + d));
      double end = base + d;
      // An end already reached by an earlier call fails the first test, so it is not counted
      // twice.
      if (from < end && to >= end) {
        ++entry->completed_;
        post(Notice::Complete, entry);
      }
    }
  }
  entry->trackTime_ = to;
  entry->eventCursor_ = to;
}

void AnimationState::apply(Skeleton& skeleton) const {
  skeleton.setBonesToSetupPose();
  // Tracks are applied in index order. Bone values start from the setup pose, so where two tracks
  // drive the same property the higher track replaces the lower one's result.
  for (const Track& t : tracks_) {
    if (t.current) t.current->animation_->apply(skeleton, t.current->getAnimationTime());
  }
}

void AnimationState::post(Notice notice, TrackEntry* entry, int eventKey) {
  pending_.push_back({notice, entry, eventKey});
}

void AnimationState::deliver() {
  // A listener that changes the tracks only appends notices; the outer loop delivers them.
  if (delivering_) return;
  delivering_ = true;
  // Listeners are copied before the call: a listener may replace itself while it runs.
  auto call = [](TrackEntryListener own, TrackEntryListener shared, TrackEntry* entry) {
    if (own) own(entry);
    if (shared) shared(entry);
  };
  // Goes by index and reads the size each time, because listeners may append notices while this
  // runs.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied, since an append may move the elements of pending_.
    Pending p = pending_[i];
    TrackEntry* e = p.entry;
    switch (p.notice) {
      case Notice::Start:
        call(e->onStart_, onStart_, e);
        break;
      case Notice::Interrupt:
        call(e->onInterrupt_, onInterrupt_, e);
        break;
      case Notice::End:
        call(e->onEnd_, onEnd_, e);
        break;
      case Notice::Complete:
        call(e->onComplete_, onComplete_, e);
        break;
      case Notice::Event: {
        const EventKey& key = e->animation_->events[std::size_t(p.eventKey)];
        SkeletonEvent event{data_->events[std::size_t(key.event)], key.time, key.intValue,
                            key.floatValue, key.stringValue};
        TrackEventListener own = e->onEvent_, shared = onEvent_;
        if (own) own(e, event);
        if (shared) shared(e, event);
        break;
      }
      case Notice::Dispose:
        call(e->onDispose_, onDispose_, e);
        // The entry is freed only after its Dispose listeners have returned, as they receive the
        // pointer.
        entries_.erase(std::find_if(
            entries_.begin(), entries_.end(),
            [e](const std::unique_ptr<TrackEntry>& owned) { return owned.get() == e; }));
        break;
    }
  }
  // Cleared once at the end; removing notices earlier would shift the index in use.
  pending_.clear();
  delivering_ = false;
}

}  // namespace engine
