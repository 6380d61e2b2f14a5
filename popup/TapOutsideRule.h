#pragma once

#include <functional>

namespace engine {
class Node;
}

// The settings and exit popups close on a tap outside their panel: a full-window blocker that
// closes, and above it a second one the size of the panel that takes taps on the panel and
// does nothing (the panel's buttons, drawn above both, still get theirs first). Added once the
// enter action has finished, below the popup's content view; adding them again changes nothing.
namespace TapOutsideRule {

constexpr int CLOSE_BLOCKER_TAG = 9001;
constexpr int PANEL_BLOCKER_TAG = 9002;
// Under the content view (z-order 1), over the background view (z-order -1).
constexpr int BLOCKER_Z_ORDER = 0;

void install(engine::Node* popup, engine::Node* panel, const std::function<void()>& onOutside);

}  // namespace TapOutsideRule
