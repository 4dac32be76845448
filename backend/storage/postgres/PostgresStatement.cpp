/*
 * Wraps one libpq statement from binding to reading. Each Bind call appends one parameter, then
 * either Run executes at once and keeps the result for the readers, or Queue hands the parameters
 * to the connection and leaves no result. The readers index into the result of the latest Run, so
 * they need a Run that returned rows first.
 */
#include "backend/storage/postgres/PostgresStatement.h"

#include <libpq-fe.h>

#include <charconv>

#include "backend/storage/postgres/PostgresConnection.h"

namespace Backend::Storage {

namespace {

// Returns 0 to 15, or -1 for a character that is no hex digit, which Bytes turns into an error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

PostgresStatement::PostgresStatement(PostgresConnection& connection, const char* sql)
    : connection(connection), sql(sql) {}

PostgresStatement::~PostgresStatement() { PQclear(result); }

// Values, IsNull and Formats are parallel lists, so every bind must push exactly one entry to
// each. Format 0 marks text and 1 marks binary.
PostgresStatement& PostgresStatement::Bind(std::string_view text) {
    parameters.Values.emplace_back(text);
    parameters.IsNull.push_back(false);
    parameters.Formats.push_back(0);
    return *this;
}

PostgresStatement& PostgresStatement::Bind(int64_t value) { return Bind(std::string_view(std::to_string(value))); }

PostgresStatement& PostgresStatement::BindBytes(std::string_view bytes) {
    parameters.Values.emplace_back(bytes);
    parameters.IsNull.push_back(false);
    parameters.Formats.push_back(1);
    return *this;
}

PostgresStatement& PostgresStatement::BindNull() {
    // The empty value is a placeholder that keeps later parameters at their own index.
    parameters.Values.emplace_back();
    parameters.IsNull.push_back(true);
    parameters.Formats.push_back(0);
    return *this;
}

PostgresStatement& PostgresStatement::BindOrNull(std::string_view text) { return text.empty() ? BindNull() : Bind(text); }

PostgresStatement& PostgresStatement::BindOrNull(const std::optional<int64_t>& value) {
    return value ? Bind(*value) : BindNull();
}

PostgresStatement& PostgresStatement::BindTextArray(const std::vector<std::string>& items) {
    // Array literal: every element quoted, with '"' and '\' escaped — the value is data, never SQL.
    std::string literal = "{";
    // Quoting each element keeps commas, braces, empty strings and the word NULL as plain text.
    // The items a"b and c become {"a\"b","c"}, and an empty list becomes {}.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) literal += ',';
        literal += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    literal += '}';
    return Bind(std::string_view(literal));
}

int PostgresStatement::Run() {
    PQclear(result);
    // Cleared before the call so that an exception from RunPrepared does not leave the destructor
    // freeing the old result a second time.
    result = nullptr;
    result = connection.RunPrepared(sql, parameters);
    // A null result is treated as a fatal error, so it reaches Fail along with every status other
    // than the two success codes.
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK) return PQntuples(result);
    if (status != PGRES_COMMAND_OK) connection.Fail(result, "query");
    const char* changed = PQcmdTuples(result);
    int rows = 0;
    // PQcmdTuples gives the count as text, empty for commands that affect no rows, in which case
    // rows stays 0.
    if (changed && *changed) std::from_chars(changed, changed + std::char_traits<char>::length(changed), rows);
    return rows;
}

// Moves the parameters out, so the statement must not be run or queued again without fresh binds.
// Run leaves them in place.
void PostgresStatement::Queue() { connection.Queue(sql, std::move(parameters)); }

int PostgresStatement::Rows() const { return result ? PQntuples(result) : 0; }

std::string PostgresStatement::Text(int row, int column) const {
    return std::string(PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column)));
}

std::string PostgresStatement::Bytes(int row, int column) const {
    const char* text = PQgetvalue(result, row, column);
    size_t length = static_cast<size_t>(PQgetlength(result, row, column));
    std::string bytes;
    // Hex form is \x followed by two digits per byte. The text \x4a6f has length 6, giving (6 - 2)
    // / 2 = 2 bytes: 4 and 10 combine to 0x4a, then 6 and 15 to 0x6f.
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
        bytes.resize((length - 2) / 2);
        for (size_t i = 0; i < bytes.size(); ++i) {
            int high = HexDigit(text[2 + 2 * i]);
            int low = HexDigit(text[3 + 2 * i]);
            if (high < 0 || low < 0) throw StorageError(StorageErrorKind::Internal, "PostgreSQL: malformed bytea value");
            bytes[i] = static_cast<char>((high << 4) | low);
        }
        return bytes;
    }
    // The older escape format (bytea_output = escape).
    size_t decodedLength = 0;
    unsigned char* decoded = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &decodedLength);
    if (!decoded) throw StorageError(StorageErrorKind::Internal, "PostgreSQL: cannot decode bytea value");
    bytes.assign(reinterpret_cast<const char*>(decoded), decodedLength);
    // libpq allocated this buffer, so it must be released with PQfreemem once copied.
    PQfreemem(decoded);
    return bytes;
}

int64_t PostgresStatement::Int(int row, int column) const {
    const char* text = PQgetvalue(result, row, column);
    int length = PQgetlength(result, row, column);
    // Stays 0 when the text is empty, as for NULL, or does not start with a number.
    int64_t value = 0;
    std::from_chars(text, text + length, value);
    return value;
}

bool PostgresStatement::IsNull(int row, int column) const { return PQgetisnull(result, row, column) != 0; }

}  // namespace Backend::Storage
