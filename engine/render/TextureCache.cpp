/*
 * Loads pictures into textures and hands out the cached one when the same resolved path is asked
 * for again. addImage decodes on the calling thread; the async calls post a job to one worker
 * thread, which decodes and queues the result through the Director for deliver or deliverDecoded
 * on the main thread. The maps have no lock and the worker does not touch them, so the cache's
 * methods belong on the main thread. Requests wait in waiting_ by path, or in decoding_ by number.
 * Packed pictures have a map of their own.
 */
#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;
}  // namespace

// The decoding thread. It only touches its own queue and the Director's main-thread queue;
// `alive` tells the main-thread side whether the cache that asked still exists.
struct TextureCache::Worker {
  // A file to decode; `decodeOnly` jobs hand the pixels back instead of making a texture.
  struct Job {
    std::string key;
    bool decodeOnly = false;
    std::uint64_t id = 0;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  // Queued results hold this weakly. After destroyInstance and a new getInstance, gInstance is set
  // again, but the old token has expired, so results meant for the former cache are dropped.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::thread thread;

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      auto image = std::make_shared<Image>();
      // Decoding runs outside the lock so that post does not wait for it. The result is not looked
      // at here: deliver and deliverDecoded go by isEmpty.
      image->initWithImageFile(job.key);
      std::weak_ptr<bool> weak = alive;
      Director::getInstance()->performInMainThread([weak, job, image] {
        if (weak.expired() || !gInstance) return;
        if (job.decodeOnly)
          gInstance->deliverDecoded(job.id, image);
        else
          gInstance->deliver(job.key, *image);
      });
    }
  }

  void post(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
  }

  // Queued jobs are dropped, but a decode under way is finished before join returns.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      jobs.clear();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    // Only after the join, since run reads alive on the other thread.
    alive.reset();
  }
};

TextureCache* TextureCache::getInstance() {
  if (!gInstance) gInstance = new TextureCache();
  return gInstance;
}

TextureCache* TextureCache::getExistingInstance() { return gInstance; }

// The name as given is tried first, which can spare the path lookup. The pointer leads into
// packed_ and must not be kept past removePacked or removeAllTextures.
const TextureCache::PackedPicture* TextureCache::findPacked(const std::string& name) const {
  if (packed_.empty() || name.empty()) return nullptr;
  auto it = packed_.find(name);
  if (it == packed_.end()) it = packed_.find(keyFor(name));
  return it == packed_.end() ? nullptr : &it->second;
}

void TextureCache::addPacked(const std::string& key, PackedPicture picture) {
  if (key.empty() || !picture.page) return;
  packed_[key] = std::move(picture);
}

void TextureCache::removePacked(const TexturePageGroup* group) {
  for (auto it = packed_.begin(); it != packed_.end();) {
    if (it->second.group == group)
      it = packed_.erase(it);
    else
      ++it;
  }
}

void TextureCache::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
  if (worker_) worker_->stop();
}

std::string TextureCache::keyFor(const std::string& name) {
  if (name.empty()) return {};
  return FileSystem::getInstance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& path) {
  const std::string key = keyFor(path);
  if (key.empty()) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  Image image;
  if (!image.initWithImageFile(key)) return nullptr;
  auto* texture = new Texture2D();
  if (!texture->init(image, key)) {
    texture->release();
    return nullptr;
  }
  // The map takes its own reference and release gives up the one from new, so the cache is left as
  // owner and the caller gets a borrowed pointer.
  textures_.emplace(key, texture);
  texture->release();
  return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
  if (key.empty() || image.isEmpty()) return nullptr;
  auto* texture = new Texture2D();
  if (!texture->init(image)) {
    texture->release();
    return nullptr;
  }
  textures_[key] = texture;
  texture->release();
  return texture;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
  auto* director = Director::getInstance();
  const std::string key = keyFor(path);
  if (key.empty()) {
    if (callback) director->performInMainThread([callback] { callback(nullptr); });
    return;
  }
  auto cached = textures_.find(key);
  if (cached != textures_.end()) {
    if (callback) {
      // The queued call holds a reference, so the texture survives being removed from the cache
      // before the callback runs.
      RefPtr<Texture2D> texture = cached->second;
      director->performInMainThread([callback, texture] { callback(texture.get()); });
    }
    return;
  }
  auto waiting = waiting_.find(key);
  if (waiting != waiting_.end()) {
    // One job serves those who ask before it is delivered: three requests for a path make one
    // decode and three callbacks.
    waiting->second.push_back(std::move(callback));
    return;
  }
  waiting_[key].push_back(std::move(callback));
  startWorker();
  worker_->post({key, false, 0});
}

void TextureCache::decodeImageAsync(const std::string& path, ImageCallback callback) {
  const std::string key = keyFor(path);
  if (key.empty()) {
    Director::getInstance()->performInMainThread([callback] {
      if (callback) callback(nullptr);
    });
    return;
  }
  // Unlike in addImageAsync, requests for the same file are not merged. The callback stays here
  // and only its number travels with the job.
  const std::uint64_t id = ++lastDecodeId_;
  decoding_.emplace(id, std::move(callback));
  startWorker();
  worker_->post({key, true, id});
}

void TextureCache::startWorker() {
  if (worker_) return;
  worker_ = std::make_shared<Worker>();
  // A raw pointer is enough: the destructor joins the thread through stop before worker_ goes.
  worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

void TextureCache::deliverDecoded(std::uint64_t id, const std::shared_ptr<Image>& image) {
  auto it = decoding_.find(id);
  if (it == decoding_.end()) return;
  // Taken out before the call, so the callback may start another decode without upsetting the
  // iterator.
  ImageCallback callback = std::move(it->second);
  decoding_.erase(it);
  if (callback) callback(image->isEmpty() ? nullptr : image);
}

void TextureCache::deliver(const std::string& key, Image& image) {
  std::vector<Callback> callbacks;
  auto waiting = waiting_.find(key);
  if (waiting != waiting_.end()) {
    // Also taken out first: a callback that asks for the path again finds the cached texture, or
    // starts a new job after a failure, instead of joining a list already being served.
    callbacks = std::move(waiting->second);
    waiting_.erase(waiting);
  }
  // A synchronous load of the same file may have won the race; keep that texture.
  RefPtr<Texture2D> texture;
  auto cached = textures_.find(key);
  if (cached != textures_.end()) {
    texture = cached->second;
  } else if (!image.isEmpty()) {
    auto* made = new Texture2D();
    if (made->init(image, key)) {
      textures_.emplace(key, made);
      texture = made;
    }
    made->release();
  }
  for (auto& callback : callbacks)
    if (callback) callback(texture.get());
}

void TextureCache::unbindImageAsync(const std::string& path) {
  auto it = waiting_.find(keyFor(path));
  if (it == waiting_.end()) return;
  // Emptied, not erased: the entry still marks the load as under way, so a later request joins it.
  // This silences everyone waiting for the path, not one caller.
  for (auto& callback : it->second) callback = nullptr;
}

void TextureCache::unbindAllImageAsync() {
  for (auto& [key, callbacks] : waiting_)
    for (auto& callback : callbacks) callback = nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  it = textures_.find(keyFor(key));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.get() == texture)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
  // Loads still under way are not cancelled and fill the cache again when delivered.
  textures_.clear();
  packed_.clear();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference. A texture held by a queued callback as well
    // counts 2 and stays.
    if (it->second->getReferenceCount() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

std::size_t TextureCache::getTotalBytes() const {
  std::size_t total = 0;
  for (const auto& [key, texture] : textures_) total += texture->getByteSize();
  return total;
}

std::string TextureCache::getCachedTextureInfo() const {
  std::ostringstream out;
  for (const auto& [key, texture] : textures_) {
    out << '"' << key << "\" " << texture->getPixelsWide() << " x " << texture->getPixelsHigh()
        << ", " << texture->getByteSize() << " bytes, references " << texture->getReferenceCount()
        << '\n';
  }
  out << "textures: " << textures_.size() << ", bytes: " << getTotalBytes() << '\n';
  return out.str();
}

}  // namespace engine
