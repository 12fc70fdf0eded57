/*
 * Converts between calendar fields and tick counts by way of a day number relative to 1970-01-01.
 * Building an instant turns the date into that number, scales it to ticks and shifts it by the
 * epoch constant; printing runs the same path backwards. Time zones play no part in this
 * arithmetic: the zone offset enters just where the system clock is read.
 */
#include "game/player/DateTime.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// Ticks from 0001-01-01 to 1970-01-01, where the day arithmetic below counts from.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year, and January and
    // February belong to the year before. 1970-01-01 becomes year 1969, day 306, and the result is
    // 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::optional<DateTime> DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(kUnixEpochTicks + days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                    second * TicksPerSecond);
}

DateTime DateTime::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    const time_t sec = ts.tv_sec;
    localtime_r(&sec, &local);
    // The stored time is wall-clock time, so the zone's offset at this instant is
    // folded in and then forgotten.
    const int64_t localSeconds = static_cast<int64_t>(sec) + local.tm_gmtoff;
    return DateTime(kUnixEpochTicks + localSeconds * TicksPerSecond + ts.tv_nsec / 100);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Comparing with the room left below the limit avoids forming a sum that could overflow.
    if (ticks > 0 && ticks_ > MaxTicks - ticks) return DateTime(MaxTicks);
    if (ticks < 0 && ticks_ < -ticks) return DateTime(0);
    return DateTime(ticks_ + ticks);
}

std::string DateTime::ToString() const {
    // Rounds down, where plain division would round towards zero: one tick before 1970 gives day
    // -1, and the time within that day stays positive, 23:59:59.
    const int64_t days = (ticks_ - kUnixEpochTicks) >= 0
                             ? (ticks_ - kUnixEpochTicks) / TicksPerDay
                             : -((kUnixEpochTicks - ticks_ + TicksPerDay - 1) / TicksPerDay);
    const int64_t inDay = ticks_ - kUnixEpochTicks - days * TicksPerDay;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const int64_t s = inDay / TicksPerSecond;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                  static_cast<long long>(s % 60));
    return buf;
}

}  // namespace game
