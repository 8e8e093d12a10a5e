#pragma once
// One row of the attendance calendar: the amount of gems it pays, its day, and the tick shown once the
// day is paid. The scene builder hands the row's nodes over; the daily reward manager writes them.

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct DailyRewardFrame {
  engine::Text* rewardText = nullptr;
  engine::Text* dayText = nullptr;
  engine::Node* checkImgObj = nullptr;
  engine::Image* background = nullptr;  // tinted on today's row

  engine::Text* RewardText() const { return rewardText; }
  engine::Text* DayText() const { return dayText; }
  engine::Node* CheckImgObj() const { return checkImgObj; }
};

}  // namespace game
