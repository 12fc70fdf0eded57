// A local wall-clock instant as the player record stores it: a count of 100-ns
// ticks since 0001-01-01 00:00 on the local calendar (no time zone kept), valid
// up to 9999-12-31 23:59:59.9999999. Differences of two instants are tick counts.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    /// `ticks` must lie in 0..MaxTicks; outside values go through FromTicks.
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}

    /// The instant of `ticks`; nullopt outside 0..MaxTicks.
    static std::optional<DateTime> FromTicks(int64_t ticks);
    /// The instant of a local calendar date and time (year 1..9999, month 1..12, day 1..31).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// The current local wall-clock time.
    static DateTime Now();

    constexpr int64_t ticks() const { return ticks_; }
    /// This instant moved by `ticks` (negative: earlier), kept inside the valid range.
    DateTime AddTicks(int64_t ticks) const;
    /// "yyyy-MM-dd HH:mm:ss", for log lines.
    std::string ToString() const;

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace game
