// ContentValidator: checks a loaded MetaData for the faults the game would only meet at run time:
// duplicate ids, references that resolve to nothing (tech trees and gate techs → techs, gates and
// waves → zones, banned and challenge demons → demons, challenge gates → gates), dates that do
// not parse or run backwards, zone cells outside the 80×40 map, listed twice or shared by two zones, by-level
// tables of unequal length, enumeration values out of range, and every localization key the
// content shows (names, descriptions, titles, and the rarity and clan names on demon cards)
// that lacks an English or Spanish text.
//
// Stateless; any thread. Each problem names the document (title-data key) and the JSON path of
// the offending value inside it; an empty list means the content is sound.
#pragma once

#include <string>
#include <vector>

#include "data/records/MetaData.h"

namespace InGameData {

struct ContentProblem {
    std::string Document;  // title-data key, e.g. "goh"
    std::string Path;      // JSON pointer inside the document, e.g. "/goh/3/timeOpen"
    std::string Message;

    // "goh: /goh/3/timeOpen: ..."
    std::string ToString() const { return Document + ": " + Path + ": " + Message; }
};

class ContentValidator {
public:
    static constexpr int MapColumns = 80;
    static constexpr int MapRows = 40;

    static std::vector<ContentProblem> Validate(const MetaData& metaData);
};

}  // namespace InGameData
