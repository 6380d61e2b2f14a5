#include "engine/render/TexturePageGroup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

struct Placement {
  std::size_t image = 0;
  int x = 0;  // of the picture itself, inside its border
  int y = 0;
};

// Copies `image` to (x, y) of the page and repeats its outermost texels into the one-texel
// border around it.
void blit(std::vector<std::uint8_t>& page, int pageWidth, const Image& image, int x, int y) {
  const int w = image.getWidth(), h = image.getHeight();
  const std::uint8_t* src = image.getData().data();
  const auto row = [&](int py) {
    return page.data() + (static_cast<std::size_t>(py) * pageWidth) * 4;
  };
  for (int r = -1; r <= h; ++r) {
    const int sr = std::clamp(r, 0, h - 1);
    const std::uint8_t* in = src + static_cast<std::size_t>(sr) * w * 4;
    std::uint8_t* out = row(y + r) + static_cast<std::size_t>(x) * 4;
    std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
    std::memcpy(out - 4, in, 4);
    std::memcpy(out + static_cast<std::size_t>(w) * 4, in + static_cast<std::size_t>(w - 1) * 4, 4);
  }
}

// Every page starts with a patch of white texels (2 × 2 inside its repeated border) that
// colour layers draw from, so that they batch with the page's pictures.
constexpr int WHITE_CELL = 4;

bool opaquePixels(const Image& image) {
  const auto& d = image.getData();
  for (std::size_t i = 3; i < d.size(); i += 4)
    if (d[i] != 255) return false;
  return true;
}

}  // namespace

TexturePageGroup* TexturePageGroup::create(const std::string& name, int pageSize) {
  return createRef<TexturePageGroup>(name, pageSize);
}

bool TexturePageGroup::init(const std::string& name, int pageSize) {
  if (pageSize < 64) return false;
  name_ = name;
  pageSize_ = pageSize;
  return true;
}

TexturePageGroup::~TexturePageGroup() { releasePages(); }

void TexturePageGroup::releasePages() {
  ++generation_;
  if (TextureCache* cache = TextureCache::getExistingInstance()) cache->removePacked(this);
  keys_.clear();
  pages_.clear();
}

Texture2D* TexturePageGroup::getPage(std::size_t index) const {
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

std::size_t TexturePageGroup::getPageBytes() const {
  std::size_t total = 0;
  for (const auto& page : pages_) total += page->getByteSize();
  return total;
}

std::string TexturePageGroup::copyName(const std::string& file, const std::string& tag) {
  const std::string key = TextureCache::keyFor(file);
  return key.empty() ? std::string() : key + "#" + tag;
}

int TexturePageGroup::addImages(const std::vector<std::string>& files, const Copies& copies) {
  std::vector<std::unique_ptr<Image>> decoded;
  std::vector<std::pair<std::string, const Image*>> named;
  for (const auto& file : files) {
    const std::string key = TextureCache::keyFor(file);
    if (key.empty()) continue;
    auto image = std::make_unique<Image>();
    if (!image->initWithImageFile(key)) continue;
    named.emplace_back(file, image.get());
    decoded.push_back(std::move(image));
  }
  return addDecodedImages(named, copies);
}

void TexturePageGroup::addImagesAsync(const std::vector<std::string>& files,
                                      std::function<void(int)> done, Copies copies) {
  // What the decodes share: their pictures in the order asked, and how many are still out.
  struct Load {
    RefPtr<TexturePageGroup> group;
    unsigned generation = 0;
    std::vector<std::pair<std::string, std::shared_ptr<const Image>>> images;
    std::size_t outstanding = 0;
    std::function<void(int)> done;
    Copies copies;
  };
  auto load = std::make_shared<Load>();
  load->group = this;
  load->generation = generation_;
  load->done = std::move(done);
  load->copies = std::move(copies);
  load->outstanding = files.size();
  for (const auto& file : files) load->images.emplace_back(file, nullptr);
  ++loading_;
  const auto finish = [](Load& state) {
    TexturePageGroup* group = state.group.get();
    --group->loading_;
    int packed = 0;
    if (state.generation == group->generation_) {
      std::vector<std::pair<std::string, const Image*>> named;
      for (const auto& [name, image] : state.images)
        if (image) named.emplace_back(name, image.get());
      packed = group->addDecodedImages(named, state.copies);
    }
    if (state.done) state.done(packed);
  };
  if (files.empty()) {
    // Still later, like every other outcome.
    Director::getInstance()->performInMainThread([load, finish] { finish(*load); });
    return;
  }
  TextureCache* cache = TextureCache::getInstance();
  for (std::size_t i = 0; i < files.size(); ++i)
    cache->decodeImageAsync(files[i], [load, finish, i](std::shared_ptr<const Image> image) {
      load->images[i].second = std::move(image);
      if (--load->outstanding == 0) finish(*load);
    });
}

int TexturePageGroup::addDecodedImages(
    const std::vector<std::pair<std::string, const Image*>>& given, const Copies& copies) {
  TextureCache* cache = TextureCache::getInstance();
  // Cache keys: names resolve as sprites will ask for them; pictures without a file keep theirs.
  std::vector<std::pair<std::string, const Image*>> images = given;
  std::vector<std::string> keys(images.size());
  std::vector<float> densities(images.size(), 1.f);
  for (std::size_t i = 0; i < images.size(); ++i) {
    keys[i] = TextureCache::keyFor(images[i].first);
    if (keys[i].empty())
      keys[i] = images[i].first;
    else
      densities[i] = FileSystem::getInstance()->getResolutionScale(keys[i]);
  }
  // The copies follow, at the density of the picture each was made from.
  std::vector<std::unique_ptr<Image>> made;
  if (copies.recolour) {
    for (std::size_t i = 0; i < given.size(); ++i) {
      const std::string name = copyName(given[i].first, copies.tag);
      if (name.empty() || !given[i].second || (copies.wanted && !copies.wanted(given[i].first)))
        continue;
      auto copy = std::make_unique<Image>(*given[i].second);
      copies.recolour(*copy);
      images.emplace_back(name, copy.get());
      keys.push_back(name);
      densities.push_back(densities[i]);
      made.push_back(std::move(copy));
    }
  }
  // What can go on a page: not too large, not already packed, each key once.
  std::vector<std::size_t> order;
  const int limit = pageSize_ / 2;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image* image = images[i].second;
    if (keys[i].empty() || !image || image->isEmpty() || image->getWidth() + 2 > limit ||
        image->getHeight() + 2 > limit || cache->findPacked(keys[i]))
      continue;
    bool repeated = false;
    for (std::size_t j : order) repeated = repeated || keys[j] == keys[i];
    if (!repeated) order.push_back(i);
  }
  // A page has one density, as a texture of one file has: pictures of a resolution folder
  // and plain ones (a set that lacks some pictures at the denser scale) go on separate pages,
  // and each keeps the size in points its own texture would give it.
  std::vector<float> scales;
  for (std::size_t i : order)
    if (std::find(scales.begin(), scales.end(), densities[i]) == scales.end())
      scales.push_back(densities[i]);
  int packed = 0;
  for (float scale : scales) {
    std::vector<std::size_t> ofScale;
    for (std::size_t i : order)
      if (densities[i] == scale) ofScale.push_back(i);
    packed += packPages(images, keys, ofScale, scale);
  }
  return packed;
}

int TexturePageGroup::packPages(const std::vector<std::pair<std::string, const Image*>>& images,
                                const std::vector<std::string>& keys,
                                std::vector<std::size_t> order, float density) {
  TextureCache* cache = TextureCache::getInstance();
  // Tallest first: shelves waste least.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return images[a].second->getHeight() > images[b].second->getHeight();
  });

  // Shelves `width` texels wide from picture `from` on: the placements of one page, its size,
  // and where the next page starts.
  struct Fill {
    std::vector<Placement> placed;
    int width = 0;
    int height = 0;
    std::size_t next = 0;
  };
  const auto fill = [&](int width, std::size_t from) {
    Fill out;
    int x = WHITE_CELL, y = 0, shelf = WHITE_CELL, usedWidth = WHITE_CELL;
    out.next = from;
    while (out.next < order.size()) {
      const Image& image = *images[order[out.next]].second;
      const int w = image.getWidth() + 2, h = image.getHeight() + 2;
      if (x + w > width) {
        y += shelf;
        x = 0;
        shelf = 0;
      }
      if (x + w > width || y + h > pageSize_) break;
      out.placed.push_back({order[out.next], x + 1, y + 1});
      x += w;
      shelf = std::max(shelf, h);
      usedWidth = std::max(usedWidth, x);
      ++out.next;
    }
    out.width = usedWidth;
    out.height = y + shelf;
    return out;
  };

  int packed = 0;
  std::size_t next = 0;
  while (next < order.size()) {
    // Fill one page: as full as the page size allows, or, when everything left fits, on the
    // shelf width that leaves the smallest page (a screen's few pictures on a full-width shelf
    // would waste most of it under the short ones).
    Fill best = fill(pageSize_, next);
    if (best.next == order.size()) {
      for (int width = pageSize_ * 7 / 8; width >= 64; width = width * 7 / 8) {
        Fill narrower = fill(width, next);
        if (narrower.next != order.size()) break;
        if (static_cast<long>(narrower.width) * narrower.height <
            static_cast<long>(best.width) * best.height)
          best = std::move(narrower);
      }
    }
    next = best.next;
    std::vector<Placement>& placed = best.placed;
    const int pageWidth = best.width, pageHeight = best.height;
    if (placed.empty() || pageWidth <= 0 || pageHeight <= 0) break;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pageWidth) * pageHeight * 4, 0);
    for (int r = 0; r < WHITE_CELL; ++r)
      std::memset(pixels.data() + static_cast<std::size_t>(r) * pageWidth * 4, 255,
                  static_cast<std::size_t>(WHITE_CELL) * 4);
    for (const Placement& p : placed) blit(pixels, pageWidth, *images[p.image].second, p.x, p.y);
    RefPtr<Texture2D> page(Texture2D::createWithData(pixels.data(), pageWidth, pageHeight));
    if (!page) break;
    // The middle of the patch: every texel a filter reaches there is white.
    page->setWhiteTexel(Vec2{static_cast<float>(WHITE_CELL / 2) / static_cast<float>(pageWidth),
                             static_cast<float>(WHITE_CELL / 2) / static_cast<float>(pageHeight)});
    // Rectangles on the page are in its points, as they are on a picture's own texture.
    page->setContentScale(density);
    pages_.push_back(page);
    for (const Placement& p : placed) {
      const Image& image = *images[p.image].second;
      TextureCache::PackedPicture picture;
      picture.page = page;
      picture.rect = Rect{static_cast<float>(p.x) / density, static_cast<float>(p.y) / density,
                          static_cast<float>(image.getWidth()) / density,
                          static_cast<float>(image.getHeight()) / density};
      picture.opaque = opaquePixels(image);
      picture.group = this;
      cache->addPacked(keys[p.image], std::move(picture));
      keys_.push_back(keys[p.image]);
      ++packed;
    }
  }
  return packed;
}

}  // namespace engine
