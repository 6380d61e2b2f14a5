#include "engine/audio/AudioPlayer.h"

#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/audio/sdl/SdlAudioPlayer.h"

namespace engine {

namespace {
std::unique_ptr<AudioPlayer>& instanceSlot() {
  static std::unique_ptr<AudioPlayer> instance;
  return instance;
}
}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(MainThreadQueue& queue) {
  if (auto device = SdlAudioPlayer::create(queue)) return device;
  // No sound card, no driver, or the mixer is taken: the game goes on silently.
  return std::make_unique<NullAudioPlayer>(queue);
}

AudioPlayer* AudioPlayer::getInstance() { return instanceSlot().get(); }

AudioPlayer* AudioPlayer::initInstance(MainThreadQueue& queue) {
  // The old player must let go of the mixer before a new one can open it.
  instanceSlot().reset();
  instanceSlot() = create(queue);
  return instanceSlot().get();
}

void AudioPlayer::setInstance(std::unique_ptr<AudioPlayer> player) {
  instanceSlot() = std::move(player);
}

void AudioPlayer::destroyInstance() { instanceSlot().reset(); }

}  // namespace engine
