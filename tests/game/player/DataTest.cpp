/*
 * Checks how a player record is filled from stored preferences and written back: the first run,
 * missing or damaged values, a full save and reload, and answers from the server. Many tests take
 * the entries of a first run from FirstRunStore, edit them by hand and pass them to Load, which
 * builds a new store and record on them. Getters show what the record made of the entries, prefs
 * shows what it has put in the store, and flushes shows what reached storage. The round-trip test
 * does without the fixture and goes through a real encrypted file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>

#include "engine/platform/EncryptedPrefsFile.h"
#include "game/player/IntArrayText.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/player/DataFixture.h"

namespace game {
namespace {

using engine::PrefsEntries;

// The stored text of n zero entries, joined by commas: Zeros(3) is "0,0,0". Tests put a leading
// "1," before it for arrays whose first entry is open.
std::string Zeros(int n) { return IntArrayText::Join(std::vector<int>(static_cast<size_t>(n), 0)); }

// The last reward time is stored as a decimal tick count in a string, and this builds that text
// for comparison.
std::string Ticks(DateTime t) { return std::to_string(t.ticks()); }

using DataLoadTest = DataFixture;

TEST_F(DataLoadTest, FirstRunValuesAreSetAndSaved) {
    // Load without entries starts from an empty store, which is what makes this a first run.
    Data& d = Load();
    EXPECT_TRUE(d.CheckCourseUnlock(0));
    EXPECT_FALSE(d.CheckCourseUnlock(1));
    EXPECT_TRUE(d.CheckBallUnlock(0));
    EXPECT_FALSE(d.CheckBallUnlock(1));
    // This is a count and not an index: with just course 0 open it is 1.
    EXPECT_EQ(d.UnlockCourseMax(), 1);
    EXPECT_EQ(d.ticketCount(), 3);
    EXPECT_EQ(d.seVol(), 0.7f);
    EXPECT_EQ(d.bgmVol(), 0.4f);
    EXPECT_TRUE(d.RewardAdsOn());
    EXPECT_FALSE(d.isSentScoreForRanking());
    EXPECT_EQ(d.oskerbyBonusEarned(), "00000000");
    EXPECT_EQ(d.userID(), "");
    // One ball of 36 is 2.77 percent, rounded to one decimal.
    EXPECT_EQ(d.BallCompRate(), "2.8");
    float charge = 0;
    EXPECT_EQ(d.TimeStringOfRewardChargeTime(charge), "00:00:00");
    // The first run dates the last reward a day back, far more than the 30 minutes a charge takes,
    // so the reward is ready at once.
    EXPECT_EQ(charge, 1.0f);
    EXPECT_EQ(d.scrollvalueOfLevelSelect, -1.0f);
    EXPECT_EQ(d.PageLimit, 100);

    const auto& e = prefs->entries();
    EXPECT_EQ(std::get<int32_t>(e.at(std::string(Data::KeyDataSaved))), 1);
    EXPECT_EQ(std::get<std::string>(e.at(std::string(Data::KeyLastRewarded))),
              Ticks(now.AddTicks(-DateTime::TicksPerDay)));
    EXPECT_EQ(std::get<std::string>(e.at(std::string(Data::KeyCourseUnlockData))), "1," + Zeros(99));
    // 100 one-digit entries and the 99 commas between them make 199 characters.
    EXPECT_EQ(std::get<std::string>(e.at(std::string(Data::KeyCourseStarData))).size(), 199u);
    EXPECT_EQ(std::get<std::string>(e.at(std::string(Data::KeyBallUnlockData))), "1," + Zeros(35));
    // Keys the full save does not cover stay absent; their defaults are the first-run values.
    for (auto key : {Data::KeyRewardAdsOn, Data::KeyOskerbyBonusEarned, Data::KeyIsSentScoreForRanking, Data::KeyLBName,
                     Data::KeyDeviceName}) {
        EXPECT_FALSE(prefs->HasKey(key)) << key;
    }
    // The first run reaches the disk at once and in one flush: a flush in between would
    // let a kill leave the saved marker without the keys that follow it.
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0], prefs->entries()) << "every first-run key is in the one flush";
    ASSERT_NE(Flushed(Data::KeyDataSaved), nullptr);
    EXPECT_EQ(std::get<int32_t>(*Flushed(Data::KeyDataSaved)), 1);
    ASSERT_NE(Flushed(Data::KeyTicketCount), nullptr);
    EXPECT_EQ(std::get<int32_t>(*Flushed(Data::KeyTicketCount)), 3);
}

// Older builds flushed a first run in steps; a kill between them left the marker
// without the ticket count. Such a store gets its first-run tickets back, on disk too;
// a stored count, even 0, is the player's own and stays.
TEST_F(DataLoadTest, AMissingTicketCountIsMendedAndAStoredOneKept) {
    struct Case {
        // No value means the key is erased from the store, which must be told apart from a stored
        // 0.
        std::optional<int> stored;
        int expected;
    };
    // The 0 is the case that matters most: a load that took 0 for missing would hand a player who
    // had used up the tickets three new ones.
    for (const Case c : {Case{std::nullopt, 3}, Case{0, 0}, Case{12, 12}}) {
        PrefsEntries stored = FirstRunStore();
        if (c.stored) {
            stored[std::string(Data::KeyTicketCount)] = *c.stored;
        } else {
            stored.erase(std::string(Data::KeyTicketCount));
        }
        Data& d = Load(stored);
        EXPECT_EQ(d.ticketCount(), c.expected) << c.stored.value_or(-1);
        if (!c.stored) {
            // FirstRunStore cleared the flush list, so a flush found here comes from the Load
            // above and proves that the mended count was written out, not just held in memory.
            ASSERT_NE(Flushed(Data::KeyTicketCount), nullptr);
            EXPECT_EQ(std::get<int32_t>(*Flushed(Data::KeyTicketCount)), 3);
        }
        flushes.clear();
    }
}

// One change per stored key, saved to the encrypted file, then loaded by a fresh
// record in a new store: every field must come back as it was set.
TEST(DataRoundTripTest, EveryKeySurvivesSaveAndLoad) {
    // change runs on the first record and check on the one loaded afterwards. key only labels a
    // failure; nothing is looked up by it.
    struct Case {
        const char* key;
        std::function<void(Data&)> change;
        std::function<void(const Data&)> check;
    };
    const DateTime rewardedAt = DateTime::FromCivil(2026, 5, 1, 12, 0, 0);
    // The values differ from those of a first run, such as 5 tickets instead of 3 and reward ads
    // off instead of on, so a setting that was lost cannot pass as the default. The volumes are
    // compared bit for bit, which catches a stored form that rounds them.
    const std::vector<Case> cases = {
        {"FKnUwNFS", [](Data& d) { d.SetSE(false); }, [](const Data& d) { EXPECT_EQ(d.seOff(), 1); }},
        {"K0ai56I1n", [](Data& d) { d.SetBGM(false); }, [](const Data& d) { EXPECT_EQ(d.bgmOff(), 1); }},
        {"DabbYPmy",
         [](Data& d) {
             d.CountUpPlayCount();
             d.CountUpPlayCount();
         },
         [](const Data& d) { EXPECT_EQ(d.playCount(), 2); }},
        {"RedbuBUonfo3", [](Data& d) { d.SetRedoButton(false); }, [](const Data& d) { EXPECT_EQ(d.redoOff(), 1); }},
        {"Shotj3SJjpo2", [](Data& d) { d.SetShotSupportOn(true); },
         [](const Data& d) { EXPECT_EQ(d.shotSupportOn(), 1); }},
        {"ReviewUpaue", [](Data& d) { d.SetReviewPushed(true); },
         [](const Data& d) { EXPECT_EQ(d.reviewPushed(), 1); }},
        {"Oc7kInaawP", [](Data& d) { d.AddInterstitialCount(); },
         [](const Data& d) { EXPECT_EQ(d.showInterstitialCount(), 1); }},
        {"SEIJFnjVJOo", [](Data& d) { d.SetSEVol(0.123456789f); },
         [](const Data& d) { EXPECT_EQ(std::bit_cast<uint32_t>(d.seVol()), std::bit_cast<uint32_t>(0.123456789f)); }},
        {"eiVJBOJMGe3", [](Data& d) { d.SetBGMVol(1e-30f); },
         [](const Data& d) { EXPECT_EQ(std::bit_cast<uint32_t>(d.bgmVol()), std::bit_cast<uint32_t>(1e-30f)); }},
        {"JuA72RdZ 5T3JU9JJ", [](Data& d) { d.SetUserIDPW("u-123", "pw,日本\nx"); },
         [](const Data& d) {
             // The comma, the line break and the characters outside ASCII must not be taken for
             // separators or lost on the way through the file.
             EXPECT_EQ(d.userID(), "u-123");
             EXPECT_EQ(d.userPW(), "pw,日本\nx");
         }},
        {"NMjei38s", [](Data& d) { d.SetAdsFree(); }, [](const Data& d) { EXPECT_TRUE(d.CheckAdsFreeFlag()); }},
        {"Pna8eUYa", [](Data& d) { d.SetCourseUnlock(5); },
         [](const Data& d) {
             EXPECT_TRUE(d.CheckCourseUnlock(5));
             // Course 0 is open from the first run, so with course 5 two entries are set.
             EXPECT_EQ(d.GetCourseClearCount(), 2);
         }},
        {"Wao5ianaa", [](Data& d) { d.SetCourseStarData(5, 3); },
         [](const Data& d) { EXPECT_EQ(d.GetCouseStarData(5), 3); }},
        {"Ka64GHoa", [](Data& d) { d.SetCourseScore(99, 4); },
         [](const Data& d) { EXPECT_EQ(d.GetCourseScore(99), 4); }},
        {"Nba55ia6", [](Data& d) { d.AddSwingRetryTicket(2); }, [](const Data& d) { EXPECT_EQ(d.ticketCount(), 5); }},
        {"4ars6H56h Naa854aa", [](Data& d) { d.SetItemUnlock(35); },
         [](const Data& d) {
             // 35 is the last valid index. One call opens both the item and the ball of that
             // number, and both arrays have to come back.
             EXPECT_TRUE(d.CheckItemUnlock(35));
             EXPECT_TRUE(d.CheckBallUnlock(35));
         }},
        {"I9aTan5apI", [](Data& d) { d.SetBallSelectNum(35); },
         [](const Data& d) { EXPECT_EQ(d.ballSelectNum(), 35); }},
        {"TrevikEarnd", [](Data& d) { d.SaveOskerbyBonusEarned("01000000"); },
         [](const Data& d) { EXPECT_EQ(d.oskerbyBonusEarned(), "01000000"); }},
        {"LaokerRjrj3sd", [](Data& d) { d.SetLastRewardedTime(); },
         [](const Data& d) {
             // v receives the charge fraction and is not checked here. The text is the 30 minutes
             // of a charge less the 10 that have passed.
             float v = 0;
             EXPECT_EQ(d.TimeStringOfRewardChargeTime(v), "00:20:00");  // the clock reads ten minutes later
         }},
        {"FEiji3jdXJJ fjeoajjJJEDD", [](Data& d) { d.SetAndSaveDeviceNameAndBGLiteFlag("Model X", 1, true); },
         [](const Data& d) {
             EXPECT_EQ(d.flagBGLite(), 1);
             EXPECT_EQ(d.sDeviceName(), "");  // never restored
         }},
        {"Ejjij3oij8", [](Data& d) { d.SetSendingScore(1234); },
         [](const Data& d) { EXPECT_EQ(d.scoreForRanking(), 1234); }},
        {"Jqijij3hn4",
         [](Data& d) {
             // An answer left at its defaults counts as accepted, which is what sets the sent
             // flag.
             WebRequestData ok;
             d.CallbackSendScore(&ok);
         },
         [](const Data& d) { EXPECT_TRUE(d.isSentScoreForRanking()); }},
        {"Leno31joj84", [](Data& d) { d.SetLBName("名前, ok"); },
         [](const Data& d) { EXPECT_EQ(d.sLBName(), "名前, ok"); }},
        {"Appfeo23j", [](Data& d) { d.SaveAppSvURL("https://app.example/"); },
         [](const Data& d) { EXPECT_EQ(d.AppSvURL(), "https://app.example/"); }},
        {"BannerCount",
         [](Data& d) {
             // Setting 4 and then counting up covers both ways of changing the counter, and 5
             // comes back only if both took effect.
             d.SetBannerCount(4);
             d.CountUpBannerCount();
         },
         [](const Data& d) { EXPECT_EQ(d.BannerCount(), 5); }},
        {"RectCount", [](Data& d) { d.CountUpRectCount(); }, [](const Data& d) { EXPECT_EQ(d.RectCount(), 1); }},
        {"InsteCount",
         [](Data& d) {
             d.SetInsteCount(6);
             d.CountUpInterstitialCount();
         },
         [](const Data& d) { EXPECT_EQ(d.InsteCount(), 7); }},
        {"CountAdReward", [](Data& d) { d.SetRewardCount(7); }, [](const Data& d) { EXPECT_EQ(d.CountAdReward(), 7); }},
        {"RwdsJOA32of1", [](Data& d) { d.SetRewardAdsOnOff(false); },
         [](const Data& d) { EXPECT_FALSE(d.RewardAdsOn()); }},
    };
    testutil::TempDir tmp;
    {
        // This store and its record live in a block of their own, so they are gone before the same
        // folder is opened again. The second record can get its values from nowhere but the file.
        engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(tmp.path()));
        Data d(prefs);
        // The clock goes in before LoadData, because a first run reads it to date the last reward.
        d.SetClock([&] { return rewardedAt; });
        d.LoadData();
        // All changes go to one record, so the order of the cases counts. SetSendingScore clears
        // the sent flag and CallbackSendScore sets it, so the score case has to stand before the
        // flag case.
        for (const auto& c : cases) c.change(d);
        EXPECT_EQ(d.AppSvURL(), "");  // the field keeps its loaded value until the next load
        // The explicit save means the test does not rely on which setters flush by themselves.
        ASSERT_TRUE(prefs.Save());
    }
    engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(tmp.path()));
    Data d(prefs);
    // Ten minutes after the reward, so that the remaining charge time differs both from a fresh
    // reward and from a full charge.
    d.SetClock([&] { return rewardedAt.AddTicks(10 * DateTime::TicksPerMinute); });
    d.LoadData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.check(d);
    }
}

TEST_F(DataLoadTest, VolumeDefaultsFollowTheOffFlags) {
    PrefsEntries stored = FirstRunStore();
    // With both volumes gone, the load has to derive them from the off flags: 0 when the flag is
    // set, otherwise 0.7 for effects and 0.4 for music.
    stored.erase(std::string(Data::KeySEVolume));
    stored.erase(std::string(Data::KeyBGMVolume));
    stored[std::string(Data::KeySEOff)] = 1;
    stored[std::string(Data::KeyBGMOff)] = 0;
    Data& d = Load(stored);
    EXPECT_EQ(d.seVol(), 0.0f);
    EXPECT_EQ(d.bgmVol(), 0.4f);
    // The flags are swapped to show that each volume follows its own flag and not the other one.
    stored[std::string(Data::KeySEOff)] = 0;
    stored[std::string(Data::KeyBGMOff)] = 1;
    // Load destroys the previous record, so d refers to nothing from here on and only d2 may be
    // used.
    Data& d2 = Load(stored);
    EXPECT_EQ(d2.seVol(), 0.7f);
    EXPECT_EQ(d2.bgmVol(), 0.0f);
}

TEST_F(DataLoadTest, ArraysAreBroughtToTheirLengths) {
    // One length below the 100 courses, one above and one that fits.
    for (const int length : {90, 110, 100}) {
        SCOPED_TRACE(length);
        const std::string ones = IntArrayText::Join(std::vector<int>(static_cast<size_t>(length), 1));
        // The item array has 36 entries, so 30 is too short and 40 too long.
        const int items = length < 100 ? 30 : 40;
        PrefsEntries stored = FirstRunStore();
        stored[std::string(Data::KeyCourseUnlockData)] = ones;
        stored[std::string(Data::KeyCourseStarData)] = ones;
        stored[std::string(Data::KeyCourseScoreData)] = ones;
        stored[std::string(Data::KeyItemUnlockData)] =
            IntArrayText::Join(std::vector<int>(static_cast<size_t>(items), 1));
        Data& d = Load(stored);
        // A short array is filled up with zeros and a long one is cut at 100, so 90 ones stay 90
        // and 110 become 100. As the entries are all ones, the star sum, the score sum and the
        // number of open courses come to this same value.
        const int kept = std::min(length, 100);
        EXPECT_EQ(d.GetStarCountAll(), kept);
        EXPECT_EQ(d.GetTotalScore(), kept);
        EXPECT_EQ(d.UnlockCourseMax(), kept);
        EXPECT_EQ(d.IsCourseAllCleared(), length >= 100);
        EXPECT_EQ(d.CheckItemUnlock(29), true);
        // Index 35 lies in the filled-up part of an array of 30 and so reads as locked, while an
        // array of 40 has a stored 1 there.
        EXPECT_EQ(d.CheckItemUnlock(35), items > 35);
        // Saving writes the arrays at the length they have in memory, which shows that the load
        // itself brought them to size.
        d.SaveCourseStarData();
        d.SaveItemUnlockData();
        EXPECT_EQ(IntArrayText::Parse(prefs->GetString(Data::KeyCourseStarData))->size(), 100u);
        EXPECT_EQ(IntArrayText::Parse(prefs->GetString(Data::KeyItemUnlockData))->size(), 36u);
    }
}

TEST_F(DataLoadTest, ShortBallArrayCountsAsLockedAndLongOneKeepsItsExtras) {
    PrefsEntries stored = FirstRunStore();
    stored[std::string(Data::KeyBallUnlockData)] = std::string("1,1,1");
    Data& d = Load(stored);
    EXPECT_TRUE(d.CheckBallUnlock(2));
    // The text holds three entries; an index beyond them reads as locked and not as an error.
    EXPECT_FALSE(d.CheckBallUnlock(35));
    EXPECT_EQ(d.BallCompRate(), "8.3");  // 3 of 36
    // Ball 35 lies past the end of the three stored entries, so the unlock also has to make room
    // for it.
    d.SetItemUnlock(35);
    EXPECT_TRUE(d.CheckBallUnlock(35));

    std::vector<int> longer(40, 0);
    // Entry 38 belongs to none of the 36 balls, yet it counts towards the rate and must not be
    // dropped.
    longer[0] = longer[38] = 1;
    stored[std::string(Data::KeyBallUnlockData)] = IntArrayText::Join(longer);
    Data& d2 = Load(stored);
    EXPECT_EQ(d2.BallCompRate(), "5.0");  // 2 of the 40 stored entries
    // Unlike the course and item arrays, a ball array that is too long is written back whole, with
    // its 40 entries.
    d2.SaveBallUnlockData();
    EXPECT_EQ(prefs->GetString(Data::KeyBallUnlockData), IntArrayText::Join(longer));
}

// Text that is not a list of numbers costs only that array; everything else loads as stored.
TEST_F(DataLoadTest, UnreadableArrayFallsBackToItsFirstRunValueAlone) {
    PrefsEntries stored = FirstRunStore();
    // The five arrays are damaged in different ways: a letter among the numbers, an empty text, a
    // missing key, a wrong separator and an empty element.
    stored[std::string(Data::KeyCourseUnlockData)] = std::string("1,1,x");
    stored[std::string(Data::KeyCourseStarData)] = std::string("");
    stored.erase(std::string(Data::KeyCourseScoreData));
    stored[std::string(Data::KeyBallUnlockData)] = std::string("1;1");
    stored[std::string(Data::KeyItemUnlockData)] = std::string("1,,1");
    // Two intact values stand beside the damaged arrays to show that one bad text does not reset
    // the rest of the record.
    stored[std::string(Data::KeyTicketCount)] = 42;
    stored[std::string(Data::KeyUserID)] = std::string("kept");
    Data& d = Load(stored);
    // First-run values: course 0 and ball 0 are open, while stars, scores and items are all zero.
    EXPECT_EQ(d.UnlockCourseMax(), 1);
    EXPECT_EQ(d.GetStarCountAll(), 0);
    EXPECT_EQ(d.GetTotalScore(), 0);
    EXPECT_TRUE(d.CheckBallUnlock(0));
    EXPECT_FALSE(d.CheckBallUnlock(1));
    EXPECT_FALSE(d.CheckItemUnlock(0));
    EXPECT_EQ(d.ticketCount(), 42);
    EXPECT_EQ(d.userID(), "kept");
}

TEST_F(DataLoadTest, LastRewardedTextThatIsNoTimeMeansADayAgo) {
    const DateTime valid = DateTime::FromCivil(2026, 5, 1, 11, 50, 0);
    const std::string aDayAgo = Ticks(now.AddTicks(-DateTime::TicksPerDay));
    // Besides zero, empty text and plain words, the list has digits followed by letters, a
    // negative number, a number too large for 64 bits and one just past the largest tick count.
    // The last entry is a real time and must be kept as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", aDayAgo},
        {"", aDayAgo},
        {"yesterday", aDayAgo},
        {"12abc", aDayAgo},
        {"-5", aDayAgo},
        {"99999999999999999999", aDayAgo},
        {std::to_string(DateTime::MaxTicks + 1), aDayAgo},
        {Ticks(valid), Ticks(valid)},
    };
    for (const auto& [text, expect] : cases) {
        SCOPED_TRACE("stored '" + text + "'");
        PrefsEntries stored = FirstRunStore();
        stored[std::string(Data::KeyLastRewarded)] = text;
        Data& d = Load(stored);
        // Saving writes the loaded time back as text, which makes it visible in the store; a
        // rejected text comes out as the time a day before now.
        d.SaveLastRewardedDate();
        EXPECT_EQ(prefs->GetString(Data::KeyLastRewarded), expect);
    }
}

TEST_F(DataLoadTest, StoredFlagsAndNamesLoadAsTheyWereLeft) {
    PrefsEntries stored = FirstRunStore();
    stored[std::string(Data::KeyDeviceName)] = std::string("Model X");
    stored[std::string(Data::KeyBackGroundLite)] = 1;
    stored[std::string(Data::KeyIsSentScoreForRanking)] = 2;  // only 1 means sent
    stored[std::string(Data::KeyRewardAdsOn)] = 0;
    stored[std::string(Data::KeyBallSelectNum)] = 99;  // no such ball
    Data& d = Load(stored);
    EXPECT_EQ(d.sDeviceName(), "");
    EXPECT_EQ(d.flagBGLite(), 1);
    EXPECT_FALSE(d.isSentScoreForRanking());
    EXPECT_FALSE(d.RewardAdsOn());
    // 99 lies outside 0..35, so the selection falls back to ball 0, which is open from the first
    // run.
    EXPECT_EQ(d.ballSelectNum(), 0);
}

using DataCallbackTest = DataFixture;

TEST_F(DataCallbackTest, SentFlagWaitsForAnAcceptedAnswer) {
    Data& d = Load();
    d.SetSendingScore(500);
    EXPECT_FALSE(d.isSentScoreForRanking());
    // A null answer and one with an error code both leave the flag as it was.
    d.CallbackSendScore(nullptr);
    WebRequestData refused;
    refused.errcd = 3;
    d.CallbackSendScore(&refused);
    EXPECT_FALSE(d.isSentScoreForRanking());
    WebRequestData ok;
    ok.score = 500;
    d.CallbackSendScore(&ok);
    EXPECT_TRUE(d.isSentScoreForRanking());
    EXPECT_EQ(prefs->GetInt(Data::KeyIsSentScoreForRanking), 1);
    // A new score to send clears the flag again, in the record and in the store, even though 400
    // is lower than the 500 already sent.
    d.SetSendingScore(400);
    EXPECT_FALSE(d.isSentScoreForRanking());
    EXPECT_EQ(prefs->GetInt(Data::KeyIsSentScoreForRanking), 0);
}

TEST_F(DataCallbackTest, LeaderboardNameIsStoredDecodedOnlyWhenAccepted) {
    Data& d = Load();
    // A name is stored first, so that an answer that is turned down can be seen to leave it alone.
    d.SetLBName("old");
    struct Case {
        int errcd;
        std::optional<std::string> lbname;
        std::string expect;
    };
    for (const Case& c : {Case{1, "\\u65b0", "old"}, Case{0, std::nullopt, "old"}, Case{0, "bad\\q", "old"},
                          Case{0, "\\u3042\\u3044 \\\\o/", "あい \\o/"}}) {
        WebRequestData r;
        r.errcd = c.errcd;
        r.lbname = c.lbname;
        d.CallbackUpdateLBName(&r);
        EXPECT_EQ(d.sLBName(), c.expect);
        EXPECT_EQ(prefs->GetString(Data::KeyLBName), c.expect);
    }
    d.CallbackUpdateLBName(nullptr);
    EXPECT_EQ(d.sLBName(), "あい \\o/");
}

}  // namespace
}  // namespace game
