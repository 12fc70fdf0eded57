// Start-up creation of the application's long-lived services, before the first
// scene loads (whichever scene that is): the persistent "AppManager" object with
// the player data, the game server requests, the remote configuration, the user-id
// and consent slots (their null forms) and the application manager (which
// loads the data and binds its ticket redraw), the sound manager with the
// player's sound settings, and the ads manager. Every object made here survives
// scene loads and lives until the World ends; the player's store must outlive it.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Platform;
class PlayerPrefs;
class World;
}  // namespace engine

namespace Oskerby {
class AdsManager;
}

namespace game {

class AppManager;
class SoundManager;

/// How the game reaches its game server.
struct OnlineOptions {
    std::optional<std::string> server;  ///< replaces the host of "online.json" (--server, KELVARIN_SERVER)
    bool network = false;               ///< true: requests go out over HTTP; false: the null transport
};

struct AppServices {
    AppManager& app;                     ///< on the persistent "AppManager" object
    SoundManager* sound = nullptr;       ///< nullptr when a sound manager already existed
    Oskerby::AdsManager* ads = nullptr;  ///< the one ads manager
};

/// Creates the services once. Called again (a manager already exists), it creates nothing
/// new and answers the existing ones. Sound clips come from the content folder's "sound";
/// the game server settings from its "online.json" (missing: requests fail with a log line).
/// `online` picks the game server and whether requests reach the network.
AppServices CreateAppServices(engine::World& world, engine::PlayerPrefs& prefs, const engine::Platform& platform,
                              const OnlineOptions& online = {});

}  // namespace game
