/*
 * Turns a database URL into PostgresOptions in one pass. The query string is split into pairs:
 * pool_size and schema are checked and kept, and the others are collected unchanged for libpq. The
 * shortened URL then goes through libpq's own parser, whose result serves only to find errors and
 * to build a description without the password. Errors from libpq pass through Redact before they
 * are returned. On failure the options may already hold values read before the faulty part.
 */
#include "backend/storage/postgres/PostgresUrl.h"

#include <libpq-fe.h>

#include <charconv>
#include <string>
#include <vector>

#include "backend/storage/postgres/PostgresDatabase.h"

namespace Backend::Storage {

namespace {

// Percent-decoding of a query value; false on a malformed escape.
bool PercentDecode(std::string_view text, std::string& decoded) {
    decoded.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape needs two characters after the percent sign, so a text ending in "%4" fails
        // here.
        if (i + 2 >= text.size()) return false;
        int value = 0;
        auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // Both digits must be consumed: "%4g" stops after the 4 and is refused, while "%20" gives
        // 32, a space.
        if (error != std::errc() || end != text.data() + i + 3) return false;
        decoded += static_cast<char>(value);
        // Skips the two digits; the loop's own increment skips the percent sign.
        i += 2;
    }
    return true;
}

// Replaces the URL's password, raw and decoded, wherever a libpq message repeats it.
std::string Redact(std::string message, std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return message;
    start += 3;
    size_t at = url.find('@', start);
    size_t slash = url.find('/', start);
    // User information ends at an '@' that comes before the first slash after the scheme. Without
    // one there is no password to hide.
    if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) return message;
    size_t colon = url.find(':', start);
    if (colon == std::string_view::npos || colon > at) return message;
    std::string raw(url.substr(colon + 1, at - colon - 1));
    std::string decoded;
    // Both forms are searched for, as a message may quote the URL as written or the decoded value.
    // A password that does not decode is searched for in its raw form only.
    std::vector<std::string> secrets{raw};
    if (PercentDecode(raw, decoded)) secrets.push_back(decoded);
    for (const std::string& secret : secrets) {
        // An empty string is found at position 0 every time, so the loop below would never end.
        if (secret.empty()) continue;
        for (size_t pos; (pos = message.find(secret)) != std::string::npos;) message.replace(pos, secret.size(), "***");
    }
    return message;
}

StorageStatus Invalid(const std::string& what) {
    return StorageStatus::Failure(StorageErrorKind::Internal, "invalid PostgreSQL URL: " + what);
}

}  // namespace

StorageStatus ParsePostgresUrl(std::string_view url, PostgresOptions& options) {
    if (url.substr(0, 13) != "postgresql://" && url.substr(0, 11) != "postgres://")
        return Invalid("expected postgresql://[user[:password]@]host[:port]/database");

    std::string_view base = url;
    std::string_view query;
    if (size_t q = url.find('?'); q != std::string_view::npos) {
        base = url.substr(0, q);
        query = url.substr(q + 1);
    }
    std::string passThrough;
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // Moves past this pair before it is examined, so the continue statements below cannot
        // repeat it.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string value;
        // Our own keys must have a value that decodes. Any other pair is handed on as it stands,
        // and libpq decides whether to accept it.
        if (eq == std::string_view::npos || !PercentDecode(pair.substr(eq + 1), value)) {
            if (key == "pool_size" || key == "schema") return Invalid(std::string(key) + " needs a value");
            passThrough += passThrough.empty() ? "" : "&";
            passThrough += pair;
            continue;
        }
        if (key == "pool_size") {
            int size = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            // Checking the end pointer refuses trailing text: "16x" parses as 16 but stops at the
            // x.
            if (error != std::errc() || end != value.data() + value.size() || size < 1 || size > 1000)
                return Invalid("pool_size must be a number from 1 to 1000");
            options.MaxConnections = size;
        } else if (key == "schema") {
            // The size is counted in bytes after decoding, which is also how PostgreSQL limits
            // identifiers.
            if (value.empty() || value.size() > 63) return Invalid("schema must be 1 to 63 characters");
            options.Schema = value;
        } else {
            passThrough += passThrough.empty() ? "" : "&";
            passThrough += pair;
        }
    }
    // With "?sslmode=require&pool_size=8&schema=game", only "?sslmode=require" is put back after
    // the base.
    options.ConnectionUrl = std::string(base) + (passThrough.empty() ? "" : "?" + passThrough);

    // libpq validates the rest now, so a typo is reported at start rather than at first use.
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(options.ConnectionUrl.c_str(), &error);
    if (!parsed) {
        // libpq can leave the error null when it runs out of memory.
        std::string message = error ? error : "cannot parse";
        PQfreemem(error);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        // Redact gets the original URL, from which it takes the password to look for.
        return Invalid(Redact(message, url));
    }
    std::string user, host, port, database;
    for (PQconninfoOption* o = parsed; o->keyword; ++o) {
        // Options the URL did not set have a null value here, because this parser fills in no
        // defaults.
        if (!o->val) continue;
        std::string_view keyword = o->keyword;
        // A host name wins over hostaddr whichever comes first: hostaddr fills only an empty host,
        // and host overwrites it.
        if (keyword == "user") user = o->val;
        else if (keyword == "host" || (keyword == "hostaddr" && host.empty())) host = o->val;
        else if (keyword == "port") port = o->val;
        else if (keyword == "dbname") database = o->val;
    }
    // The values were copied into strings above, as this call frees them.
    PQconninfoFree(parsed);
    options.Description = "postgresql://" + (user.empty() ? "" : user + "@") + host + (port.empty() ? "" : ":" + port) +
                          "/" + database + (options.Schema.empty() ? "" : "?schema=" + options.Schema);
    return StorageStatus::Success();
}

}  // namespace Backend::Storage
