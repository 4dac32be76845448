// DateTime and TimeSpan: calendar instants and durations counted in 100 ns ticks.
//
// The game's clock, schedules and saved dates all use this one representation so that arithmetic
// on dates is exact integer arithmetic. Instants are UTC (the game clock runs on server time);
// there is no time-zone handling here. Plain values, safe to use from any thread.
//
// Adding fractional seconds rounds to the nearest millisecond, so a date built from a float
// count of seconds is the same on every platform.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <string>

namespace Utility {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static TimeSpan FromSeconds(double s) { return TimeSpan(RoundToMillis(s * 1000.0) * TicksPerMillisecond); }
    static TimeSpan FromMinutes(double m) { return TimeSpan(RoundToMillis(m * 60'000.0) * TicksPerMillisecond); }
    static TimeSpan FromHours(double h) { return TimeSpan(RoundToMillis(h * 3'600'000.0) * TicksPerMillisecond); }
    static TimeSpan FromDays(double d) { return TimeSpan(RoundToMillis(d * 86'400'000.0) * TicksPerMillisecond); }

    constexpr int64_t Ticks() const { return ticks; }
    // Whole components, truncated toward zero (negative spans give negative components).
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static int64_t RoundToMillis(double ms) { return static_cast<int64_t>(ms >= 0 ? ms + 0.5 : ms - 0.5); }
    int64_t ticks = 0;
};

class DateTime {
public:
    constexpr DateTime() = default;  // MinValue: 0001-01-01 00:00:00
    constexpr explicit DateTime(int64_t ticks) : ticks(ticks) {}
    // Precondition: a valid calendar date and time (see IsValid).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(3'155'378'975'999'999'999LL); }
    static bool IsValid(int year, int month, int day, int hour, int minute, int second);
    static int DaysInMonth(int year, int month);
    // The wall clock, UTC. Only platform and backend code may call this: the simulation reads the game clock.
    static DateTime UtcNow();
    static DateTime FromUnixMilliseconds(int64_t ms);
    int64_t ToUnixMilliseconds() const;

    constexpr int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfWeek() const;  // 0 = Sunday … 6 = Saturday
    constexpr int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
    constexpr int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
    constexpr int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
    constexpr int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    constexpr DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }

    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }

    // Saturates at MinValue/MaxValue instead of wrapping, so "minimum date minus three days" stays representable.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + (-span); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(ticks - other.ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "yyyy-MM-dd HH:mm:ss" (the default text form in logs and messages).
    std::string ToString() const;

private:
    int64_t ticks = 0;
};

}  // namespace Utility
