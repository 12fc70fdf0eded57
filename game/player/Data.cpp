/*
 * Keeps the player's progress, settings, tickets and counters in memory and mirrors them to a
 * key-value store. LoadData either reads a saved record, repairing array lengths and a bad ball
 * number, or builds first-run values and saves them. Setters write their own keys as they go;
 * ticket changes, ads-free changes, SetItemUnlock and SaveDataAll also flush to disk, while the
 * others leave that to a later SaveDisk. The clock and the ticket display are reached through
 * replaceable functions, so the time rules and redraws are not tied to one source.
 */
#include "game/player/Data.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/player/EscapedText.h"
#include "game/player/IntArrayText.h"

namespace game {

namespace {

constexpr std::string_view kKeyBannerCount = "BannerCount";
constexpr std::string_view kKeyRectCount = "RectCount";
constexpr std::string_view kKeyInsteCount = "InsteCount";
constexpr std::string_view kKeyCountAdReward = "CountAdReward";

constexpr float kDefaultSEVolume = 0.7f;
constexpr float kDefaultBGMVolume = 0.4f;
// Thirty minutes in ticks. The constant below is the same span in milliseconds (30 * 60 * 1000 =
// 1,800,000), so the two must change together.
constexpr int64_t kRewardChargeTicks = 30 * DateTime::TicksPerMinute;
constexpr double kRewardChargeMilliseconds = 1'800'000.0;

// Needs a size of at least 1, because entry 0 is written unconditionally; that entry is what makes
// the first course and the first ball available to a new player.
std::vector<int> FirstOpen(int size) {
    std::vector<int> v(static_cast<size_t>(size), 0);
    v[0] = 1;
    return v;
}

std::vector<int> Zeros(int size) { return std::vector<int>(static_cast<size_t>(size), 0); }

// The stored tick text, as written by SaveLastRewardedDate; anything else (empty,
// "0", not a number, outside the calendar) is no time at all.
std::optional<DateTime> ParseTicks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so a plus has to be removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The number must use up the whole text: "123x" parses as 123 but stops before the x, so it is
    // refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks == 0) return std::nullopt;
    return DateTime::FromTicks(ticks);
}

// Hand-edited stores can hold any int32 per entry; the sum saturates instead of overflowing.
int Sum(const std::vector<int>& v, size_t count) {
    // Two entries of 2,000,000,000 add up to 4,000,000,000 in 64 bits and are then clamped to
    // 2,147,483,647.
    int64_t s = 0;
    for (size_t i = 0; i < count && i < v.size(); ++i) s += v[i];
    return static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

}  // namespace

Data::Data(engine::PlayerPrefs& prefs) : prefs_(prefs), now_(&DateTime::Now) {}

// An empty function restores the real clock, so now_ can be called without a check.
void Data::SetClock(std::function<DateTime()> now) { now_ = now ? std::move(now) : &DateTime::Now; }

void Data::SetDrawTicketsHook(std::function<void(bool withAnime)> drawTickets) {
    drawTickets_ = std::move(drawTickets);
}

void Data::DrawTickets(bool withAnime) const {
    // Without a hook this does nothing, so ticket changes work when no display is attached.
    if (drawTickets_) drawTickets_(withAnime);
}

// ---- load ---------------------------------------------------------------------

void Data::InitTemplateData() {
    seOff_ = bgmOff_ = playCount_ = showInterstitialCount_ = adsFree_ = 0;
    redoOff_ = shotSupportOn_ = reviewPushed_ = 0;
    userID_.clear();
    userPW_.clear();
    seVol_ = kDefaultSEVolume;
    bgmVol_ = kDefaultBGMVolume;
}

void Data::LoadTemplateData() {
    seOff_ = prefs_.GetInt(KeySEOff, 0);
    bgmOff_ = prefs_.GetInt(KeyBGMOff, 0);
    playCount_ = prefs_.GetInt(KeyPlayCount, 0);
    userID_ = prefs_.GetString(KeyUserID, "");
    userPW_ = prefs_.GetString(KeyUserPW, "");
    redoOff_ = prefs_.GetInt(KeyRedoButtonOff, 0);
    shotSupportOn_ = prefs_.GetInt(KeyShotSupportOn, 0);
    reviewPushed_ = prefs_.GetInt(KeyReviewPushed, 0);
    adsFree_ = prefs_.GetInt(KeyAdsFree, 0);
    // Must come after seOff_ is read, since that flag picks the fallback: a store with no volume
    // key gives 0 if the sound was switched off and 0.7 if not. The music volume follows the same
    // rule with 0.4.
    seVol_ = prefs_.GetFloat(KeySEVolume, seOff_ != 0 ? 0.0f : kDefaultSEVolume);
    bgmVol_ = prefs_.GetFloat(KeyBGMVolume, bgmOff_ != 0 ? 0.0f : kDefaultBGMVolume);
    showInterstitialCount_ = prefs_.GetInt(KeyInterstitialCount, 0);
}

// Text that does not parse costs only that array: it starts over from its first-run
// value and every other field loads as stored.
std::vector<int> Data::LoadArray(std::string_view key, const std::vector<int>& firstRun) const {
    auto parsed = IntArrayText::Parse(prefs_.GetString(key));
    if (!parsed) {
        engine::Log::Line("data", "stored array ", key, " is not a list of numbers; using its first-run value");
        return firstRun;
    }
    // The move is needed: *parsed is not a plain local variable, so returning it without one would
    // copy the vector.
    return std::move(*parsed);
}

void Data::LoadData() {
    // This marker alone chooses between loading and a first run; any non-zero value counts as
    // saved.
    if (prefs_.GetInt(KeyDataSaved, 0) != 0) {
        courseUnlockData_ = LoadArray(KeyCourseUnlockData, FirstOpen(CourseMaxNum));
        courseStarData_ = LoadArray(KeyCourseStarData, Zeros(CourseMaxNum));
        courseScoreData_ = LoadArray(KeyCourseScoreData, Zeros(CourseMaxNum));
        // Fits the three course arrays to exactly CourseMaxNum entries: a short one is padded with
        // 0 (locked, no stars, no score) and a longer one loses its tail.
        courseUnlockData_.resize(CourseMaxNum, 0);
        courseStarData_.resize(CourseMaxNum, 0);
        courseScoreData_.resize(CourseMaxNum, 0);
        ticketCount_ = prefs_.GetInt(KeyTicketCount, 0);
        // A store written by an older build can hold the marker from a first run that
        // was cut off before its ticket count reached the disk; 0 would be for good.
        if (!prefs_.HasKey(KeyTicketCount)) {
            engine::Log::Line("data", "saved record lacks its ticket count; restoring the first-run 3 tickets");
            ticketCount_ = 3;
            // Written and flushed at once, so the next load finds the key and skips this repair.
            SaveTicketCount();
        }
        // The ball array keeps extra stored entries; a short one is filled up with
        // locked balls so that every ball number has an entry.
        ballUnlockData_ = LoadArray(KeyBallUnlockData, FirstOpen(BallMaxNum));
        if (ballUnlockData_.size() < static_cast<size_t>(BallMaxNum)) ballUnlockData_.resize(BallMaxNum, 0);
        ballSelectNum_ = prefs_.GetInt(KeyBallSelectNum, 0);
        // The replacement is made in memory only; the store keeps the old number until the ball
        // selection is next saved.
        if (ballSelectNum_ < 0 || ballSelectNum_ >= BallMaxNum) {
            engine::Log::Line("data", "stored ball number ", ballSelectNum_, " is outside 0..35; using ball 0");
            ballSelectNum_ = 0;
        }
        itemUnlockData_ = LoadArray(KeyItemUnlockData, Zeros(ItemMaxNum));
        itemUnlockData_.resize(ItemMaxNum, 0);
        oskerbyBonusEarned_ = prefs_.GetString(KeyOskerbyBonusEarned, "00000000");
        LoadTemplateData();
        // Without a usable stored time the last reward counts as a day old, so the 30-minute
        // charge is already over.
        const auto last = ParseTicks(prefs_.GetString(KeyLastRewarded, ""));
        lastRewardedDated_ = last ? *last : now_().AddTicks(-DateTime::TicksPerDay);
        engine::Log::Line("data", "lastRewardedDated:", lastRewardedDated_.ToString());
        sDeviceName_.clear();
        flagBGLite_ = prefs_.GetInt(KeyBackGroundLite, 0);
        scoreForRanking_ = prefs_.GetInt(KeyScoreForRanking, 0);
        // Only a stored 1 means sent. RewardAdsOn_ below is compared the same way but falls back
        // to 1, so a missing key leaves it on.
        isSentScoreForRanking_ = prefs_.GetInt(KeyIsSentScoreForRanking, 0) == 1;
        sLBName_ = prefs_.GetString(KeyLBName, "");
        AppSvURL_ = prefs_.GetString(KeyAppSvURL, "");
        BannerCount_ = prefs_.GetInt(kKeyBannerCount, 0);
        RectCount_ = prefs_.GetInt(kKeyRectCount, 0);
        InsteCount_ = prefs_.GetInt(kKeyInsteCount, 0);
        CountAdReward_ = prefs_.GetInt(kKeyCountAdReward, 0);
        RewardAdsOn_ = prefs_.GetInt(KeyRewardAdsOn, 1) == 1;
        return;
    }

    engine::Log::Line("data", "New Data");
    InitTemplateData();
    courseUnlockData_ = FirstOpen(CourseMaxNum);
    courseStarData_ = Zeros(CourseMaxNum);
    courseScoreData_ = Zeros(CourseMaxNum);
    ticketCount_ = 3;
    ballUnlockData_ = FirstOpen(BallMaxNum);
    ballSelectNum_ = 0;
    itemUnlockData_ = Zeros(ItemMaxNum);
    oskerbyBonusEarned_ = "00000000";
    // A day in the past, so the first rewarded-ad ticket is there at once.
    lastRewardedDated_ = now_().AddTicks(-DateTime::TicksPerDay);
    // SaveDataAll does not write this key, so it is set here, ahead of the flush that ends
    // SaveDataAll.
    SaveLastRewardedDate();
    isSentScoreForRanking_ = false;
    BannerCount_ = RectCount_ = InsteCount_ = CountAdReward_ = 0;
    sDeviceName_.clear();
    flagBGLite_ = 0;
    scoreForRanking_ = 0;
    sLBName_.clear();
    AppSvURL_.clear();
    RewardAdsOn_ = true;
    // The ranking, name, URL and ad counter fields are not part of this save. While their keys are
    // absent, LoadData's fallbacks give the same values as those set above, and the two places
    // must stay in agreement.
    SaveDataAll();
}

// ---- save ---------------------------------------------------------------------

// One flush at the end: a flush in between would put the saved marker on disk
// before the keys it promises, and a kill there would lose them for good.
void Data::SaveDataAll() {
    prefs_.SetInt(KeyDataSaved, 1);
    SaveBasicData();
    SaveUserIDPWCrypto();
    // Set directly because SaveAdsFreeFlag would flush in the middle of the record; the ticket
    // count below avoids SaveTicketCount for the same reason.
    prefs_.SetInt(KeyAdsFree, adsFree_);
    SaveCourseUnlockData();
    SaveCourseStarData();
    SaveCourseScore();
    prefs_.SetInt(KeyTicketCount, ticketCount_);
    SaveBallUnlockData();
    SaveBallSelectNum();
    SaveItemUnlockData();
    SaveDisk();
}

// Writes the whole settings group without a flush. The small setters below share it, so a new
// setting in the group needs a line here and one in LoadTemplateData.
void Data::SaveBasicData() {
    prefs_.SetInt(KeySEOff, seOff_);
    prefs_.SetInt(KeyBGMOff, bgmOff_);
    prefs_.SetInt(KeyPlayCount, playCount_);
    prefs_.SetInt(KeyRedoButtonOff, redoOff_);
    prefs_.SetInt(KeyShotSupportOn, shotSupportOn_);
    prefs_.SetInt(KeyReviewPushed, reviewPushed_);
    prefs_.SetInt(KeyInterstitialCount, showInterstitialCount_);
    prefs_.SetFloat(KeySEVolume, seVol_);
    prefs_.SetFloat(KeyBGMVolume, bgmVol_);
}

void Data::SaveUserIDPWCrypto() {
    prefs_.SetString(KeyUserID, userID_);
    prefs_.SetString(KeyUserPW, userPW_);
}

void Data::SaveAdsFreeFlag() {
    prefs_.SetInt(KeyAdsFree, adsFree_);
    SaveDisk();
}

// Join has to stay the inverse of the Parse in LoadArray; if the formats drift apart, saved
// progress comes back as first-run values.
void Data::SaveArray(std::string_view key, const std::vector<int>& values) {
    prefs_.SetString(key, IntArrayText::Join(values));
}

void Data::SaveCourseUnlockData() { SaveArray(KeyCourseUnlockData, courseUnlockData_); }
void Data::SaveCourseStarData() { SaveArray(KeyCourseStarData, courseStarData_); }
void Data::SaveCourseScore() { SaveArray(KeyCourseScoreData, courseScoreData_); }
void Data::SaveBallUnlockData() { SaveArray(KeyBallUnlockData, ballUnlockData_); }
void Data::SaveItemUnlockData() { SaveArray(KeyItemUnlockData, itemUnlockData_); }

// Flushes on each call, unlike the array savers above, so a ticket gained or spent is saved before
// the display is told to redraw.
void Data::SaveTicketCount() {
    prefs_.SetInt(KeyTicketCount, ticketCount_);
    SaveDisk();
}

void Data::SaveBallSelectNum() { prefs_.SetInt(KeyBallSelectNum, ballSelectNum_); }

// Stored as decimal text: a present-day tick count is far too large for a 32-bit integer.
void Data::SaveLastRewardedDate() { prefs_.SetString(KeyLastRewarded, std::to_string(lastRewardedDated_.ticks())); }

void Data::SaveDisk() { prefs_.Save(); }

// ---- setters ------------------------------------------------------------------

void Data::SetSE(bool isOn) {
    // The flag is kept inverted, 0 for on, so a missing key with its fallback of 0 means the sound
    // is on. The music and redo button flags work the same way, while shot support is stored
    // directly.
    seOff_ = isOn ? 0 : 1;
    SaveBasicData();
}

void Data::SetBGM(bool isOn) {
    bgmOff_ = isOn ? 0 : 1;
    SaveBasicData();
}

void Data::SetSEVol(float fVol) {
    seVol_ = fVol;
    SaveBasicData();
}

void Data::SetBGMVol(float fVol) {
    bgmVol_ = fVol;
    SaveBasicData();
}

void Data::SetRedoButton(bool isOn) {
    redoOff_ = isOn ? 0 : 1;
    SaveBasicData();
}

void Data::SetShotSupportOn(bool isOn) {
    shotSupportOn_ = isOn ? 1 : 0;
    SaveBasicData();
}

void Data::SetReviewPushed(bool isOn) {
    reviewPushed_ = isOn ? 1 : 0;
    SaveBasicData();
}

void Data::CountUpPlayCount() {
    ++playCount_;
    SaveBasicData();
}

void Data::AddInterstitialCount() {
    ++showInterstitialCount_;
    prefs_.SetInt(KeyInterstitialCount, showInterstitialCount_);
}

void Data::SetUserIDPW(const std::string& userID, const std::string& userPW) {
    userID_ = userID;
    userPW_ = userPW;
    SaveUserIDPWCrypto();
}

void Data::SetAdsFree() {
    adsFree_ = 1;
    SaveAdsFreeFlag();
}

void Data::UnSetAdsFree() {
    adsFree_ = 0;
    SaveAdsFreeFlag();
}

void Data::SetRewardAdsOnOff(bool isOn) {
    RewardAdsOn_ = isOn;
    prefs_.SetInt(KeyRewardAdsOn, isOn ? 1 : 0);
}

// A new score always starts as unsent; CallbackSendScore sets the flag once the server answers
// with error code 0.
void Data::SetSendingScore(int score) {
    scoreForRanking_ = score;
    prefs_.SetInt(KeyScoreForRanking, score);
    SetSentScoreFlag(false);
}

void Data::SetSentScoreFlag(bool isSent) {
    isSentScoreForRanking_ = isSent;
    prefs_.SetInt(KeyIsSentScoreForRanking, isSent ? 1 : 0);
}

void Data::SetLBName(const std::string& s) {
    sLBName_ = s;
    prefs_.SetString(KeyLBName, s);
}

void Data::SetBannerCount(int cnt) {
    BannerCount_ = cnt;
    prefs_.SetInt(kKeyBannerCount, cnt);
}

void Data::SetRectCount(int cnt) {
    RectCount_ = cnt;
    prefs_.SetInt(kKeyRectCount, cnt);
}

void Data::SetInsteCount(int cnt) {
    InsteCount_ = cnt;
    prefs_.SetInt(kKeyInsteCount, cnt);
}

void Data::SetRewardCount(int cnt) {
    CountAdReward_ = cnt;
    prefs_.SetInt(kKeyCountAdReward, cnt);
}

void Data::CountUpBannerCount() { SetBannerCount(BannerCount_ + 1); }
void Data::CountUpRectCount() { SetRectCount(RectCount_ + 1); }
// Raises InsteCount_, which is separate from the showInterstitialCount_ that AddInterstitialCount
// raises; the two have their own keys.
void Data::CountUpInterstitialCount() { SetInsteCount(InsteCount_ + 1); }

// Restarts the charge measured by TimeStringOfRewardChargeTime, because the elapsed time is
// counted from this moment.
void Data::SetLastRewardedTime() {
    lastRewardedDated_ = now_();
    SaveLastRewardedDate();
}

void Data::SaveOskerbyBonusEarned(const std::string& value) {
    oskerbyBonusEarned_ = value;
    prefs_.SetString(KeyOskerbyBonusEarned, value);
}

void Data::SaveAppSvURL(const std::string& sURL) { prefs_.SetString(KeyAppSvURL, sURL); }

void Data::SetAndSaveDeviceNameAndBGLiteFlag(const std::string& deviceName, int flag, bool isSave) {
    sDeviceName_ = deviceName;
    flagBGLite_ = flag;
    // The members change in either case; isSave decides only whether the store is written as well.
    if (!isSave) return;
    prefs_.SetString(KeyDeviceName, deviceName);
    prefs_.SetInt(KeyBackGroundLite, flag);
}

// ---- server callbacks -------------------------------------------------------------

void Data::CallbackSendScore(const WebRequestData* data) {
    if (!data) return;
    engine::Log::Line("data", "CallbackSendScore:", data->score, " errorcd:", data->errcd);
    // A missing answer or any other error code leaves the flag as it was, so a score that was
    // waiting still counts as unsent.
    if (data->errcd == 0) SetSentScoreFlag(true);
}

void Data::CallbackUpdateLBName(const WebRequestData* data) {
    if (!data) return;
    engine::Log::Line("data", "CallbackUpdateLBName: errorcd:", data->errcd, " lbname:", data->lbname.value_or(""));
    if (data->errcd != 0) return;
    // An accepted answer without a name, or with escapes that do not decode, says
    // nothing reliable about the stored name, so the one shown stays.
    if (!data->lbname) {
        engine::Log::Line("data", "CallbackUpdateLBName: answer has no lbname; name kept");
        return;
    }
    const auto name = EscapedText::Unescape(*data->lbname);
    if (!name) {
        engine::Log::Line("data", "CallbackUpdateLBName: lbname has a malformed escape; name kept");
        return;
    }
    SetLBName(*name);
}

// ---- courses ------------------------------------------------------------------

bool Data::CourseInRange(int courseNum, const char* operation) const {
    // Callers pass their own name so that the log shows which operation got the bad number. The
    // range in the message is fixed text and has to be changed along with CourseMaxNum.
    if (courseNum >= 0 && courseNum < CourseMaxNum) return true;
    engine::Log::Line("data", operation, ": course ", courseNum, " is outside 0..99; ignored");
    return false;
}

// Serves item numbers as well as ball numbers, which is why the message says only "number". Its
// 0..35 is fixed text tied to BallMaxNum.
bool Data::BallInRange(int n, const char* operation) const {
    if (n >= 0 && n < BallMaxNum) return true;
    engine::Log::Line("data", operation, ": number ", n, " is outside 0..35; ignored");
    return false;
}

bool Data::CheckCourseUnlock(int courseNum) const {
    if (!CourseInRange(courseNum, "CheckCourseUnlock")) return false;
    // The size test keeps a shorter or still empty array from being indexed past its end. Only the
    // exact value 1 counts as unlocked.
    return courseUnlockData_.size() > static_cast<size_t>(courseNum) && courseUnlockData_[courseNum] == 1;
}

void Data::SetCourseUnlock(int courseNum) {
    // Past the end is the normal call after the last course and opens nothing; only a
    // negative number is a caller's mistake.
    if (courseNum < 0) {
        // Called for its log line only; the result is already known to be false.
        CourseInRange(courseNum, "SetCourseUnlock");
        return;
    }
    // After course 99 a caller may pass 100: no entry matches, and the array is saved unchanged.
    if (static_cast<size_t>(courseNum) < courseUnlockData_.size()) courseUnlockData_[courseNum] = 1;
    SaveCourseUnlockData();
}

// Returns the index of the first locked course, which is also the number of courses open in an
// unbroken run from course 0. Unlock data starting 1, 1, 0, 1 gives 2.
int Data::UnlockCourseMax() const {
    for (int i = 0; i < CourseMaxNum && i < static_cast<int>(courseUnlockData_.size()); ++i) {
        if (courseUnlockData_[i] == 0) return i;
    }
    return CourseMaxNum;
}

// Works from the unlock array and counts across gaps: where 1, 1, 0, 1 is followed by zeros this
// gives 3, while UnlockCourseMax gives 2.
int Data::GetCourseClearCount() const {
    int n = 0;
    for (int i = 0; i < CourseMaxNum && i < static_cast<int>(courseUnlockData_.size()); ++i) {
        if (courseUnlockData_[i] == 1) ++n;
    }
    return n;
}

void Data::SetCourseStarData(int courseNum, int star) {
    if (!CourseInRange(courseNum, "SetCourseStarData") || courseStarData_.size() <= static_cast<size_t>(courseNum))
        return;
    // Stars only go up: replaying a 3-star course for 2 stars changes nothing and writes nothing.
    if (star > courseStarData_[courseNum]) {
        courseStarData_[courseNum] = star;
        SaveCourseStarData();
    }
}

int Data::GetCouseStarData(int courseNum) const {
    if (!CourseInRange(courseNum, "GetCouseStarData") || courseStarData_.size() <= static_cast<size_t>(courseNum))
        return 0;
    return courseStarData_[courseNum];
}

int Data::GetStarCountAll() const { return Sum(courseStarData_, CourseMaxNum); }

void Data::SetCourseScore(int courseNum, int score) {
    if (!CourseInRange(courseNum, "SetCourseScore") || courseScoreData_.size() <= static_cast<size_t>(courseNum))
        return;
    int& best = courseScoreData_[courseNum];
    // A stored 0 means no score yet, so the first result is taken as it is; after that the lower
    // one wins. Results of 5, 7 and 4 in turn leave 5, 5 and 4.
    if (best == 0 || score < best) best = score;
    SaveCourseScore();
}

int Data::GetCourseScore(int courseNum) const {
    if (!CourseInRange(courseNum, "GetCourseScore") || courseScoreData_.size() <= static_cast<size_t>(courseNum))
        return 0;
    return courseScoreData_[courseNum];
}

// Courses without a score add 0, so this is the total over the courses played so far.
int Data::GetTotalScore() const { return Sum(courseScoreData_, courseScoreData_.size()); }

bool Data::IsCourseAllCleared() const {
    // One course still at 0 is enough for false. An empty array would give true, but LoadData
    // leaves CourseMaxNum entries in it.
    for (int s : courseScoreData_) {
        if (s <= 0) return false;
    }
    return true;
}

// ---- balls and items ------------------------------------------------------------

bool Data::CheckBallUnlock(int n) const {
    if (!BallInRange(n, "CheckBallUnlock")) return false;
    return ballUnlockData_.size() > static_cast<size_t>(n) && ballUnlockData_[n] == 1;
}

bool Data::CheckItemUnlock(int itemNum) const {
    // Items and balls share the numbers 0..35, so the ball check is used here too.
    if (!BallInRange(itemNum, "CheckItemUnlock")) return false;
    return itemUnlockData_.size() > static_cast<size_t>(itemNum) && itemUnlockData_[itemNum] == 1;
}

// Records and flushes in one call. RecordItemUnlock alone does not flush, so several unlocks can
// be recorded and followed by a single SaveDisk.
void Data::SetItemUnlock(int itemNum) {
    RecordItemUnlock(itemNum);
    if (itemNum >= 0) SaveDisk();
}

void Data::RecordItemUnlock(int itemNum) {
    if (itemNum < 0) {
        BallInRange(itemNum, "SetItemUnlock");
        return;
    }
    // Item n is also ball n: recording 5 sets entry 5 here and entry 5 of the ball array below. A
    // number past the end of an array leaves that array's entries as they are.
    if (static_cast<size_t>(itemNum) < itemUnlockData_.size()) itemUnlockData_[itemNum] = 1;
    SaveItemUnlockData();
    if (itemNum < BallMaxNum) {
        engine::Log::Line("data", "Unlock Ball : ", itemNum);
        if (static_cast<size_t>(itemNum) < ballUnlockData_.size()) ballUnlockData_[itemNum] = 1;
        SaveBallUnlockData();
    }
}

void Data::SetBallSelectNum(int n) {
    if (!BallInRange(n, "SetBallSelectNum")) return;
    ballSelectNum_ = n;
    SaveBallSelectNum();
}

std::string Data::BallCompRate() const {
    if (ballUnlockData_.empty()) return "0";
    // Unlocked balls are stored as 1, so the sum is their count: 9 of 36 gives "25.0". The divisor
    // is the array's real length, which can exceed BallMaxNum when the store held extra entries.
    const float x = static_cast<float>(Sum(ballUnlockData_, ballUnlockData_.size())) /
                    static_cast<float>(ballUnlockData_.size()) * 100.0f;
    // The two ends are returned without a decimal, "100" and "0"; values between them get one
    // decimal place.
    if (x >= 100.0f) return "100";
    if (x > 0.0f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(x));
        return buf;
    }
    return "0";
}

// ---- tickets --------------------------------------------------------------------

void Data::AddSwingRetryTicket(int n) {
    // The order matters in the ticket methods: change the count, save it, then redraw, so the hook
    // runs when the new count is already in place.
    ticketCount_ += n;
    SaveTicketCount();
    DrawTickets(true);
}

void Data::UseSwingRetryTicket() {
    // With no tickets left, nothing is saved or redrawn and the count cannot drop below 0.
    if (ticketCount_ <= 0) return;
    --ticketCount_;
    SaveTicketCount();
    DrawTickets(false);
}

void Data::BuyShotSupport(int num) {
    // The count stops at 0: 2 tickets less 3 leaves 0, not -1.
    ticketCount_ = std::max(0, ticketCount_ - num);
    SaveTicketCount();
    DrawTickets(true);
}

std::string Data::TimeStringOfRewardChargeTime(float& value) const {
    // Twelve minutes after the last reward, 18 minutes remain: value becomes 1 - 1,080,000 /
    // 1,800,000 = 0.4 and the text is "00:18:00". Value reaches 1 when the charge is complete.
    const int64_t remaining = kRewardChargeTicks - (now_().ticks() - lastRewardedDated_.ticks());
    const double remainingMs = static_cast<double>(remaining) / static_cast<double>(DateTime::TicksPerMillisecond);
    if (remainingMs <= 0.0) {
        value = 1.0f;
        return "00:00:00";
    }
    value = 1.0f - static_cast<float>(remainingMs) / static_cast<float>(kRewardChargeMilliseconds);
    // Whole-number division drops fractions, so 59.9 s left reads "00:00:59", and during the last
    // second the text is already "00:00:00" while value can still be below 1.
    const int64_t hours = remaining / DateTime::TicksPerHour % 24;
    const int64_t minutes = remaining / DateTime::TicksPerMinute % 60;
    const int64_t seconds = remaining / DateTime::TicksPerSecond % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds));
    return buf;
}

// ---- text conversions -----------------------------------------------------------

std::string Data::Convert10to36(int64_t lngZ) {
    // Takes digits from 36^7 down to 36^0, so the result has exactly eight characters, padded with
    // zeros on the left. For 71 the last two digits are 1 and 35, giving "0000001Z".
    std::string out;
    int64_t a = 1;
    for (int n = 0; n < 7; ++n) a *= 36;
    for (int n = 7; n >= 0; --n, a /= 36) {
        const int64_t digit = lngZ / a;
        // A digit outside 1..35 is written as 0. Negative input therefore gives eight zeros, and
        // for input of 36^8 or more the leading place reads 0.
        out += Change35toZ(digit >= 1 && digit <= 35 ? static_cast<int>(digit) : 0);
        lngZ -= a * digit;
    }
    return out;
}

std::string Data::Change35toZ(int intZ) {
    // These are character code offsets: 48 + 1 is '1', and 55 + 10 = 65 is 'A', up to 55 + 35 = 90
    // for 'Z'.
    if (intZ >= 1 && intZ <= 9) return std::string(1, static_cast<char>(48 + intZ));
    if (intZ >= 10 && intZ <= 35) return std::string(1, static_cast<char>(55 + intZ));
    return "0";
}

}  // namespace game
