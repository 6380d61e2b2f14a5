#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/TextPageSlot.h"
#include "engine/render/Vertex.h"

namespace engine {

class Renderer;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A TrueType font at a size. Font files resolve through the engine's file search paths.
struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 12.f;
  // Outline width in points (0: none); its colour is the label's outline colour.
  int outlineSize = 0;
  bool bold = false;
  bool italics = false;
  bool underline = false;
  bool strikethrough = false;

  TTFConfig() = default;
  TTFConfig(const std::string& path, float size, int outline = 0)
      : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

// Text drawn with TrueType fonts (through the FontRasterizer), rasterised into one bitmap and
// drawn as one quad. The bitmap goes on a shared text page (TextPageAtlas), so that the labels
// of a screen draw from one texture and batch; one too large for a page gets a texture of its
// own.
//
// Layout and content size are in design points and do not depend on the window. The pixels
// are rasterised at the window's pixel scale (font size × the renderer's content scale) and
// drawn scaled back to design size, so text is as sharp at 1536 × 2048 as at 720 × 1280; a
// draw at another scale (the window was resized) rasterises again.
//
// Any UTF-8 text: a character the label's font lacks is drawn with the first fallback font
// that has it (DejaVu Sans for Latin, Greek and Cyrillic, Noto Sans CJK for Korean, Japanese
// and Chinese). Line breaks ('\n') always break; with a box width (dimensions or max line
// width) and wrapping on, lines also break between words (and between CJK characters).
//
// Content size: the box when dimensions are set (a zero height follows the text), else the
// text's own extent. Alignment places the text in the box. Overflow decides what happens
// when the text does not fit the box: NONE draws past it, CLAMP cuts it at the box, SHRINK
// lowers the font size until it fits, RESIZE_HEIGHT grows the box's height.
//
// The text colour applies to the glyphs; the node's colour and opacity tint the whole label
// (outline and shadow too). A font file that cannot be opened falls back to the system font,
// so a label always shows its text.
class Label : public Node {
 public:
  Label() = default;
  enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };

  static Label* create();
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              int maxLineWidth = 0);
  // `font` is a font file or a family name; names that are not files use the system font.
  static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                     float fontSize, const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);

  bool init() override;

  // ---- font -------------------------------------------------------------------------------
  // False (and nothing changes) for an empty path or a size below 1.
  bool setTTFConfig(const TTFConfig& config);
  const TTFConfig& getTTFConfig() const { return config_; }
  void setSystemFontName(const std::string& font);
  const std::string& getSystemFontName() const { return systemFontName_; }
  void setSystemFontSize(float size);
  float getSystemFontSize() const { return config_.fontSize; }
  // The size the text is drawn at (below the configured one after shrinking).
  float getRenderingFontSize() const { return renderingFontSize_; }
  // The path of the default font, or empty when none is installed.
  static const std::string& getDefaultFontPath();

  // ---- text and box -----------------------------------------------------------------------
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  std::string getDumpText() const override { return text_; }
  void setDimensions(float width, float height);
  Size getDimensions() const { return {boxWidth_, boxHeight_}; }
  void setWidth(float width) { setDimensions(width, boxHeight_); }
  void setHeight(float height) { setDimensions(boxWidth_, height); }
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return maxLineWidth_; }
  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }
  void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlignment_, v); }
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }
  void setOverflow(Overflow overflow);
  Overflow getOverflow() const { return overflow_; }
  void enableWrap(bool enable);
  bool isWrapEnabled() const { return wrap_; }
  // Extra points between lines (may be negative).
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return lineSpacing_; }
  // Distance from one baseline to the next at the rendering size.
  float getLineHeight() const { return lineHeight_; }
  int getStringNumLines() const { return lineCount_; }
  // Width and height of the laid-out text itself (not the box).
  Size getTextSize() const { return textSize_; }

  // ---- colour and effects -----------------------------------------------------------------
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  // outlineSize < 0 keeps the configured size (or 1 when none).
  void enableOutline(const Color4B& color, int outlineSize = -1);
  const Color4B& getOutlineColor() const { return outlineColor_; }
  int getOutlineSize() const { return config_.outlineSize; }
  // `offset` in points (y up: (0, -6) puts the shadow below); `blurRadius` in points.
  void enableShadow(const Color4B& color = Color4B{0, 0, 0, 128},
                    const Size& offset = Size{2.f, -2.f}, int blurRadius = 0);
  bool isShadowEnabled() const { return shadow_; }
  const Color4B& getShadowColor() const { return shadowColor_; }
  const Size& getShadowOffset() const { return shadowOffset_; }
  int getShadowBlurRadius() const { return shadowBlur_; }
  // Removes outline and shadow.
  void disableEffect();
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  // ---- drawing ----------------------------------------------------------------------------
  // Rasterises now if anything changed (drawing does it on its own).
  void updateContent();
  // Pixels per design point the text is rasterised at (drawing follows the renderer's
  // content scale; clamped to 0.5 … 4).
  void setRasterScale(float scale);
  float getRasterScale() const { return rasterScale_; }
  // The texture the text is drawn from (after updateContent): a shared text page or the
  // label's own; null for an empty text.
  Texture2D* getTexture() const { return slot_ ? slot_.getTexture() : ownTexture_.get(); }
  // The rasterised text's rectangle in texels of getTexture() (from its top-left): its pixel
  // size is the text's size at the raster scale.
  Rect getTextureRect() const;
  bool isOnTextPage() const { return static_cast<bool>(slot_); }
  void draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) override;

 protected:
  ~Label() override;

 private:
  struct Layout;
  // A label with text, box and alignment set, not laid out yet.
  static Label* createBoxed(const std::string& text, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
  // Measures the text (no rasterising) and sets the content size.
  void relayout();
  void rasterize();
  float effectiveBoxWidth() const;

  std::string text_;
  TTFConfig config_;
  std::string systemFontName_;
  bool systemFont_ = false;
  float boxWidth_ = 0.f;
  float boxHeight_ = 0.f;
  float maxLineWidth_ = 0.f;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;
  Overflow overflow_ = Overflow::NONE;
  bool wrap_ = true;
  float lineSpacing_ = 0.f;

  Color4B textColor_{255, 255, 255, 255};
  Color4B outlineColor_{0, 0, 0, 255};
  bool shadow_ = false;
  Color4B shadowColor_{0, 0, 0, 128};
  Size shadowOffset_;
  int shadowBlur_ = 0;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;

  // Results of the layout.
  float renderingFontSize_ = 12.f;
  float lineHeight_ = 0.f;
  int lineCount_ = 0;
  Size textSize_;
  bool contentDirty_ = true;
  float rasterScale_ = 1.f;
  std::unique_ptr<Layout> layout_;
  // The label's font and its fallbacks, as resolved files.
  std::vector<std::string> fontPaths_;
  // The rasterised text: a place on a text page, or (too large for one) a texture of its own.
  TextPageSlot slot_;
  RefPtr<Texture2D> ownTexture_;
  Quad quad_;
  Color4B quadColor_;
};

}  // namespace engine
