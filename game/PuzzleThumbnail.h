#pragma once

#include <functional>

#include "engine/ui/Widget.h"
#include "game/PuzzleThumbConfig.h"

namespace engine {
class Sprite;
}

// A puzzle's picture in its white and black frame: the preview in the puzzle view, and the
// base of the map marker and of the difficulty card. It reacts to taps only while it has a
// click listener.
class PuzzleThumbnail : public engine::ui::Widget {
 public:
  using ClickListener = std::function<void()>;

  static PuzzleThumbnail* create(const PuzzleData& data, PuzzleThumbnailType type,
                                 const engine::Size& size, int whiteWidth, int blackWidth);
  PuzzleThumbnail() = default;
  virtual bool init(const PuzzleThumbConfig& config);
  virtual void initImage();
  // Plays the click sound and calls the listener.
  virtual void onClick();
  // An empty listener also turns touch off.
  virtual void setOnClickListener(ClickListener listener);
  virtual PuzzleThumbConfig getConfig() const { return config_; }
  virtual PuzzleData getData() const { return data_; }
  const ClickListener& getOnClickListener() const { return onClickListener_; }
  engine::Sprite* getImage() const { return image_; }

  void cleanup() override;
  // "puzzle" (id) and "clickable".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  PuzzleThumbConfig config_;
  PuzzleData data_;
  ClickListener onClickListener_;
  engine::Sprite* image_ = nullptr;
};
