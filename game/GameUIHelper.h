#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "quillox/ui/QXButton.h"

namespace engine {
class Node;
}

// The game's common look: its buttons (they shrink a little while pressed) and the two-colour
// square frame behind every puzzle picture.
class GameUIHelper {
 public:
  static constexpr float BUTTON_ZOOM_SCALE = -0.05f;
  static constexpr float FONT_BUTTON_SIZE = 50.f;
  static constexpr int FONT_BUTTON_OUTLINE = 3;

  static QXButton* createButton(const QXButton::_Config& config);
  // A caption-only button in the game's font, white with a black outline.
  static QXButton* createFontButton(const std::string& title, const engine::Size& size);
  // A node of `size` centred on (size / 2) holding a white square whiteWidth larger on every
  // side and a black one blackWidth larger; the smaller one lies in front, so the picture the
  // caller adds above is ringed by the smaller width in its colour and then by the difference
  // in the other.
  static engine::Node* createThumbnailBorder(const engine::Size& size, int whiteWidth,
                                             int blackWidth);
};
