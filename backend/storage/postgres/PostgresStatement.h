// PostgresStatement: one run of a prepared statement — its bound parameters and its result rows.
//
// Parameters bind in order ($1, $2, …). Text and integers travel as text, byte strings as binary
// bytea, so any byte (NUL included) round-trips. Results are read in text format; NULL reads as
// "" / 0. Lives on the thread of its connection's transaction. Failures throw StorageError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/StorageStatus.h"
#include "backend/storage/postgres/PostgresConnection.h"

struct pg_result;

namespace Backend::Storage {

class PostgresStatement {
public:
    // `sql` must be a string literal (see PostgresConnection::Prepared).
    PostgresStatement(PostgresConnection& connection, const char* sql);
    ~PostgresStatement();
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    PostgresStatement& Bind(std::string_view text);
    PostgresStatement& Bind(int64_t value);
    // A bytea parameter, sent in binary.
    PostgresStatement& BindBytes(std::string_view bytes);
    PostgresStatement& BindNull();
    // Empty text binds NULL (optional text columns).
    PostgresStatement& BindOrNull(std::string_view text);
    PostgresStatement& BindOrNull(const std::optional<int64_t>& value);
    // A text[] parameter (use as `= ANY($n::text[])`).
    PostgresStatement& BindTextArray(const std::vector<std::string>& items);

    // Executes; returns the rows the command changed or returned.
    int Run();
    // Sends with the transaction's next round trip; for writes whose answer is not needed.
    // A failure is thrown by a later statement of the transaction or by its commit.
    void Queue();

    int Rows() const;
    std::string Text(int row, int column) const;
    // A bytea column.
    std::string Bytes(int row, int column) const;
    int64_t Int(int row, int column) const;
    bool IsNull(int row, int column) const;

private:
    PostgresConnection& connection;
    const char* sql;
    PostgresParameters parameters;
    pg_result* result = nullptr;
};

}  // namespace Backend::Storage
