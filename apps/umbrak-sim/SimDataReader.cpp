/*
 * Holds the replay's inputs in memory and announces them through data-read events, so SetData must
 * come before Deliver.
 */
#include "apps/umbrak-sim/SimDataReader.h"

namespace Simulator {

void SimDataReader::SetData(InGameData::MetaData meta, InGameData::PlayerGameData player, ::Utility::DateTime startingDate) {
    metaData = std::move(meta);
    // Set after the move, which would otherwise overwrite the replay's date.
    metaData.startingDate = startingDate;
    playerGameData = std::move(player);
}

void SimDataReader::ReadMetaData() { RaiseDataRead(InGameData::DataType::Meta); }

void SimDataReader::ReadPlayerGameData() { RaiseDataRead(InGameData::DataType::Player); }

void SimDataReader::Deliver() {
    ReadMetaData();
    ReadPlayerGameData();
    RaiseDataRead(InGameData::DataType::StartingDate);
}

}  // namespace Simulator
