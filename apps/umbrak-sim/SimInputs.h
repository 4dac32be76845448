// SimInputs: reads the title data and the player's user data handed to the simulator.
//
// Title data: a JSON object mapping each title-data key to its document (the text, as a
// title-data read returns it, or the document itself as a JSON value), or a directory holding
// one <key>.json per key (a content folder with a title/ subfolder is also accepted). Player: a
// JSON object mapping user-data keys to their values (plain strings or {"Value": "..."} records,
// as a user-data read returns them); "-" or an empty path is a new player.
//
// Stateless; any thread. Every error names the file and the JSON path of the bad value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/umbrak-sim/SimResult.h"
#include "data/records/ContentValidator.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/TitleDataLayout.h"
#include "data/records/UserDataLayout.h"

namespace Simulator {

struct TitleDataInput {
    std::string Path;            // as given
    bool FromDirectory = false;  // documents came from <Path>/<key>.json
    std::string Directory;       // the folder read, when FromDirectory
    InGameData::TitleDataLayout::TitleData Documents;

    // The file that holds a document, for messages.
    std::string FileOf(const std::string& document) const;
};

struct PlayerInput {
    std::string Path;            // "" for a new player
    InGameData::UserDataLayout::UserData UserData;
};

class SimInputs {
public:
    static SimResult<std::string> ReadTextFile(const std::string& path);
    // The error names the file and where the parser stopped.
    static SimResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file);

    static SimResult<TitleDataInput> LoadTitleData(const std::string& path);
    // The meta data of the title; startingDate is left for the caller.
    static SimResult<InGameData::MetaData> ReadMetaData(const TitleDataInput& input);
    // The validator's problems, each message naming the file that holds the document.
    static std::vector<InputError> Validate(const TitleDataInput& input, const InGameData::MetaData& metaData);

    static SimResult<PlayerInput> LoadPlayer(const std::string& path);
    // The joined record; a save with only one of its two main keys is a new player (logged).
    static SimResult<InGameData::PlayerGameData> ReadPlayerGameData(const PlayerInput& input,
                                                                    const InGameData::UserDataLayout::LogSink& log);
};

}  // namespace Simulator
