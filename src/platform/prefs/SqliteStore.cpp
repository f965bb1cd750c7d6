#include "platform/prefs/SqliteStore.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/WriteFaults.h"

namespace fs = std::filesystem;

namespace prefs {

namespace {

// How each row says which of its two value columns holds the value.
constexpr int IntKind = 1;
constexpr int TextKind = 2;

// Only a second copy of the game competes for the file: wait for it briefly,
// but never stall a frame for long on a save.
constexpr int BusyTimeoutMs = 250;

// The side files SQLite keeps next to the database; they belong to it and move with it.
constexpr std::string_view SideSuffixes[] = {"-wal", "-shm", "-journal"};

struct OpenFailure {
    int code;
    std::string message;
};

// These codes say the file holds something other than this store, rather than
// the file being out of reach, so moving it aside and starting afresh helps.
bool IsUnreadableContent(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    for (std::string_view side : SideSuffixes) {
        if (fs::exists(WithSuffix(file, side), ec)) return true;
    }
    return false;
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw std::runtime_error("prefs: cannot move " + from.string() + " aside to " + to.string() + ": " +
                                 ec.message());
    }
}

// Keeps the unreadable files for whoever wants to look into them, and clears
// the way for a fresh store. Returns where they went.
fs::path MoveAside(const fs::path& file, const std::string& reason) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::string stamp = ".corrupt-" + std::to_string(seconds.count());
    fs::path target = WithSuffix(file, stamp);
    for (int n = 2; AnyExists(target); ++n)
        target = WithSuffix(file, stamp + "-" + std::to_string(n));

    std::string moved;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        Rename(file, target);
        moved = file.filename().string();
    }
    for (std::string_view side : SideSuffixes) {
        if (!fs::exists(WithSuffix(file, side), ec)) continue;
        Rename(WithSuffix(file, side), WithSuffix(target, side));
        moved += (moved.empty() ? "" : ", ") + WithSuffix(file, side).filename().string();
    }
    engine::Log::Error("prefs: " + file.string() + " is not a readable store (" + reason + "); moved " +
                       moved + " to " + target.string() + " and starting with no saved data");
    return target;
}

// A FIFO would block the game for ever in its first read, and a folder or a
// device is no store either: such a file is left where it is for the player to
// remove, and the game does not start on it.
void RefuseOddFiles(const fs::path& file) {
    auto refuse = [](const fs::path& path) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec || !fs::exists(status) || fs::is_regular_file(status)) return;
        const char* kind = fs::is_directory(status) ? "a folder"
                           : fs::is_fifo(status)    ? "a named pipe"
                                                    : "not a regular file";
        throw StoreRefused("prefs: " + path.string() + " is " + kind +
                           ", not saved data; move it out of the data folder");
    };
    refuse(file);
    for (std::string_view side : SideSuffixes)
        refuse(WithSuffix(file, side));
}

// What the main file holds, told from its first page before SQLite sees it:
// SQLite would adopt the side files of a file it cannot read, and delete the
// log of an empty one, with every save the log held.
enum class MainFile {
    Absent,
    Empty,        // no byte at all
    NotDatabase,  // something else, or a header cut short
    NoTable,      // a database shell: whatever it keeps is in its log
    Tables,
};

MainFile Inspect(const fs::path& file) {
    constexpr std::string_view Magic{"SQLite format 3\0", 16};
    constexpr size_t FirstPageHeader = 100;  // the file header; page 1's own header follows it
    constexpr unsigned char LeafTablePage = 13;
    std::error_code ec;
    if (!fs::exists(file, ec)) return MainFile::Absent;
    std::ifstream in(file, std::ios::binary);
    if (!in) return MainFile::Tables;  // out of reach: SQLite says why
    std::string head(FirstPageHeader + 5, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) return MainFile::Empty;
    if (got < head.size() || head.compare(0, Magic.size(), Magic) != 0) return MainFile::NotDatabase;
    // Page 1 is the schema's table: a leaf without cells lists no table at all.
    const auto type = static_cast<unsigned char>(head[FirstPageHeader]);
    const int cells = static_cast<unsigned char>(head[FirstPageHeader + 3]) * 256 +
                      static_cast<unsigned char>(head[FirstPageHeader + 4]);
    return type == LeafTablePage && cells == 0 ? MainFile::NoTable : MainFile::Tables;
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Why a store found on disk cannot be what its player saved, before SQLite
// opens it; empty when it can. Saves live in the main file once a clean exit
// or a checkpoint has copied them there, and until then in the log beside it.
std::string DamageBeforeOpening(const fs::path& file, MainFile main) {
    const bool logged = SizeOf(WithSuffix(file, "-wal")) > 0;
    switch (main) {
        case MainFile::Absent:
            return logged ? "the main file is missing beside its log" : "";
        case MainFile::Empty:
            return logged ? "the main file is empty beside its log" : "the main file is empty";
        case MainFile::NoTable:
            return logged ? "" : "the log that held its saves is missing or empty";
        case MainFile::NotDatabase:
            return "not an SQLite database";
        case MainFile::Tables:
            return "";
    }
    return "";
}

std::string ErrorMessage(sqlite3* db) {
    return sqlite3_errmsg(db);
}

// What the player is told when saving fails, by the cause SQLite gives.
std::string Reason(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another copy of the game is using the saved data";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "the saved data cannot be written";
        case SQLITE_IOERR:
            return "the disk failed to write";
        default:
            return sqlite3_errstr(code);
    }
}

void Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{rc, ErrorMessage(db)};
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

struct SqliteStore::Connection {
    fs::path file;
    Db db;
    Statement write;
    std::vector<std::pair<std::string, Value>> rows;
    bool logged;  // the file keeps a write-ahead log
};

// Copies the log into the main file on a thread of its own, over a
// connection of its own: a passive checkpoint runs beside the game's writes
// and never blocks them, so the game never waits for the disk's flushes it
// asks for. The thread starts at the first copy asked for and sleeps between.
class SqliteStore::LogCopier {
public:
    explicit LogCopier(fs::path file) : file_(std::move(file)) {
#ifdef __EMSCRIPTEN__
        connected_ = Connect();
#else
        thread_ = std::thread([this] { Run(); });
#endif
    }
    ~LogCopier() {
        Stop();
    }
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // Finishes the copy asked for, then stops.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Request() {
#ifdef __EMSCRIPTEN__
        // A page's threads reach its files only through the page's own
        // thread, which would wait on them at the close: there the copy is
        // made at once, on the game's thread.
        const int rc = connected_ ? sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                              nullptr, nullptr)
                                  : SQLITE_OK;
        failure_ = rc == SQLITE_OK || rc == SQLITE_BUSY ? std::string() : ErrorMessage(db_.get());
        copied_ = connected_ && rc == SQLITE_OK;
        return;
#endif
        {
            const std::lock_guard lock(mutex_);
            due_ = true;
            copied_ = false;
        }
        wake_.notify_one();
    }
    // Whether everything asked for has been copied; a failure is handed over once, to be logged.
    bool Copied(std::string& failure) {
        const std::lock_guard lock(mutex_);
        failure = std::exchange(failure_, {});
        return copied_;
    }

private:
    // Its connection is made here too, so that not even opening it falls on the game.
    bool Connect() {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, WriteFaults::VfsName());
        db_.reset(raw);
        if (rc != SQLITE_OK) {
            Fail(raw ? ErrorMessage(raw) : sqlite3_errstr(rc));
            return false;
        }
        // Its close leaves the last word to the game's own connection.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A connection finds the file's log at its first read; until then a checkpoint has none to copy.
        if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(ErrorMessage(raw));
            return false;
        }
        return true;
    }
    void Fail(std::string failure) {
        const std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
    }

    void Run() {
        const bool connected = Connect();
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (!due_) return;
            due_ = false;
            if (!connected) continue;  // told once; the close copies what is left
            lock.unlock();
            const int rc =
                sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy: the game's connection was in the way; the next copy, or the close, does it.
            const std::string failure =
                rc == SQLITE_OK || rc == SQLITE_BUSY ? std::string() : ErrorMessage(db_.get());
            lock.lock();
            failure_ = failure;
            copied_ = rc == SQLITE_OK && !due_;
        }
    }

    fs::path file_;
    Db db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;     // a copy was asked for and has not begun
    bool stop_ = false;    // the store closes
    bool copied_ = false;  // the last copy succeeded and none was asked for since
    std::string failure_;  // why the last copy failed, until handed over
#ifdef __EMSCRIPTEN__
    bool connected_ = false;
#endif
    std::thread thread_;  // last: it starts once the rest is ready
};

// In a browser the files live in memory until the page copies them into
// its storage: each committed save asks for a copy. The game saves on the
// page's own thread, where the page's code runs.
void SqliteStore::Committed() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.savesCommitted) Module.savesCommitted();
    });
#endif
}

void SqliteStore::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::Connection SqliteStore::Connect(const fs::path& file, bool created, bool shell) {
    Connection c{file, nullptr, nullptr, {}, false};
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   WriteFaults::VfsName());
    c.db.reset(raw);
    if (rc != SQLITE_OK) throw OpenFailure{rc, raw ? ErrorMessage(raw) : sqlite3_errstr(rc)};
    sqlite3* db = c.db.get();
    // Until the store has proved readable, closing it must leave the files as
    // they were found: a checkpoint at close would settle a log that holds
    // nothing readable over them, and then delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, BusyTimeoutMs);

    auto prepare = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        Statement owned(statement);
        if (rc != SQLITE_OK) throw OpenFailure{rc, ErrorMessage(db)};
        return owned;
    };

    // Whether the file keeps a write-ahead log from now on.
    auto useLog = [&] {
        Statement journal = prepare("PRAGMA journal_mode=WAL");
        const int step = sqlite3_step(journal.get());
        if (step != SQLITE_ROW) throw OpenFailure{step, ErrorMessage(db)};
        const std::string mode(ColumnText(journal.get(), 0));
        // The change of mode commits when its statement ends, at the flushes
        // the level of the moment asks for.
        journal.reset();
        if (mode != "wal") {
            engine::Log::Warning("prefs: " + file.string() + " cannot use a write-ahead log (journal mode " +
                                 mode + "); saves stay durable but are slower");
        }
        return mode == "wal";
    };
    constexpr const char* CreateTable =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " int_value INTEGER, text_value TEXT) WITHOUT ROWID";
    // A new file gets its empty table in the main file itself, before the log,
    // so that a main file without a table is never one of ours; it waits for
    // no disk: it holds nothing yet, and one torn by a power cut is moved aside
    // at the next start like any unreadable file.
    if (created) {
        Exec(db, "PRAGMA synchronous=OFF");
        Exec(db, CreateTable);
        // Made here, the log is one SQLite opens rather than creates, and its
        // first flush does not flush the folder as well: a power cut may lose
        // a new store's first saves, which its main file does not need.
        std::ofstream(WithSuffix(file, "-wal"), std::ios::binary | std::ios::app);
        c.logged = useLog();
        // The log's file and header are made now too, so that the first save
        // appends to them rather than waiting for the disk to write both.
        if (c.logged) Exec(db, "PRAGMA user_version=0");
    } else if (shell) {
        // A main file that lists no table keeps every save in its log, as the
        // game's earlier versions left it; a log SQLite could not read holds none.
        Statement table = prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
        const int step = sqlite3_step(table.get());
        if (step == SQLITE_DONE)
            throw OpenFailure{SQLITE_CORRUPT, "the log that held its saves is unreadable"};
        if (step != SQLITE_ROW) throw OpenFailure{step, ErrorMessage(db)};
    }
    if (!created) Exec(db, CreateTable);
    Statement select = prepare("SELECT key, kind, int_value, text_value FROM prefs");
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const std::string_view key = ColumnText(row, 0);
        const int kind = sqlite3_column_int(row, 1);
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (kind == IntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER &&
            number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            c.rows.emplace_back(key,
                                Value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number)));
        } else if (kind == TextKind && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
            c.rows.emplace_back(key, Value(std::in_place_type<std::string>, ColumnText(row, 3)));
        } else {
            engine::Log::Warning("prefs: " + file.string() + " holds an unreadable value for \"" +
                                 std::string(key) + "\"; it reads as absent until written again");
        }
    }
    if (step != SQLITE_DONE) throw OpenFailure{step, ErrorMessage(db)};
    select.reset();

    // Only now, once the file has proved readable: turning on the log rewrites
    // its header, and a file moved aside should keep the bytes it was found with.
    if (!created) c.logged = useLog();
    // With the log a commit is in the system's hands once it is appended, so a
    // killed game keeps it without waiting for the disk, and a power cut may
    // lose the last commits the system had not yet written out but never tears
    // one. The log is copied into the main file, flushing both, at checkpoints
    // (a scene change) and when the store closes, so that the main file alone
    // holds all but the last moments' saves: a backup or a cleaner that keeps
    // only the main file loses little. Without the log only a flush per commit
    // is safe.
    Exec(db, c.logged ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // The log file stays, emptied, when the store closes: making it again at
    // the next start would wait for the disk to write the folder as well.
    if (c.logged) {
        int persist = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        Exec(db, "PRAGMA journal_size_limit=0");
    }
    // The saves of an earlier version's shell move into the main file at once.
    if (shell && c.logged)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);

    c.write = prepare(
        "INSERT INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value,"
        " text_value = excluded.text_value");
    return c;
}

std::unique_ptr<Store> SqliteStore::Open(const fs::path& dataDir, std::string_view fileName) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        throw std::runtime_error("prefs: cannot create the data folder " + dataDir.string() + ": " +
                                 ec.message());
    const fs::path file = dataDir / fileName;
    RefuseOddFiles(file);

    fs::path movedAside;
    const MainFile main = Inspect(file);
    if (std::string damage = DamageBeforeOpening(file, main); !damage.empty()) {
        movedAside = MoveAside(file, damage);
    } else {
        try {
            return std::unique_ptr<Store>(
                new SqliteStore(Connect(file, main == MainFile::Absent, main == MainFile::NoTable), {}));
        } catch (const OpenFailure& failure) {
            if (!IsUnreadableContent(failure.code) || !fs::exists(file, ec)) {
                throw std::runtime_error("prefs: cannot open the database " + file.string() + ": " +
                                         failure.message);
            }
            movedAside = MoveAside(file, failure.message);
        }
    }
    try {
        return std::unique_ptr<Store>(new SqliteStore(Connect(file, true, false), std::move(movedAside)));
    } catch (const OpenFailure& failure) {
        throw std::runtime_error("prefs: cannot create the database " + file.string() + ": " +
                                 failure.message);
    }
}

SqliteStore::SqliteStore(Connection connection, fs::path movedAside)
    : file_(std::move(connection.file)),
      movedAside_(std::move(movedAside)),
      db_(std::move(connection.db)),
      write_(std::move(connection.write)),
      logged_(connection.logged) {
    for (auto& [key, value] : connection.rows)
        Load(std::move(key), std::move(value));
    engine::Log::Info("prefs: opened " + file_.string() + " with " + std::to_string(connection.rows.size()) +
                      " saved keys");
}

// A fault is this store's: the next store on the same file starts without it.
// Closing copies the log into the main file, unless the last copy has
// already: then there is nothing to wait for the disk for.
SqliteStore::~SqliteStore() {
    bool copied = true;  // nothing was saved, or every save was copied
    if (copier_) {
        copier_->Stop();
        std::string failure;
        copied = copier_->Copied(failure);
        copier_.reset();
    }
    if (refused_) RefuseWrites(false);
    if (logged_ && !unsettled_ && copied)
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteStore::RefuseWrites(bool refused) {
    refused_ = refused;
    if (const char* name = sqlite3_db_filename(db_.get(), "main")) WriteFaults::RefuseWrites(name, refused);
}

bool SqliteStore::Persist(std::string_view key, const Value& value) {
    sqlite3_stmt* write = write_.get();
    // Both strings live in memory beyond this call, so SQLite need not copy them.
    int rc = sqlite3_bind_text64(write, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(write, 2, IntKind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(write, 3, *number);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(write, 4);
    } else {
        const std::string& text = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(write, 2, TextKind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(write, 3);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text64(write, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(write) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_.get());
    const std::string message = rc == SQLITE_OK ? std::string() : ErrorMessage(db_.get());
    sqlite3_reset(write);
    if (rc == SQLITE_OK) {
        unsettled_ = true;
        if (!inGroup_) Committed();
        return true;
    }
    engine::Log::Error("prefs: could not save \"" + std::string(key) + "\" to " + file_.string() + ": " +
                       message +
                       (inGroup_ ? "; the writes grouped with it are not saved either"
                                 : "; the value holds in memory and is saved again later"));
    SaveFailed(Reason(rc));
    return false;
}

bool SqliteStore::BeginWrites() {
    inGroup_ = Execute("BEGIN IMMEDIATE", "begin");
    return inGroup_;
}

// The commit is the one write to disk of the whole group.
bool SqliteStore::CommitWrites() {
    inGroup_ = false;
    if (!Execute("COMMIT", "commit")) return false;
    Committed();
    return true;
}

// A failed write or commit may have ended the transaction already, or left it open.
void SqliteStore::RollbackWrites() {
    inGroup_ = false;
    if (!sqlite3_get_autocommit(db_.get())) Execute("ROLLBACK", "roll back");
}

// What the copier cannot copy now waits for the next copy, or for the close.
void SqliteStore::Settle() {
    if (!logged_) return;
    if (copier_) {
        std::string failure;
        copier_->Copied(failure);
        if (!failure.empty()) {
            engine::Log::Warning("prefs: could not copy the log of " + file_.string() +
                                 " into it: " + failure + "; its saves stay in the log");
        }
    }
    if (!unsettled_) return;
    if (!copier_) copier_ = std::make_unique<LogCopier>(file_);
    copier_->Request();
    unsettled_ = false;
}

bool SqliteStore::Execute(const char* sql, const char* what) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        engine::Log::Error(std::string("prefs: could not ") + what + " a group of writes to " +
                           file_.string() + ": " + (error ? error : "unknown error"));
        SaveFailed(Reason(rc));
    }
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

}  // namespace prefs
