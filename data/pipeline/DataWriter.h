// DataWriter: where the data manager sends a player-data record to be stored.
//
// Abstract scene component; main thread. Writes run in the background and announce their end
// through OnDataWrite or OnDataWriteError; a writer keeps no state between writes.
#pragma once

#include "data/pipeline/DataType.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace InGameData {

class DataWriter : public Engine::Component {
public:
    virtual void WriteMetaData(const MetaData& metaData) = 0;
    virtual void WritePlayerGameData(const PlayerGameData& playerGameData) = 0;

    void RaiseDataSaved(DataType dataType) { OnDataWrite.Raise(dataType); }
    void RaiseDataSavingError(DataType dataType) { OnDataWriteError.Raise(dataType); }

    Utility::Event<DataType> OnDataWrite;
    Utility::Event<DataType> OnDataWriteError;
};

}  // namespace InGameData
