// Picks the backend from the form of the storage address. PostgreSQL support is a
// build option (KELVARIN_SERVER_POSTGRES), so a build without libpq still serves the
// embedded database and says plainly why it cannot take a postgresql:// URL.
#include <memory>
#include <string>

#include "server/storage/SqliteStorage.h"
#include "server/storage/Storage.h"

#if KELVARIN_SERVER_POSTGRES
#include "server/storage/PostgresStorage.h"
#endif

namespace server {

std::unique_ptr<Storage> OpenStorage(const std::string& where, std::string& error) {
    if (where.starts_with("postgresql://")) {
#if KELVARIN_SERVER_POSTGRES
        return OpenPostgresStorage(where, error);
#else
        error = "this build has no PostgreSQL support";
        return nullptr;
#endif
    }
    if (where.empty()) {
        error = "no database given";
        return nullptr;
    }
    return SqliteStorage::Open(where, error);
}

}  // namespace server
