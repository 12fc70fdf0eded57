/*
 * Checks three small text and time helpers against fixed expectations. Integer lists go to and
 * from comma-separated text, pattern escapes become UTF-8, and dates become tick counts. Both
 * parsers answer nullopt for malformed input as a whole instead of returning the part read so far.
 */
#include <gtest/gtest.h>

#include "game/player/DateTime.h"
#include "game/player/EscapedText.h"
#include "game/player/IntArrayText.h"

namespace game {
namespace {

TEST(IntArrayTextTest, JoinsWithCommasOnly) {
    EXPECT_EQ(IntArrayText::Join({1, 0, 0}), "1,0,0");
    EXPECT_EQ(IntArrayText::Join({-3, 2147483647}), "-3,2147483647");
    // A hundred one-digit values give 100 digits and 99 separators, so 199 characters show there
    // is no trailing comma.
    EXPECT_EQ(IntArrayText::Join(std::vector<int>(100, 0)).size(), 199u);
}

// Blanks around a number and a single sign are accepted. 2147483648 is refused because it is one
// past the largest int, not wrapped.
TEST(IntArrayTextTest, ParsesDecimalPiecesAndRejectsTheRest) {
    const std::vector<std::pair<std::string, std::optional<std::vector<int>>>> cases = {
        {"1,0,0", std::vector<int>{1, 0, 0}},
        {"7", std::vector<int>{7}},
        {" 4 ,-5,+6", std::vector<int>{4, -5, 6}},
        {"-2147483648,2147483647", std::vector<int>{INT32_MIN, INT32_MAX}},
        {"", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,", std::nullopt},
        {"1;2", std::nullopt},
        {"0x1", std::nullopt},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& [text, expect] : cases) EXPECT_EQ(IntArrayText::Parse(text), expect) << "'" << text << "'";
}

// The pair d83d, de00 joins into one four-byte character, while a high half alone becomes U+FFFD
// and the x after it is kept. Hex 41 and octal 101 are both 'A'; the expected text carries a
// length of 3 because it ends in a NUL.
TEST(EscapedTextTest, DecodesPatternEscapes) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"plain 名前", "plain 名前"},
        {"\\u3042\\u3044", "あい"},
        {"\\ud83d\\ude00!", "\xF0\x9F\x98\x80!"},
        {"\\ud83dx", "\xEF\xBF\xBDx"},
        {"a\\nb\\tc\\\\d\\\"e\\/f", "a\nb\tc\\d\"e/f"},
        {"\\x41\\101\\0", std::string("AA\0", 3)},
        {"\\cA", "\x01"},
        {"\\q", std::nullopt},
        {"\\u12", std::nullopt},
        {"\\u12zz", std::nullopt},
        {"end\\", std::nullopt},
    };
    for (const auto& [text, expect] : cases) EXPECT_EQ(EscapedText::Unescape(text), expect) << text;
}

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks() + DateTime::TicksPerSecond - 1, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 13, 5, 9).ToString(), "2024-02-29 13:05:09");
    EXPECT_EQ(DateTime(0).ToString(), "0001-01-01 00:00:00");
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1));
    // Going below zero stops at tick 0: 5 - 10 gives 0, not -5.
    EXPECT_EQ(DateTime(5).AddTicks(-10).ticks(), 0);
}

TEST(DateTimeTest, NowIsLocalWallClockTime) {
    setenv("TZ", "JST-9", 1);  // POSIX form: needs no time-zone database
    tzset();
    // The two readings are taken moments apart, so they differ by the nine-hour offset plus the
    // run time between them, which the one-minute tolerance absorbs.
    const int64_t tokyo = DateTime::Now().ticks();
    setenv("TZ", "UTC0", 1);
    tzset();
    const int64_t utc = DateTime::Now().ticks();
    unsetenv("TZ");
    tzset();
    EXPECT_NEAR(static_cast<double>(tokyo - utc), 9.0 * DateTime::TicksPerHour, 60.0 * DateTime::TicksPerSecond);
}

}  // namespace
}  // namespace game
