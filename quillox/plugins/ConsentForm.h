#pragma once

#include <string>

#include "engine/core/Node.h"

// The privacy notice the platform side shows ("com/quillox/consent/ConsentForm"). A plain node
// that is never added to a scene: it only carries the texts to `show`. The player's answer
// comes back through the native callbacks, which ConsentManager handles.
class ConsentForm : public engine::Node {
 public:
  ConsentForm() = default;
  static ConsentForm* create();

  virtual const std::string& getTitle() const { return title_; }
  virtual ConsentForm* setTitle(const std::string& title);
  virtual const std::string& getMessage() const { return message_; }
  virtual ConsentForm* setMessage(const std::string& message);
  virtual const std::string& getPolicyUrl() const { return policyUrl_; }
  virtual ConsentForm* setPolicyUrl(const std::string& policyUrl);

  // Asks the platform side to show the notice with these texts; returns at once.
  void show();

 private:
  std::string title_;
  std::string message_;
  std::string policyUrl_;
};
