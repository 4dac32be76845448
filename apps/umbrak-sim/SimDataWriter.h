// SimDataWriter: the data writer of a replay. It keeps the last player-data record the data
// manager saved, in memory, and counts the saves; nothing goes to a backend.
//
// A scene component; main thread.
#pragma once

#include <optional>

#include "data/pipeline/DataWriter.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"

namespace Simulator {

class SimDataWriter : public InGameData::DataWriter {
public:
    void WriteMetaData(const InGameData::MetaData&) override {}
    void WritePlayerGameData(const InGameData::PlayerGameData& playerGameData) override;

    const std::optional<InGameData::PlayerGameData>& LastSave() const { return lastSave; }
    int SaveCount() const { return saveCount; }

private:
    std::optional<InGameData::PlayerGameData> lastSave;
    int saveCount = 0;
};

}  // namespace Simulator
