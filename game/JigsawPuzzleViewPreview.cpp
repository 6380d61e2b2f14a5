// The full-picture overlay of JigsawPuzzleView, opened from the preview beside the title.

#include "app/GameConstants.h"
#include "data/ContentResourceHelper.h"
#include "data/GameConfiguration.h"
#include "data/User.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/GameUIHelper.h"
#include "game/JigsawPuzzleView.h"
#include "game/PuzzleTile.h"
#include "popup/BasePopup.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/Log.h"

namespace {
constexpr int OVERLAY_Z_ORDER = 100;
// Every tenth look at the whole picture may be followed by an advert.
constexpr int LOOKS_PER_INTERSTITIAL = 10;
// Seconds the hidden overlay stays in the tree after the back key.
constexpr float OVERLAY_REMOVE_DELAY = 0.05f;
}  // namespace

// Opens an enlarged copy of the finished picture, put together from the single tile images instead
// of one large one. A tap or the back key closes it, and the board beneath is left as it was.
void JigsawPuzzleView::onClickPuzzleThumbnail() {
  ++thumbnailClickCount_;
  quillox::Log::i("JigsawPuzzleView::onClickPuzzleThumbnail thumbnailClickCount: %d",
                  thumbnailClickCount_);
  // The counter was raised just before, so looks 10, 20 and 30 ask for an advert and the first
  // does not. The overlay is built in any case, and requestInterstitial does nothing if no advert
  // is ready.
  if (thumbnailClickCount_ % LOOKS_PER_INTERSTITIAL == 0) requestInterstitial(0.05f);
  User::getInstance()->setPuzzleThumbnailZoomed(true);
  // The hint is taken away for good rather than hidden, so code that shows or hides the magnifier
  // has to allow for its absence.
  removeChildByTag(TAG_MAGNIFIER);

  const engine::Size win = engine::Director::getInstance()->getWinSize();
  engine::ui::Widget* overlay = QXNodeUtils::createTouchNode({0, 0, 0, 178});
  overlay->setName("picture_overlay");
  addChild(overlay, OVERLAY_Z_ORDER);
  overlay->setClickCallback([overlay](engine::Ref*) {
    QXAudioEngine::playEffect(SOUND_CLICK);
    overlay->removeFromParent();
  });
  auto* backKeyCatcher = BasePopup::create();
  backKeyCatcher->setOnBackKeyReleasedListener([this, overlay](engine::Node*) {
    // An overlay that is already hidden is waiting for its removal, so another back key is
    // ignored.
    if (!overlay->isVisible()) return;
    QXAudioEngine::playEffect(SOUND_CLICK);
    overlay->setVisible(false);
    // Removal waits because this callback belongs to a child of the overlay; the reference keeps
    // the overlay valid until then.
    engine::RefPtr<engine::Node> held(overlay);
    QXDirector::postDelayed(
        this, [held] { held->removeFromParent(); }, OVERLAY_REMOVE_DELAY, false);
  });
  overlay->addChild(backKeyCatcher, -1);

  // The container has the size of the board and is centred by its anchor, so the pieces can be
  // placed from its lower left corner, as on the board itself.
  const engine::Size board = GameConfiguration::getInstance()->getPuzzleMapContentSize();
  auto* picture = engine::Node::create();
  picture->setAnchorPoint({0.5f, 0.5f});
  picture->setPosition(win.width / 2.f, win.height / 2.f - 22.f);
  picture->setContentSize(board);
  picture->addChild(GameUIHelper::createThumbnailBorder(board, 12, 16));
  overlay->addChild(picture);
  const engine::Size cell = PuzzleTile::getCellSize(data_);
  // Here rows is the count across and columns the count upwards. With rows = 4 and columns = 3, x
  // runs 0 to 3 and y runs 2 to 0, giving 12 pieces. In cells of 100 by 100, the piece at x = 1, y
  // = 2 is centred at (150, 250).
  for (int y = data_.columns - 1; y >= 0; --y) {
    for (int x = 0; x < data_.rows; ++x) {
      auto* piece = engine::Sprite::create(ContentResourceHelper::getPuzzleTileImage(
          data_, PuzzleTile::getTileNumberAt(data_, x, y)));
      piece->setAnchorPoint({0.5f, 0.5f});
      piece->setPosition(x * cell.width + cell.width / 2.f, y * cell.height + cell.height / 2.f);
      picture->addChild(piece);
    }
  }

  engine::ValueMap parameters;
  parameters[ANALYTICS_PARAM_SUMMARY] =
      engine::Value(data_.puzzleId + "-" + std::to_string(static_cast<int>(difficulty_)));
  QXAnalytics::logEvent(ANALYTICS_EVENT_PUZZLE_THUMBNAIL, parameters);
}
