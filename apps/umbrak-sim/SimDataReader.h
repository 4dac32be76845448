// SimDataReader: the data reader of a replay. It hands the data manager the title's meta data,
// the player's saved record and the starting date, all held in memory, with the same three
// data-read events a backend reader raises when its answers arrive.
//
// A scene component; main thread. Set the data, then Deliver once the scene is built.
#pragma once

#include "data/pipeline/DataReader.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/DateTime.h"

namespace Simulator {

class SimDataReader : public InGameData::DataReader {
public:
    void SetData(InGameData::MetaData meta, InGameData::PlayerGameData player, ::Utility::DateTime startingDate);

    void ReadMetaData() override;
    void ReadPlayerGameData() override;
    // The three reads in the order a start-up usually completes them: title data, user data,
    // server time.
    void Deliver();
};

}  // namespace Simulator
