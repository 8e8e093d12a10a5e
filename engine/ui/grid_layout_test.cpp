#include "engine/ui/grid_layout.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"

namespace engine {
namespace {

TEST(GridLayout, FillsRowsFromTheTopAndCentresAShortLastRow) {
  Engine engine;
  Node& grid = engine.CreateNode("grid");
  auto& layout = grid.AddComponent<GridLayout>();
  layout.constraintCount = 4;
  layout.cellWidth = layout.cellHeight = 80;
  layout.spacingX = layout.spacingY = 100;
  for (int i = 0; i < 6; ++i) grid.AddChild("tile");
  grid.AddChild("hidden").SetActive(false);  // inactive children take no cell
  layout.Arrange();
  const auto at = [&grid](size_t i) { return grid.children()[i]->localPosition; };
  // Two rows 180 apart around the centre; four cells 180 apart, the last two centred under them.
  EXPECT_FLOAT_EQ(at(0).x, -270);
  EXPECT_FLOAT_EQ(at(0).y, 90);
  EXPECT_FLOAT_EQ(at(3).x, 270);
  EXPECT_FLOAT_EQ(at(4).x, -90);
  EXPECT_FLOAT_EQ(at(5).x, 90);
  EXPECT_FLOAT_EQ(at(5).y, -90);
  EXPECT_FLOAT_EQ(at(6).x, 0);  // untouched

  // A flexible grid leaves its children where they are.
  layout.constraint = GridLayout::Constraint::Flexible;
  grid.children()[0]->localPosition = {5, 5, 0};
  layout.Arrange();
  EXPECT_FLOAT_EQ(at(0).x, 5);
}

}  // namespace
}  // namespace engine
