#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class Image;
class Renderer;
class Sprite;
class Texture2D;

// An offscreen picture: nodes visited between begin() and end() draw into its texture instead
// of the frame. It shows through its sprite (a child, upright), so a RenderTexture in the scene
// draws what was rendered into it.
//
// Without a device (the null renderer) the texture has no storage and begin/end only redirect
// the counting. The picture is lost with the GL context (it comes back cleared).
class RenderTexture : public Node, public DeviceResource {
 public:
  RenderTexture() = default;
  // Sizes in points (one texel each); null for an empty size.
  static RenderTexture* create(int width, int height);
  bool init(int width, int height);

  // Redirects `renderer` (the Director's when null) into the texture, cleared to `clear` when
  // `clearFirst`. False when there is nothing to draw into (no renderer, or the device could
  // not make the target): what is drawn then goes where it would have gone anyway. A begin
  // that returned true needs its end.
  bool begin(Renderer* renderer = nullptr, const Color4F& clear = Color4F{0, 0, 0, 0},
             bool clearFirst = true);
  void end();
  // begin, visit `node` as if it were at the root, end.
  void renderNode(Node* node, Renderer* renderer = nullptr,
                  const Color4F& clear = Color4F{0, 0, 0, 0});

  Sprite* getSprite() const { return sprite_; }
  Texture2D* getTexture() const { return texture_.get(); }

  void releaseDeviceObjects() override;
  void restoreDeviceObjects() override;

 protected:
  ~RenderTexture() override;

 private:
  RefPtr<Texture2D> texture_;
  Sprite* sprite_ = nullptr;  // child
  std::uint32_t target_ = 0;
  Renderer* active_ = nullptr;
};

}  // namespace engine
