/*
 * Builds the hook from two lambdas and hands it to JigsawPuzzleView. When show returns false, it
 * has not called closed.
 */
#include "app/InterstitialHook.h"

#include "game/JigsawPuzzleView.h"
#include "quillox/plugins/ads/AdsHelper.h"

void connectInterstitialHook() {
  JigsawPuzzleView::InterstitialHook hook;
  hook.isLoaded = [] { return AdsHelper::isInterstitialLoaded(); };
  hook.show = [](engine::Node* target, std::function<void()> closed) {
    AdsHelper* ads = AdsHelper::getInstance();
    // Without the plug-in nothing would ever call back: report "nothing opened".
    if (!ads->getEventDispatcher() || !ads->getInterstitial().active ||
        !AdsHelper::isInterstitialLoaded())
      return false;
    auto* listener = AdListener::create(AdType::INTERSTITIAL);
    listener->setTarget(target);
    listener->onAdClosed = closed;
    // A failed load calls closed as well, so a caller that was told true still hears back when the
    // advert cannot open.
    listener->onAdFailedToLoad = [closed](int) { closed(); };
    AdsHelper::showInterstitial(listener);
    return true;
  };
  JigsawPuzzleView::setInterstitialHook(std::move(hook));
}
