#pragma once
// The steps of the first-fight tutorial, saved as "currentTutorialStep" so that the fight can tell which
// one runs (0 while none does).

namespace game {

enum class TutorialStep { None = 0, Attack = 1, Parry = 2, CounterAttack = 3, Success = 4 };

}  // namespace game
