// DailyGroupRandomizer: one number from 1 to 100 per store group and day, the same for every
// player on the same game-clock day, so the daily deals rotate together for everybody.
//
// Belongs to one store build; main thread (it reads the game clock). A group's number is drawn
// on its first request and kept for the randomizer's lifetime, even across midnight, so a store
// never changes its deals while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Economy {

class DailyGroupRandomizer {
public:
    // The group's number for the game clock's current day.
    int Random(const std::string& groupName);
    // The same for an explicit date (the store build and tests name the day).
    int Random(const std::string& groupName, Utility::DateTime date);

    // The day's text in the one form every device writes: "yyyy-MM-dd" of the game-clock date.
    static std::string DateText(Utility::DateTime date);
    // FNV-1a over the text: fixed across compilers and platforms, unlike std::hash.
    static uint32_t Hash(std::string_view text);
    // The number a group draws on a day: a Mersenne twister seeded with Hash(group + date text),
    // its first output mapped onto 1..100 by multiply-shift (std::uniform_int_distribution is
    // not the same on every standard library).
    static int Draw(std::string_view groupName, std::string_view dateText);

    const std::map<std::string, int>& RandomNumbers() const { return randomNumbers; }

private:
    std::map<std::string, int> randomNumbers;
};

}  // namespace Economy
