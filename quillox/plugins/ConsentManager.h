#pragma once

// The stored answer to the privacy notice. While it is not confirmed, the main scene shows the
// notice at every entry.
//
// The instance owns the handlers of the notice's native callbacks: both the OK choice and a tap
// on the policy link confirm the notice. They may arrive on a platform thread; the store is
// main-thread only, so they are handed to the director's main-thread queue and take effect at
// the start of the next frame.
class ConsentManager {
 public:
  static constexpr const char* KEY_PRIVACY_POLICY = "QUILLOX_USER_DEFAULT_KEY_PRIVACY_POLICY";

  static ConsentManager* getInstance();
  static void destroyInstance();

  // Stores the flag and flushes the store at once.
  static void setPrivacyPolicyChecked(bool checked);
  static bool isPrivacyPolicyChecked();

 private:
  ConsentManager();
  ~ConsentManager();
};
