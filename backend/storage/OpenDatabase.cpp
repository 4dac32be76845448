/*
 * Picks the database backend by the URL's prefix, matched case-sensitively, and hands the opened
 * object back through the out parameter, which is left untouched on failure.
 */
#include "backend/storage/OpenDatabase.h"

#include <string>

#include "backend/storage/postgres/PostgresDatabase.h"
#include "backend/storage/sqlite/SqliteDatabase.h"

namespace Backend::Storage {

StorageStatus OpenDatabase(std::string_view url, std::unique_ptr<Database>& database) {
    constexpr std::string_view sqlitePrefix = "sqlite:";
    if (url.substr(0, sqlitePrefix.size()) == sqlitePrefix) {
        std::string_view path = url.substr(sqlitePrefix.size());
        if (path.substr(0, 2) == "//") path.remove_prefix(2);  // sqlite://relative, sqlite:///absolute
        if (path.empty()) return StorageStatus::Failure(StorageErrorKind::Internal, "sqlite: URL without a file path");
        SqliteOptions options;
        options.Path = std::string(path);
        std::unique_ptr<SqliteDatabase> sqlite;
        StorageStatus status = SqliteDatabase::Open(options, sqlite);
        if (status.Ok()) database = std::move(sqlite);
        return status;
    }
    // 13 and 11 are the prefix lengths and must change with them; substr clamps, so a shorter URL
    // simply does not match.
    if (url.substr(0, 13) == "postgresql://" || url.substr(0, 11) == "postgres://") {
        std::unique_ptr<PostgresDatabase> postgres;
        StorageStatus status = PostgresDatabase::Open(url, postgres);
        if (status.Ok()) database = std::move(postgres);
        return status;
    }
    // The URL is not echoed, as it may hold a password.
    return StorageStatus::Failure(StorageErrorKind::Internal,
                                  "unknown database URL (expected sqlite:PATH or postgresql://…)");
}

}  // namespace Backend::Storage
