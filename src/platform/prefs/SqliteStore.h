#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/prefs/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

// The saved data on disk: one SQLite file in the data folder, loaded whole at
// open. A write is in the system's hands when the call returns, so a crash or
// a kill of the game right after it loses nothing (a power cut may lose the
// last writes, never half of one); a write that fails is logged, answered
// false, and the session goes on with the value in memory.
class SqliteStore final : public Store {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";

    // Creates the folder when missing. A file that is not a readable store is
    // moved aside next to it (never deleted) and the store starts empty. Throws
    // std::runtime_error only when the folder or a fresh database cannot be made.
    // A simulated service keeps its own store in the same folder under a name of its own.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dataDir,
                                       std::string_view fileName = FileName);

    const std::filesystem::path& file() const { return file_; }  // the database on disk

    // For the tests and the driver: from now on every write of this store
    // fails as on a full disk, until called again with false or the store closes.
    void RefuseWrites(bool refused);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    struct Connection;
    static Connection Connect(const std::filesystem::path& file);

    explicit SqliteStore(Connection connection);
    bool Persist(std::string_view key, const Value& value) override;
    bool BeginWrites() override;
    bool CommitWrites() override;
    void RollbackWrites() override;
    bool Execute(const char* sql, const char* what);

    std::filesystem::path file_;
    Db db_;
    Statement write_;       // after db_: finalized before the database closes
    bool inGroup_ = false;  // between a begun group and its commit or rollback
    bool refused_ = false;  // RefuseWrites is in force
};

}  // namespace prefs
