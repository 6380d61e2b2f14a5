/*
 * Checks which player the factory hands out when the sound device is free, taken or unusable, and
 * how the process-wide shared player is set up, replaced and destroyed. A dynamic_cast on the
 * returned pointer tells the SDL player from the silent one, so the first and third tests need a
 * driver that SDL can open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/audio/sdl/SdlAudioPlayer.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

TEST(AudioPlayerFactory, OpensTheDeviceAndFallsBackToSilenceWhenItIsTaken) {
  MainThreadQueue queue;
  auto device = AudioPlayer::create(queue);
  EXPECT_NE(dynamic_cast<SdlAudioPlayer*>(device.get()), nullptr);
  // The mixer is one per process: a second player has to do without it.
  auto second = AudioPlayer::create(queue);
  EXPECT_NE(dynamic_cast<NullAudioPlayer*>(second.get()), nullptr);
  // Destroying the first player must give the mixer back, or the next create would fall back to
  // silence again.
  device.reset();
  EXPECT_NE(dynamic_cast<SdlAudioPlayer*>(AudioPlayer::create(queue).get()), nullptr);
}

TEST(AudioPlayerFactory, FallsBackToSilenceWhenNoDriverWorks) {
  std::optional<std::string> saved;
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved = v;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MainThreadQueue queue;
  auto player = AudioPlayer::create(queue);
  if (saved)
    ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(dynamic_cast<NullAudioPlayer*>(player.get()), nullptr);
}

TEST(AudioPlayerInstance, IsSetUpOnceAndCanBeReplaced) {
  MainThreadQueue queue;
  AudioPlayer::destroyInstance();
  EXPECT_EQ(AudioPlayer::getInstance(), nullptr);
  AudioPlayer* shared = AudioPlayer::initInstance(queue);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(AudioPlayer::getInstance(), shared);
  // Replacing the shared player releases the mixer for the new one.
  EXPECT_NE(dynamic_cast<SdlAudioPlayer*>(AudioPlayer::initInstance(queue)), nullptr);
  auto silent = std::make_unique<NullAudioPlayer>(queue);
  // Taken before the move, which leaves the unique_ptr empty.
  NullAudioPlayer* raw = silent.get();
  AudioPlayer::setInstance(std::move(silent));
  EXPECT_EQ(AudioPlayer::getInstance(), raw);
  AudioPlayer::destroyInstance();
  EXPECT_EQ(AudioPlayer::getInstance(), nullptr);
}

}  // namespace
}  // namespace engine
