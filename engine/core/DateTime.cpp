/*
 * Converts between calendar fields and a single count of 100 ns ticks since 0001-01-01. Dates go
 * through a day number: construction uses DaysFromCivil, while Year, Month, Day and ToString
 * divide the ticks by a day and use CivilFromDays. Unix times only shift the origin by a fixed
 * number of days.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>

namespace Utility {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UnixEpochDays = 719'162;

// Civil-from-days and days-from-civil on the proleptic Gregorian calendar (H. Hinnant's algorithms),
// with day 0 = 0001-01-01.
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March: 1 March gives 0, and 29 February gives 337 + 29 - 1 =
    // 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + UnixEpochDays;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days - UnixEpochDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day 365 gives 1827 / 153 = 11, then day 365 - 337 + 1 = 29 and
    // month 11 - 9 = 2, so 29 February.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days makes every day number invalid for such a month.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : ticks(DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
            minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
            millisecond * TimeSpan::TicksPerMillisecond) {}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    return FromUnixMilliseconds(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    return DateTime(UnixEpochDays * TimeSpan::TicksPerDay + ms * TimeSpan::TicksPerMillisecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
    // The division drops any part below a millisecond: 9,999 ticks past the epoch give 0.
    return (ticks - UnixEpochDays * TimeSpan::TicksPerDay) / TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    return d;
}

// Day 0 was a Monday, hence the + 1. For 1970-01-01, 719,163 % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7); }

DateTime DateTime::operator+(TimeSpan span) const {
    const int64_t s = span.Ticks();
    // The limit is compared before adding, so a large positive span cannot overflow the sum.
    // Below, MinValue minus three days meets the lower test and stays MinValue.
    if (s > 0 && ticks > MaxValue().ticks - s) return MaxValue();
    if (s < 0 && ticks < MinValue().ticks - s) return MinValue();
    return DateTime(ticks + s);
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, y, m, d);
    char buf[48];  // room for any int the compiler cannot rule out, so -O3 sees no truncation
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    return buf;
}

}  // namespace Utility
