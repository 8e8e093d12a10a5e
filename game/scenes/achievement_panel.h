#pragma once
// Builds the achievements window (panel 7): the achievements tab with its seven rows, the daily
// missions tab with the points' bar, its six chests and the mission rows, the tab buttons, and the
// window's menu button. Call before the panels are collected, so the window is one of them.

namespace engine {
class Node;
}

namespace game {

void BuildAchievementPanel(engine::Node& root, engine::Node& canvas);

}  // namespace game
