// StorageStatus: how a storage call ended, and StorageError, the exception a store throws.
//
// Store methods run inside Database::Transact and report failures by throwing StorageError;
// Transact catches it, rolls back and returns the failure as a StorageStatus, so nothing above
// the storage layer sees an exception. Plain values, safe on any thread.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Backend::Storage {

enum class StorageErrorKind {
    None,
    // A concurrent transaction won and retries did not help; the caller may retry later.
    Conflict,
    // The database is locked, unreachable or shutting down; retryable.
    Unavailable,
    // The schema is older than this program (run `migrate`) or newer (upgrade the program).
    SchemaMismatch,
    // Anything else: a bug, a corrupt file, a full disk.
    Internal,
};

class StorageError : public std::runtime_error {
public:
    StorageError(StorageErrorKind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
    StorageErrorKind Kind() const { return kind; }

private:
    StorageErrorKind kind;
};

class StorageStatus {
public:
    static StorageStatus Success() { return StorageStatus(); }
    static StorageStatus Failure(StorageErrorKind kind, std::string message) {
        StorageStatus s;
        s.kind = kind;
        s.message = std::move(message);
        return s;
    }

    bool Ok() const { return kind == StorageErrorKind::None; }
    StorageErrorKind Kind() const { return kind; }
    const std::string& Message() const { return message; }

private:
    StorageErrorKind kind = StorageErrorKind::None;
    std::string message;
};

}  // namespace Backend::Storage
