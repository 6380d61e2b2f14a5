/*
 * Joins a skeleton, its animation state and its atlas into a scene node that loads, animates and
 * draws them. Loading goes through caches, so nodes made from the same files share the parsed
 * data, while the pose and the tracks belong to each node. A frame's update advances the tracks,
 * poses the bones and derives world transforms; drawing then builds quads from that pose and sends
 * them out in runs by page. Calls that can run listeners hold a reference to the node until they
 * return.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <map>
#include <new>
#include <string>
#include <utility>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// Parsed files shared by every node built from them (a map shows dozens of identical waves).
// Entries are weak: the data goes away with the last node, so a file replaced on disk is read
// again next time. Main thread only, like every node.
template <typename T>
class WeakCache {
 public:
  std::shared_ptr<const T> find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<const T> found = it->second.lock();
    // An expired entry is removed when it is next asked for; until then only its key and an empty
    // weak pointer remain.
    if (!found) entries_.erase(it);
    return found;
  }
  void put(const std::string& key, const std::shared_ptr<const T>& value) { entries_[key] = value; }

 private:
  std::map<std::string, std::weak_ptr<const T>> entries_;
};

WeakCache<SkeletonData>& skeletonCache() {
  static WeakCache<SkeletonData> cache;
  return cache;
}

WeakCache<Atlas>& atlasCache() {
  static WeakCache<Atlas> cache;
  return cache;
}

std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& path, float scale) {
  FileSystem* files = FileSystem::getInstance();
  std::string resolved = files->fullPathForFilename(path);
  if (resolved.empty()) {
    Logger::warning("skeleton", ("skeleton file not found: " + path).c_str());
    return nullptr;
  }
  // The scale is part of the key because it goes into parsing: the same file at 0.5 and at 1 gives
  // two entries, ending in "@0.500000" and "@1.000000".
  std::string key = resolved + "@" + std::to_string(scale);
  if (auto cached = skeletonCache().find(key)) return cached;
  std::string error;
  std::shared_ptr<const SkeletonData> data =
      SkeletonJson::parse(files->getStringFromFile(resolved), scale, &error);
  if (!data) {
    Logger::warning("skeleton", ("skeleton file " + path + " rejected: " + error).c_str());
    return nullptr;
  }
  // Only a successful parse is stored, so a rejected file is read again on the next request.
  skeletonCache().put(key, data);
  return data;
}

std::shared_ptr<const Atlas> loadAtlas(const std::string& path) {
  FileSystem* files = FileSystem::getInstance();
  std::string resolved = files->fullPathForFilename(path);
  if (resolved.empty()) {
    Logger::warning("skeleton", ("atlas file not found: " + path).c_str());
    return nullptr;
  }
  if (auto cached = atlasCache().find(resolved)) return cached;
  std::string error;
  std::shared_ptr<const Atlas> atlas = Atlas::parse(files->getStringFromFile(resolved), &error);
  if (!atlas) {
    Logger::warning("skeleton", ("atlas file " + path + " rejected: " + error).c_str());
    return nullptr;
  }
  atlasCache().put(resolved, atlas);
  return atlas;
}

// Keeps the slash so a file name can be appended directly: "maps/wave.atlas" gives "maps/", and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// A skeleton and a state without data stand in until init() succeeds, so the other methods can use
// both pointers without a null check, even on a node whose file failed to load.
SkeletonAnimation::SkeletonAnimation()
    : skeleton_(std::make_unique<Skeleton>(nullptr)),
      state_(std::make_unique<AnimationState>(nullptr)) {}

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::create(const std::string& jsonPath,
                                             const std::string& atlasPath, float scale) {
  return createRef<SkeletonAnimation>(jsonPath, atlasPath, scale);
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonPath, float scale) {
  return create(jsonPath, atlasPathFor(jsonPath), scale);
}

// Only an exact ".json" ending is replaced: "wave.json" becomes "wave.atlas", while "wave" and
// "wave.JSON" just get ".atlas" added.
std::string SkeletonAnimation::atlasPathFor(const std::string& jsonPath) {
  static const std::string kJson = ".json";
  if (jsonPath.size() >= kJson.size() &&
      jsonPath.compare(jsonPath.size() - kJson.size(), kJson.size(), kJson) == 0) {
    return jsonPath.substr(0, jsonPath.size() - kJson.size()) + ".atlas";
  }
  return jsonPath + ".atlas";
}

bool SkeletonAnimation::init(const std::string& jsonPath, const std::string& atlasPath,
                             float scale) {
  if (!Node::init()) return false;
  std::shared_ptr<const SkeletonData> data = loadSkeleton(jsonPath, scale);
  if (!data) return true;  // an empty node, as documented
  // Skeleton and state are built from the same data object, so the bone and slot indices in the
  // animations fit this skeleton.
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  atlas_ = loadAtlas(atlasPath);
  // Without an atlas the node still animates and sends notifications; it just has no quads to
  // draw.
  if (atlas_) {
    std::string folder = folderOf(atlasPath);
    // pages_ and pagePlaces_ must each gain one element per atlas page, in page order, because
    // draw() indexes both with the page number of a quad.
    for (const AtlasPage& page : atlas_->getPages()) {
      // A page image packed with the screen's other pictures draws from the shared page, so
      // the skeleton batches with them.
      if (const auto* packed = TextureCache::getInstance()->findPacked(folder + page.file)) {
        const Size pageSize = packed->page->getContentSize();
        pages_.emplace_back(packed->page.get());
        // The place is stored as fractions of the shared page: a picture at 256, 0 of size 512 ×
        // 512 on a 1024 × 1024 page gives origin 0.25, 0 and size 0.5, 0.5.
        pagePlaces_.push_back(Rect{
            packed->rect.origin.x / pageSize.width, packed->rect.origin.y / pageSize.height,
            packed->rect.size.width / pageSize.width, packed->rect.size.height / pageSize.height});
        continue;
      }
      pagePlaces_.push_back(Rect{0.f, 0.f, 1.f, 1.f});
      Texture2D* texture = TextureCache::getInstance()->addImage(folder + page.file);
      if (!texture)
        Logger::warning("skeleton", ("atlas page image missing: " + folder + page.file).c_str());
      // A missing texture is stored as null rather than left out, so the pages after it keep their
      // index.
      pages_.emplace_back(texture);
    }
  }
  return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
  TrackEntry* entry = state_->setAnimation(track, name, loop);
  // A node without loaded data has no animations at all, so the warning is kept for a real
  // mismatch. A negative track also ends here, as it gives a null entry too.
  if (!entry && isLoaded())
    Logger::warning("skeleton", ("no such skeleton animation: " + name).c_str());
  return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop,
                                            float delay) {
  TrackEntry* entry = state_->addAnimation(track, name, loop, delay);
  if (!entry && isLoaded())
    Logger::warning("skeleton", ("no such skeleton animation: " + name).c_str());
  return entry;
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const { return state_->getCurrent(track); }

void SkeletonAnimation::clearTracks() {
  // Clearing delivers the end and dispose notifications, and a listener may drop the last outside
  // reference to this node. Without this reference the state would be destroyed while still
  // delivering.
  RefPtr<SkeletonAnimation> keepAlive(this);
  state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
  RefPtr<SkeletonAnimation> keepAlive(this);
  state_->clearTrack(track);
}

void SkeletonAnimation::setTimeScale(float scale) { state_->setTimeScale(scale); }

float SkeletonAnimation::getTimeScale() const { return state_->getTimeScale(); }

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
  const SkeletonData* data = skeleton_->getData().get();
  return data && data->findAnimation(name);
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
  std::vector<std::string> names;
  if (const SkeletonData* data = skeleton_->getData().get()) {
    for (const Animation& animation : data->animations) names.push_back(animation.name);
  }
  return names;
}

// The listeners set here and in the setters below belong to the state and hear the entries of all
// tracks. Each setter replaces the listener set before it.
void SkeletonAnimation::setStartListener(const TrackEntryListener& listener) {
  state_->setStartListener(listener);
}
void SkeletonAnimation::setInterruptListener(const TrackEntryListener& listener) {
  state_->setInterruptListener(listener);
}
void SkeletonAnimation::setEndListener(const TrackEntryListener& listener) {
  state_->setEndListener(listener);
}
void SkeletonAnimation::setCompleteListener(const TrackEntryListener& listener) {
  state_->setCompleteListener(listener);
}
void SkeletonAnimation::setDisposeListener(const TrackEntryListener& listener) {
  state_->setDisposeListener(listener);
}
void SkeletonAnimation::setEventListener(const TrackEventListener& listener) {
  state_->setEventListener(listener);
}

// A null entry is ignored here and in the setters below, so the result of setAnimation() or
// addAnimation() can be passed on unchecked. An entry that was already disposed must not be
// passed.
void SkeletonAnimation::setTrackStartListener(TrackEntry* entry,
                                              const TrackEntryListener& listener) {
  if (entry) entry->setStartListener(listener);
}
void SkeletonAnimation::setTrackInterruptListener(TrackEntry* entry,
                                                  const TrackEntryListener& listener) {
  if (entry) entry->setInterruptListener(listener);
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, const TrackEntryListener& listener) {
  if (entry) entry->setEndListener(listener);
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry,
                                                 const TrackEntryListener& listener) {
  if (entry) entry->setCompleteListener(listener);
}
void SkeletonAnimation::setTrackDisposeListener(TrackEntry* entry,
                                                const TrackEntryListener& listener) {
  if (entry) entry->setDisposeListener(listener);
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* entry,
                                              const TrackEventListener& listener) {
  if (entry) entry->setEventListener(listener);
}

bool SkeletonAnimation::setSkin(const std::string& name) { return skeleton_->setSkin(name); }

void SkeletonAnimation::setToSetupPose() {
  skeleton_->setToSetupPose();
  // The reset writes local values only. Without this step, bounds and drawing would use the old
  // world transforms until the next update.
  skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

// An unknown slot gives false and changes nothing. The choice lasts until an attachment key of a
// playing animation, or a slot reset, replaces it.
bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& attachment) {
  int index = skeleton_->findSlot(slot);
  return index >= 0 && skeleton_->setAttachment(index, attachment);
}

// Builds the quads afresh, so the result fits the current pose even before the first draw. The
// bounds are in the node's own space, before the transform that draw() receives.
Rect SkeletonAnimation::getSkeletonBounds() {
  buildQuads();
  return boundsOfSkeletonQuads(quads_);
}

void SkeletonAnimation::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
  // Listeners run inside the state's update and may release this node, yet the lines after it
  // still use the skeleton.
  RefPtr<SkeletonAnimation> keepAlive(this);
  state_->update(dt);
  // The order matters: apply() reads the track times just advanced and writes local bone values,
  // from which the world transforms are then derived.
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

void SkeletonAnimation::buildQuads() {
  quads_.clear();
  if (!atlas_) return;
  const Color3B& color = getDisplayedColor();
  // Converts the displayed colour and opacity from 0–255 to 0–1, so 51 becomes 0.2.
  Color4F tint{color.r / 255.f, color.g / 255.f, color.b / 255.f, getDisplayedOpacity() / 255.f};
  buildSkeletonQuads(*skeleton_, *atlas_, tint, quads_);
}

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& transform,
                             std::uint32_t flags) {
  (void)flags;
  if (!renderer) return;
  buildQuads();
  if (quads_.empty()) return;
  // The whole skeleton is tested once by its bounds, which saves the batching work when it is out
  // of view.
  if (!renderer->isVisibleInFrame(transform.apply(boundsOfSkeletonQuads(quads_)))) return;
  // Consecutive quads of one page go out as one run, so a single-page skeleton is one batch.
  std::size_t i = 0;
  while (i < quads_.size()) {
    // Only neighbours are joined, to keep the drawing order: pages 0, 0, 1, 0 give three runs,
    // since moving the last quad forward would change what covers what.
    int page = quads_[i].page;
    batch_.clear();
    for (; i < quads_.size() && quads_[i].page == page; ++i) batch_.push_back(quads_[i].quad);
    Texture2D* texture = pages_[std::size_t(page)].get();
    // The inner loop has already moved i past this run, so skipping it still makes progress.
    if (!texture) continue;
    const Rect& place = pagePlaces_[std::size_t(page)];
    // Quads carry coordinates relative to the page image. For a packed image they are mapped into
    // its place on the shared page: with origin 0.25 and width 0.5, u = 0.5 becomes 0.25 + 0.5 ×
    // 0.5 = 0.5, and u = 1 becomes 0.75. An image with its own texture has the place 0, 0, 1, 1
    // and needs no change.
    if (place.origin != Vec2::ZERO || place.size.width != 1.f || place.size.height != 1.f) {
      for (Quad& quad : batch_)
        for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
          v->u = place.origin.x + v->u * place.size.width;
          v->v = place.origin.y + v->v * place.size.height;
        }
    }
    RenderState state;
    state.texture = texture;
    state.blend = blend_;
    renderer->drawQuads(state, batch_.data(), batch_.size(), transform);
  }
}

}  // namespace engine
