#pragma once
// The consent windows the game offers the SDK's custom privacy-law adapter: the simple window (three
// toggles and a confirm button) in the game's look and text table, flexible (template 0) or forcing
// acceptance (template 1).

#include <vector>

#include "halvex/consent/hx_custom_gdpr.h"

namespace game {

std::vector<halvex::HXGdprWindowTemplate> ConsentWindowTemplates();

}  // namespace game
