#include "backend/core/InTransaction.h"

#include <spdlog/spdlog.h>

namespace Backend {

CoreError StorageFailureToError(const Storage::StorageStatus& status) {
    spdlog::warn("storage failure: {}", status.Message());
    switch (status.Kind()) {
        case Storage::StorageErrorKind::Conflict:
            return CoreError(ErrorKind::ConcurrentEditError, "The data was changed by another request; try again");
        case Storage::StorageErrorKind::Unavailable:
            return CoreError(ErrorKind::ServiceUnavailable, "The database is busy or unavailable; try again");
        case Storage::StorageErrorKind::SchemaMismatch:
        case Storage::StorageErrorKind::Internal:
        case Storage::StorageErrorKind::None: break;
    }
    // The storage message may name files and tables: it goes to the log, not to the client.
    return CoreError(ErrorKind::InternalServerError, "Internal server error");
}

}  // namespace Backend
