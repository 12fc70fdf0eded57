// The game server's one answer record, shared by every endpoint. The request
// layer fills it from the JSON object of the answer, key by key; a key the answer
// leaves out keeps the default below (0 for numbers, no value for texts and lists).
// Leaderboard names (`lbname`, `list_username`) arrive with a second layer of
// backslash escapes that the consumer decodes (EscapedText).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

struct WebRequestData {
    int errcd = 0;                         ///< 0 success; anything else: the server refused
    std::optional<std::string> error_msg;  ///< the server's error text
    std::optional<std::string> userid;     ///< a new user id ("newuid.php")
    int kind = 0;
    std::optional<std::string> tick;
    std::optional<std::string> runtime;
    int score = 0;                                          ///< the stored score ("entryrank.php")
    int userrank = 0;                                       ///< the player's rank from 1; 0 none
    int page = 0;                                           ///< page of the returned ranking list
    std::optional<std::vector<int>> list_userid;            ///< user id per row, best row first
    std::optional<std::vector<int>> list_score;             ///< score per row
    std::optional<std::vector<std::string>> list_username;  ///< name per row, escaped once more
    std::optional<std::vector<int>> list_rank;
    std::optional<std::vector<std::string>> resultcsv;
    int val = 0;
    std::optional<std::string> code;
    int statuscd = 0;
    int retcode = 0;
    std::optional<std::string> lbname;  ///< the stored leaderboard name, escaped once more
    std::optional<std::string> msg;
    int num = 0;
    std::optional<std::vector<int>> list_point;
    std::optional<std::vector<std::string>> list_csv;
    std::optional<std::vector<int>> list_season_info;
};

}  // namespace game
