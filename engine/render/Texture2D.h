#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class CoverageMap;
class Image;

// An RGBA8 texture.
//
// Alpha convention: every texture holds PREMULTIPLIED alpha. Images are premultiplied when they
// are decoded, text is rasterised premultiplied, and every node blends with
// (ONE, ONE_MINUS_SRC_ALPHA) and premultiplied vertex colours. There is no per-texture switch:
// one convention means no dark fringes from mixing the two and no per-node bookkeeping.
//
// One texel is one design point, except for a texture made from a file of a resolution folder
// (FileSystem::getResolutionScale): a picture drawn twice as dense keeps the size of the plain
// picture, so its content size is its pixel size divided by that scale, and texture rectangles
// (sprites, frames) are given in those points.
//
// Without a current GraphicsDevice (the null renderer) a texture keeps its size and the means
// to rebuild itself, and owns no handle. Textures survive a lost context: one made from a file
// decodes the file again, one made from pixels keeps a copy of them.
class Texture2D : public Ref, public DeviceResource {
 public:
  Texture2D();
  ~Texture2D() override;

  // Autoreleased, or null for an empty image.
  static Texture2D* createWithImage(const Image& image);
  // Premultiplied RGBA8, rows from the top.
  static Texture2D* createWithData(const std::uint8_t* rgba, int width, int height);

  // `sourcePath` (the resolved file path) lets the texture reload itself after a lost context.
  bool init(const Image& image, const std::string& sourcePath = {});
  bool init(const std::uint8_t* rgba, int width, int height);
  // The same, taking the pixels over instead of copying them (for large buffers made only for
  // the texture, like a text page's). False when the buffer is not width × height × 4 bytes.
  bool init(std::vector<std::uint8_t>&& rgba, int width, int height);
  // Storage with undefined content that is not kept (render targets draw into it).
  bool initWithSize(int width, int height);
  // Replaces a region (same convention); the kept copy follows when the texture keeps one.
  void updateWithData(const std::uint8_t* rgba, int x, int y, int width, int height);

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const {
    return {static_cast<float>(width_) / contentScale_,
            static_cast<float>(height_) / contentScale_};
  }
  // Texels per design point (1 unless the file came from a resolution folder).
  float getContentScale() const { return contentScale_; }
  void setContentScale(float scale) { contentScale_ = scale > 0.f ? scale : 1.f; }
  bool hasPremultipliedAlpha() const { return true; }
  // Every texel has alpha 255 (known from the pixels it was made from; false for storage
  // drawn into). Opaque geometry draws without blending.
  bool isOpaque() const { return opaque_; }
  // A point (texture coordinates) where the texture samples pure opaque white, even filtered:
  // untextured geometry can draw from it with the colour it would have without texture, and
  // so join a batch of this texture (texture pages keep such a patch). False when there is none.
  bool getWhiteTexel(Vec2& uv) const {
    uv = whiteTexel_;
    return hasWhiteTexel_;
  }
  void setWhiteTexel(const Vec2& uv) {
    whiteTexel_ = uv;
    hasWhiteTexel_ = true;
  }
  // The device handle; 0 without a device.
  std::uint32_t getName() const { return handle_; }
  const std::string& getPath() const { return path_; }

  // Smooth (default) or pixelated sampling.
  void setAntiAliasTexParameters() { setFilter(TextureFilter::LINEAR); }
  void setAliasTexParameters() { setFilter(TextureFilter::NEAREST); }
  void setFilter(TextureFilter filter);
  TextureFilter getFilter() const { return filter_; }

  // Bytes of texel storage this texture accounts for (width × height × 4).
  std::size_t getByteSize() const;
  // Over every live, initialised texture.
  static std::size_t getTotalBytes();
  static std::size_t getLiveTextureCount();

  void releaseDeviceObjects() override;
  void restoreDeviceObjects() override;

  // Which cells of the texture are empty or opaque, for a texture made from a large picture
  // (CoverageMap); null otherwise, and after updateWithData. A map is never changed, only
  // replaced: whoever keeps a reference to the one it used sees a change by comparing.
  const std::shared_ptr<const CoverageMap>& getCoverage() const { return coverage_; }

 private:
  void upload(const std::uint8_t* rgba);
  void destroyHandle();
  void setSize(int width, int height);

  int width_ = 0;
  int height_ = 0;
  float contentScale_ = 1.f;
  std::uint32_t handle_ = 0;
  TextureFilter filter_ = TextureFilter::LINEAR;
  bool opaque_ = false;
  bool hasWhiteTexel_ = false;
  Vec2 whiteTexel_;
  std::string path_;
  // Pixels kept for textures that cannot be rebuilt from a file.
  std::vector<std::uint8_t> kept_;
  std::shared_ptr<const CoverageMap> coverage_;
};

}  // namespace engine
