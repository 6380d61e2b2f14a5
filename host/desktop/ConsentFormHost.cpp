/*
 * Keeps at most one pending privacy notice and passes the player's choice back to the game. A show
 * call stores the notice and tells the presenter; either choice first takes the notice away, then
 * fires its own native callback. The mutex guards the notice, the counter and the handlers, but
 * handlers and native callbacks run after it is released, so they may call back into this object.
 */
#include "host/desktop/ConsentFormHost.h"

namespace host::desktop {

namespace {
constexpr std::string_view THREE_TEXTS_TO_VOID =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

quillox::BridgeValue ConsentFormHost::callStaticMethod(const quillox::BridgeCall& call) {
  if (call.methodName != "show" || call.signature != THREE_TEXTS_TO_VOID || call.args.size() != 3)
    return {};
  const auto* title = std::get_if<std::string>(&call.args[0]);
  const auto* message = std::get_if<std::string>(&call.args[1]);
  const auto* policyUrl = std::get_if<std::string>(&call.args[2]);
  if (!title || !message || !policyUrl) return {};
  Notice notice{*title, *message, *policyUrl};
  std::function<void(const Notice&)> present;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second show while one is up replaces its texts; there is only ever one notice.
    notice_ = notice;
    ++showCount_;
    // Copied under the lock and called after it: the mutex is not recursive, so a presenter that
    // asked isShowing from inside the call would otherwise deadlock.
    present = presenter_.present;
  }
  if (present) present(notice);
  return {};
}

void ConsentFormHost::setPresenter(Presenter presenter) {
  std::lock_guard<std::mutex> lock(mutex_);
  presenter_ = std::move(presenter);
}

void ConsentFormHost::setUrlOpener(UrlOpener opener) {
  std::lock_guard<std::mutex> lock(mutex_);
  urlOpener_ = std::move(opener);
}

bool ConsentFormHost::isShowing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notice_.has_value();
}

std::optional<ConsentFormHost::Notice> ConsentFormHost::getNotice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notice_;
}

int ConsentFormHost::getShowCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return showCount_;
}

std::optional<ConsentFormHost::Notice> ConsentFormHost::close() {
  std::function<void()> dismiss;
  std::optional<Notice> closed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking and clearing in one locked step means that of two simultaneous choices only one gets
    // the notice; the other gets nothing and fires no callback.
    closed = std::exchange(notice_, std::nullopt);
    if (closed) dismiss = presenter_.dismiss;
  }
  if (dismiss) dismiss();
  return closed;
}

bool ConsentFormHost::chooseOk() {
  // The notice is gone before the callback runs, so a show made from within the callback is not
  // wiped out by this choice.
  if (!close()) return false;
  quillox::PluginBridge::getInstance().invokeNativeCallback(quillox::plugin_class::CONSENT_FORM,
                                                            quillox::native_callback::ON_CLICK_OK);
  return true;
}

bool ConsentFormHost::choosePrivacyPolicy() {
  auto closed = close();
  if (!closed) return false;
  UrlOpener opener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    opener = urlOpener_;
  }
  // Without an opener or an address only this step is skipped; the callback below still fires.
  if (opener && !closed->policyUrl.empty()) opener(closed->policyUrl);
  quillox::PluginBridge::getInstance().invokeNativeCallback(
      quillox::plugin_class::CONSENT_FORM, quillox::native_callback::ON_CLICK_PRIVACY_POLICY);
  return true;
}

}  // namespace host::desktop
