/*
 * Turns the text form of a zone's cells, such as "A1:B2,C4", into column and row pairs and puts
 * them, with the record's numbers, into a zone object. Create calls ParseCells, which cuts the
 * text at commas and colons and passes the names to ParseCell. The first name that cannot be read
 * fails the whole zone.
 */
#include "gameplay/zones/MetaMapZone.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "gameplay/core/GameplayLog.h"
#include "gameplay/core/SimMath.h"

namespace Gameplay::Detail {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts are views into `text` and last only as long as its characters. Empty parts are kept:
// "A1," gives "A1" and "", and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

Result<CellCoordinate> MetaMapZone::ParseCell(std::string_view name) {
    // The first run of letters directly followed by digits anywhere in the text, the leftmost
    // one winning, so surrounding blanks or stray characters do not matter.
    for (size_t i = 0; i < name.size(); ++i) {
        if (!IsLetter(name[i])) continue;
        size_t lettersEnd = i;
        while (lettersEnd < name.size() && IsLetter(name[lettersEnd])) ++lettersEnd;
        // A run with no digit behind it is given up and the scan goes on: in "AB-C4" the runs from
        // A and B stop at the dash, then C4 is read.
        if (lettersEnd >= name.size() || !IsDigit(name[lettersEnd])) continue;
        size_t digitsEnd = lettersEnd;
        while (digitsEnd < name.size() && IsDigit(name[digitsEnd])) ++digitsEnd;

        CellCoordinate cell;
        const std::string_view letters = name.substr(i, lettersEnd - i);
        int64_t column = 0;  // wide, so an absurdly long name saturates instead of overflowing
        for (size_t k = 0; k < letters.size(); ++k) {
            // Letters are taken from the right with weights 1, 26, 676; subtracting 64 makes 'A'
            // count 1, so "AA" is 1 + 26 = 27.
            const int64_t digit = static_cast<int64_t>(letters[letters.size() - 1 - k]) - 64;
            column += digit * SaturateToInt(std::trunc(std::pow(26.0, static_cast<double>(k))));
        }
        cell.x = SaturateToInt(static_cast<double>(column));
        const auto [end, ec] = std::from_chars(name.data() + lettersEnd, name.data() + digitsEnd, cell.y);
        // A row too large for an int ends the search with the error below.
        if (ec != std::errc()) break;
        return cell;
    }
    return GameplayError{GameplayErrorKind::InvalidData, "invalid cell name: " + std::string(name)};
}

// Appends to `cells` without clearing it, and an error leaves the cells added so far. An empty
// `squares` is an error, because its single empty part is no cell name.
Status MetaMapZone::ParseCells(std::string_view squares, std::vector<CellCoordinate>& cells) {
    for (const std::string_view part : Split(squares, ',')) {
        const std::vector<std::string_view> limits = Split(part, ':');
        if (limits.size() == 1) {
            auto cell = ParseCell(limits[0]);
            if (!cell) return cell.Error();
            cells.push_back(cell.Value());
        } else if (limits.size() == 2) {
            auto from = ParseCell(limits[0]);
            if (!from) return from.Error();
            auto to = ParseCell(limits[1]);
            if (!to) return to.Error();
            // Both ends are included and rows run fastest: "A1:B2" adds A1, A2, B1, B2. A reversed
            // range adds nothing.
            for (int x = from.Value().x; x <= to.Value().x; ++x)
                for (int y = from.Value().y; y <= to.Value().y; ++y) cells.push_back({x, y});
        } else {
            GameplayLog::Error("invalid cell limit coordinates: " + std::string(part));
        }
    }
    return {};
}

Result<MetaMapZone> MetaMapZone::Create(const InGameData::MetaZoneData& data) {
    MetaMapZone zone;
    zone.zoneId = data.id;
    zone.population = data.population;
    zone.cultureA = data.cultureA;
    zone.cultureB = data.cultureB;
    zone.cultureC = data.cultureC;
    zone.militaryA = data.militaryA;
    zone.militaryB = data.militaryB;
    if (Status parsed = ParseCells(data.squares, zone.cells); !parsed) {
        return GameplayError{parsed.Error().Kind, "zone " + data.id + ": " + parsed.Error().Message};
    }
    return zone;
}

}  // namespace Gameplay::Detail
