#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

void DrawList::writeQuadIndices(std::uint16_t* out, std::size_t quadCount, std::uint16_t base) {
  for (std::size_t q = 0; q < quadCount; ++q) {
    const auto b = static_cast<std::uint16_t>(base + q * 4);
    out[0] = b;
    out[1] = static_cast<std::uint16_t>(b + 1);
    out[2] = static_cast<std::uint16_t>(b + 2);
    out[3] = static_cast<std::uint16_t>(b + 2);
    out[4] = static_cast<std::uint16_t>(b + 1);
    out[5] = static_cast<std::uint16_t>(b + 3);
    out += 6;
  }
}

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
}

void DrawList::clear() {
  for (std::size_t i = 0; i < count_; ++i) reset(batches_[i]);
  count_ = 0;
  lastStarted_ = false;
}

DrawList::Slot DrawList::grow(Batch& batch, std::size_t vertexCount, std::size_t indexCount) {
  const std::size_t vertices = batch.vertexCount + vertexCount;
  const std::size_t indices = batch.indexCount + indexCount;
  if (batch.vertices.size() < vertices)
    batch.vertices.resize(
        std::max(vertices, std::min(batch.vertices.size() * 2 + 1024, MAX_VERTICES)));
  if (batch.indices.size() < indices)
    batch.indices.resize(std::max(indices, std::min(batch.indices.size() * 2 + 1536, MAX_INDICES)));
  Slot slot;
  slot.vertices = batch.vertices.data() + batch.vertexCount;
  slot.indices = batch.indices.data() + batch.indexCount;
  slot.base = static_cast<std::uint16_t>(batch.vertexCount);
  batch.vertexCount = vertices;
  batch.indexCount = indices;
  return slot;
}

DrawList::Slot DrawList::reserve(const Key& key, bool defaultProgram, std::size_t vertexCount,
                                 std::size_t indexCount, bool quads, bool opaque) {
  Batch* batch = nullptr;
  if (count_ > 0) {
    Batch& tail = batches_[count_ - 1];
    if (tail.key == key && tail.vertexCount + vertexCount <= MAX_VERTICES &&
        tail.indexCount + indexCount <= MAX_INDICES)
      batch = &tail;
  }
  lastStarted_ = batch == nullptr;
  if (!batch) {
    if (count_ == batches_.size()) batches_.emplace_back();
    batch = &batches_[count_++];
    reset(*batch);
    batch->key = key;
    batch->defaultProgram = defaultProgram;
  }
  batch->quadIndices = batch->quadIndices && quads;
  batch->opaque = batch->opaque && opaque;
  lastBatch_ = count_ - 1;
  lastVertex_ = batch->vertexCount;
  return grow(*batch, vertexCount, indexCount);
}

void DrawList::noteLastDraw(const Box& box, double filled) {
  if (count_ == 0) return;
  Batch& batch = batches_[lastBatch_];
  if (batch.boxes.empty())
    batch.bounds = box;
  else
    batch.bounds.add(box);
  batch.boxes.push_back(box);
  batch.filled += filled;
}

bool DrawList::mergeLastDraw(const Box& box) {
  if (!lastStarted_ || count_ < 2 || lastBatch_ != count_ - 1) return false;
  Batch& fresh = batches_[count_ - 1];
  std::size_t tested = 0;
  const std::size_t stop = count_ - 1 > MERGE_BATCHES ? count_ - 1 - MERGE_BATCHES : 0;
  for (std::size_t i = count_ - 1; i-- > stop;) {
    Batch& batch = batches_[i];
    if (batch.key == fresh.key && batch.vertexCount + fresh.vertexCount <= MAX_VERTICES &&
        batch.indexCount + fresh.indexCount <= MAX_INDICES) {
      const std::size_t vertexStart = batch.vertexCount;
      const Slot slot = grow(batch, fresh.vertexCount, fresh.indexCount);
      std::memcpy(slot.vertices, fresh.vertices.data(), fresh.vertexCount * sizeof(Vertex));
      for (std::size_t k = 0; k < fresh.indexCount; ++k)
        slot.indices[k] = static_cast<std::uint16_t>(fresh.indices[k] + slot.base);
      batch.quadIndices = batch.quadIndices && fresh.quadIndices;
      batch.opaque = batch.opaque && fresh.opaque;
      for (const Box& b : fresh.boxes) batch.bounds.add(b);
      batch.boxes.insert(batch.boxes.end(), fresh.boxes.begin(), fresh.boxes.end());
      batch.filled += fresh.filled;
      reset(fresh);
      --count_;
      lastBatch_ = i;
      lastVertex_ = vertexStart;
      lastStarted_ = false;
      return true;
    }
    // Drawn after this batch so far; moved before it, the draw must not touch its geometry.
    if (!batch.bounds.overlaps(box)) continue;
    if (tested + batch.boxes.size() > MERGE_BOXES) return false;
    tested += batch.boxes.size();
    for (const Box& other : batch.boxes)
      if (other.overlaps(box)) return false;
  }
  return false;
}

double DrawList::dropBeforeQuad(std::size_t quad) {
  if (count_ == 0 || lastBatch_ != count_ - 1) return 0.0;
  double dropped = 0.0;
  for (std::size_t i = 0; i < count_; ++i) dropped += batches_[i].filled;
  if (count_ > 1) {
    std::swap(batches_[0], batches_[count_ - 1]);
    for (std::size_t i = 1; i < count_; ++i) reset(batches_[i]);
    count_ = 1;
  }
  Batch& batch = batches_[0];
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
  lastBatch_ = 0;
  lastVertex_ = 0;
  lastStarted_ = true;
  return dropped;
}

}  // namespace engine
