/*
 * Checks the path from showing the consent form to the stored confirmation. The form passes its
 * texts through PluginBridge to a recording host, which also plays the platform's part by firing
 * the answer callbacks. An answer is queued for the main thread and reaches the key/value store
 * only when that queue runs, which the tests trigger by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/plugins/ConsentForm.h"
#include "quillox/plugins/ConsentManager.h"
#include "tests/support/RecordingPluginHost.h"
#include "tests/support/TestEnvironment.h"

namespace {

using quillox::PluginBridge;
using quillox::plugin_class::CONSENT_FORM;
using tessaroam::test::RecordingPluginHost;
namespace callback = quillox::native_callback;

class ConsentTest : public testing::Test {
 protected:
  void SetUp() override {
    storePath_ =
        (tessaroam::test::TestEnvironment::makeTempDir("consent") / "store.sqlite").string();
    engine::KeyValueStore::setInstancePath(storePath_);
    host_ = RecordingPluginHost::install(CONSENT_FORM);
  }
  // The manager, the bridge and the director are shared by the whole process, so hosts, callbacks
  // and queued work would otherwise leak into the next test.
  void TearDown() override {
    ConsentManager::destroyInstance();
    PluginBridge::getInstance().reset();
    engine::Director::destroyInstance();
    engine::KeyValueStore::setInstancePath("");
  }
  // Runs the work queued for the main thread; the test's own thread acts as that thread.
  static void runMainThreadTurn() {
    engine::Director::getInstance()->getMainThreadQueue().runPending();
  }

  // Declared first and therefore destroyed last, after the host and the path.
  engine::AutoreleasePool pool_;
  std::string storePath_;
  std::shared_ptr<RecordingPluginHost> host_;
};

TEST_F(ConsentTest, FormCarriesItsTextsToThePlatformShow) {
  ConsentForm* form = ConsentForm::create();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getTitle(), "");
  // Each setter returns the form itself, which is what makes the chain possible.
  EXPECT_EQ(
      form->setTitle("Important")->setMessage("We don't collect...")->setPolicyUrl("https://x/p"),
      form);
  form->show();
  auto calls = host_->getCalls("show");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  // The platform method takes three strings of the same type, so the signature cannot reveal a
  // swap; only this comparison fixes the order as title, message, URL.
  EXPECT_EQ(calls[0].args,
            (quillox::BridgeArgs{std::string("Important"), std::string("We don't collect..."),
                                 std::string("https://x/p")}));
}

TEST_F(ConsentTest, ShowingTheFormPutsTheAnswerHandlersInPlace) {
  // Before the form is shown no handler exists, so the answer is reported as not handled.
  EXPECT_FALSE(host_->fire(callback::ON_CLICK_OK));
  ConsentForm::create()->show();
  EXPECT_TRUE(PluginBridge::getInstance().hasNativeCallback(CONSENT_FORM, callback::ON_CLICK_OK));
  EXPECT_TRUE(PluginBridge::getInstance().hasNativeCallback(CONSENT_FORM,
                                                            callback::ON_CLICK_PRIVACY_POLICY));
}

class ConsentAnswer : public ConsentTest, public testing::WithParamInterface<const char*> {};

// Either answer confirms the notice, also when it arrives on a platform thread: the store is
// then written on the main thread, at its next turn.
TEST_P(ConsentAnswer, ConfirmsTheNoticeDurably) {
  ConsentForm::create()->show();
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
  bool handled = false;
  // The lambda writes handled on the other thread; reading it after join is free of a data race.
  std::thread platform([&] { handled = host_->fire(GetParam()); });
  platform.join();
  EXPECT_TRUE(handled);
  // Handling the callback only queues the write. The flag must stay false until the main thread
  // takes its turn.
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
  runMainThreadTurn();
  EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
  // Flushed at once: a second reader of the file sees it while the store is still open.
  engine::KeyValueStore other(storePath_);
  EXPECT_TRUE(other.getBoolForKey(ConsentManager::KEY_PRIVACY_POLICY, false));
}

INSTANTIATE_TEST_SUITE_P(Choices, ConsentAnswer,
                         testing::Values(callback::ON_CLICK_OK, callback::ON_CLICK_PRIVACY_POLICY));

TEST_F(ConsentTest, TheFlagSurvivesARestartAndCanBeCleared) {
  ConsentManager::setPrivacyPolicyChecked(true);
  // Closes the store, so the next read has to open the file again and finds only what was written
  // there.
  engine::KeyValueStore::destroyInstance();
  EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
  ConsentManager::setPrivacyPolicyChecked(false);
  engine::KeyValueStore::destroyInstance();
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
}

TEST_F(ConsentTest, AfterTeardownAnswersReachNothing) {
  ConsentForm::create()->show();
  // Destroying the manager also takes its callbacks off the bridge. The late answer is refused and
  // queues nothing, so running the main thread's queue afterwards leaves the flag unset.
  ConsentManager::destroyInstance();
  EXPECT_FALSE(host_->fire(callback::ON_CLICK_OK));
  runMainThreadTurn();
  EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
}

}  // namespace
