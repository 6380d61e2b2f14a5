/*
 * Carries out the less frequent work of the draw queue: opening and recycling batches, growing
 * their buffers, moving the newest draw back, and dropping what a full-frame quad hides. A draw is
 * reserved, written, noted with its box and then offered for merging; the fields about the last
 * reserve tie these steps together, so a step that relocates geometry must update them. Batches
 * past the count keep their buffers for reuse.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

// Only the counts go to zero; the vertex and index vectors keep their size, so a reused batch
// rarely needs to allocate.
void DrawList::reset(Batch& batch) {
  batch.key = {};
  batch.defaultProgram = false;
  batch.quadIndices = true;
  batch.opaque = true;
  batch.coversFrame = false;
  batch.vertexCount = batch.indexCount = 0;
  batch.boxes.clear();
  batch.bounds = {};
  batch.filled = 0.0;
  batch.previous = NONE;
}

void DrawList::clear() {
  for (std::size_t i = 0; i < count_; ++i) reset(batches_[i]);
  count_ = 0;
  lastStarted_ = false;
}

// Doubling plus a constant keeps reallocations rare, capped at the batch limits. From empty, a
// request for 4 vertices gives 1024, the next growth 3072; indices go 1536, then 4608, the same
// six-per-four ratio as quads.
void DrawList::makeRoom(Batch& batch, std::size_t vertices, std::size_t indices) {
  if (batch.vertices.size() < vertices)
    batch.vertices.resize(
        std::max(vertices, std::min(batch.vertices.size() * 2 + 1024, MAX_VERTICES)));
  if (batch.indices.size() < indices)
    batch.indices.resize(std::max(indices, std::min(batch.indices.size() * 2 + 1536, MAX_INDICES)));
}

// Adding a batch can reallocate the vector, so references to batches taken earlier must not be
// used after this call.
DrawList::Batch& DrawList::startBatch(const Key& key, bool defaultProgram) {
  if (count_ == batches_.size()) batches_.emplace_back();
  Batch& batch = batches_[count_++];
  reset(batch);
  batch.key = key;
  batch.defaultProgram = defaultProgram;
  return batch;
}

bool DrawList::clearOf(const Box& box, std::size_t from, std::size_t to, std::size_t& tested,
                       std::size_t skipLastOf) const {
  for (std::size_t i = from; i < to; ++i) {
    const Batch& batch = batches_[i];
    if (!batch.bounds.overlaps(box)) continue;
    std::size_t boxes = batch.boxes.size();
    // The draw being tested has already noted its own box as the last one here, and would
    // otherwise block itself.
    if (i == skipLastOf && boxes > 0) --boxes;
    // Running out of budget counts as an overlap, which is the cautious answer: with 200 boxes
    // tested, a batch of 57 more ends the search.
    if (tested + boxes > MERGE_BOXES) return false;
    tested += boxes;
    for (std::size_t k = 0; k < boxes; ++k)
      if (batch.boxes[k].overlaps(box)) return false;
  }
  return true;
}

void DrawList::moveLastDraw(std::size_t to, const Box& box) {
  Batch& from = batches_[lastBatch_];
  Batch& target = batches_[to];
  const std::size_t vertexCount = from.vertexCount - lastVertex_;
  const std::size_t indexCount = from.indexCount - lastIndex_;
  const std::size_t indexStart = target.indexCount;
  const Slot slot = grow(target, vertexCount, indexCount);
  std::memcpy(slot.vertices, from.vertices.data() + lastVertex_, vertexCount * sizeof(Vertex));
  const std::uint16_t* indices = from.indices.data() + lastIndex_;
  // Indices count from the start of their batch, so they are rebased: with the draw at vertex 8
  // and its new place at 20, index 9 becomes 21.
  for (std::size_t k = 0; k < indexCount; ++k)
    slot.indices[k] = static_cast<std::uint16_t>(indices[k] - lastVertex_ + slot.base);
  target.quadIndices = target.quadIndices && lastQuads_;
  target.opaque = target.opaque && lastOpaque_;
  target.bounds.add(box);
  target.boxes.push_back(box);
  target.filled += lastFilled_;
  if (lastVertex_ == 0) {
    // The draw was alone in its batch (the last one): the batch goes.
    reset(from);
    --count_;
  } else {
    // What stays keeps its bounds, opaque and pattern flags: larger or stricter than needed.
    from.vertexCount = lastVertex_;
    from.indexCount = lastIndex_;
    from.boxes.pop_back();
    from.filled -= lastFilled_;
  }
  // The draw's record follows it, so lastDrawBatch() finds the geometry in its new batch.
  lastBatch_ = to;
  lastVertex_ = slot.base;
  lastIndex_ = indexStart;
  lastStarted_ = false;
}

bool DrawList::mergeLastDrawBack(const Box& box) {
  Batch& last = batches_[count_ - 1];
  const std::size_t vertexCount = last.vertexCount - lastVertex_;
  const std::size_t indexCount = last.indexCount - lastIndex_;
  const auto fits = [&](const Batch& b) {
    return b.vertexCount + vertexCount <= MAX_VERTICES && b.indexCount + indexCount <= MAX_INDICES;
  };
  std::size_t tested = 0;
  if (!lastStarted_) {
    // Joined the last batch: an earlier batch of the state leaves the later ones free for the
    // draws that will lie over this one (a map's next marker over its frame).
    const std::size_t earlier = last.previous;
    if (earlier == NONE || !fits(batches_[earlier]) ||
        !clearOf(box, earlier + 1, count_, tested, count_ - 1))
      return false;
    moveLastDraw(earlier, box);
    return true;
  }
  const std::size_t stop = count_ - 1 > MERGE_BATCHES ? count_ - 1 - MERGE_BATCHES : 0;
  bool blocked = false;
  // With 100 batches this walks from 98 down to 35. Once blocked it goes on only to find the
  // nearest batch of the same key for `previous`.
  for (std::size_t i = count_ - 1; i-- > stop;) {
    const Batch& batch = batches_[i];
    if (batch.key == last.key) {
      if (!blocked && fits(batch)) {
        moveLastDraw(i, box);
        return true;
      }
      // Later draws of the state may still reach it once they lie elsewhere.
      last.previous = i;
      return false;
    }
    // Drawn after this batch so far; moved before it, the draw must not touch its geometry.
    if (!blocked && !clearOf(box, i, i + 1, tested, NONE)) blocked = true;
  }
  return false;
}

double DrawList::dropBeforeQuad(std::size_t quad) {
  if (count_ == 0 || lastBatch_ != count_ - 1) return 0.0;
  double dropped = 0.0;
  // The covering reserve is not noted yet, so its own pixels are not in this sum.
  for (std::size_t i = 0; i < count_; ++i) dropped += batches_[i].filled;
  if (count_ > 1) {
    // Swapping exchanges the buffers without copying vertices, and the old first batch is then
    // reset with the others.
    std::swap(batches_[0], batches_[count_ - 1]);
    for (std::size_t i = 1; i < count_; ++i) reset(batches_[i]);
    count_ = 1;
  }
  Batch& batch = batches_[0];
  // With the reserve at vertex 12 and quad 2, the kept part starts at vertex 20. It slides to the
  // front, so pointers from the reserve's slot no longer match their quads.
  const std::size_t from = lastVertex_ + quad * 4;
  const std::size_t kept = batch.vertexCount - from;
  if (from > 0)
    std::memmove(batch.vertices.data(), batch.vertices.data() + from, kept * sizeof(Vertex));
  batch.vertexCount = kept;
  batch.indexCount = kept / 4 * 6;
  writeQuadIndices(batch.indices.data(), kept / 4, 0);
  batch.quadIndices = true;
  batch.opaque = true;
  batch.coversFrame = true;
  batch.boxes.clear();
  batch.bounds = {};
  batch.filled = 0.0;
  batch.previous = NONE;
  lastBatch_ = 0;
  lastVertex_ = 0;
  lastIndex_ = 0;
  lastStarted_ = true;
  return dropped;
}

}  // namespace engine
