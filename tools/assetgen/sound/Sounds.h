#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetgen/sound/Synth.h"

namespace assetgen::sound {

enum class Music {
  Main,  // sounds/bgm_01.mp3: the map's cheerful theme
  Game,  // sounds/bgm_03.mp3: the calmer puzzle-play theme
};

enum class Effect {
  Click,     // sounds/effect_01.mp3
  TileDrop,  // sounds/effect_08.mp3
  Stamp,     // sounds/effect_09.mp3
  Solved,    // sounds/effect_10.mp3
};

// One section of a piece's form, in the order it is played ("A", "A2", "B", ...): the same
// name is the same music again.
struct MusicSection {
  const char* name;
  int bars;
  Voice lead;
  bool counterMelody;  // a second melodic voice answers the lead
};
struct MusicForm {
  double bpm;
  std::vector<MusicSection> sections;
  double seconds() const;
};
MusicForm musicForm(Music piece);

// The pieces as samples, before encoding. Music buffers are exact loops: what rings past the
// last bar has been folded back into the first, so the piece can restart without a break.
Buffer composeMusic(Music piece);
Buffer synthesizeEffect(Effect effect);

// Renders and encodes all six files into resourceRoot/sounds/.
bool generateSounds(const std::filesystem::path& resourceRoot);

}  // namespace assetgen::sound
