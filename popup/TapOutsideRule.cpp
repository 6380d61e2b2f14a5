/*
 * Adds two touch-catching widgets to a popup, using the first one's tag to recognise a popup
 * already set up.
 */
#include "popup/TapOutsideRule.h"

#include "engine/ui/Widget.h"
#include "quillox/ui/QXNodeUtils.h"

namespace TapOutsideRule {

void install(engine::Node* popup, engine::Node* panel, const std::function<void()>& onOutside) {
  if (!popup || popup->getChildByTag(CLOSE_BLOCKER_TAG)) return;
  engine::ui::Widget* outside = QXNodeUtils::createTouchNode();
  outside->setClickCallback([onOutside](engine::Ref*) {
    if (onOutside) onOutside();
  });
  popup->addChild(outside, BLOCKER_Z_ORDER, CLOSE_BLOCKER_TAG);
  if (!panel) return;
  engine::ui::Widget* onPanel = QXNodeUtils::createTouchNode();
  onPanel->setAnchorPoint(panel->getAnchorPoint());
  // Copied unchanged into the popup's space, so it fits only while the panel's parent shares the
  // popup's origin and scale.
  onPanel->setPosition(panel->getPosition());
  onPanel->setContentSize(panel->getContentSize());
  popup->addChild(onPanel, BLOCKER_Z_ORDER, PANEL_BLOCKER_TAG);
}

}  // namespace TapOutsideRule
