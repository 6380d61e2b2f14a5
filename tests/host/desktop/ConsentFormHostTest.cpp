/*
 * Checks that the consent form host holds a notice from `show` until one of its two choices is
 * made, and that a choice closes it, tells the presenter and calls back to the game. The
 * presenter, the address opener and the callbacks are replaced by recorders. Results are compared
 * right after each call without waiting, so the tests rely on the host doing its work within the
 * call. A last test checks the registration of the desktop hosts on the bridge.
 */
#include <gtest/gtest.h>

#include "host/desktop/ConsentFormHost.h"
#include "host/desktop/DesktopHosts.h"

namespace host::desktop {
namespace {

using quillox::PluginBridge;
using quillox::plugin_class::CONSENT_FORM;
namespace callback = quillox::native_callback;

class ConsentFormHostTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_shared<ConsentFormHost>();
    bridge.registerHost(CONSENT_FORM, host_);
    for (const char* name : {callback::ON_CLICK_OK, callback::ON_CLICK_PRIVACY_POLICY})
      bridge.setNativeCallback(CONSENT_FORM, name, "()", [this, name](const quillox::BridgeArgs&) {
        fired_.push_back(name);
      });
    // The first function presents a notice and the second dismisses it; the order matters, as they
    // are matched by position.
    host_->setPresenter(
        {[this](const ConsentFormHost::Notice& n) { presented_.push_back(n.title); },
         [this] { ++dismissed_; }});
    // Records the address, so choosing the policy opens no browser during the tests.
    host_->setUrlOpener([this](const std::string& url) { opened_.push_back(url); });
  }
  // The callbacks capture `this` and the bridge outlives the fixture, so they must not stay
  // registered.
  void TearDown() override { bridge.reset(); }

  void show() {
    bridge.callStaticVoidMethod(CONSENT_FORM, "show", std::string("Important"),
                                std::string("We don't collect..."),
                                std::string("https://example.org/privacy_policy"));
  }

  PluginBridge& bridge = PluginBridge::getInstance();
  std::shared_ptr<ConsentFormHost> host_;
  std::vector<std::string> fired_;
  std::vector<std::string> presented_;
  std::vector<std::string> opened_;
  int dismissed_ = 0;
};

TEST_F(ConsentFormHostTest, ShowHoldsTheNoticeAndHandsItToThePresenter) {
  EXPECT_FALSE(host_->isShowing());
  show();
  ASSERT_TRUE(host_->isShowing());
  auto notice = host_->getNotice();
  EXPECT_EQ(notice->title, "Important");
  EXPECT_EQ(notice->message, "We don't collect...");
  EXPECT_EQ(notice->policyUrl, "https://example.org/privacy_policy");
  // The presenter gets the notice once, and no callback fires until a choice is made.
  EXPECT_EQ(presented_, std::vector<std::string>{"Important"});
  EXPECT_TRUE(fired_.empty());
}

TEST_F(ConsentFormHostTest, OkClosesAndCallsBack) {
  show();
  EXPECT_TRUE(host_->chooseOk());
  EXPECT_FALSE(host_->isShowing());
  EXPECT_EQ(dismissed_, 1);
  EXPECT_EQ(fired_, std::vector<std::string>{callback::ON_CLICK_OK});
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ConsentFormHostTest, PolicyChoiceOpensTheAddressAndCallsBack) {
  show();
  EXPECT_TRUE(host_->choosePrivacyPolicy());
  EXPECT_FALSE(host_->isShowing());
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/privacy_policy"});
  EXPECT_EQ(fired_, std::vector<std::string>{callback::ON_CLICK_PRIVACY_POLICY});
}

TEST_F(ConsentFormHostTest, ChoicesWithoutANoticeDoNothing) {
  EXPECT_FALSE(host_->chooseOk());
  show();
  EXPECT_TRUE(host_->chooseOk());
  // The first choice has already closed the notice, so both later ones return false and leave the
  // counts at 1.
  EXPECT_FALSE(host_->chooseOk());
  EXPECT_FALSE(host_->choosePrivacyPolicy());
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_EQ(dismissed_, 1);
}

TEST_F(ConsentFormHostTest, IgnoresCallsOfAnotherShape) {
  // `show` needs three texts; with one it is ignored and does not count as shown.
  bridge.callStaticVoidMethod(CONSENT_FORM, "show", std::string("only a title"));
  bridge.callStaticVoidMethod(CONSENT_FORM, "hide");
  EXPECT_FALSE(host_->isShowing());
  EXPECT_EQ(host_->getShowCount(), 0);
}

TEST(DesktopHosts, RegistersEveryPlatformClassTheGameCalls) {
  auto& bridge = PluginBridge::getInstance();
  // The bridge is shared by the whole process, so hosts from earlier tests are cleared first, and
  // these are cleared again at the end.
  bridge.reset();
  auto hosts = registerDesktopHosts(bridge);
  EXPECT_EQ(bridge.getHost(quillox::plugin_class::SECURITY), hosts.security);
  EXPECT_EQ(bridge.getHost(quillox::plugin_class::ANALYTICS), hosts.analytics);
  EXPECT_EQ(bridge.getHost(CONSENT_FORM), hosts.consentForm);
  EXPECT_EQ(bridge.getHost(quillox::plugin_class::ADS_MANAGER), hosts.ads);
  bridge.reset();
}

}  // namespace
}  // namespace host::desktop
