#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// Installed by fonts-dejavu-core and fonts-noto-cjk.
constexpr const char* kDefaultFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kBoldFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// Tried in order for characters the label's own font lacks.
constexpr const char* kFallbackFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
};
// Keeps a runaway text (or box) from asking for a texture the device cannot hold.
constexpr int kMaxCanvas = 4096;

std::string firstExisting(const char* const* begin, const char* const* end) {
  std::error_code ec;
  for (auto it = begin; it != end; ++it)
    if (std::filesystem::is_regular_file(*it, ec)) return *it;
  return {};
}

const std::vector<std::string>& fallbackFonts() {
  static const std::vector<std::string> fonts = [] {
    std::vector<std::string> found;
    std::error_code ec;
    for (const char* path : kFallbackFontCandidates)
      if (std::filesystem::is_regular_file(path, ec)) found.emplace_back(path);
    return found;
  }();
  return fonts;
}

// Open fonts by (file, outline, style). One object per file is resized as needed
// (TTF_SetFontSize) rather than one per size: shrinking tries many sizes, and a CJK face is
// large.
class FontCache {
 public:
  static FontCache& instance() {
    static FontCache cache;
    return cache;
  }

  // Null when the file cannot be opened as a font.
  TTF_Font* get(const std::string& path, int size, int outline, int style) {
    if (path.empty() || size < 1) return nullptr;
    if (!ready_) {
      if (TTF_Init() != 0) return nullptr;
      ready_ = true;
    }
    const std::string key = path + '|' + std::to_string(outline) + '|' + std::to_string(style);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      Entry entry;
      entry.font = TTF_OpenFont(path.c_str(), size);
      entry.size = size;
      if (entry.font) {
        TTF_SetFontStyle(entry.font, style);
        TTF_SetFontOutline(entry.font, outline);
        TTF_SetFontKerning(entry.font, 1);
      }
      it = fonts_.emplace(key, entry).first;
    }
    Entry& entry = it->second;
    if (entry.font && entry.size != size) {
      TTF_SetFontSize(entry.font, size);
      entry.size = size;
    }
    return entry.font;
  }

  ~FontCache() {
    for (auto& [key, entry] : fonts_)
      if (entry.font) TTF_CloseFont(entry.font);
    if (ready_) TTF_Quit();
  }

 private:
  struct Entry {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  std::unordered_map<std::string, Entry> fonts_;
  bool ready_ = false;
};

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Ideographs, kana and the like: lines may break between any two of them.
bool isCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

int styleOf(const TTFConfig& c) {
  int style = TTF_STYLE_NORMAL;
  if (c.bold) style |= TTF_STYLE_BOLD;
  if (c.italics) style |= TTF_STYLE_ITALIC;
  if (c.underline) style |= TTF_STYLE_UNDERLINE;
  if (c.strikethrough) style |= TTF_STYLE_STRIKETHROUGH;
  return style;
}

// The label's font followed by the fallbacks (without repeating the label's own file).
struct FontChain {
  std::vector<std::string> paths;
  std::vector<TTF_Font*> fonts;

  bool open(int size, int outline, int style) {
    fonts.clear();
    for (const auto& path : paths)
      fonts.push_back(FontCache::instance().get(path, size, outline, style));
    return !fonts.empty() && fonts[0];
  }
};

struct Run {
  int font = 0;
  std::string utf8;
  float x = 0.f;
  float width = 0.f;
};

struct Line {
  std::vector<Run> runs;
  float width = 0.f;
};

}  // namespace

struct Label::Layout {
  std::vector<Line> lines;
  int size = 0;
  float lineHeight = 0.f;
  float fontHeight = 0.f;
  float width = 0.f;
  float height = 0.f;
};

namespace {

class TextShaper {
 public:
  TextShaper(const std::u32string& text, FontChain& chain) : text_(text), chain_(chain) {}

  // Which font of the chain draws each character (looked up once; coverage does not depend
  // on the size).
  void assignFonts() {
    fontOf_.assign(text_.size(), 0);
    for (std::size_t i = 0; i < text_.size(); ++i) {
      const char32_t cp = text_[i];
      if (cp == U'\n' || !chain_.fonts[0] || TTF_GlyphIsProvided32(chain_.fonts[0], cp)) continue;
      for (std::size_t f = 1; f < chain_.fonts.size(); ++f) {
        if (chain_.fonts[f] && TTF_GlyphIsProvided32(chain_.fonts[f], cp)) {
          fontOf_[i] = static_cast<int>(f);
          break;
        }
      }
    }
  }

  Line makeLine(std::size_t begin, std::size_t end) const {
    Line line;
    std::size_t i = begin;
    while (i < end) {
      Run run;
      run.font = fontOf_[i];
      while (i < end && fontOf_[i] == run.font) appendUtf8(run.utf8, glyph(text_[i++]));
      run.x = line.width;
      run.width = measure(run);
      line.width += run.width;
      line.runs.push_back(std::move(run));
    }
    return line;
  }

  float measure(std::size_t begin, std::size_t end) const { return makeLine(begin, end).width; }

  // Lines of the text, broken at '\n' and, with a positive width, between words.
  std::vector<Line> lines(float wrapWidth) const {
    std::vector<Line> out;
    std::size_t p = 0;
    while (p <= text_.size()) {
      std::size_t q = p;
      while (q < text_.size() && text_[q] != U'\n') ++q;
      wrapParagraph(p, q, wrapWidth, out);
      p = q + 1;
    }
    return out;
  }

 private:
  static char32_t glyph(char32_t cp) { return cp == U'\t' ? U' ' : cp; }

  float measure(const Run& run) const {
    TTF_Font* font = chain_.fonts[static_cast<std::size_t>(run.font)];
    if (!font) font = chain_.fonts[0];
    int w = 0, h = 0;
    if (run.utf8.empty() || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0.f;
    return static_cast<float>(w);
  }

  bool breakableBefore(std::size_t k, std::size_t end) const {
    if (k >= end) return true;
    return isSpace(text_[k - 1]) || isCjk(text_[k - 1]) || isCjk(text_[k]);
  }

  std::size_t trimEnd(std::size_t begin, std::size_t end) const {
    while (end > begin && isSpace(text_[end - 1])) --end;
    return end;
  }

  void wrapParagraph(std::size_t begin, std::size_t end, float wrapWidth,
                     std::vector<Line>& out) const {
    if (wrapWidth <= 0.f || begin == end) {
      out.push_back(makeLine(begin, end));
      return;
    }
    std::size_t s = begin;
    while (s < end) {
      std::size_t lastFit = 0;
      for (std::size_t k = s + 1; k <= end; ++k) {
        if (!breakableBefore(k, end)) continue;
        if (measure(s, trimEnd(s, k)) <= wrapWidth)
          lastFit = k;
        else
          break;
      }
      if (lastFit == 0) {
        // A word longer than the line: break it between characters (at least one per line).
        lastFit = s + 1;
        while (lastFit < end && measure(s, lastFit + 1) <= wrapWidth) ++lastFit;
      }
      out.push_back(makeLine(s, trimEnd(s, lastFit)));
      s = lastFit;
      while (s < end && isSpace(text_[s])) ++s;
    }
  }

  const std::u32string& text_;
  FontChain& chain_;
  std::vector<int> fontOf_;
};

// `src` over `dst`, both premultiplied RGBA8.
inline void blendOver(std::uint8_t* dst, const std::uint8_t* src) {
  const unsigned inv = 255u - src[3];
  for (int c = 0; c < 4; ++c)
    dst[c] = static_cast<std::uint8_t>(src[c] + (dst[c] * inv + 127) / 255);
}

// Draws one SDL_ttf surface (straight ARGB8888) into the premultiplied canvas at (x, y).
void compose(std::vector<std::uint8_t>& canvas, int cw, int ch, SDL_Surface* surface, int x,
             int y) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  if (SDL_LockSurface(argb) == 0) {
    for (int sy = 0; sy < argb->h; ++sy) {
      const int dy = y + sy;
      if (dy < 0 || dy >= ch) continue;
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(argb->pixels) + argb->pitch * sy);
      for (int sx = 0; sx < argb->w; ++sx) {
        const int dx = x + sx;
        if (dx < 0 || dx >= cw) continue;
        const std::uint32_t p = row[sx];
        const unsigned a = p >> 24;
        if (a == 0) continue;
        const std::uint8_t src[4] = {
            static_cast<std::uint8_t>((((p >> 16) & 0xFF) * a + 127) / 255),
            static_cast<std::uint8_t>((((p >> 8) & 0xFF) * a + 127) / 255),
            static_cast<std::uint8_t>(((p & 0xFF) * a + 127) / 255), static_cast<std::uint8_t>(a)};
        blendOver(&canvas[(static_cast<std::size_t>(dy) * cw + dx) * 4], src);
      }
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
}

// Three passes of a box blur approximate a Gaussian.
void blurAlpha(std::vector<float>& alpha, int w, int h, int radius) {
  if (radius <= 0) return;
  std::vector<float> tmp(alpha.size());
  const float norm = 1.f / static_cast<float>(2 * radius + 1);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      float sum = 0.f;
      for (int x = -radius; x <= radius; ++x)
        sum += alpha[static_cast<std::size_t>(y) * w + std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        tmp[static_cast<std::size_t>(y) * w + x] = sum * norm;
        const int add = std::min(x + radius + 1, w - 1), sub = std::max(x - radius, 0);
        sum += alpha[static_cast<std::size_t>(y) * w + add] -
               alpha[static_cast<std::size_t>(y) * w + sub];
      }
    }
    for (int x = 0; x < w; ++x) {
      float sum = 0.f;
      for (int y = -radius; y <= radius; ++y)
        sum += tmp[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + x];
      for (int y = 0; y < h; ++y) {
        alpha[static_cast<std::size_t>(y) * w + x] = sum * norm;
        const int add = std::min(y + radius + 1, h - 1), sub = std::max(y - radius, 0);
        sum +=
            tmp[static_cast<std::size_t>(add) * w + x] - tmp[static_cast<std::size_t>(sub) * w + x];
      }
    }
  }
}

}  // namespace

// ---- creation ---------------------------------------------------------------------------------

const std::string& Label::getDefaultFontPath() {
  static const std::string path =
      firstExisting(std::begin(kDefaultFontCandidates), std::end(kDefaultFontCandidates));
  return path;
}

Label* Label::create() { return createRef<Label>(); }

Label* Label::createBoxed(const std::string& text, const Size& dimensions,
                          TextHAlignment hAlignment, TextVAlignment vAlignment) {
  Label* label = create();
  if (!label) return nullptr;
  label->hAlignment_ = hAlignment;
  label->vAlignment_ = vAlignment;
  label->boxWidth_ = std::max(0.f, dimensions.width);
  label->boxHeight_ = std::max(0.f, dimensions.height);
  label->text_ = text;
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
  Label* label = createBoxed(text, dimensions, hAlignment, vAlignment);
  if (label && !label->setTTFConfig(TTFConfig(fontFile, fontSize))) label->relayout();
  return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, int maxLineWidth) {
  Label* label = createBoxed(text, Size::ZERO, hAlignment, TextVAlignment::TOP);
  if (!label) return nullptr;
  label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
  if (!label->setTTFConfig(config)) label->relayout();
  return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  Label* label = createBoxed(text, dimensions, hAlignment, vAlignment);
  if (!label) return nullptr;
  label->systemFont_ = true;
  label->systemFontName_ = font;
  label->config_.fontSize = fontSize >= 1.f ? fontSize : 12.f;
  label->relayout();
  return label;
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  relayout();
  return true;
}

Label::~Label() = default;

// ---- setters ----------------------------------------------------------------------------------

bool Label::setTTFConfig(const TTFConfig& config) {
  if (config.fontFilePath.empty() || config.fontSize < 1.f) return false;
  config_ = config;
  config_.outlineSize = std::max(0, config.outlineSize);
  systemFont_ = false;
  relayout();
  return true;
}

void Label::setSystemFontName(const std::string& font) {
  systemFontName_ = font;
  systemFont_ = true;
  relayout();
}

void Label::setSystemFontSize(float size) {
  if (size < 1.f) return;
  config_.fontSize = size;
  relayout();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setDimensions(float width, float height) {
  boxWidth_ = std::max(0.f, width);
  boxHeight_ = std::max(0.f, height);
  relayout();
}

void Label::setMaxLineWidth(float width) {
  maxLineWidth_ = std::max(0.f, width);
  relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlignment_ && v == vAlignment_) return;
  hAlignment_ = h;
  vAlignment_ = v;
  contentDirty_ = true;
}

void Label::setOverflow(Overflow overflow) {
  overflow_ = overflow;
  relayout();
}

void Label::enableWrap(bool enable) {
  wrap_ = enable;
  relayout();
}

void Label::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  relayout();
}

void Label::setTextColor(const Color4B& color) {
  if (color == textColor_) return;
  textColor_ = color;
  contentDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
  outlineColor_ = color;
  if (outlineSize >= 0)
    config_.outlineSize = outlineSize;
  else if (config_.outlineSize == 0)
    config_.outlineSize = 1;
  relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
  shadow_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  shadowBlur_ = std::max(0, blurRadius);
  contentDirty_ = true;
}

void Label::disableEffect() {
  shadow_ = false;
  if (config_.outlineSize != 0) {
    config_.outlineSize = 0;
    relayout();
  }
  contentDirty_ = true;
}

float Label::effectiveBoxWidth() const { return boxWidth_ > 0.f ? boxWidth_ : maxLineWidth_; }

// ---- layout -----------------------------------------------------------------------------------

namespace {

std::string resolveFont(const std::string& name) {
  if (name.empty()) return {};
  return FileSystem::getInstance()->fullPathForFilename(name);
}

FontChain chainFor(const std::string& primary) {
  FontChain chain;
  if (!primary.empty()) chain.paths.push_back(primary);
  for (const auto& f : fallbackFonts())
    if (std::find(chain.paths.begin(), chain.paths.end(), f) == chain.paths.end())
      chain.paths.push_back(f);
  return chain;
}

// Lays out at one size; false when no font opens.
bool layoutAt(const std::u32string& text, FontChain& chain, int size, int style, float wrapWidth,
              float lineSpacing, int outline, std::vector<Line>& lines, float& lineHeight,
              float& fontHeight, float& width, float& height) {
  if (!chain.open(size, 0, style)) return false;
  TextShaper shaper(text, chain);
  shaper.assignFonts();
  lines = shaper.lines(wrapWidth);
  lineHeight = static_cast<float>(TTF_FontLineSkip(chain.fonts[0])) + lineSpacing;
  fontHeight = static_cast<float>(TTF_FontHeight(chain.fonts[0]));
  width = 0.f;
  for (const auto& line : lines) width = std::max(width, line.width);
  width += 2.f * static_cast<float>(outline);
  height = lines.empty() ? 0.f
                         : lineHeight * static_cast<float>(lines.size() - 1) + fontHeight +
                               2.f * static_cast<float>(outline);
  return true;
}

}  // namespace

void Label::relayout() {
  contentDirty_ = true;
  std::string primary;
  if (systemFont_) {
    primary = resolveFont(systemFontName_);
    if (primary.empty() && systemFontName_.find("old") != std::string::npos)
      primary = firstExisting(std::begin(kBoldFontCandidates), std::end(kBoldFontCandidates));
  } else {
    primary = resolveFont(config_.fontFilePath);
    if (primary.empty() && !config_.fontFilePath.empty())
      Logger::writef(LogLevel::WARNING, "render",
                     "Label: no font \"%s\"; the system font is used instead",
                     config_.fontFilePath.c_str());
  }
  if (primary.empty()) primary = getDefaultFontPath();

  const int outline = config_.outlineSize;
  const int style = styleOf(config_);
  const float boxW = effectiveBoxWidth();
  const float wrapWidth = wrap_ && boxW > 0.f ? std::max(1.f, boxW - 2.f * outline) : 0.f;
  const std::u32string text = decodeUtf8(text_);
  FontChain chain = chainFor(primary);

  int size = std::max(1, static_cast<int>(std::lround(config_.fontSize)));
  std::vector<Line> lines;
  float lineHeight = 0.f, fontHeight = 0.f, width = 0.f, height = 0.f;
  bool ok = layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, lines, lineHeight,
                     fontHeight, width, height);
  if (!ok && primary != getDefaultFontPath()) {
    // The file is there but is not a font: show the text in the system font.
    chain = chainFor(getDefaultFontPath());
    ok = layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, lines, lineHeight,
                  fontHeight, width, height);
  }

  const bool boxed = boxW > 0.f || boxHeight_ > 0.f;
  if (ok && overflow_ == Overflow::SHRINK && boxed && !text.empty()) {
    const auto fits = [&](float w, float h) {
      return (boxW <= 0.f || w <= boxW + 0.5f) && (boxHeight_ <= 0.f || h <= boxHeight_ + 0.5f);
    };
    if (!fits(width, height)) {
      // The largest size that fits; size 1 when none does.
      int lo = 1, hi = size - 1, best = 1;
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        std::vector<Line> l;
        float lh = 0, fh = 0, w = 0, h = 0;
        layoutAt(text, chain, mid, style, wrapWidth, lineSpacing_, outline, l, lh, fh, w, h);
        if (fits(w, h)) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      size = best;
      layoutAt(text, chain, size, style, wrapWidth, lineSpacing_, outline, lines, lineHeight,
               fontHeight, width, height);
    }
  }
  if (!ok) lines.clear();

  layout_ = std::make_unique<Layout>();
  layout_->size = size;
  layout_->lineHeight = lineHeight;
  layout_->fontHeight = fontHeight;
  layout_->width = width;
  layout_->height = height;
  layout_->lines = std::move(lines);
  fontPaths_ = chain.paths;

  renderingFontSize_ = static_cast<float>(size);
  lineHeight_ = lineHeight;
  lineCount_ = text.empty() ? 0 : static_cast<int>(layout_->lines.size());
  textSize_ = text.empty() ? Size::ZERO : Size{width, height};

  Size content{
      boxW > 0.f ? boxW : textSize_.width,
      boxHeight_ > 0.f && overflow_ != Overflow::RESIZE_HEIGHT ? boxHeight_ : textSize_.height};
  if (boxWidth_ <= 0.f && maxLineWidth_ > 0.f) content.width = textSize_.width;
  setContentSize(content);
}

// ---- rasterising ------------------------------------------------------------------------------

void Label::updateContent() {
  if (contentDirty_) rasterize();
}

void Label::rasterize() {
  contentDirty_ = false;
  texture_ = nullptr;
  if (!layout_ || layout_->lines.empty() || text_.empty()) return;
  const Layout& layout = *layout_;
  const int outline = config_.outlineSize;
  const int style = styleOf(config_);

  FontChain fill;
  fill.paths = fontPaths_;
  if (!fill.open(layout.size, 0, style)) return;
  std::vector<int> ascents;
  for (TTF_Font* f : fill.fonts) ascents.push_back(f ? TTF_FontAscent(f) : 0);
  FontChain stroke;
  stroke.paths = fontPaths_;
  const bool outlined =
      outline > 0 && outlineColor_.a > 0 && stroke.open(layout.size, outline, style);

  const Size& content = getContentSize();
  const float W = content.width, H = content.height;
  // Text block placement, y down from the content's top.
  float blockTop = 0.f;
  if (vAlignment_ == TextVAlignment::CENTER)
    blockTop = (H - layout.height) * 0.5f;
  else if (vAlignment_ == TextVAlignment::BOTTOM)
    blockTop = H - layout.height;
  std::vector<float> lineX(layout.lines.size());
  float minX = 1e9f, maxX = -1e9f;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const float lw = layout.lines[i].width + 2.f * outline;
    float x = 0.f;
    if (hAlignment_ == TextHAlignment::CENTER)
      x = (W - lw) * 0.5f;
    else if (hAlignment_ == TextHAlignment::RIGHT)
      x = W - lw;
    lineX[i] = x + outline;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + lw);
  }
  float minY = blockTop, maxY = blockTop + layout.height;

  // The canvas: the text, grown by the shadow.
  float cx0 = minX, cy0 = minY, cx1 = maxX, cy1 = maxY;
  const float sdx = shadowOffset_.width, sdy = -shadowOffset_.height;
  const int blurPad = shadowBlur_ * 3;
  if (shadow_) {
    cx0 = std::min(cx0, minX + sdx) - blurPad;
    cx1 = std::max(cx1, maxX + sdx) + blurPad;
    cy0 = std::min(cy0, minY + sdy) - blurPad;
    cy1 = std::max(cy1, maxY + sdy) + blurPad;
  }
  if (overflow_ == Overflow::CLAMP && (boxWidth_ > 0.f || boxHeight_ > 0.f)) {
    if (boxWidth_ > 0.f) cx0 = std::max(cx0, 0.f), cx1 = std::min(cx1, W);
    if (boxHeight_ > 0.f) cy0 = std::max(cy0, 0.f), cy1 = std::min(cy1, H);
  }
  const int ox = static_cast<int>(std::floor(cx0)), oy = static_cast<int>(std::floor(cy0));
  const int cw = std::min(kMaxCanvas, static_cast<int>(std::ceil(cx1)) - ox);
  const int ch = std::min(kMaxCanvas, static_cast<int>(std::ceil(cy1)) - oy);
  if (cw <= 0 || ch <= 0) return;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(cw) * ch * 4, 0);

  const auto drawRuns = [&](FontChain& chain, const Color4B& color, int grow) {
    const SDL_Color c{color.r, color.g, color.b, color.a};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
      const float top = blockTop + outline + layout.lineHeight * static_cast<float>(i);
      for (const Run& run : layout.lines[i].runs) {
        if (run.utf8.empty()) continue;
        const auto f = static_cast<std::size_t>(run.font);
        TTF_Font* font = chain.fonts[f] ? chain.fonts[f] : chain.fonts[0];
        if (!font) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), c);
        if (!s) continue;
        // Fallback fonts share the label font's baseline.
        const float baseline = static_cast<float>(ascents[0] - ascents[f < ascents.size() ? f : 0]);
        const int x = static_cast<int>(std::lround(lineX[i] + run.x - grow)) - ox;
        const int y = static_cast<int>(std::lround(top + baseline - grow)) - oy;
        compose(canvas, cw, ch, s, x, y);
        SDL_FreeSurface(s);
      }
    }
  };
  if (outlined) drawRuns(stroke, outlineColor_, outline);
  drawRuns(fill, textColor_, 0);

  if (shadow_ && shadowColor_.a > 0) {
    std::vector<float> alpha(static_cast<std::size_t>(cw) * ch, 0.f);
    const int dx = static_cast<int>(std::lround(sdx)), dy = static_cast<int>(std::lround(sdy));
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const int sx = x - dx, sy = y - dy;
        if (sx < 0 || sy < 0 || sx >= cw || sy >= ch) continue;
        alpha[static_cast<std::size_t>(y) * cw + x] =
            canvas[(static_cast<std::size_t>(sy) * cw + sx) * 4 + 3] / 255.f;
      }
    blurAlpha(alpha, cw, ch, shadowBlur_);
    const Color4B shadow = premultiplied(shadowColor_);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
      const float a = std::clamp(alpha[i], 0.f, 1.f);
      if (a <= 0.f) continue;
      std::uint8_t* dst = &canvas[i * 4];
      // The text stays on top: shadow goes under what is there.
      const std::uint8_t under[4] = {static_cast<std::uint8_t>(shadow.r * a + 0.5f),
                                     static_cast<std::uint8_t>(shadow.g * a + 0.5f),
                                     static_cast<std::uint8_t>(shadow.b * a + 0.5f),
                                     static_cast<std::uint8_t>(shadow.a * a + 0.5f)};
      std::uint8_t top[4] = {dst[0], dst[1], dst[2], dst[3]};
      std::copy(std::begin(under), std::end(under), dst);
      blendOver(dst, top);
    }
  }

  auto* texture = new Texture2D();
  if (texture->init(canvas.data(), cw, ch)) texture_ = texture;
  texture->release();

  // Node space is y up: the canvas top (oy) is H - oy.
  const float x0 = static_cast<float>(ox), x1 = static_cast<float>(ox + cw);
  const float yTop = H - static_cast<float>(oy), yBottom = H - static_cast<float>(oy + ch);
  quad_.bl = {x0, yBottom, {}, 0.f, 1.f};
  quad_.br = {x1, yBottom, {}, 1.f, 1.f};
  quad_.tl = {x0, yTop, {}, 0.f, 0.f};
  quad_.tr = {x1, yTop, {}, 1.f, 0.f};
  quadColor_ = Color4B{0, 0, 0, 0};
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, std::uint32_t flags) {
  (void)flags;
  if (!renderer) return;
  if (contentDirty_) rasterize();
  if (!texture_) return;
  const Rect bounds{quad_.bl.x, quad_.bl.y, quad_.tr.x - quad_.bl.x, quad_.tr.y - quad_.bl.y};
  if (!renderer->isVisibleInFrame(transform.apply(bounds))) return;
  const Color4B color = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  if (color != quadColor_) {
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
    quadColor_ = color;
  }
  RenderState state;
  state.texture = texture_.get();
  state.blend = blend_;
  renderer->drawQuads(state, &quad_, 1, transform);
}

}  // namespace engine
