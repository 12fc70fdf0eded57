/*
 * Checks the rules a loaded record applies while the game is played: best stars and lowest scores,
 * unlocking, tickets, the reward timer, and what happens to numbers out of range. Tests call the
 * setters on a fresh record, then compare the getters with the stored text, and where the moment
 * of saving matters they count flushes as well. Two tests need no record and check the base-36
 * conversion and the agreement of the ball captions with the unlock tables.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/player/IntArrayText.h"
#include "tests/game/player/DataFixture.h"

namespace game {
namespace {

using ProgressRulesTest = DataFixture;

// Empty fields are kept and the text after the last separator is added too, so n separators give n
// + 1 parts. A stray slash in a caption list therefore shows up as a wrong count.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1) {
        out.emplace_back(s.substr(start, at - start));
    }
    out.emplace_back(s.substr(start));
    return out;
}

TEST_F(ProgressRulesTest, StarsKeepTheBestAndScoresKeepTheLowest) {
    Data& d = Load();
    // The best value comes second, so neither keeping the first nor keeping the last would give 3.
    d.SetCourseStarData(5, 2);
    d.SetCourseStarData(5, 3);
    d.SetCourseStarData(5, 1);
    EXPECT_EQ(d.GetCouseStarData(5), 3);
    d.SetCourseScore(5, 4);
    d.SetCourseScore(5, 6);
    EXPECT_EQ(d.GetCourseScore(5), 4);
    // A stored 0 means no score yet. Taken as a real score it would be lower than 6, and the first
    // result could not be recorded.
    d.SetCourseScore(6, 6);
    EXPECT_EQ(d.GetCourseScore(6), 6);
    d.SetCourseStarData(6, 2);
    EXPECT_EQ(d.GetStarCountAll(), 5);
    EXPECT_EQ(d.GetTotalScore(), 10);
    EXPECT_FALSE(d.IsCourseAllCleared());
    // Every change is in the store at once, in the array's text form.
    const auto stars = IntArrayText::Parse(prefs->GetString(Data::KeyCourseStarData));
    ASSERT_TRUE(stars);
    EXPECT_EQ((*stars)[5], 3);
    EXPECT_EQ(IntArrayText::Parse(prefs->GetString(Data::KeyCourseScoreData))->at(5), 4);
}

TEST_F(ProgressRulesTest, UnlockingRunsToTheEndAndPastItOpensNothing) {
    Data& d = Load();
    // Clearing the last course, 99, asks for course 100, which does not exist. The call must
    // neither fail nor lengthen the array.
    for (int c = 1; c <= 100; ++c) d.SetCourseUnlock(c);  // as after clearing courses 0..99
    EXPECT_EQ(d.UnlockCourseMax(), 100);
    EXPECT_EQ(d.GetCourseClearCount(), 100);
    EXPECT_EQ(IntArrayText::Parse(prefs->GetString(Data::KeyCourseUnlockData))->size(), 100u);
    // Open courses are not enough; a course counts as cleared once it has a score.
    for (int c = 0; c < 100; ++c) d.SetCourseScore(c, 2);
    EXPECT_TRUE(d.IsCourseAllCleared());
}

TEST_F(ProgressRulesTest, ItemUnlocksItsBallAndBothReachTheDiskAtOnce) {
    Data& d = Load();
    const size_t before = flushes.size();
    d.SetItemUnlock(12);
    EXPECT_TRUE(d.CheckItemUnlock(12));
    EXPECT_TRUE(d.CheckBallUnlock(12));
    // One flush for both arrays, so the store on disk cannot hold the item without its ball.
    ASSERT_EQ(flushes.size(), before + 1);
    ASSERT_NE(Flushed(Data::KeyItemUnlockData), nullptr);
    EXPECT_EQ(IntArrayText::Parse(std::get<std::string>(*Flushed(Data::KeyItemUnlockData)))->at(12), 1);
    EXPECT_EQ(IntArrayText::Parse(std::get<std::string>(*Flushed(Data::KeyBallUnlockData)))->at(12), 1);
    // Ball 0 from the first run and ball 12 make 2 of 36, or 5.55 percent.
    EXPECT_EQ(d.BallCompRate(), "5.6");
}

TEST_F(ProgressRulesTest, BallCollectionRateText) {
    struct Case {
        int unlocked;
        const char* text;
    };
    // The two ends are written without a decimal, as "0" and "100", while the values between have
    // one, even an exact half.
    for (const Case c : {Case{0, "0"}, Case{1, "2.8"}, Case{18, "50.0"}, Case{35, "97.2"}, Case{36, "100"}}) {
        std::vector<int> balls(36, 0);
        for (int i = 0; i < c.unlocked; ++i) balls[static_cast<size_t>(i)] = 1;
        engine::PrefsEntries stored = FirstRunStore();
        stored[std::string(Data::KeyBallUnlockData)] = IntArrayText::Join(balls);
        EXPECT_EQ(Load(stored).BallCompRate(), c.text) << c.unlocked;
    }
}

TEST_F(ProgressRulesTest, TicketsNeverGoBelowZeroAndEveryChangeIsFlushedAndRedrawn) {
    Data& d = Load();
    // writes is raised along with each expected flush, so a change that saved twice or not at all
    // would fail.
    size_t writes = flushes.size();
    d.AddSwingRetryTicket(2);
    EXPECT_EQ(d.ticketCount(), 5);
    EXPECT_EQ(flushes.size(), ++writes);
    EXPECT_EQ(std::get<int32_t>(*Flushed(Data::KeyTicketCount)), 5);
    d.UseSwingRetryTicket();
    EXPECT_EQ(d.ticketCount(), 4);
    EXPECT_EQ(flushes.size(), ++writes);
    // The price of 50 is more than the 4 tickets left, and the count stops at 0.
    d.BuyShotSupport(50);
    EXPECT_EQ(d.ticketCount(), 0);
    EXPECT_EQ(std::get<int32_t>(*Flushed(Data::KeyTicketCount)), 0);
    d.UseSwingRetryTicket();  // at 0: nothing at all
    EXPECT_EQ(d.ticketCount(), 0);
    // Adding and buying ask for the animated redraw and using a ticket does not. There is no
    // fourth entry, because the call at 0 changed nothing.
    EXPECT_EQ(ticketRedraws, (std::vector<bool>{true, false, true}));
}

TEST_F(ProgressRulesTest, RewardChargeTimeText) {
    struct Case {
        const char* what;
        int64_t sinceReward;  // ticks from the reward to now
        const char* text;
        float value;
    };
    constexpr int64_t min = DateTime::TicksPerMinute;
    // The value is 1 minus the remaining milliseconds over the 1,800,000 of a full charge. Half a
    // second short shows as 00:00:00, since the text drops the fraction while the value stays
    // below 1. It does not rise above 1, but a reward 60 minutes ahead leaves 90 minutes, which
    // gives 1 - 3 = -2.
    const std::vector<Case> cases = {
        {"just rewarded", 0, "00:30:00", 0.0f},
        {"ten minutes later", 10 * min, "00:20:00", 1.0f - 1200000.0f / 1800000.0f},
        {"half a second short", 30 * min - DateTime::TicksPerSecond / 2, "00:00:00", 1.0f - 500.0f / 1800000.0f},
        {"exactly charged", 30 * min, "00:00:00", 1.0f},
        {"long charged", 300 * min, "00:00:00", 1.0f},
        {"reward in the future", -60 * min, "01:30:00", -2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Data& d = Load();
        d.SetLastRewardedTime();
        const DateTime rewarded = now;
        now = rewarded.AddTicks(c.sinceReward);
        // No case expects -100, so a call that left the value unwritten would be noticed.
        float value = -100;
        EXPECT_EQ(d.TimeStringOfRewardChargeTime(value), c.text);
        EXPECT_FLOAT_EQ(value, c.value);
        // The clock goes back, so that the next case starts from the same moment.
        now = rewarded;
    }
}

TEST(BaseThirtySixTest, ConvertsToEightDigits) {
    int64_t max = 1;
    // 36 to the eighth power is the first number that needs nine digits, so one less is the
    // largest that fits: eight times Z.
    for (int i = 0; i < 8; ++i) max *= 36;
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "00000000"}, {35, "0000000Z"}, {36, "00000010"}, {36 * 36 + 11, "0000010B"}, {max - 1, "ZZZZZZZZ"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(Data::Convert10to36(n), text) << n;
    const std::vector<std::pair<int, std::string>> digits = {{0, "0"},  {1, "1"},  {9, "9"}, {10, "A"},
                                                             {35, "Z"}, {36, "0"}, {-1, "0"}};
    for (const auto& [n, text] : digits) EXPECT_EQ(Data::Change35toZ(n), text) << n;
}

TEST(BallTablesTest, CaptionsAgreeWithTheUnlockTables) {
    const auto names = Split(Data::BallNames, '/');
    const auto namesJP = Split(Data::BallNamesJP, '/');
    ASSERT_EQ(names.size(), 36u);
    ASSERT_EQ(namesJP.size(), 36u);
    // A pair is course/ball with the course counted from 0, while the caption counts levels from
    // 1, hence the + 1 below.
    for (const auto& pair : Split(Data::HoleInOneUnlock, ',')) {
        const auto parts = Split(pair, '/');
        const int course = std::stoi(parts[0]);
        const size_t ball = std::stoul(parts[1]);
        EXPECT_EQ(names.at(ball), "Lv" + std::to_string(course + 1) + " Hole in One");
        EXPECT_EQ(namesJP.at(ball), "Lv" + std::to_string(course + 1) + " ホールインワン");
    }
    // Here the first part is the number of stars, which the captions repeat as it stands.
    for (const auto& pair : Split(Data::StarCountUnlock, ',')) {
        const auto parts = Split(pair, '/');
        const size_t ball = std::stoul(parts[1]);
        EXPECT_EQ(names.at(ball), parts[0] + " Stars");
        EXPECT_EQ(namesJP.at(ball), "★" + parts[0] + " 個");
    }
    for (size_t b = 8; b <= 24; ++b) EXPECT_EQ(namesJP[b], "宝箱") << b;
}

// Numbers outside 0..99 and 0..35 touch nothing; reads answer false or 0.
TEST_F(ProgressRulesTest, OutOfRangeNumbersAreIgnored) {
    Data& d = Load();
    const engine::PrefsEntries before = prefs->entries();
    const std::vector<std::function<void()>> writes = {
        [&] { d.SetCourseUnlock(-1); },    [&] { d.SetCourseStarData(-1, 3); }, [&] { d.SetCourseStarData(100, 3); },
        [&] { d.SetCourseScore(100, 3); }, [&] { d.SetCourseScore(-5, 3); },    [&] { d.SetItemUnlock(-1); },
        [&] { d.SetBallSelectNum(36); },   [&] { d.SetBallSelectNum(-1); },
    };
    // Logging is off otherwise, and the messages are what shows that a call was turned down on
    // purpose. It is switched off again after the captured calls.
    engine::Log::SetEnabled(true);
    ::testing::internal::CaptureStderr();
    for (const auto& w : writes) w();
    const std::string log = ::testing::internal::GetCapturedStderr();
    engine::Log::SetEnabled(false);
    EXPECT_EQ(prefs->entries(), before);
    size_t ignored = 0;
    for (size_t at = log.find("ignored"); at != std::string::npos; at = log.find("ignored", at + 1)) ++ignored;
    // One message is expected for each call, so a number dropped without a word fails here even
    // though the store is unchanged.
    EXPECT_EQ(ignored, writes.size()) << log;
    for (int n : {-1, 100, 1000}) {
        EXPECT_FALSE(d.CheckCourseUnlock(n));
        EXPECT_EQ(d.GetCouseStarData(n), 0);
        EXPECT_EQ(d.GetCourseScore(n), 0);
    }
    for (int n : {-1, 36, 100}) {
        EXPECT_FALSE(d.CheckBallUnlock(n));
        EXPECT_FALSE(d.CheckItemUnlock(n));
    }
    // Item numbers past the array change nothing but are still written and flushed.
    d.SetItemUnlock(40);
    // Still 1 of 36: number 40 neither opened a ball nor lengthened the ball array.
    EXPECT_EQ(d.BallCompRate(), "2.8");
}

}  // namespace
}  // namespace game
