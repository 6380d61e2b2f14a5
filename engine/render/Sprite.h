#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/TrimmedQuads.h"
#include "engine/render/Vertex.h"

namespace engine {

class GLProgramState;
class Renderer;
class SpriteFrame;
class Texture2D;
struct RenderState;

// A node showing a region of a texture, tinted by its displayed colour and opacity.
//
// Content size = the region's size; the anchor and transform of the node place it. A sprite
// whose file is missing is still created: it has no texture, a zero size, and draws nothing,
// so callers that position it carry on unharmed.
//
// A sprite of a large picture with empty cells (CoverageMap) fills only the cells that hold
// texels, in a few quads with the pixels of its one quad (TrimmedQuads), and draws the cells
// that are wholly opaque without blending while it is fully opaque itself. It culls on its
// whole rectangle all the same.
class Sprite : public Node {
 public:
  // Empty: no texture until one is set.
  static Sprite* create();
  // The whole image (through the TextureCache).
  static Sprite* create(const std::string& filename);
  // `rect` in texels from the top-left of the image.
  static Sprite* create(const std::string& filename, const Rect& rect);
  // Null only for a null texture.
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  Sprite() = default;

  bool init() override;
  virtual bool init(const std::string& filename);
  virtual bool init(const std::string& filename, const Rect& rect);
  // Null for a null texture.
  virtual bool init(Texture2D* texture);
  virtual bool init(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool init(SpriteFrame* frame);

  // ---- texture and region ---------------------------------------------------------------
  // A new texture shows whole (the region becomes the texture's size). Null clears it.
  virtual void setTexture(Texture2D* texture);
  // From the TextureCache; a missing file leaves the sprite without texture.
  void setTexture(const std::string& filename);
  Texture2D* getTexture() const { return texture_.get(); }
  // The file the sprite shows: the packed picture's file when its texture is a shared page
  // (TexturePageGroup), else the texture's own file (empty for textures made from pixels).
  const std::string& getTexturePath() const;
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  virtual void setSpriteFrame(SpriteFrame* frame);
  // A new frame describing what the sprite shows now.
  SpriteFrame* getSpriteFrame() const;
  bool isFrameDisplayed(SpriteFrame* frame) const;

  // ---- appearance -------------------------------------------------------------------------
  void setFlippedX(bool flipped);
  bool isFlippedX() const { return flippedX_; }
  void setFlippedY(bool flipped);
  bool isFlippedY() const { return flippedY_; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // The program and uniforms the sprite draws with; null goes back to the standard one.
  void setGLProgramState(GLProgramState* state);
  GLProgramState* getGLProgramState() const { return programState_.get(); }

  // ---- drawing ----------------------------------------------------------------------------
  // The quad in the sprite's own space, with the current displayed colour.
  const Quad& getQuad();
  // Culling: whether the sprite shows in the frame at all. Recomputed when the transform or
  // the region changed (VISIT_TRANSFORM_DIRTY), cached otherwise.
  bool checkVisibility(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags);
  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;

 protected:
  // Rebuilds positions and texture coordinates of the quad from region, size and flips.
  virtual void updateQuad();
  // Cuts the region into the pieces it draws when its texture has a coverage map.
  void updateTrim();
  // Writes the pieces in world space (the sprite is in the frame).
  void drawTrimmed(Renderer* renderer, const AffineTransform& transform, RenderState state);
  void updateQuadColor();
  // Shows a file (packed or not) whole; false when it is missing.
  bool showFile(const std::string& filename);
  // Texture coordinates of the region's corners (bl, br, tl, tr) after flips and rotation.
  void regionTexCoords(const Rect& region, float uv[4][2]) const;

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  bool flippedX_ = false;
  bool flippedY_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  RefPtr<GLProgramState> programState_;
  // The program state is the standard one: only it samples no more than the quad's texels.
  bool standardProgram_ = true;
  TrimmedQuads trim_;
  Quad quad_;
  Color4B quadColor_{255, 255, 255, 255};
  bool geometryDirty_ = true;
  bool insideFrame_ = true;
  // The region shows only opaque texels even where its texture (a shared page) does not.
  bool regionOpaque_ = false;
  // The packed picture's file while the texture is a shared page.
  std::string packedPath_;
  Size cullDesignSize_;
};

}  // namespace engine
