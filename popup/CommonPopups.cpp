#include "popup/CommonPopups.h"

#include "popup/CreditPopup.h"
#include "popup/PopupManager.h"

void registerCommonPopups() {
  PopupManager::registerPopupKind(PopupType::CREDIT, [] { return CreditPopup::create(); });
}
