#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Image;
class Texture2D;
class TexturePageGroup;

// Textures by file, loaded once and shared.
//
// Names resolve through the engine's file search paths (FileSystem::fullPathForFilename); the
// resolved path is the cache key, so "images/a.png" and its full path are the same texture.
// A missing or undecodable file yields null and nothing is cached.
//
// Background loads: a worker thread decodes, the main thread uploads (through the Director's
// main-thread queue) and calls back. Requests for a file that is already being decoded join
// that decode: one decode, every callback. Callbacks always run on the main thread, after the
// call that asked (even when the texture is already cached), in the order they were asked.
//
// Main thread only, except where noted. Destroy the cache before the Director: destroying it
// stops the worker, and results not yet delivered are dropped without calling back.
class TextureCache {
 public:
  using Callback = std::function<void(Texture2D*)>;

  static TextureCache* getInstance();
  // The cache when it exists, without making one.
  static TextureCache* getExistingInstance();
  static void destroyInstance();

  // A picture packed into a shared page by a TexturePageGroup: the page and the picture's
  // rectangle in it (texels from the top-left).
  struct PackedPicture {
    RefPtr<Texture2D> page;
    Rect rect;
    // Every texel of the picture is opaque.
    bool opaque = false;
    const TexturePageGroup* group = nullptr;
  };
  // The packed picture of a file name (resolved through the search paths), or null.
  const PackedPicture* findPacked(const std::string& name) const;
  // For TexturePageGroup: registers and forgets a group's pictures, by cache key.
  void addPacked(const std::string& key, PackedPicture picture);
  void removePacked(const TexturePageGroup* group);
  std::size_t getPackedCount() const { return packed_.size(); }
  // The cache key of a name: its resolved path, or empty when it resolves to nothing.
  static std::string keyFor(const std::string& name);

  // Decodes and uploads now, or returns the cached texture. Null when the file is missing.
  Texture2D* addImage(const std::string& path);
  // Caches a texture made from pixels under `key` (replacing an older one of that key).
  Texture2D* addImage(const Image& image, const std::string& key);
  // Loads in the background; `callback` (may be empty) receives the texture, or null.
  void addImageAsync(const std::string& path, Callback callback);
  using ImageCallback = std::function<void(std::shared_ptr<const Image>)>;
  // Decodes in the background and hands the pixels to `callback` on the main thread (null when
  // the file is missing or undecodable); nothing is cached or uploaded. For pictures that go
  // somewhere other than a texture of their own (TexturePageGroup).
  void decodeImageAsync(const std::string& path, ImageCallback callback);
  // Drops the callbacks still waiting for `path` (the decode finishes and is cached anyway).
  void unbindImageAsync(const std::string& path);
  void unbindAllImageAsync();

  // Null when not cached.
  Texture2D* getTextureForKey(const std::string& key) const;
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  // Also forgets every packed picture (their groups keep their pages until released).
  void removeAllTextures();
  // Removes the textures nothing but the cache holds.
  void removeUnusedTextures();

  // ---- memory -------------------------------------------------------------------------------
  std::size_t getTextureCount() const { return textures_.size(); }
  // Bytes of texel storage of the cached textures.
  std::size_t getTotalBytes() const;
  // Files being decoded in the background.
  std::size_t getPendingAsyncCount() const { return waiting_.size() + decoding_.size(); }
  // One line per texture ("path" w × h, bytes, references) and a total line.
  std::string getCachedTextureInfo() const;

 private:
  struct Worker;
  TextureCache();
  ~TextureCache();
  void deliver(const std::string& key, Image& image);
  void deliverDecoded(std::uint64_t id, const std::shared_ptr<Image>& image);
  void startWorker();

  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  std::unordered_map<std::string, PackedPicture> packed_;
  // Callbacks waiting for a background decode, by key.
  std::unordered_map<std::string, std::vector<Callback>> waiting_;
  // Callbacks waiting for a decode-only job, by job.
  std::unordered_map<std::uint64_t, ImageCallback> decoding_;
  std::uint64_t lastDecodeId_ = 0;
  std::shared_ptr<Worker> worker_;
};

}  // namespace engine
