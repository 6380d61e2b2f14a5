#pragma once

#include "engine/core/Node.h"

class QXButton;
class AdListener;

// The banner's place at the bottom of the main screen: the banner strip picture with a
// more-games button on it, shown until an advert fills the place (the platform draws the
// advert over it). Showing the view shows the advert banner, hiding it hides the banner.
class BannerView : public engine::Node {
 public:
  static constexpr int Z_ORDER = 10000;

  static BannerView* create();
  BannerView() = default;
  bool init() override;
  void onEnter() override;
  void setVisible(bool visible) override;
  // Hides or shows the platform's banner to match the view, and the more-games button while
  // no advert is loaded.
  void updateNativeUI();
  void cleanup() override;

  QXButton* getMoreGamesButton() const { return moreGamesButton_; }
  // "advert_loaded": whether the platform reports a loaded banner.
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  QXButton* moreGamesButton_ = nullptr;
};
