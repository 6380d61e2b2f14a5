/*
 * Turns a string into measured lines in two stages. The constructor settles once which font of the
 * chain draws each character; lines then splits at newlines and hands the paragraphs to
 * wrapParagraph, which tries break positions and measures a candidate by building it with
 * makeLine. The work is done on index ranges into text_ with an exclusive end, and fontOf_ runs
 * parallel to it, so the string must outlive the shaper unchanged.
 */
#include "engine/render/TextShaper.h"

#include "engine/render/FontChain.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Ideographs, kana and the like: lines may break between any two of them.
bool isCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// 0x3000 also lies in isCjk's first range, so a line may break on either side of it, yet it is
// trimmed like a space.
bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

char32_t glyph(char32_t cp) { return cp == U'\t' ? U' ' : cp; }

}  // namespace

TextShaper::TextShaper(const std::u32string& text, const FontChain& chain)
    : text_(text), chain_(chain) {
  FontRasterizer& rasterizer = FontRasterizer::get();
  fontOf_.assign(text_.size(), 0);
  if (!chain_.primary()) return;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char32_t cp = text_[i];
    // A character that no open font has stays at index 0, the primary.
    if (cp == U'\n' || rasterizer.hasGlyph(chain_.primary(), cp)) continue;
    for (std::size_t f = 1; f < chain_.size(); ++f) {
      if (chain_.isOpen(f) && rasterizer.hasGlyph(chain_.face(f), cp)) {
        fontOf_[i] = static_cast<int>(f);
        break;
      }
    }
  }
}

TextLine TextShaper::makeLine(std::size_t begin, std::size_t end) const {
  TextLine line;
  std::size_t i = begin;
  while (i < end) {
    TextRun run;
    run.font = fontOf_[i];
    while (i < end && fontOf_[i] == run.font) appendUtf8(run.utf8, glyph(text_[i++]));
    run.x = line.width;
    run.width = measure(run);
    line.width += run.width;
    line.runs.push_back(std::move(run));
  }
  return line;
}

std::vector<TextLine> TextShaper::lines(float wrapWidth) const {
  std::vector<TextLine> out;
  std::size_t p = 0;
  // The <= gives an empty text one empty line, and a text ending in a newline a last empty one.
  while (p <= text_.size()) {
    std::size_t q = p;
    while (q < text_.size() && text_[q] != U'\n') ++q;
    wrapParagraph(p, q, wrapWidth, out);
    p = q + 1;
  }
  return out;
}

float TextShaper::measure(const TextRun& run) const {
  return static_cast<float>(
      FontRasterizer::get().measure(chain_.face(static_cast<std::size_t>(run.font)), run.utf8));
}

bool TextShaper::breakableBefore(std::size_t k, std::size_t end) const {
  if (k >= end) return true;
  return isSpace(text_[k - 1]) || isCjk(text_[k - 1]) || isCjk(text_[k]);
}

std::size_t TextShaper::trimEnd(std::size_t begin, std::size_t end) const {
  while (end > begin && isSpace(text_[end - 1])) --end;
  return end;
}

void TextShaper::wrapParagraph(std::size_t begin, std::size_t end, float wrapWidth,
                               std::vector<TextLine>& out) const {
  if (wrapWidth <= 0.f || begin == end) {
    out.push_back(makeLine(begin, end));
    return;
  }
  std::size_t s = begin;
  while (s < end) {
    // Zero can stand for "nothing fits", since k starts at s + 1.
    std::size_t lastFit = 0;
    for (std::size_t k = s + 1; k <= end; ++k) {
      if (!breakableBefore(k, end)) continue;
      // Trailing spaces do not count. With characters 10 wide and a wrap width of 50, "aa bb cc"
      // fits up to k = 6, as "aa bb" measures 50, and fails at k = 8.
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

}  // namespace engine
