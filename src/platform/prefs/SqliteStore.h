#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/prefs/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

// A store file that is not a regular file (a named pipe, a folder): the game
// does not start on it, and leaves it where it is.
class StoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The saved data on disk: one SQLite file in the data folder with its
// write-ahead log, loaded whole at open. A write is in the system's hands when
// the call returns, so a crash or a kill of the game right after it loses
// nothing (a power cut may lose the last writes, never half of one); a write
// that fails is logged, answered false, and the session goes on with the
// value in memory. Checkpoints and closing copy the log into the main file.
class SqliteStore final : public Store {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";

    // Creates the folder when missing. A store that cannot be what was saved
    // (a file that is no database, a log that is unreadable or missing while
    // the main file keeps nothing without it, an empty main file) is moved
    // aside with its side files (never deleted), logged, and the store starts
    // empty: movedAside() then says where the copy is. Throws StoreRefused
    // when a store file is no regular file, std::runtime_error when the folder
    // or a fresh database cannot be made. A simulated service keeps its own
    // store in the same folder under a name of its own.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dataDir,
                                       std::string_view fileName = FileName);

    const std::filesystem::path& file() const { return file_; }  // the database on disk
    // Where an unreadable store found at open was moved; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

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
    // `created`: the file is new; `shell`: its main file lists no table, so
    // that its saves can only be in its log.
    static Connection Connect(const std::filesystem::path& file, bool created, bool shell);

    SqliteStore(Connection connection, std::filesystem::path movedAside);
    bool Persist(std::string_view key, const Value& value) override;
    bool BeginWrites() override;
    bool CommitWrites() override;
    void RollbackWrites() override;
    void Settle() override;
    bool Execute(const char* sql, const char* what);
    static void Committed();  // a write reached the file

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    Db db_;
    Statement write_;         // after db_: finalized before the database closes
    bool logged_ = false;     // the file keeps a write-ahead log
    bool unsettled_ = false;  // the log holds saves no copy was asked for yet
    class LogCopier;
    std::unique_ptr<LogCopier> copier_;  // made at the first checkpoint; stopped before db_ closes
    bool inGroup_ = false;               // between a begun group and its commit or rollback
    bool refused_ = false;               // RefuseWrites is in force
};

}  // namespace prefs
