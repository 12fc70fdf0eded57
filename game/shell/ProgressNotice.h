// What the player must be told about their saved progress: that this game cannot save
// (another copy of the game holds the save folder, or the folder or disk refuses
// writes), that the progress came back from the older copy, or that damaged save
// files were set aside and play starts afresh. The start-up finds it out when it
// opens the store; a save that fails later is found when the title comes back. The
// title shows it in the common message dialog, each thing once per run, so nothing
// the player loses is told only to a terminal.
#pragma once

#include <string>

#include "engine/core/WorldSystem.h"

namespace engine {
class PlayerPrefs;
}  // namespace engine

namespace game {

class AppManager;

class ProgressNotice : public engine::WorldSystem {
public:
    /// What the store reported; each flag is one thing to tell.
    struct Status {
        bool lockedByOther = false;       ///< another game holds the save folder; nothing is saved here
        bool cannotSave = false;          ///< the folder or disk refuses writes
        bool restoredFromBackup = false;  ///< the store was damaged; the older copy was loaded
        bool startedOver = false;         ///< nothing could be read; the damaged files were set aside
        /// True when any flag is set.
        bool any() const { return lockedByOther || cannotSave || restoredFromBackup || startedOver; }
    };

    /// What the store reported when it was opened; set by the start-up.
    Status status;
    /// The player's store, saved at each title start to find a save that fails later; not
    /// owned, may be null (then only `status` is told).
    engine::PlayerPrefs* prefs = nullptr;

    /// The message for `s` in Japanese or English; empty when nothing needs telling. Losing
    /// old progress is told first, then that nothing will be saved.
    static std::string Message(const Status& s, bool jp);
    /// The title has started: opens the common message dialog with whatever has not been
    /// told in this run yet; nothing when all is well or already told.
    void ShowAtTitle(AppManager& app);

private:
    Status told_;
};

}  // namespace game
