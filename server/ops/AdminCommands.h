// kelvarin-server admin: the operator's moderation and backup commands, run on the
// same storage the server uses (for the SQLite file, also while the server runs:
// the server notices the change within a second). Each prints what it did to `out`
// and returns the process exit code: 0 done, 1 refused or failed (one line on `err`).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace server {

class Storage;

class AdminCommands {
public:
    /// The best `limit` rows as "rank userid score name" lines.
    static int Top(Storage& s, int32_t limit, std::ostream& out, std::ostream& err);
    /// One player as a JSON line.
    static int User(Storage& s, int64_t userId, std::ostream& out, std::ostream& err);
    /// Removes one player and their score.
    static int Delete(Storage& s, int64_t userId, std::ostream& out, std::ostream& err);
    /// Replaces a player's leaderboard name (cleaned as the game's own are; "" clears it).
    static int Rename(Storage& s, int64_t userId, const std::string& name, std::ostream& out, std::ostream& err);
    /// Writes every player as JSON lines to `path` ("-": `out`), written whole or not at all.
    static int Export(Storage& s, const std::string& path, std::ostream& out, std::ostream& err);
    /// Reads JSON lines written by Export from `path` ("-": standard input), all or nothing;
    /// refuses a score no play can reach or a name the server would not store, whichever
    /// database `s` is.
    static int Import(Storage& s, const std::string& path, std::ostream& out, std::ostream& err);
    /// Import with "-" read from `standardInput`.
    static int Import(Storage& s, const std::string& path, std::istream& standardInput, std::ostream& out,
                      std::ostream& err);
};

}  // namespace server
