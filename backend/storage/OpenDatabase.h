// OpenDatabase: a Database from a URL — "sqlite:PATH" or "postgresql://…".
//
// Opening does not migrate (see Database::Migrate). Errors name the URL's problem; the message
// never contains a password. Any thread.
#pragma once

#include <memory>
#include <string_view>

#include "backend/storage/Database.h"

namespace Backend::Storage {

StorageStatus OpenDatabase(std::string_view url, std::unique_ptr<Database>& database);

}  // namespace Backend::Storage
