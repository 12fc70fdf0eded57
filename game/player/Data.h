// The player's persistent record and the progress rules on it: courses opened,
// best stars and strokes, balls and treasure items, tickets, settings, the server
// identity, leaderboard state and ad bookkeeping.
//
// The in-memory fields are authoritative once LoadData has run; every change goes
// through an operation here that writes the affected keys to the preference store
// at once, and a few operations also flush the store (noted per operation). The
// store, the clock and the ticket-display redraw are handed in, so the record works
// without a World; the application manager owns the one instance as a component of
// its object and sets the redraw hook.
//
// Course numbers are 0..99, ball and item numbers 0..35 (item n and ball n belong
// together). A number outside those ranges is logged and the call is ignored; read
// operations then answer false or 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/DateTime.h"
#include "game/player/WebRequestData.h"

namespace game {

class Data : public engine::Component {
public:
    static constexpr int CourseMaxNum = 100;  ///< entries per course array
    static constexpr int BallMaxNum = 36;     ///< entries of the ball array
    static constexpr int ItemMaxNum = 36;     ///< entries of the item array

    // Keys of the preference store; their strings are the stored format.
    static constexpr std::string_view KeyDataSaved = "BBxWLrBY";
    static constexpr std::string_view KeySEOff = "FKnUwNFS";
    static constexpr std::string_view KeyBGMOff = "K0ai56I1n";
    static constexpr std::string_view KeyPlayCount = "DabbYPmy";
    static constexpr std::string_view KeyRedoButtonOff = "RedbuBUonfo3";
    static constexpr std::string_view KeyShotSupportOn = "Shotj3SJjpo2";
    static constexpr std::string_view KeyReviewPushed = "ReviewUpaue";
    static constexpr std::string_view KeyInterstitialCount = "Oc7kInaawP";
    static constexpr std::string_view KeySEVolume = "SEIJFnjVJOo";
    static constexpr std::string_view KeyBGMVolume = "eiVJBOJMGe3";
    static constexpr std::string_view KeyUserID = "JuA72RdZ";
    static constexpr std::string_view KeyUserPW = "5T3JU9JJ";
    static constexpr std::string_view KeyAdsFree = "NMjei38s";
    static constexpr std::string_view KeyCourseUnlockData = "Pna8eUYa";
    static constexpr std::string_view KeyCourseStarData = "Wao5ianaa";
    static constexpr std::string_view KeyCourseScoreData = "Ka64GHoa";
    static constexpr std::string_view KeyTicketCount = "Nba55ia6";
    static constexpr std::string_view KeyBallUnlockData = "4ars6H56h";
    static constexpr std::string_view KeyBallSelectNum = "I9aTan5apI";
    static constexpr std::string_view KeyItemUnlockData = "Naa854aa";
    static constexpr std::string_view KeyOskerbyBonusEarned = "TrevikEarnd";
    static constexpr std::string_view KeyLastRewarded = "LaokerRjrj3sd";
    static constexpr std::string_view KeyDeviceName = "fjeoajjJJEDD";
    static constexpr std::string_view KeyBackGroundLite = "FEiji3jdXJJ";
    static constexpr std::string_view KeyScoreForRanking = "Ejjij3oij8";
    static constexpr std::string_view KeyIsSentScoreForRanking = "Jqijij3hn4";
    static constexpr std::string_view KeyLBName = "Leno31joj84";
    static constexpr std::string_view KeyAppSvURL = "Appfeo23j";
    static constexpr std::string_view KeyRewardAdsOn = "RwdsJOA32of1";

    /// Captions of the 36 balls while locked, separated by "/", index = ball number.
    static constexpr std::string_view BallNames =
        "aaa/10 Stars/30 Stars/50 Stars/100 Stars/150 Stars/200 Stars/300 Stars/"
        "Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/"
        "Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/"
        "Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/Treasure Chest/"
        "Lv8 Hole in One/Lv29 Hole in One/Lv61 Hole in One/Lv16 Hole in One/Lv10 Hole in One/"
        "Lv22 Hole in One/Lv15 Hole in One/Lv33 Hole in One/Lv68 Hole in One/Lv34 Hole in One/"
        "Lv90 Hole in One";
    /// The same captions in Japanese.
    static constexpr std::string_view BallNamesJP =
        "aaa/★10 個/★30 個/★50 個/★100 個/★150 個/★200 個/★300 個/"
        "宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/宝箱/"
        "Lv8 ホールインワン/Lv29 ホールインワン/Lv61 ホールインワン/Lv16 ホールインワン/"
        "Lv10 ホールインワン/Lv22 ホールインワン/Lv15 ホールインワン/Lv33 ホールインワン/"
        "Lv68 ホールインワン/Lv34 ホールインワン/Lv90 ホールインワン";
    /// "course/ball" pairs: a clear of that course (0-based) in one stroke grants the ball; first match wins.
    static constexpr std::string_view HoleInOneUnlock =
        "7/25,9/29,14/31,15/28,21/30,28/26,32/32,33/34,60/27,67/33,89/35";
    /// "stars/ball" pairs: the first pair whose star total is reached and whose ball is locked grants it.
    static constexpr std::string_view StarCountUnlock = "10/1,30/2,50/3,100/4,150/5,200/6,300/7";

    /// `prefs` must outlive this record.
    explicit Data(engine::PlayerPrefs& prefs);

    /// Replaces the source of "now" (local wall-clock time); tests pin it.
    void SetClock(std::function<DateTime()> now);
    /// Set by the application manager: redraws every ticket display, animated when asked.
    void SetDrawTicketsHook(std::function<void(bool withAnime)> drawTickets);

    // ---- load and save -------------------------------------------------------
    /// Fills every field from the store, or with first-run values (and saves them) when nothing was saved.
    void LoadData();
    /// Writes the saved marker and every saving group below, then flushes them in one step.
    void SaveDataAll();
    /// Writes seOff, bgmOff, playCount, redoOff, shotSupportOn, reviewPushed, showInterstitialCount, seVol, bgmVol.
    void SaveBasicData();
    /// Writes userID and userPW.
    void SaveUserIDPWCrypto();
    /// Writes adsFree and flushes.
    void SaveAdsFreeFlag();
    /// Writes the course unlock array as text.
    void SaveCourseUnlockData();
    /// Writes the best-star array as text.
    void SaveCourseStarData();
    /// Writes the best-stroke array as text.
    void SaveCourseScore();
    /// Writes ticketCount and flushes.
    void SaveTicketCount();
    /// Writes the ball array as text.
    void SaveBallUnlockData();
    /// Writes ballSelectNum.
    void SaveBallSelectNum();
    /// Writes the item array as text.
    void SaveItemUnlockData();
    /// Writes lastRewardedDated as its tick text.
    void SaveLastRewardedDate();
    /// Flushes the store to disk.
    void SaveDisk();

    // ---- setters (each writes at once) --------------------------------------------
    /// Effects on or off (seOff = !isOn).
    void SetSE(bool isOn);
    /// Music on or off (bgmOff = !isOn).
    void SetBGM(bool isOn);
    /// Effect volume 0..1.
    void SetSEVol(float fVol);
    /// Music volume 0..1.
    void SetBGMVol(float fVol);
    /// Shows or hides the redo-shot button (redoOff = !isOn).
    void SetRedoButton(bool isOn);
    /// Shot support on or off.
    void SetShotSupportOn(bool isOn);
    /// Remembers that the review button was pressed.
    void SetReviewPushed(bool isOn);
    /// One more course start.
    void CountUpPlayCount();
    /// Counts showInterstitialCount up (its key only).
    void AddInterstitialCount();
    /// Keeps the server identity.
    void SetUserIDPW(const std::string& userID, const std::string& userPW);
    /// Sets adsFree and flushes.
    void SetAdsFree();
    /// Clears adsFree and flushes.
    void UnSetAdsFree();
    /// True when ads are switched off for this player.
    bool CheckAdsFreeFlag() const { return adsFree_ != 0; }
    /// Offers rewarded ads or not.
    void SetRewardAdsOnOff(bool isOn);
    /// Keeps `score` for sending and marks it as not sent yet.
    void SetSendingScore(int score);
    /// Marks scoreForRanking as accepted by the server or not.
    void SetSentScoreFlag(bool isSent);
    /// Keeps the leaderboard name as the server confirmed it.
    void SetLBName(const std::string& s);
    /// Sets the banner rotation counter.
    void SetBannerCount(int cnt);
    /// Sets the rectangle-banner rotation counter.
    void SetRectCount(int cnt);
    /// Sets the interstitial rotation counter.
    void SetInsteCount(int cnt);
    /// Sets CountAdReward.
    void SetRewardCount(int cnt);
    /// Counts BannerCount up.
    void CountUpBannerCount();
    /// Counts RectCount up.
    void CountUpRectCount();
    /// Counts InsteCount up.
    void CountUpInterstitialCount();
    /// lastRewardedDated = now, written at once.
    void SetLastRewardedTime();
    /// Keeps the eight-character bonus flag text.
    void SaveOskerbyBonusEarned(const std::string& value);
    /// Writes the key only; the AppSvURL field keeps the value it was loaded with.
    void SaveAppSvURL(const std::string& sURL);
    /// Keeps both fields; writes them only when `isSave`.
    void SetAndSaveDeviceNameAndBGLiteFlag(const std::string& deviceName, int flag, bool isSave);

    // ---- server callbacks (nullptr: the request failed; nothing changes) ------------
    /// Marks the ranking score as sent when the server accepted it (errcd 0).
    void CallbackSendScore(const WebRequestData* data);
    /// Stores the server's leaderboard name, its escapes decoded, when errcd is 0.
    void CallbackUpdateLBName(const WebRequestData* data);

    // ---- courses (courseNum 0..99) ---------------------------------------------------
    /// True when the course is open.
    bool CheckCourseUnlock(int courseNum) const;
    /// Opens the course (a number at or past the end opens nothing) and writes the array.
    void SetCourseUnlock(int courseNum);
    /// The first course still locked; CourseMaxNum when all are open.
    int UnlockCourseMax() const;
    /// Number of open courses.
    int GetCourseClearCount() const;
    /// Keeps the best star count; writes only when it improved.
    void SetCourseStarData(int courseNum, int star);
    /// Best star count of the course, 0..3.
    int GetCouseStarData(int courseNum) const;
    /// Sum of the best star counts, 0..300.
    int GetStarCountAll() const;
    /// Keeps the lowest stroke count (0 = never cleared); writes in every case.
    void SetCourseScore(int courseNum, int score);
    /// Best stroke count of the course; 0 = never cleared.
    int GetCourseScore(int courseNum) const;
    /// Sum of all best stroke counts.
    int GetTotalScore() const;
    /// True when every course has a best stroke count.
    bool IsCourseAllCleared() const;

    // ---- balls and items (0..35) ---------------------------------------------------
    /// True when ball n is unlocked.
    bool CheckBallUnlock(int n) const;
    /// True when the treasure item was collected.
    bool CheckItemUnlock(int itemNum) const;
    /// Collects the item and unlocks its ball, writes both arrays and flushes.
    void SetItemUnlock(int itemNum);
    /// As SetItemUnlock without the flush: the caller's next SaveDisk carries it together
    /// with whatever else belongs to the same result.
    void RecordItemUnlock(int itemNum);
    /// Chooses the ball in use, written at once.
    void SetBallSelectNum(int n);
    /// Share of unlocked balls in percent as text: "0", "2.8" .. "97.2", "100".
    std::string BallCompRate() const;

    // ---- tickets (each writes, flushes and redraws the ticket displays) ----------------
    /// Adds n tickets.
    void AddSwingRetryTicket(int n);
    /// Takes one ticket; does nothing at 0.
    void UseSwingRetryTicket();
    /// Takes `num` tickets, never below 0.
    void BuyShotSupport(int num);

    /// Remaining time of the 30-minute reward charge as "HH:MM:SS"; `value` gets the
    /// charge progress (1 when charged; negative when the last reward lies in the future).
    std::string TimeStringOfRewardChargeTime(float& value) const;

    /// 8 upper-case base-36 digits of `lngZ` (0 .. 36^8-1), leading zeros kept.
    static std::string Convert10to36(int64_t lngZ);
    /// One base-36 digit for 1..35; "0" for anything else.
    static std::string Change35toZ(int intZ);

    // ---- stored fields, read-only (meanings as their setters and the key list say) --------
    int seOff() const { return seOff_; }
    int bgmOff() const { return bgmOff_; }
    int playCount() const { return playCount_; }
    int redoOff() const { return redoOff_; }
    int shotSupportOn() const { return shotSupportOn_; }
    int reviewPushed() const { return reviewPushed_; }
    int showInterstitialCount() const { return showInterstitialCount_; }
    float seVol() const { return seVol_; }
    float bgmVol() const { return bgmVol_; }
    const std::string& userID() const { return userID_; }
    const std::string& userPW() const { return userPW_; }
    int adsFree() const { return adsFree_; }
    int ticketCount() const { return ticketCount_; }
    int ballSelectNum() const { return ballSelectNum_; }
    const std::string& oskerbyBonusEarned() const { return oskerbyBonusEarned_; }
    const std::string& sDeviceName() const { return sDeviceName_; }
    int flagBGLite() const { return flagBGLite_; }
    int scoreForRanking() const { return scoreForRanking_; }
    bool isSentScoreForRanking() const { return isSentScoreForRanking_; }
    const std::string& sLBName() const { return sLBName_; }
    const std::string& AppSvURL() const { return AppSvURL_; }
    int BannerCount() const { return BannerCount_; }
    int RectCount() const { return RectCount_; }
    int InsteCount() const { return InsteCount_; }
    int CountAdReward() const { return CountAdReward_; }
    bool RewardAdsOn() const { return RewardAdsOn_; }

    // ---- run-time fields, never stored ------------------------------------------------
    bool isAllCleared = false;               ///< set by the level list when every course is cleared
    float scrollvalueOfLevelSelect = -1.0f;  ///< remembered level-list scroll position; -1 none yet
    int currentRank = 0;                     ///< last rank the server reported
    int currentRankScore = 0;                ///< the score that currentRank belongs to
    int PageLimit = 100;                     ///< rows per leaderboard page request

private:
    void InitTemplateData();
    void LoadTemplateData();
    std::vector<int> LoadArray(std::string_view key, const std::vector<int>& firstRun) const;
    void SaveArray(std::string_view key, const std::vector<int>& values);
    bool CourseInRange(int courseNum, const char* operation) const;
    bool BallInRange(int n, const char* operation) const;
    void DrawTickets(bool withAnime) const;

    engine::PlayerPrefs& prefs_;
    std::function<DateTime()> now_;
    std::function<void(bool)> drawTickets_;

    int seOff_ = 0;
    int bgmOff_ = 0;
    int playCount_ = 0;
    int redoOff_ = 0;
    int shotSupportOn_ = 0;
    int reviewPushed_ = 0;
    int showInterstitialCount_ = 0;
    float seVol_ = 0.0f;
    float bgmVol_ = 0.0f;
    std::string userID_;
    std::string userPW_;
    int adsFree_ = 0;
    std::vector<int> courseUnlockData_;
    std::vector<int> courseStarData_;
    std::vector<int> courseScoreData_;
    int ticketCount_ = 0;
    std::vector<int> ballUnlockData_;
    int ballSelectNum_ = 0;
    std::vector<int> itemUnlockData_;
    std::string oskerbyBonusEarned_;
    DateTime lastRewardedDated_;
    std::string sDeviceName_;
    int flagBGLite_ = 0;
    int scoreForRanking_ = 0;
    bool isSentScoreForRanking_ = false;
    std::string sLBName_;
    std::string AppSvURL_;
    int BannerCount_ = 0;
    int RectCount_ = 0;
    int InsteCount_ = 0;
    int CountAdReward_ = 0;
    bool RewardAdsOn_ = false;
};

}  // namespace game
