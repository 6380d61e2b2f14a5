/*
 * Installs the desktop services over a recording platform and drives them as a player would,
 * mostly through the consent notice. A ConsentForm passes its request to the consent host, which
 * puts a ConsentNoticeView on the running scene; a tap on a choice travels back through the host
 * to ConsentManager, and an opened address ends up in the platform's list. Building the notice and
 * storing the answer happen on the main thread, so a step has to pass before either can be seen.
 * The remaining tests cover the message box, the cipher and what uninstalling takes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ConsentNoticeView.h"
#include "app/DesktopServices.h"
#include "data/QXSecurity.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/PlatformServices.h"
#include "quillox/plugins/ConsentForm.h"
#include "quillox/plugins/ConsentManager.h"
#include "quillox/utils/Log.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {
namespace {

constexpr const char* POLICY_URL = "https://www.vextrel.example/privacy_policy";

// Keeps what it is asked to do instead of doing it. openURL reports success, so callers carry on
// as if a browser had opened.
class RecordingPlatform : public engine::PlatformServices {
 public:
  bool openURL(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  void showMessageBox(const std::string& title, const std::string& message) override {
    boxes.emplace_back(title, message);
  }
  std::string getCurrentLanguageCode() const override { return "en"; }
  std::string getPlatformName() const override { return "test"; }

  std::vector<std::string> urls;
  std::vector<std::pair<std::string, std::string>> boxes;
};

class DesktopServicesTest : public AppTest {
 protected:
  // The platform and a running scene are in place before the services are installed, because the
  // notice is looked for among that scene's children.
  void SetUp() override {
    AppTest::SetUp();
    engine::PlatformServices::install(&platform_);
    makePhoneView();
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);
    step();
    hosts_ = &DesktopServices::install();
    // The result is not needed; the call makes sure the instance exists before a form is answered.
    ConsentManager::getInstance();
  }
  // The services go first, while the scene and the platform they use still exist.
  void TearDown() override {
    DesktopServices::uninstall();
    ConsentManager::destroyInstance();
    // platform_ is a member of this fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    engine::PlatformServices::install(nullptr);
    AppTest::TearDown();
  }

  void showNotice() {
    ConsentForm* form = ConsentForm::create();
    form->setTitle("Important")
        ->setMessage("We don't collect your personal data.")
        ->setPolicyUrl(POLICY_URL);
    form->show();
    step();  // the notice is built on the main thread
  }
  // Looks at the scene's direct children by type and gives the first match, or null when no notice
  // is up. Tests use the null to see that it was removed.
  ConsentNoticeView* notice() const {
    for (engine::Node* child : scene_->getChildren())
      if (auto* view = dynamic_cast<ConsentNoticeView*>(child)) return view;
    return nullptr;
  }
  void tapCentreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The centre is worked out in the node's own space and then converted, so parents and anchor
    // points are accounted for. A 200 × 80 button is tapped at its local (100, 40).
    tapDesign(node->convertToWorldSpace({size.width / 2.f, size.height / 2.f}));
  }

  RecordingPlatform platform_;
  engine::Scene* scene_ = nullptr;
  const host::desktop::DesktopHosts* hosts_ = nullptr;
};

TEST_F(DesktopServicesTest, OkConfirmsTheNoticeAndTakesItDown) {
  showNotice();
  ConsentNoticeView* view = notice();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getLocalZOrder(), ConsentNoticeView::Z_ORDER);
  EXPECT_TRUE(hosts_->consentForm->isShowing());
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());

  tapCentreOf(view->getOkButton());
  // The host stops showing as soon as the button is tapped; the stored answer follows only with
  // the next step.
  EXPECT_FALSE(hosts_->consentForm->isShowing());
  step();  // the answer is stored, and the notice removed, on the main thread
  EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
  EXPECT_EQ(notice(), nullptr);
  EXPECT_TRUE(platform_.urls.empty());
}

TEST_F(DesktopServicesTest, ThePolicyChoiceOpensTheAddressAndConfirmsToo) {
  showNotice();
  ASSERT_NE(notice(), nullptr);
  tapCentreOf(notice()->getPrivacyPolicyButton());
  step();
  EXPECT_EQ(platform_.urls, std::vector<std::string>{POLICY_URL});
  EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
  EXPECT_EQ(notice(), nullptr);
}

TEST_F(DesktopServicesTest, TouchesBesideTheChoicesAreSwallowed) {
  int behind = 0;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    ++behind;
    return true;
  };
  // Priority 1 comes after the scene-graph listeners, so this one hears a touch only if the notice
  // lets it pass.
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                           1);
  showNotice();
  ASSERT_NE(notice(), nullptr);
  engine::Node* ok = notice()->getOkButton();
  const engine::Vec2 okCorner = ok->convertToWorldSpace({0.f, 0.f});
  // A corner of the screen, and just below-left of the OK button.
  for (const engine::Vec2& p : {engine::Vec2{5.f, 5.f}, okCorner - engine::Vec2{2.f, 2.f}})
    tapDesign(p);
  // A wrongly given answer would be stored in this step, so the checks below cannot pass merely
  // because it was still queued.
  step();
  EXPECT_EQ(behind, 0);
  EXPECT_TRUE(hosts_->consentForm->isShowing());
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
  ASSERT_NE(notice(), nullptr);

  // A drag that leaves the button before it ends chooses nothing.
  const engine::Vec2 centre = ok->convertToWorldSpace(
      {ok->getContentSize().width / 2.f, ok->getContentSize().height / 2.f});
  // The view measures y downwards, hence 1280 minus the design height. The drag ends at 1275,
  // which is the design point (5, 5) tapped above.
  view_->touchBegin(centre.x, 1280.f - centre.y);
  view_->touchMove(5.f, 1275.f);
  view_->touchEnd(5.f, 1275.f);
  EXPECT_TRUE(hosts_->consentForm->isShowing());
}

TEST_F(DesktopServicesTest, ASecondShowReplacesTheNoticeOnScreen) {
  showNotice();
  showNotice();
  int notices = 0;
  for (engine::Node* child : scene_->getChildren())
    if (dynamic_cast<ConsentNoticeView*>(child)) ++notices;
  EXPECT_EQ(notices, 1);
  // Both requests reached the host, so the single notice is a replacement and not an ignored
  // second call.
  EXPECT_EQ(hosts_->consentForm->getShowCount(), 2);
}

TEST_F(DesktopServicesTest, LogRecordsReachThePlatformsMessageBox) {
  quillox::Log::e("cannot read %s", "x.json").showMessageBox();
  ASSERT_EQ(platform_.boxes.size(), 1u);
  EXPECT_EQ(platform_.boxes[0],
            (std::pair<std::string, std::string>{"ERROR", "cannot read x.json"}));
}

TEST_F(DesktopServicesTest, TheCipherIsThereUntilUninstalled) {
  // AES-256 takes a 32-byte key.
  const std::string key(32, 'k');
  const std::string sealed = QXSecurity::encryptAES256("progress", key);
  EXPECT_FALSE(sealed.empty());
  EXPECT_EQ(QXSecurity::decryptAES256(sealed, key), "progress");
  // TearDown uninstalls again, so a second uninstall has to be harmless.
  DesktopServices::uninstall();
  EXPECT_EQ(DesktopServices::getHosts(), nullptr);
  // Without the cipher, decrypting gives an empty string, even for text and a key that worked a
  // moment ago.
  EXPECT_EQ(QXSecurity::decryptAES256(sealed, key), "");
}

TEST_F(DesktopServicesTest, UninstallTakesANoticeOffTheScreen) {
  showNotice();
  ASSERT_NE(notice(), nullptr);
  DesktopServices::uninstall();
  // There is no step in between: uninstalling removes the notice at once, unlike a tap on a
  // choice.
  EXPECT_EQ(notice(), nullptr);
}

}  // namespace
}  // namespace tessaroam::test
