#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace engine {

class GLProgram;
class GLProgramState;
class Texture2D;

// The batches of a frame that are not drawn yet, in the order they will be drawn.
//
// Geometry goes into the last batch when it shares its state, else into a new batch at the end.
// A new batch's geometry may then move into the most recent earlier batch of its state when its
// box overlaps none of the geometry of the batches between: drawn earlier, it still lands on
// the same pixels in the same order, because nothing in between touches them. Every draw keeps
// its own box (a union per batch would cover a whole map), and the search looks at a bounded
// number of batches and boxes so that its cost per draw stays flat.
//
// Boxes that only touch do not overlap: the rasteriser gives a pixel centre on a shared edge to
// one side only, and world coordinates map to the window monotonically.
class DrawList {
 public:
  // What geometry must share to be drawn in one call.
  struct Key {
    Texture2D* texture = nullptr;
    GLProgram* program = nullptr;
    GLProgramState* programState = nullptr;
    std::uint64_t version = 0;
    BlendFunc blend;
    bool operator==(const Key& other) const {
      return texture == other.texture && program == other.program &&
             programState == other.programState && version == other.version && blend == other.blend;
    }
  };
  // An axis-aligned world-space box (design points).
  struct Box {
    float minX = 0.f;
    float minY = 0.f;
    float maxX = 0.f;
    float maxY = 0.f;
    bool overlaps(const Box& o) const {
      return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    void add(const Box& o) {
      if (o.minX < minX) minX = o.minX;
      if (o.minY < minY) minY = o.minY;
      if (o.maxX > maxX) maxX = o.maxX;
      if (o.maxY > maxY) maxY = o.maxY;
    }
  };
  struct Batch {
    Key key;
    // Whether the program is one of the built-in ones (an opaque batch may then skip blending).
    bool defaultProgram = false;
    // The indices are the quad pattern throughout.
    bool quadIndices = true;
    // Every draw in the batch covers what it touches completely.
    bool opaque = true;
    // The first quad is opaque and covers the whole frame.
    bool coversFrame = false;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    // One box per draw (none in the first batch), and their union for a quick rejection.
    std::vector<Box> boxes;
    Box bounds;
    // Window pixels the batch fills (FrameStats::filledPixels).
    double filled = 0.0;
    // An earlier batch of the same key that this batch's first draw could not join, or NONE.
    std::size_t previous = NONE;
  };
  // Where the geometry of a reserve goes: written by the caller before the next reserve.
  struct Slot {
    Vertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    // The index of vertices[0] in its batch.
    std::uint16_t base = 0;
  };

  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  // Indices are 16-bit: a batch holds at most this many vertices.
  static constexpr std::size_t MAX_VERTICES = 65536;
  static constexpr std::size_t MAX_INDICES = MAX_VERTICES * 6 / 4;
  // Bounds of the search for an earlier batch: batches walked back, and boxes tested in detail
  // for one draw.
  static constexpr std::size_t MERGE_BATCHES = 64;
  static constexpr std::size_t MERGE_BOXES = 256;

  // Room for geometry with `key` (counts within the limits above). `opaque`: the geometry
  // covers what it touches completely.
  Slot reserve(const Key& key, bool defaultProgram, std::size_t vertexCount, std::size_t indexCount,
               bool quads, bool opaque) {
    // Inline: every sprite comes this way, nearly always into the last batch.
    if (count_ > 0) {
      Batch& tail = batches_[count_ - 1];
      if (tail.key == key && tail.vertexCount + vertexCount <= MAX_VERTICES &&
          tail.indexCount + indexCount <= MAX_INDICES) {
        lastStarted_ = false;
        return place(tail, vertexCount, indexCount, quads, opaque);
      }
    }
    lastStarted_ = true;
    return place(startBatch(key, defaultProgram), vertexCount, indexCount, quads, opaque);
  }
  // Notes the box and filled pixels of the geometry written for the last reserve.
  void noteLastDraw(const Box& box, double filled) {
    Batch& batch = batches_[lastBatch_];
    batch.filled += filled;
    lastFilled_ += filled;
    // Nothing can move before the first batch, so its boxes are never tested: a frame of one
    // batch (most sprites of one page) keeps none.
    if (lastBatch_ == 0) return;
    if (batch.boxes.empty())
      batch.bounds = box;
    else
      batch.bounds.add(box);
    batch.boxes.push_back(box);
  }
  // Moves the geometry of the last reserve (noted, in the last batch) into an earlier batch of
  // its key when nothing drawn after that batch overlaps `box` (its box): into the most recent
  // one when it started a batch of its own, into the one before the last batch's start when it
  // joined the last batch. True when moved.
  bool mergeLastDraw(const Box& box) {
    if (count_ < 2 || lastBatch_ != count_ - 1) return false;
    if (!lastStarted_ && batches_[lastBatch_].previous == NONE) return false;
    return mergeLastDrawBack(box);
  }
  // The quad `quad` of the last reserve (quads, not noted yet) covers the whole frame with
  // opaque colour: everything queued before it is dropped and it becomes the first quad of the
  // only batch. Returns the filled pixels dropped.
  double dropBeforeQuad(std::size_t quad);
  // The batch that holds the geometry of the last reserve.
  const Batch& lastDrawBatch() const { return batches_[lastBatch_]; }
  // The quad index pattern 0,1,2, 2,1,3, ... for `quadCount` quads from vertex `base`.
  static void writeQuadIndices(std::uint16_t* out, std::size_t quadCount, std::uint16_t base) {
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

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Batch& operator[](std::size_t i) { return batches_[i]; }
  const Batch* last() const { return count_ ? &batches_[count_ - 1] : nullptr; }
  // Forgets every batch (keeping their storage for the next frame).
  void clear();

 private:
  static void reset(Batch& batch);
  // Whether `box` overlaps no box of batches [from, to) (the last box of batch `skipLastOf`
  // excepted), testing at most MERGE_BOXES boxes in all (counted in `tested`).
  bool clearOf(const Box& box, std::size_t from, std::size_t to, std::size_t& tested,
               std::size_t skipLastOf) const;
  // Moves the last reserve's geometry into batch `to`.
  void moveLastDraw(std::size_t to, const Box& box);
  // Room for `vertexCount` / `indexCount` more in `batch`.
  static Slot grow(Batch& batch, std::size_t vertexCount, std::size_t indexCount) {
    const std::size_t vertices = batch.vertexCount + vertexCount;
    const std::size_t indices = batch.indexCount + indexCount;
    if (batch.vertices.size() < vertices || batch.indices.size() < indices)
      makeRoom(batch, vertices, indices);
    Slot slot;
    slot.vertices = batch.vertices.data() + batch.vertexCount;
    slot.indices = batch.indices.data() + batch.indexCount;
    slot.base = static_cast<std::uint16_t>(batch.vertexCount);
    batch.vertexCount = vertices;
    batch.indexCount = indices;
    return slot;
  }
  static void makeRoom(Batch& batch, std::size_t vertices, std::size_t indices);
  // A new batch of `key` at the end.
  Batch& startBatch(const Key& key, bool defaultProgram);
  // Reserves in `batch` and remembers where the draw went.
  Slot place(Batch& batch, std::size_t vertexCount, std::size_t indexCount, bool quads,
             bool opaque) {
    batch.quadIndices = batch.quadIndices && quads;
    batch.opaque = batch.opaque && opaque;
    lastBatch_ = static_cast<std::size_t>(&batch - batches_.data());
    lastVertex_ = batch.vertexCount;
    lastIndex_ = batch.indexCount;
    lastQuads_ = quads;
    lastOpaque_ = opaque;
    lastFilled_ = 0.0;
    return grow(batch, vertexCount, indexCount);
  }
  bool mergeLastDrawBack(const Box& box);

  // Batches [0, count_) are in use; the rest keep their storage.
  std::vector<Batch> batches_;
  std::size_t count_ = 0;
  // The last reserve: its batch, where its vertices start, and whether it started the batch.
  std::size_t lastBatch_ = 0;
  std::size_t lastVertex_ = 0;
  std::size_t lastIndex_ = 0;
  bool lastStarted_ = false;
  bool lastQuads_ = false;
  bool lastOpaque_ = false;
  double lastFilled_ = 0.0;
};

}  // namespace engine
