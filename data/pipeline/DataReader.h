// DataReader: where the data manager gets its three pieces of data from — the meta data, the
// player data and the starting date — each announced by a data-read event.
//
// Abstract scene component; main thread. The meta record exists (empty) from creation and is
// filled in place as responses arrive, so a starting date that comes first is kept when the
// title data fills the rest. The player record is replaced on each player read.
#pragma once

#include "data/pipeline/DataType.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace InGameData {

class DataReader : public Engine::Component {
public:
    virtual void ReadMetaData() = 0;
    virtual void ReadPlayerGameData() = 0;

    const MetaData& readMetaData() const { return metaData; }
    const PlayerGameData& readPlayerGameData() const { return playerGameData; }

    void RaiseDataRead(DataType dataType) { OnDataRead.Raise(dataType); }
    void RaiseDataReadingError(DataType dataType) { OnDataReadError.Raise(dataType); }

    Utility::Event<DataType> OnDataRead;
    Utility::Event<DataType> OnDataReadError;

protected:
    MetaData metaData;
    PlayerGameData playerGameData;
};

}  // namespace InGameData
