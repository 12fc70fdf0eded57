// The application phase, one shared value that crosses scene changes.
#pragma once

#include <cstdint>

namespace game {

enum class GamePhase : int32_t {
    Launch = 0,       ///< the manager exists; nothing shown yet
    BeforeTitle = 1,  ///< the title scene is loading
    Title = 2,
    LevelSelect = 3,
    GameReady = 4,  ///< a course is chosen; the game scene is loading or building it
    GamePlay = 5,
    GameOver = 6,
    GameClear = 7,
    CannotPlay = 8,  ///< play refused for missing ads consent
};

}  // namespace game
