// DataReaderJson: the JSON layer of a reader. Turns the stored texts into records and places
// them into the meta or player record; the key layout of the title and user data is applied
// here.
//
// Abstract scene component; main thread. Nothing throws: a text that does not parse is logged as
// an error naming the document and the JSON path, the call returns false, the record keeps its
// previous content and no event is raised (so the load does not complete).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/pipeline/DataReader.h"
#include "data/records/TitleDataLayout.h"
#include "data/records/UserDataLayout.h"
#include "engine/core/DateTime.h"

namespace InGameData {

class DataReaderJson : public DataReader {
public:
    // A whole MetaData document (the local backup form); raises OnDataRead(Meta). The starting
    // date already read is kept.
    bool SetMetaData(std::string_view json);
    bool SetGlobalConfigMetaData(std::string_view json);
    bool SetDemonsMetaData(std::string_view json);
    bool SetGohMetaData(std::string_view json);
    bool SetTechsMetaData(std::string_view json);
    bool SetZonesMetaData(std::string_view json);
    bool SetChallengesMetaData(std::string_view json);
    bool SetLocalizationDataMetaData(std::string_view json);
    // Several localization documents merged into one, items appended in order.
    bool SetLocalizationDataMetaData(const std::vector<std::string>& jsons);
    // Raises OnDataRead(StartingDate).
    void SetStartingDate(Utility::DateTime dateTime);
    // An empty jsonA is no saved data: a fresh record. Raises OnDataRead(Player).
    bool SetPlayerGameData(std::string_view jsonA, const std::vector<std::string>& gohJsons);

    // Every meta document of a title-data dictionary, in the reading order, then OnDataRead(Meta).
    // A missing key or an unreadable text stops at that document with an error line.
    bool SetTitleData(const TitleDataLayout::TitleData& titleData);
    // A user-data dictionary (see UserDataLayout::Read), then OnDataRead(Player).
    bool SetUserData(const UserDataLayout::UserData& userData);
};

}  // namespace InGameData
