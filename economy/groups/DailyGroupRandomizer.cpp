/*
 * Derives a group's number from its name and the date alone, then remembers it by name. No random
 * state is shared, so the order in which groups ask does not affect their numbers.
 */
#include "economy/groups/DailyGroupRandomizer.h"

#include <fmt/format.h>

#include <random>

#include "gameplay/clock/GameTurnManager.h"

namespace Economy {

int DailyGroupRandomizer::Random(const std::string& groupName) {
    return Random(groupName, Gameplay::GameTurnManager::CurrentDate());
}

int DailyGroupRandomizer::Random(const std::string& groupName, Utility::DateTime date) {
    // The date plays no part in this lookup: asked again with another date, a group still gets its
    // first number.
    if (const auto it = randomNumbers.find(groupName); it != randomNumbers.end()) return it->second;
    const int number = Draw(groupName, DateText(date));
    randomNumbers.emplace(groupName, number);
    return number;
}

std::string DailyGroupRandomizer::DateText(Utility::DateTime date) {
    return fmt::format("{:04}-{:02}-{:02}", date.Year(), date.Month(), date.Day());
}

uint32_t DailyGroupRandomizer::Hash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

int DailyGroupRandomizer::Draw(std::string_view groupName, std::string_view dateText) {
    std::string seedText(groupName);
    seedText += dateText;
    std::mt19937 generator(Hash(seedText));
    const uint64_t value = static_cast<uint32_t>(generator());
    // The product needs 64 bits. An output of 0 gives 1, 2147483648 gives 50 + 1 = 51, and
    // 4294967295 gives 99 + 1 = 100.
    return static_cast<int>((value * 100u) >> 32) + 1;
}

}  // namespace Economy
