// What a data-read or data-write event is about, and the verdicts of the data-version gate.
// Plain enumerations; any thread.
#pragma once

#include <string_view>

namespace InGameData {

enum class DataType { Meta = 0, Player = 1, StartingDate = 2 };

enum class GameMantainanceError { forceUpdate = 0, suggestUpdate = 1, underMantainance = 2 };

constexpr std::string_view DataTypeName(DataType type) {
    switch (type) {
        case DataType::Meta:
            return "Meta";
        case DataType::Player:
            return "Player";
        case DataType::StartingDate:
            return "StartingDate";
    }
    return "Unknown";
}

}  // namespace InGameData
