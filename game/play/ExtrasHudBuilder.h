// The game scene's ticket interface, added to the HUD that GameHudBuilder made: the redo
// panel (redo button and the in-game ticket count) and the ticket panel (a rewarded-video
// ticket button and the shop) that slide in from the left edge, the shot-support display
// of angle and strength, the shop button and the shop dialog, and on the clear panel the
// rewarded-video button and its ticket count, which wait off screen until offered. Each
// panel's hidden position is where it is built; its shown position is an empty marker
// rectangle beside it. A slide-in panel's content is switched off while it waits off screen. Every reference of the
// controller for them is set here.
//
// Object paths (tests and bots use them): "HUD/SafeArea/PanelRedo/Content/ButtonRedo",
// "HUD/SafeArea/PanelTicket/Content/...", "HUD/SafeArea/PanelSupport", "HUD/SafeArea/ButtonShop",
// "HUD/DialogStore", "HUD/PanelGameClear/ButtonVideoReward", "HUD/PanelGameClear/TicketsPanelOnClear".
#pragma once

namespace engine {
class World;
}

namespace game {

class GameController;

class ExtrasHudBuilder {
public:
    /// Adds the panels to the canvas "HUD" (and its "SafeArea" and clear panel); logs and
    /// builds nothing when the HUD is missing.
    static void Build(engine::World& world, GameController& gc);
};

}  // namespace game
