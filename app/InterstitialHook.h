#pragma once

// Connects the puzzle view's interstitial requests (after a clear, at every tenth look at the
// full picture) to the advert plug-in: the view asks whether one is loaded and shows it with a
// one-shot listener that names the view, so the view's cleanup drops it.
void connectInterstitialHook();
