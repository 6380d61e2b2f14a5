#pragma once

#include <functional>
#include <vector>

#include "data/PuzzleData.h"
#include "popup/BasePopup.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PuzzleThumbnail;

// The card a tapped marker opens: the puzzle's thumbnail, name and subtitle, and the easy,
// normal and hard buttons. A chosen difficulty goes to the listener (the map, which grows the
// puzzle view out of the thumbnail and then removes the card); a tap beside the card or the
// back key closes it. It leaves the map undimmed.
class DifficultySelectPopup : public BasePopup {
 public:
  using DifficultySelectedListener = std::function<void(PuzzleData, PuzzleDifficulty)>;

  static constexpr float ACTION_DURATION = 0.1f;
  static constexpr float CARD_OFFSET_Y = 45.f;
  // The thumbnail's box: the puzzle view starts from exactly this box.
  static constexpr float THUMB_SIZE = 144.f;
  static constexpr float THUMB_OFFSET_X = -152.f;
  static constexpr float THUMB_OFFSET_Y = 88.f;
  static constexpr int THUMB_WHITE_FRAME = 8;
  static constexpr int THUMB_BLACK_FRAME = 12;
  static constexpr float BUTTON_OFFSET_Y = -50.f;
  static constexpr float BUTTON_SPACING = 160.f;
  static constexpr float BUTTON_ZOOM = -0.05f;

  static DifficultySelectPopup* create(const PuzzleData& data);
  DifficultySelectPopup() : BasePopup(PopupType::DIFFICULTY_SELECT) {}

  virtual bool init(const PuzzleData& data);
  bool onBackKeyReleased() override;
  void initBackgroundView() override;
  void initContentView() override;
  void runEnterAction(const Callback& onFinished) override;
  void runExitAction(const Callback& onFinished) override;
  void onEnterActionFinished() override;

  virtual DifficultySelectedListener getOnDifficultySelectedListener() const {
    return onDifficultySelectedListener_;
  }
  virtual void setOnDifficultySelectedListener(DifficultySelectedListener listener) {
    onDifficultySelectedListener_ = std::move(listener);
  }

  const PuzzleData& getData() const { return data_; }
  engine::Node* getCardNode() const { return cardNode_; }
  // Easy, normal, hard.
  const std::vector<engine::Node*>& getDifficultyButtons() const { return difficultyButtons_; }

  // "puzzle" besides the popup's own facts.
  void addDumpInfo(engine::ValueMap& info) const override;

 protected:
  using BasePopup::init;

  PuzzleData data_;
  // Children of the content view (the card holder) and of the card holder.
  engine::Node* cardNode_ = nullptr;
  engine::Sprite* cardBackground_ = nullptr;
  std::vector<engine::Node*> difficultyButtons_;

 private:
  void onDifficultyClicked(PuzzleDifficulty difficulty);

  DifficultySelectedListener onDifficultySelectedListener_;
};
