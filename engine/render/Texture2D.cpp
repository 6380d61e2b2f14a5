/*
 * Keeps a picture's size, flags and means of rebuilding in memory, with a device handle beside
 * them when there is a device. The init overloads and initWithSize share one order: drop the old
 * handle, set the size, reset what described the old pixels, then upload. What they leave in path_
 * and kept_ decides how restoreDeviceObjects refills the texture once releaseDeviceObjects has
 * forgotten the handle: from the kept pixels, from the file, or with zeros. setSize keeps the
 * process-wide totals in step.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Create.h"
#include "engine/render/CoverageMap.h"
#include "engine/render/Image.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {
std::size_t gTotalBytes = 0;
std::size_t gLiveTextures = 0;

// Stops at the first translucent texel, which most pictures with transparency have in their
// first row; only opaque pictures are read whole.
bool allOpaque(const std::uint8_t* rgba, std::size_t pixelCount) {
  if (!rgba) return false;
  for (std::size_t i = 0; i < pixelCount; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}
}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
  destroyHandle();
  setSize(0, 0);
}

// Must run before upload, which overwrites handle_ without deleting what it named.
void Texture2D::destroyHandle() {
  if (handle_) {
    if (auto* device = GraphicsDevice::current()) device->deleteTexture(handle_);
  }
  handle_ = 0;
}

bool Texture2D::initWithSize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  destroyHandle();
  setSize(width, height);
  path_.clear();
  contentScale_ = 1.f;
  // Neither kept pixels nor a path: that is how restoreDeviceObjects recognises render-target
  // storage.
  kept_.clear();
  opaque_ = false;
  hasWhiteTexel_ = false;
  coverage_.reset();
  upload(nullptr);
  return true;
}

Texture2D* Texture2D::createWithImage(const Image& image) { return createRef<Texture2D>(image); }

Texture2D* Texture2D::createWithData(const std::uint8_t* rgba, int width, int height) {
  return createRef<Texture2D>(rgba, width, height);
}

void Texture2D::setSize(int width, int height) {
  const bool wasCounted = width_ > 0 && height_ > 0;
  if (wasCounted) {
    // The old size has to leave the totals before width_ and height_ change, because getByteSize
    // reads them. Going from 16 x 16 to 32 x 32 takes off 1024 bytes and adds 4096; the
    // destructor's setSize(0, 0) just takes off.
    gTotalBytes -= getByteSize();
    --gLiveTextures;
  }
  width_ = width;
  height_ = height;
  if (width_ > 0 && height_ > 0) {
    gTotalBytes += getByteSize();
    ++gLiveTextures;
  }
}

bool Texture2D::init(const Image& image, const std::string& sourcePath) {
  if (image.isEmpty()) return false;
  destroyHandle();
  setSize(image.getWidth(), image.getHeight());
  path_ = sourcePath;
  contentScale_ =
      sourcePath.empty() ? 1.f : FileSystem::getInstance()->getResolutionScale(sourcePath);
  // A file can be decoded again after a lost context, so a copy is held only for pixels without a
  // path.
  if (path_.empty())
    kept_ = image.getData();
  else
    kept_.clear();
  hasWhiteTexel_ = false;
  opaque_ = allOpaque(image.getData().data(), image.getData().size() / 4);
  coverage_.reset();
  if (!image.getCoverage().isEmpty())
    coverage_ = std::make_shared<const CoverageMap>(image.getCoverage());
  upload(image.getData().data());
  return true;
}

bool Texture2D::init(const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return false;
  // Widened before multiplying, so that a large picture does not overflow int.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return init(std::vector<std::uint8_t>(rgba, rgba + bytes), width, height);
}

bool Texture2D::init(std::vector<std::uint8_t>&& rgba, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return false;
  destroyHandle();
  setSize(width, height);
  path_.clear();
  contentScale_ = 1.f;
  kept_ = std::move(rgba);
  hasWhiteTexel_ = false;
  opaque_ =
      allOpaque(kept_.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  coverage_.reset();
  // rgba was moved from above; the pixels are now in kept_.
  upload(kept_.data());
  return true;
}

// A region that reaches outside the texture is refused whole, not clipped.
void Texture2D::updateWithData(const std::uint8_t* rgba, int x, int y, int width, int height) {
  if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ ||
      y + height > height_)
    return;
  // The white patch may be drawn over, and empty cells filled.
  hasWhiteTexel_ = false;
  coverage_.reset();
  // This can only turn the flag off: opaque pixels in one region say nothing of the rest.
  if (opaque_ &&
      !allOpaque(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)))
    opaque_ = false;
  if (!kept_.empty()) {
    // Rows are copied singly because the strides differ: width_ in the kept copy, width in rgba.
    // In a texture 1024 wide, a region at x 10, y 2 starts at byte (2 * 1024 + 10) * 4 = 8232.
    for (int row = 0; row < height; ++row)
      std::memcpy(kept_.data() + (static_cast<std::size_t>(y + row) * width_ + x) * 4,
                  rgba + static_cast<std::size_t>(row) * width * 4,
                  static_cast<std::size_t>(width) * 4);
  }
  if (handle_) {
    if (auto* device = GraphicsDevice::current())
      device->updateTexture(handle_, x, y, width, height, rgba);
  }
}

void Texture2D::upload(const std::uint8_t* rgba) {
  auto* device = GraphicsDevice::current();
  if (!device || width_ <= 0 || height_ <= 0) return;
  handle_ = device->createTexture(width_, height_, rgba, filter_);
}

void Texture2D::setFilter(TextureFilter filter) {
  // Remembered without a handle too, as upload passes it on when the device texture is made.
  filter_ = filter;
  if (handle_) {
    if (auto* device = GraphicsDevice::current()) device->setTextureFilter(handle_, filter);
  }
}

std::size_t Texture2D::getByteSize() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

std::size_t Texture2D::getTotalBytes() { return gTotalBytes; }
std::size_t Texture2D::getLiveTextureCount() { return gLiveTextures; }

// Nothing is deleted, as the handle went with the lost context. Zero is also what lets
// restoreDeviceObjects go ahead.
void Texture2D::releaseDeviceObjects() { handle_ = 0; }

void Texture2D::restoreDeviceObjects() {
  if (handle_ || width_ <= 0 || height_ <= 0 || !GraphicsDevice::current()) return;
  if (!kept_.empty()) {
    upload(kept_.data());
    return;
  }
  if (path_.empty()) {
    // Render-target storage: its content was lost with the context.
    std::vector<std::uint8_t> clear(getByteSize(), 0);
    upload(clear.data());
    return;
  }
  Image image;
  if (image.initWithImageFile(path_) && image.getWidth() == width_ &&
      image.getHeight() == height_) {
    // The file may have changed under the same size: the map follows what is uploaded.
    coverage_.reset();
    if (!image.getCoverage().isEmpty())
      coverage_ = std::make_shared<const CoverageMap>(image.getCoverage());
    upload(image.getData().data());
    return;
  }
  // The file vanished or changed size: keep the size and show nothing rather than garbage.
  std::vector<std::uint8_t> clear(getByteSize(), 0);
  upload(clear.data());
}

}  // namespace engine
