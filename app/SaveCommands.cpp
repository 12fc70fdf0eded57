/*
 * Reports on a player's save folder as JSON, or moves the save out of the way, and answers with a
 * process exit code. PrintSave opens the folder for inspection, takes the loaded entries and lets
 * SaveToJson combine them with the file's path, origin and problems. ResetSave checks the folder,
 * then the lock, and only then renames.
 */
#include "app/SaveCommands.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "game/player/Data.h"

namespace app {

namespace {

const char* OriginName(engine::PrefsOrigin o) {
    switch (o) {
        case engine::PrefsOrigin::Store:
            return "store";
        case engine::PrefsOrigin::Backup:
            return "backup";
        default:
            return "nothing";
    }
}

// The shortest text that reads back as the same float, so 0.7f shows as 0.7 and not
// as the nearest double's 0.699999988079071.
nlohmann::json FloatJson(float f) {
    // Ten characters and the terminator fit: 0.7f gives "0x3f333333".
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", std::bit_cast<uint32_t>(f));
    nlohmann::json j{{"kind", "float"}, {"bits", hex}};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    if (std::isfinite(f) && r.ec == std::errc()) {
        // to_chars writes no terminator, hence the string built from the range. Parsing "0.7" as a
        // double gives a number that prints as 0.7 again.
        j["value"] = std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
    } else {
        // JSON has no NaN or infinity; "bits" still tells which one was stored.
        j["value"] = nullptr;
    }
    return j;
}

}  // namespace

nlohmann::json SaveToJson(const engine::EncryptedPrefsFile& file, const engine::PrefsEntries& entries) {
    nlohmann::json out;
    out["folder"] = file.storePath().parent_path().string();
    out["loadedFrom"] = OriginName(file.loadedFrom());
    out["problems"] = file.problems();
    // Set to an object at once, so a save without entries prints {} and not null.
    nlohmann::json& e = out["entries"] = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            e[key] = {{"kind", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            e[key] = FloatJson(*f);
        } else if (key == game::Data::KeyUserPW) {
            // A support dump travels by mail and tickets; the password for the game
            // server stays out of it.
            e[key] = {{"kind", "string"}, {"hidden", true}, {"length", std::get<std::string>(value).size()}};
        } else {
            e[key] = {{"kind", "string"}, {"value", std::get<std::string>(value)}};
        }
    }
    return out;
}

int PrintSave(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& /*err*/) {
    auto file = engine::EncryptedPrefsFile::OpenForInspection(dataDir);
    const engine::PrefsEntries entries = file->TakeLoaded();
    // Stored strings are bytes; anything that is not UTF-8 is shown with U+FFFD
    // rather than failing the whole dump.
    out << SaveToJson(*file, entries).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int ResetSave(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With the error_code overload a missing folder yields false instead of throwing, and the
    // command ends before Open.
    if (!std::filesystem::is_directory(dataDir, ec)) {
        out << "kelvarin: no save in " << dataDir.string() << "; nothing to reset\n";
        return 0;
    }
    auto file = engine::EncryptedPrefsFile::Open(dataDir);
    if (file->lockedByOther()) {
        err << "kelvarin: --reset-save: another kelvarin is using " << dataDir.string() << "; close it first\n";
        return 1;
    }
    // No result means the rename failed (exit code 1); an empty list means there was nothing to
    // rename (exit code 0).
    const auto moved = file->SetAsideAll();
    if (!moved) {
        err << "kelvarin: --reset-save: cannot rename the save in " << dataDir.string() << '\n';
        return 1;
    }
    if (moved->empty()) out << "kelvarin: no save in " << dataDir.string() << "; nothing to reset\n";
    for (const auto& p : *moved) out << "kelvarin: set aside " << p.string() << '\n';
    return 0;
}

}  // namespace app
