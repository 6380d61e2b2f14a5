/*
 * Maps three popup types to factory lambdas, so that PopupManager can build each popup from its
 * type alone; none is created here.
 */
#include "popup/CommonPopups.h"

#include "popup/CreditPopup.h"
#include "popup/ExitAlertPopup.h"
#include "popup/PopupManager.h"
#include "popup/SettingPopup.h"

void registerCommonPopups() {
  PopupManager::registerPopupKind(PopupType::CREDIT, [] { return CreditPopup::create(); });
  PopupManager::registerPopupKind(PopupType::SETTING, [] { return SettingPopup::create(); });
  PopupManager::registerPopupKind(PopupType::EXIT_APP, [] { return ExitAlertPopup::create(); });
}
