#pragma once

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// How popups make their pictures and texts: like the engine's own factories, which still give a
// usable (empty or system-font) node for a missing file, but saying which file is missing on
// the program's error output, so a broken package is noticed instead of showing blank panels.
namespace PopupResources {

// Whether the packaged file exists; writes "popup: missing <what> <path>" when it does not.
bool checkFile(const std::string& path, const char* what);
engine::Sprite* createSprite(const std::string& path);
engine::Label* createLabel(const std::string& text, const std::string& font, float fontSize);

}  // namespace PopupResources
