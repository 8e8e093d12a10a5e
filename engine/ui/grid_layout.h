#pragma once
// Lays a node's active children out in a grid: fixed cells, spacing between them, either a fixed
// number of columns or none (the children keep their own positions). Rows fill from the top and the
// block is centred on the node, a short last row centred under the others. The owner calls Arrange
// after it changed the children; the shell only draws what that set.

#include <algorithm>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

class GridLayout : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 4;
  float cellWidth = 100, cellHeight = 100;
  float spacingX = 0, spacingY = 0;

  void Arrange() const {
    if (constraint == Constraint::Flexible || constraintCount <= 0) return;
    std::vector<Node*> cells;
    for (const auto& child : node().children()) {
      if (child->activeSelf() && !child->destroyed()) cells.push_back(child.get());
    }
    const int count = static_cast<int>(cells.size());
    const int columns = std::min(constraintCount, std::max(count, 1));
    const int rows = (count + columns - 1) / columns;
    const float pitchX = cellWidth + spacingX, pitchY = cellHeight + spacingY;
    const float top = (static_cast<float>(rows) - 1) * pitchY / 2;
    for (int i = 0; i < count; ++i) {
      const int row = i / columns, column = i % columns;
      const int inRow = std::min(columns, count - row * columns);
      const float left = -(static_cast<float>(inRow) - 1) * pitchX / 2;
      cells[static_cast<size_t>(i)]->localPosition = {left + static_cast<float>(column) * pitchX,
                                                      top - static_cast<float>(row) * pitchY, 0};
    }
  }
};

}  // namespace engine
