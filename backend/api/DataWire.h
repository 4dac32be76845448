// The wire forms of title and user data: the Data maps of GetTitleData and GetUserData.
//
// Pure functions; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/storage/UserDataStore.h"

namespace Backend::Api {

nlohmann::json TitleDataJson(const std::map<std::string, std::string>& data);
// key → {"Value", "LastUpdated", "Permission"}
nlohmann::json UserDataJson(const std::vector<Storage::UserDataEntry>& entries);

}  // namespace Backend::Api
