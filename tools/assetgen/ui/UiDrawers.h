#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "tools/assetgen/ui/UiKit.h"

namespace assetgen::ui {

// Draws one picture onto a transparent canvas of the entry's size.
using UiDrawer = std::function<void(Canvas&, const UiContext&)>;
using UiDrawerTable = std::map<std::string_view, UiDrawer>;

// Each screen's file registers the drawing of its own pictures, keyed by resource path.
void addCommonDrawers(UiDrawerTable& table);
void addMainDrawers(UiDrawerTable& table);
void addCreditDrawers(UiDrawerTable& table);
void addGameDrawers(UiDrawerTable& table);
void addTutorialDrawers(UiDrawerTable& table);
void addPopupDrawers(UiDrawerTable& table);

// Every drawer, assembled once.
const UiDrawerTable& uiDrawers();

}  // namespace assetgen::ui
