#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

// The frame behind puzzle pictures, kept here only until the game's own UI helpers are in place;
// it follows the same rule so that the switch changes nothing.
namespace play {

// The white and black frame behind a puzzle picture of that size: the larger layer behind.
engine::Node* thumbnailBorder(const engine::Size& size, int whiteWidth, int blackWidth);

}  // namespace play
