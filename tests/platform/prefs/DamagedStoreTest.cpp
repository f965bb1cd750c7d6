#include <fcntl.h>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

// Each store file of the data folder damaged the way backups, sync tools,
// cleaners and torn writes damage them, one file and one way at a time. The
// store must keep every save made before its last clean exit, or move the
// damaged files aside and say so, or refuse to start on a file that is no
// file; it never hangs and never starts empty in silence.
namespace prefstest {
namespace {

namespace fs = std::filesystem;
using prefs::SqliteStore;
using ::testing::HasSubstr;

constexpr const char* kStoreFiles[] = {"prefs.sqlite3", "purchases.sqlite3", "push.sqlite3", "games.sqlite3"};
constexpr const char* kParts[] = {"", "-wal", "-shm"};
constexpr int kSavedBeforeExit = 60;  // keys of the clean session: enough for a few pages
constexpr int kSavedAfterExit = 10;   // keys of the session that was killed, in the log only

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Garbage that a blocking reader would still get past: a FIFO of ours holds
// it, with the test's own end open, so a store that read the pipe instead of
// refusing it fails the test rather than hanging it.
struct OpenFifo {
    int fd = -1;
    ~OpenFifo() {
        if (fd >= 0) close(fd);
    }
};

struct Damage {
    const char* name;
    std::function<void(const fs::path&, OpenFifo&)> apply;
    bool refused;  // a store file that is no file: the store does not open
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"deleted", [](const fs::path& f, OpenFifo&) { fs::remove(f); }, false},
        {"zero bytes", [](const fs::path& f, OpenFifo&) { WriteBytes(f, ""); }, false},
        {"cut in half",
         [](const fs::path& f, OpenFifo&) {
             if (fs::exists(f)) fs::resize_file(f, fs::file_size(f) / 2);
         },
         false},
        {"one byte flipped",
         [](const fs::path& f, OpenFifo&) {
             std::string bytes = ReadBytes(f);
             if (bytes.empty()) return;
             // The log's first frame header, or the middle of any other file.
             const size_t at = f.string().ends_with("-wal") && bytes.size() > 40 ? 40 : bytes.size() / 2;
             bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
             WriteBytes(f, bytes);
         },
         false},
        {"garbage",
         [](const fs::path& f, OpenFifo&) {
             std::string bytes(std::max<size_t>(4096, fs::exists(f) ? fs::file_size(f) : 0), '\0');
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteBytes(f, bytes);
         },
         false},
        {"a FIFO",
         [](const fs::path& f, OpenFifo& fifo) {
             fs::remove(f);
             ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
             fifo.fd = open(f.c_str(), O_RDWR | O_NONBLOCK);
             ASSERT_GE(fifo.fd, 0);
             const std::string bytes(512, 'x');
             ASSERT_EQ(write(fifo.fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
         },
         true},
        {"a folder",
         [](const fs::path& f, OpenFifo&) {
             fs::remove(f);
             fs::create_directory(f);
         },
         true},
    };
    return damages;
}

std::string Key(const char* session, int n) {
    return std::string(session) + std::to_string(n);
}

// A folder as the game leaves it: a clean session closed, then a second one
// that either closed cleanly too or was killed with its saves still in the
// log. The killed one is copied while its store is open, as a backup copies
// the folder of a running game.
void MakeFolder(const fs::path& live, const fs::path& image, const std::string& name, bool killed) {
    {
        auto store = SqliteStore::Open(live, name);
        store->Atomically([&] {
            for (int n = 0; n < kSavedBeforeExit; ++n)
                store->SetString(Key("before", n), "value of a clean session " + std::to_string(n));
        });
    }
    auto store = SqliteStore::Open(live, name);
    for (int n = 0; n < kSavedAfterExit; ++n)
        store->SetInt(Key("after", n), n);
    if (!killed) store.reset();
    fs::create_directories(image);
    for (const char* part : kParts) {
        const fs::path from = live / (name + part);
        if (fs::exists(from)) fs::copy_file(from, image / (name + part));
    }
}

bool KeepsTheCleanSession(const prefs::Store& store) {
    for (int n = 0; n < kSavedBeforeExit; ++n) {
        if (store.GetString(Key("before", n)) != "value of a clean session " + std::to_string(n))
            return false;
    }
    return true;
}

// Damages one part of one store file in a folder left by a clean exit or a
// kill, opens the store on it and says what became of the saves.
std::string OpenDamaged(bool killed, const std::string& name, const std::string& part, const Damage& damage,
                        engine::CapturingSink& log) {
    testsupport::TempFolder folder("damaged");
    const fs::path image = folder / "image";
    MakeFolder(folder / "live", image, name, killed);
    const fs::path damaged = image / (name + part);
    const bool existed = fs::exists(damaged);
    OpenFifo fifo;
    damage.apply(damaged, fifo);
    log.Clear();

    std::unique_ptr<prefs::Store> store;
    try {
        store = SqliteStore::Open(image, name);
    } catch (const prefs::StoreRefused& refused) {
        EXPECT_TRUE(damage.refused);
        EXPECT_THAT(refused.what(), HasSubstr(damaged.string()));
        EXPECT_TRUE(fs::exists(damaged)) << "a refused file is left where it was";
        return "refused, the file named";
    }
    EXPECT_FALSE(damage.refused) << "opened a store on a file that is no file";
    const fs::path& movedAside = static_cast<const SqliteStore&>(*store).movedAside();
    if (!movedAside.empty()) {
        const int line = log.Find(movedAside.string());
        EXPECT_GE(line, 0) << "moved aside without a word";
        if (line < 0) return "moved aside in silence";
        EXPECT_EQ(log.Lines()[line].level, engine::LogLevel::Error);
        EXPECT_THAT(log.Lines()[line].text, HasSubstr(damaged.filename().string()));
        EXPECT_FALSE(store->HasKey(Key("before", 0)));
        return "moved aside and told";
    }
    // A clean exit leaves the main file alone, and without it nothing tells
    // the folder from a new player's (or a reinstalled game's).
    if (!killed && part.empty() && damage.name == std::string("deleted")) {
        EXPECT_FALSE(store->HasKey(Key("before", 0)));
        return "a new player's start: nothing of the store is left";
    }
    EXPECT_TRUE(KeepsTheCleanSession(*store)) << "started without its saves, in silence";
    return existed ? "kept" : "kept (the damage made the file)";
}

TEST(DamagedStoreTest, EveryStoreFileDamagedAnyWayIsKeptOrMovedAsideAndToldOrRefused) {
    engine::Log::SetStderrEnabled(false);
    engine::CapturingSink log;
    std::vector<std::string> matrix;
    for (const bool killed : {false, true}) {
        for (const char* name : kStoreFiles) {
            for (const char* part : kParts) {
                for (const Damage& damage : Damages()) {
                    const std::string label =
                        std::string(killed ? "killed, " : "clean exit, ") + name + part + ", " + damage.name;
                    SCOPED_TRACE(label);
                    matrix.push_back(label + ": " + OpenDamaged(killed, name, part, damage, log));
                }
            }
        }
    }
    for (const std::string& row : matrix)
        std::cout << row << '\n';
    engine::Log::SetStderrEnabled(true);
}

// A clean exit copies every save into the main file: a backup or a sync that
// keeps only "*.sqlite3" loses nothing, and a later start finds no log.
TEST(DamagedStoreTest, AfterACleanExitTheMainFileAloneHoldsEverySave) {
    testsupport::TempFolder folder("clean-exit");
    {
        auto store = SqliteStore::Open(folder.path());
        store->SetInt("LevelsUnlocked", 21);
        store->SetInt("TotalMoney", 12345);
    }
    for (const char* side : {"-wal", "-shm"})
        fs::remove(folder / (std::string(SqliteStore::FileName) + side));
    auto store = SqliteStore::Open(folder.path());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 21);
    EXPECT_EQ(store->GetInt("TotalMoney"), 12345);
    EXPECT_TRUE(static_cast<const SqliteStore&>(*store).movedAside().empty());
}

// A checkpoint (a scene change) does the same for a game still running, on a
// thread of the store's own: the main file alone soon holds the saves, while
// the game plays on without waiting for the disk.
TEST(DamagedStoreTest, ACheckpointCopiesTheLogIntoTheMainFile) {
    engine::Log::SetStderrEnabled(false);
    testsupport::TempFolder folder("checkpoint");
    auto store = SqliteStore::Open(folder / "live");
    store->SetInt("TotalMoney", 700);
    store->Checkpoint();
    store->SetInt("LevelsUnlocked", 3);  // a save beside the copy under way
    // What a backup taking only the main file finds, tried until the copy is done or the time is up.
    auto mainFileAlone = [&](int attempt) {
        const fs::path copy = folder / ("copy" + std::to_string(attempt));
        fs::create_directories(copy);
        fs::copy_file(folder / "live" / SqliteStore::FileName, copy / SqliteStore::FileName);
        return SqliteStore::Open(copy)->GetInt("TotalMoney");
    };
    int found = 0;
    for (int attempt = 0; attempt < 1000 && found != 700; ++attempt) {
        found = mainFileAlone(attempt);
        if (found != 700) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(found, 700);
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 3);
    engine::Log::SetStderrEnabled(true);
}

// An earlier version of the game left every save in the log beside a main
// file that lists no table: such a store still opens whole, and its saves move
// into the main file; without its log it is moved aside, not emptied.
TEST(DamagedStoreTest, AStoreKeptOnlyInItsLogOpensWholeAndWithoutItIsMovedAside) {
    auto makeShell = [](const fs::path& file) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                               " int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES('LevelsUnlocked', 1, 9, NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    };
    engine::Log::SetStderrEnabled(false);
    engine::CapturingSink log;
    {
        testsupport::TempFolder folder("shell");
        const fs::path file = folder / SqliteStore::FileName;
        makeShell(file);
        ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u) << "the shell keeps its saves in the log";
        EXPECT_EQ(SqliteStore::Open(folder.path())->GetInt("LevelsUnlocked"), 9);
        fs::remove(file.string() + "-wal");
        EXPECT_EQ(SqliteStore::Open(folder.path())->GetInt("LevelsUnlocked"), 9);
    }
    {
        testsupport::TempFolder folder("shell-without-log");
        const fs::path file = folder / SqliteStore::FileName;
        makeShell(file);
        fs::remove(file.string() + "-wal");
        auto store = SqliteStore::Open(folder.path());
        const fs::path& moved = static_cast<const SqliteStore&>(*store).movedAside();
        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(fs::exists(moved));
        EXPECT_GE(log.Find("the log that held its saves is missing or empty"), 0);
    }
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace prefstest
