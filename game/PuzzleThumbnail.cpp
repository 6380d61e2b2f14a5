/*
 * Draws a puzzle picture at a configured size inside a border, in a widget enlarged to hold that
 * border. The arguments of create() travel as one config, which init() stores and measures before
 * initImage() builds the sprite and frame from it. Touch is on only while a click listener is set.
 */
#include "game/PuzzleThumbnail.h"

#include <algorithm>

#include "app/BaseScene.h"
#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/render/Sprite.h"
#include "game/GameUIHelper.h"
#include "quillox/audio/QXAudioEngine.h"

PuzzleThumbnail* PuzzleThumbnail::create(const PuzzleData& data, PuzzleThumbnailType type,
                                         const engine::Size& size, int whiteWidth, int blackWidth) {
  return engine::createRef<PuzzleThumbnail>(
      PuzzleThumbConfig{data, type, size, whiteWidth, blackWidth});
}

bool PuzzleThumbnail::init(const PuzzleThumbConfig& config) {
  if (!Widget::init()) return false;
  config_ = config;
  data_ = config.data;
  setAnchorPoint({0.5f, 0.5f});
  // The frames overlap rather than add up, so only the wider one counts: a 200 by 150 picture with
  // widths 4 and 8 gives a widget of 216 by 166.
  const float margin = static_cast<float>(std::max(config_.whiteWidth, config_.blackWidth));
  setContentSize({config_.size.width + 2.f * margin, config_.size.height + 2.f * margin});
  initImage();
  return true;
}

void PuzzleThumbnail::initImage() {
  const engine::Vec2 centre{getContentSize().width / 2.f, getContentSize().height / 2.f};
  image_ =
      engine::Sprite::create(ContentResourceHelper::getPuzzleThumbnailImage(data_, config_.type));
  image_->setAnchorPoint({0.5f, 0.5f});
  image_->setPosition(centre);
  const engine::Size& picture = image_->getContentSize();
  // Guards the divisions against a picture without size. Each axis has its own scale, so the
  // picture fills the size exactly but is stretched when the proportions differ.
  if (picture.width > 0.f && picture.height > 0.f)
    image_->setScale(config_.size.width / picture.width, config_.size.height / picture.height);
  addChild(image_);
  auto* border =
      GameUIHelper::createThumbnailBorder(config_.size, config_.whiteWidth, config_.blackWidth);
  border->setPosition(centre);
  addChild(border, -1);
}

void PuzzleThumbnail::setOnClickListener(ClickListener listener) {
  onClickListener_ = std::move(listener);
  if (onClickListener_) {
    setTouchEnabled(true);
    setClickCallback([this](engine::Ref*) { onClick(); });
  } else {
    setTouchEnabled(false);
    setClickCallback(nullptr);
  }
}

void PuzzleThumbnail::onClick() {
  QXAudioEngine::playEffect(SOUND_CLICK);
  if (!onClickListener_) return;
  // The listener may remove this thumbnail or set another listener, so the object and the function
  // being run are both held until the call returns.
  engine::RefPtr<PuzzleThumbnail> keepAlive(this);
  ClickListener listener = onClickListener_;
  listener();
}

void PuzzleThumbnail::cleanup() {
  removeListeners(this);
  Widget::cleanup();
}

void PuzzleThumbnail::addDumpInfo(engine::ValueMap& info) const {
  Widget::addDumpInfo(info);
  info["puzzle"] = engine::Value(data_.puzzleId);
  info["clickable"] = engine::Value(static_cast<bool>(onClickListener_));
}
