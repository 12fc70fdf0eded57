// The developer menu "EditorMenu", where `kelvarin --editor` starts: one entry for the
// course editor, one for the game as a player starts it, and the piece gallery. No
// player-facing screen leads here, so the course editor stays out of a player's reach.
#pragma once

namespace engine {
class World;
}

namespace app {

/// Registers "EditorMenu".
void RegisterEditorMenu(engine::World& world);

}  // namespace app
