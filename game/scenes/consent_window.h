#pragma once
// The consent windows the game offers the SDK's custom privacy-law adapter: the simple window (three
// toggles and a confirm button: templates 0 flexible, 1 forcing acceptance) and the window with an
// "agree" frame before the settings (2 flexible, 3 forcing), in the game's look and text table.

#include <vector>

#include "halvex/consent/hx_custom_gdpr.h"

namespace game {

std::vector<halvex::HXGdprWindowTemplate> ConsentWindowTemplates();

}  // namespace game
