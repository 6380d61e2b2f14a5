#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FontChain;

// A stretch of a line drawn with one font of the chain.
struct TextRun {
  // Index into the font chain.
  int font = 0;
  std::string utf8;
  // Offset from the line's start and advance, in pixels of the size the chain is open at.
  float x = 0.f;
  float width = 0.f;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0.f;
};

// Breaks text into lines of runs with the fonts of an open chain.
//
// Each character goes to the first font of the chain that has it. Lines break at '\n' and,
// with a positive wrap width, between words and between CJK characters; a word longer than a
// line breaks between characters (at least one per line). Spaces at a wrapped line's end are
// dropped; tabs show as spaces.
class TextShaper {
 public:
  // `chain` must be open and outlive the shaper.
  TextShaper(const std::u32string& text, const FontChain& chain);

  std::vector<TextLine> lines(float wrapWidth) const;

 private:
  TextLine makeLine(std::size_t begin, std::size_t end) const;
  float measure(std::size_t begin, std::size_t end) const { return makeLine(begin, end).width; }
  float measure(const TextRun& run) const;
  bool breakableBefore(std::size_t k, std::size_t end) const;
  std::size_t trimEnd(std::size_t begin, std::size_t end) const;
  void wrapParagraph(std::size_t begin, std::size_t end, float wrapWidth,
                     std::vector<TextLine>& out) const;

  const std::u32string& text_;
  const FontChain& chain_;
  std::vector<int> fontOf_;
};

}  // namespace engine
