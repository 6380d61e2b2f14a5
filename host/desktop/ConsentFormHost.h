#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "quillox/plugins/PluginBridge.h"

namespace host::desktop {

// "com/quillox/consent/ConsentForm" on the desktop: `show` (String title, String message,
// String policyUrl) V puts up the privacy notice; the player's two choices come back through the
// native callbacks nativeOnClickOk and nativeOnClickPrivacyPolicy.
//
// This class holds the notice and its choices; drawing it is the presenter's job. A presenter
// set with setPresenter is told when a notice opens and when it closes, and calls chooseOk /
// choosePrivacyPolicy when the player picks one. Without a presenter (headless runs) the notice
// stays pending until a caller chooses for the player.
class ConsentFormHost : public quillox::PluginHost {
 public:
  struct Notice {
    std::string title;
    std::string message;
    std::string policyUrl;
  };
  struct Presenter {
    std::function<void(const Notice& notice)> present;
    std::function<void()> dismiss;
  };
  // Opens an address for the policy choice (http and https only; the desktop URL opener).
  using UrlOpener = std::function<void(const std::string& url)>;

  quillox::BridgeValue callStaticMethod(const quillox::BridgeCall& call) override;

  void setPresenter(Presenter presenter);
  void setUrlOpener(UrlOpener opener);

  bool isShowing() const;
  std::optional<Notice> getNotice() const;
  // How many times `show` was called.
  int getShowCount() const;

  // The player's choices. Each closes the notice and fires its native callback on the calling
  // thread; the policy choice also opens the notice's address. False, and nothing fired, when
  // no notice is showing.
  bool chooseOk();
  bool choosePrivacyPolicy();

 private:
  std::optional<Notice> close();

  mutable std::mutex mutex_;
  std::optional<Notice> notice_;
  int showCount_ = 0;
  Presenter presenter_;
  UrlOpener urlOpener_;
};

}  // namespace host::desktop
