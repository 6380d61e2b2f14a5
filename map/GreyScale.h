#pragma once

namespace engine {
class Sprite;
}

// Draws a sprite through the packaged greyscale shader ("shaders/example_GreyScale.fsh"), or
// in colour again. Every grey sprite shares one program, so grey pictures still batch with each
// other. Returns whether the sprite is now grey: false when asked for colour, and when the
// shader cannot be read (the sprite then stays in colour).
bool setGreyScale(engine::Sprite* sprite, bool grey);
