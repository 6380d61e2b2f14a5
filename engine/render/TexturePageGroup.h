#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Image;
class Texture2D;

// The pictures one screen loads, packed into shared texture pages so that its sprites share a
// texture and batch: a board of 80 tiles or a map of 34 markers draws in a handful of calls
// instead of one call per picture. The files on disk stay one per picture.
//
// Usage, in a screen:
//
//   // when the screen is built (before its sprites are made):
//   pages_ = TexturePageGroup::create("puzzle");            // RefPtr<TexturePageGroup> pages_;
//   pages_->addImages({"images/tiles/t01.png", "images/tiles/t02.png", ...});
//   // then as usual; a packed file resolves to its page and its rectangle in it:
//   Sprite* tile = Sprite::create("images/tiles/t01.png");
//   // when the screen closes (or in its destructor, by letting pages_ go):
//   pages_->releasePages();
//
// While a group holds a picture, every lookup of that file through the TextureCache
// (Sprite::create / setTexture(file) / initWithFile, SpriteFrame::create(file[, rect])) gives
// the page and the picture's rectangle in it (a frame's rectangle is moved by the picture's
// place on the page). Sprites made from it keep the page alive while they live; releasing the
// group removes its pictures from the cache and drops its own hold on the pages, so the pages
// go with the screen's last sprite. A file already packed by another live group is not packed
// twice. Pictures too large for a page (either side above half of it) are not packed: they
// load as their own texture through the cache as before.
//
// Packing: shelves by decreasing height, a one-texel border around each picture repeating its
// edge texels, so that filtering at a picture's edge sees what clamping its own texture would.
// A page holds pictures of one density (a resolution folder's pictures and plain ones go on
// separate pages), and a picture on it measures in points what its own texture would.
// Main thread only.
class TexturePageGroup : public Ref {
 public:
  // The page size is the largest side of a page (pages are trimmed to what they hold).
  static constexpr int DEFAULT_PAGE_SIZE = 2048;

  static TexturePageGroup* create(const std::string& name, int pageSize = DEFAULT_PAGE_SIZE);
  TexturePageGroup() = default;
  ~TexturePageGroup() override;
  bool init(const std::string& name, int pageSize = DEFAULT_PAGE_SIZE);

  // Copies of some pictures changed by a recolouring (grey copies of a map's markers, say),
  // packed beside the pictures on their pages and found under copyName(file, tag) as the
  // pictures are under their files: Sprite::create(copyName(file, "grey")).
  struct Copies {
    std::string tag;
    std::function<void(Image&)> recolour;
    // Which of the files get a copy, by the name they were given; null: all of them.
    std::function<bool(const std::string&)> wanted;
  };
  // The name of a file's copy: its cache key and the tag. Empty for a file that resolves to
  // nothing.
  static std::string copyName(const std::string& file, const std::string& tag);

  // Decodes the files and packs them into new pages of this group (and the copies asked for).
  // Returns how many pictures were packed, copies included; missing or undecodable files and
  // pictures too large for a page are skipped (the latter still load on their own when asked
  // for).
  int addImages(const std::vector<std::string>& files, const Copies& copies = {});
  // The same, with the decoding on the texture cache's background thread: the pictures are
  // packed on the main thread once the last one is decoded, then `done` (may be empty) gets
  // how many were packed. Until then lookups of the files load them on their own as usual.
  // The group stays alive until it has packed; released before that, it packs nothing (and
  // `done` gets 0).
  void addImagesAsync(const std::vector<std::string>& files, std::function<void(int)> done,
                      Copies copies = {});
  // Whether an addImagesAsync is still decoding.
  bool isLoading() const { return loading_ > 0; }

  // Packs pictures already decoded, under the given cache names (the names a sprite would
  // ask for). The same rules.
  int addDecodedImages(const std::vector<std::pair<std::string, const Image*>>& images,
                       const Copies& copies = {});

  // Removes this group's pictures from the cache and lets go of its pages.
  void releasePages();

  const std::string& getName() const { return name_; }
  std::size_t getPageCount() const { return pages_.size(); }
  Texture2D* getPage(std::size_t index) const;
  // Cache keys (resolved paths) of the packed pictures.
  const std::vector<std::string>& getPackedKeys() const { return keys_; }
  // Bytes of texel storage of the pages.
  std::size_t getPageBytes() const;

 private:
  // Packs the pictures `order` picks, all of one density (texels per point), into new pages.
  int packPages(const std::vector<std::pair<std::string, const Image*>>& images,
                const std::vector<std::string>& keys, std::vector<std::size_t> order,
                float density);

  std::string name_;
  // addImagesAsync calls still decoding.
  int loading_ = 0;
  // Bumped by releasePages, so that a load begun before it packs nothing.
  unsigned generation_ = 0;
  int pageSize_ = DEFAULT_PAGE_SIZE;
  std::vector<RefPtr<Texture2D>> pages_;
  std::vector<std::string> keys_;
};

}  // namespace engine
