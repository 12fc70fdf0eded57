// The game binary's two support commands for the player's save file: --print-save (the
// decoded store as JSON, touching nothing) and --reset-save (the store set aside so the
// next start is a first run).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"

namespace app {

/// {"folder", "loadedFrom": "store"|"backup"|"nothing", "problems": [...], "entries":
/// {key: {"kind": "int"|"float"|"string", "value": ...}}}; floats add "bits" (hex of the
/// exact value); the server password shows only its length.
nlohmann::json SaveToJson(const engine::EncryptedPrefsFile& file, const engine::PrefsEntries& entries);

/// --print-save: writes the JSON of the store in `dataDir` to `out`. Returns the exit code.
int PrintSave(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

/// --reset-save: renames the store and its backup aside. Refuses (exit code 1) while
/// another process uses the folder. Returns the exit code.
int ResetSave(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace app
