/*
 * Carries out the admin commands against a Storage handed in by the caller, and keeps no state
 * between calls. Each command checks its arguments, calls the storage, and turns the outcome into
 * a line of text and an exit code, with failures going through Fail. Import does the most: it
 * reads the whole input into memory, checks each line against the game's rules, and only then
 * passes that same text to the storage.
 */
#include "server/ops/AdminCommands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/api/PlayerName.h"
#include "server/api/ScoreRules.h"
#include "server/storage/Storage.h"

namespace server {

namespace {

int Fail(std::ostream& err, const std::string& line) {
    err << "kelvarin-server admin: " << line << '\n';
    return 1;
}

// Returns 0 for any other status, so callers can write "if (int rc = FromStatus(...)) return rc;"
// and go on to print their success line.
int FromStatus(StoreStatus st, int64_t userId, std::ostream& err) {
    if (st == StoreStatus::UnknownUser) return Fail(err, "no player has the id " + std::to_string(userId));
    if (st == StoreStatus::Failed) return Fail(err, "the database refused the change");
    return 0;
}

// The game's own rules for one line of a backup, the same whichever database takes it:
// a score no play can reach, or a name the server would never have stored, is refused
// here. The line's form (JSON, field types, id range) is each storage's to check, as
// it parses the line anyway. Empty when the line passes.
std::string GameRuleBreach(const std::string& text) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object; the line passes here and is left to the storage to refuse.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) return {};
    if (const auto score = line.find("score"); score != line.end() && score->is_number_integer()) {
        const bool fits =
            !score->is_number_unsigned() || score->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
        // The range is tested before the value is read as int64_t: 9223372036854775808, one above
        // the maximum, would otherwise turn negative and be judged as a different score.
        if (!fits || !ScoreRules::Plausible(score->get<int64_t>()))
            return "\"score\" must be a ranking score a game can reach";
    }
    if (const auto name = line.find("name"); name != line.end() && name->is_string()) {
        const std::string& raw = name->get_ref<const std::string&>();
        const auto clean = PlayerName::Clean(raw);
        // A name that cleaning would change is refused, not corrected, so an import stores names
        // exactly as the backup has them. Rename differs: it stores the cleaned form.
        if (!clean || *clean != raw) return "\"name\" is not a name the server would store";
    }
    return {};
}

// Reads the whole backup and checks every line before the storage sees any of it, so a
// refused backup changes nothing on either database.
bool ReadCheckedBackup(std::istream& in, std::string& text, std::string& error) {
    std::ostringstream all;
    int64_t lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines are counted too, and copied to the text, so a reported number matches the
        // line in the operator's file.
        ++lineNo;
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            if (const std::string why = GameRuleBreach(line); !why.empty()) {
                error = "line " + std::to_string(lineNo) + ": " + why;
                return false;
            }
        }
        all << line << '\n';
    }
    // getline ends the loop both at the end of the input and on a read error; without this test a
    // backup cut short by an error would be imported as if complete.
    if (in.bad()) {
        error = "the import could not be read";
        return false;
    }
    text = std::move(all).str();
    return true;
}

}  // namespace

int AdminCommands::Top(Storage& s, int32_t limit, std::ostream& out, std::ostream& err) {
    if (limit < 1 || limit > 1000) return Fail(err, "--limit must be from 1 to 1000");
    const auto rows = s.Rows(0, limit);
    if (!rows) return Fail(err, "the database could not be read");
    for (const RankRow& r : *rows) {
        // The rank is looked up by score, not taken from the row's position, so players with equal
        // scores show the same rank. A rank that cannot be found prints as 0.
        const auto rank = s.RankOf(r.score);
        out << rank.value_or(0) << ' ' << r.userId << ' ' << r.score << ' ' << r.name << '\n';
    }
    return 0;
}

int AdminCommands::User(Storage& s, int64_t userId, std::ostream& out, std::ostream& err) {
    const auto user = s.GetUser(userId);
    if (!user) return Fail(err, "no player has the id " + std::to_string(userId));
    nlohmann::json j = {{"userid", user->userId}, {"name", user->name}, {"created", user->createdUnix}};
    if (user->bestScore) {
        j["score"] = *user->bestScore;
        if (auto rank = s.RankOf(*user->bestScore)) j["rank"] = *rank;
    }
    // An indent of -1 keeps the object on one line. The replace handler swaps invalid UTF-8 in a
    // name for U+FFFD, where the default handler would throw.
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int AdminCommands::Delete(Storage& s, int64_t userId, std::ostream& out, std::ostream& err) {
    if (int rc = FromStatus(s.DeleteUser(userId), userId, err)) return rc;
    out << "deleted player " << userId << '\n';
    return 0;
}

int AdminCommands::Rename(Storage& s, int64_t userId, const std::string& name, std::ostream& out, std::ostream& err) {
    const auto clean = PlayerName::Clean(name);
    if (!clean) return Fail(err, "the name is not UTF-8");
    if (int rc = FromStatus(s.SetName(userId, *clean), userId, err)) return rc;
    // Prints the cleaned name, which is what was stored and may differ from the argument.
    out << "player " << userId << " is now named \"" << *clean << "\"\n";
    return 0;
}

int AdminCommands::Export(Storage& s, const std::string& path, std::ostream& out, std::ostream& err) {
    // No success line is printed here, since out carries the backup itself and an extra line would
    // end up in it.
    if (path == "-") return s.Export(out) ? 0 : Fail(err, "the export failed");
    // Written beside the target and renamed over it, so a failed export never leaves half a backup.
    const std::string tmp = path + ".partial";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        if (!file) return Fail(err, "cannot write " + tmp);
        if (!s.Export(file)) {
            file.close();
            std::remove(tmp.c_str());
            return Fail(err, "the export failed");
        }
        // Buffered data may reach the disk only at close, so a full disk can first show here. The
        // state is tested after closing and before the rename, so the old backup is not replaced
        // by a short one.
        file.close();
        if (!file) {
            std::remove(tmp.c_str());
            return Fail(err, "cannot write " + tmp);
        }
    }
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces an existing backup in one step.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Fail(err, "cannot write " + path);
    }
    out << "exported to " << path << '\n';
    return 0;
}

int AdminCommands::Import(Storage& s, const std::string& path, std::ostream& out, std::ostream& err) {
    // Supplies std::cin to the overload below, which takes the stream as a parameter so a caller
    // can put another in its place.
    return Import(s, path, std::cin, out, err);
}

int AdminCommands::Import(Storage& s, const std::string& path, std::istream& standardInput, std::ostream& out,
                          std::ostream& err) {
    std::string text;
    std::string error;
    if (path == "-") {
        if (!ReadCheckedBackup(standardInput, text, error))
            return Fail(err, "import refused, nothing changed: " + error);
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) return Fail(err, "cannot read " + path);
        if (!ReadCheckedBackup(file, text, error)) return Fail(err, "import refused, nothing changed: " + error);
    }
    // The storage gets the text that was checked; the file is not read a second time, so a change
    // to it in between has no effect.
    std::istringstream checked(std::move(text));
    if (!s.Import(checked, error)) return Fail(err, "import refused, nothing changed: " + error);
    out << "imported " << path << '\n';
    return 0;
}

}  // namespace server
