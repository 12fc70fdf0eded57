#include <gtest/gtest.h>

#include "game/player/EscapedText.h"
#include "server/api/PlayerName.h"

namespace server {
namespace {

struct CleanCase {
    const char* what;
    std::string raw;
    std::optional<std::string> stored;
};

TEST(PlayerNameTest, CleansAsStored) {
    const std::string jp32 = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "あ";
        return s;
    }();
    const CleanCase cases[] = {
        {"plain", "Alice", "Alice"},
        {"blanks at both ends", "  Bob \t", "Bob"},
        {"ideographic spaces trim too", "\xE3\x80\x80やまだ\xE3\x80\x80", "やまだ"},
        {"inner blanks stay", "A  B", "A  B"},
        {"controls removed",
         "A\x01"
         "B\nC\x7F"
         "D\xC2\x85"
         "E",
         "ABCDE"},
        {"blanks only clear the name", "   ", ""},
        {"empty clears the name", "", ""},
        {"32 Japanese characters fit", jp32, jp32},
        {"33 are cut to the first 32", jp32 + "い", jp32},
        {"a very long ASCII name is cut", std::string(40, 'x') + "END", std::string(32, 'x')},
        {"the cut counts code points, not bytes", "é" + std::string(31, 'x') + "yz", "é" + std::string(31, 'x')},
        {"the cut comes after trimming", "   " + std::string(32, 'x') + "yz", std::string(32, 'x')},
        {"the cut comes after removing controls", "\x01\x02" + std::string(32, 'x') + "y", std::string(32, 'x')},
        {"a cut after a blank drops the blank", std::string(31, 'x') + " yyy", std::string(31, 'x')},
        {"a long name that is not UTF-8", std::string(40, 'x') + "\xFF", std::nullopt},
        {"blanks around 32 are not counted", "  " + std::string(32, 'x') + "  ", std::string(32, 'x')},
        {"controls are not counted", std::string(32, 'x') + "\x01\x02", std::string(32, 'x')},
        {"a cut sequence", "ab\xE3\x81", std::nullopt},
        {"an overlong slash", "\xC0\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"SQL stays text", "'; DROP TABLE players; --", "'; DROP TABLE players; --"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerName::Clean(c.raw), c.stored) << c.what;
    }
}

// What the server sends must come back as the stored name through the game's own decoder.
TEST(PlayerNameTest, EscapedNamesRoundTripThroughTheGamesDecoder) {
    const std::string names[] = {
        "Alice",         "やまだ 太郎", "😀 emoji above U+FFFF", "back\\slash", "\\u0041 is not A",
        "\\n stays two", "tab\\t",      "quote \" and '",       "ÄÖÜ ß",       "#1 (100%) [x] {y} ^$.|?*+",
    };
    for (const std::string& name : names) {
        const std::string sent = PlayerName::Escape(name);
        for (char c : sent) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << name;
        EXPECT_EQ(game::EscapedText::Unescape(sent), name) << "sent as " << sent;
    }
    EXPECT_EQ(PlayerName::Escape("あ😀\\"), "\\u3042\\ud83d\\ude00\\\\");
}

}  // namespace
}  // namespace server
