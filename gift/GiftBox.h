#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "gift/GiftType.h"

class QXAnimationSprite;

// The gift balloon: a two-frame animated balloon that flies across the window in swaying arcs,
// again and again from a random side and height, until it is tapped or removed.
class GiftBox : public engine::Node {
 public:
  using OnClickListener = std::function<void(engine::Node* box)>;
  static constexpr float FRAME_SECONDS = 0.5f;
  static constexpr float FLIGHT_SECONDS = 16.f;
  static constexpr float PAUSE_BETWEEN_FLIGHTS = 1.f;
  static constexpr float FADE_OUT_SECONDS = 0.1f;
  static constexpr float SWAY = 80.f;
  static constexpr int MOVE_ACTION_TAG = 0x6f1;

  static GiftBox* create(GiftType type);
  GiftBox() = default;
  bool init(GiftType type);
  bool init() override { return init(GiftType::BOOST); }
  void onEnter() override;

  // Fades out, then leaves its parent.
  void remove();
  // One flight across the window after `delay` seconds, then the next, for as long as it lives.
  void move(float delay);

  virtual GiftType getType() const { return type_; }
  virtual OnClickListener getOnClickListener() const { return onClickListener_; }
  virtual void setOnClickListener(OnClickListener listener) {
    onClickListener_ = std::move(listener);
  }
  // "gift": the item name; "removing" while it fades out.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  GiftType type_ = GiftType::BOOST;
  OnClickListener onClickListener_;
  QXAnimationSprite* animationSprite_ = nullptr;
  bool removing_ = false;
};
