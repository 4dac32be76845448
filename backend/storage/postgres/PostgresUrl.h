// PostgresUrl: reads a "postgresql://…" database URL into PostgresOptions.
//
// The URL is libpq's (user, password, host, port, database, sslmode, …) plus our own query
// parameters, which are removed before libpq sees it:
//   pool_size=N    connections per server process (1–1000, default 16)
//   schema=NAME    the schema holding the tables (default: the server's search_path)
// Messages never contain the password. Pure function; any thread.
#pragma once

#include <string_view>

#include "backend/storage/StorageStatus.h"

namespace Backend::Storage {

struct PostgresOptions;

StorageStatus ParsePostgresUrl(std::string_view url, PostgresOptions& options);

}  // namespace Backend::Storage
