#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"
#include "platform/prefs/Store.h"
#include "platform/prefs/WriteFaults.h"

namespace prefstest {
namespace {

namespace fs = std::filesystem;
using prefs::SqliteStore;
using prefs::Store;
using ::testing::AnyOf;
using ::testing::Eq;
using ::testing::HasSubstr;

// A fresh folder of its own for each test, gone afterwards, and the store's file in it.
class TempDir : public testsupport::TempFolder {
public:
    TempDir() : TempFolder("prefs") {}
    fs::path file() const { return path() / SqliteStore::FileName; }
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of the test's own.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Logs stay out of the test output; each test reads what it needs from the sink.
class QuietLog {
public:
    QuietLog() { engine::Log::SetStderrEnabled(false); }
    ~QuietLog() { engine::Log::SetStderrEnabled(true); }
};

struct MemoryBackend {
    std::unique_ptr<Store> Open() { return std::make_unique<prefs::MemoryStore>(); }
    // A memory store is its own only copy: reopening hands the same one back.
    std::unique_ptr<Store> Reopen(std::unique_ptr<Store> store) { return store; }
};

struct SqliteBackend {
    TempDir dir;
    std::unique_ptr<Store> Open() { return SqliteStore::Open(dir.path()); }
    std::unique_ptr<Store> Reopen(std::unique_ptr<Store> store) {
        store.reset();
        return Open();
    }
};

template <class Backend>
class PrefsStoreTest : public ::testing::Test {
protected:
    QuietLog quiet;
    Backend backend;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends);

TYPED_TEST(PrefsStoreTest, AbsentKeyReadsAsTheGivenDefaultOrZeroAndEmpty) {
    auto store = this->backend.Open();
    store->SetString("PWepStatus1", "Unlocked");
    store->SetInt("Level", 3);
    for (const char* key : {"Never", "PWepStatus", "pwepstatus1", "Level "}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_FALSE(store->Peek(key).has_value());
        EXPECT_EQ(store->GetInt(key), 0);
        EXPECT_EQ(store->GetInt(key, -7), -7);
        EXPECT_EQ(store->GetString(key), "");
        EXPECT_EQ(store->GetString(key, "fallback"), "fallback");
    }
}

// The last write decides what a key holds; a read of the other kind gets its default.
TYPED_TEST(PrefsStoreTest, KeyHoldsItsLastWriteOfEitherKindAcrossReopening) {
    struct Case {
        std::string key;
        std::vector<Store::Value> writes;
    };
    const std::vector<Case> cases = {
        {"SelectedLevel", {3}},
        {"PlayerName", {std::string("Ace")}},
        {"Lowest", {INT_MIN}},
        {"Highest", {INT_MAX}},
        {"EmptyText", {std::string()}},
        {"NumberThenText", {5, std::string("five")}},
        {"TextThenNumber", {std::string("five"), 5}},
        {"Rewritten", {1, 2, 3}},
        {"a'); DROP TABLE prefs;--", {std::string("x'); DELETE FROM prefs; --")}},
        {"quote\" back\\slash %_? ?1 :name", {9}},
        {"", {std::string("empty key")}},
        {std::string("nul\0inside", 10), {std::string("and\0here", 8)}},
        {"clé ключ 鍵", {std::string("valeur значение 値")}},
    };
    constexpr int kSentinel = -12345;
    const std::string textSentinel = "<default>";

    auto check = [&](const Store& store) {
        for (const Case& c : cases) {
            SCOPED_TRACE("key \"" + c.key + "\"");
            EXPECT_TRUE(store.HasKey(c.key));
            EXPECT_EQ(store.Peek(c.key), c.writes.back());
            if (const int* number = std::get_if<std::int32_t>(&c.writes.back())) {
                EXPECT_EQ(store.GetInt(c.key, kSentinel), *number);
                EXPECT_EQ(store.GetString(c.key, textSentinel), textSentinel);
            } else {
                EXPECT_EQ(store.GetString(c.key, textSentinel), std::get<std::string>(c.writes.back()));
                EXPECT_EQ(store.GetInt(c.key, kSentinel), kSentinel);
            }
        }
    };

    auto store = this->backend.Open();
    for (const Case& c : cases) {
        for (const Store::Value& value : c.writes) {
            if (const int* number = std::get_if<std::int32_t>(&value)) {
                store->SetInt(c.key, *number);
            } else {
                store->SetString(c.key, std::get<std::string>(value));
            }
        }
    }
    check(*store);
    store = this->backend.Reopen(std::move(store));
    check(*store);
}

class PrefsSqliteStoreTest : public ::testing::Test {
protected:
    QuietLog quiet;
    engine::CapturingSink log;
    TempDir dir;
};

TEST_F(PrefsSqliteStoreTest, CreatesAMissingDataFolderWithItsFile) {
    const fs::path nested = dir.path() / "save" / "slot";
    SqliteStore::Open(nested)->SetInt("SessionCount", 1);
    EXPECT_TRUE(fs::is_regular_file(nested / SqliteStore::FileName));
    EXPECT_EQ(SqliteStore::Open(nested)->GetInt("SessionCount"), 1);
}

// A simulated service keeps its own file next to the game's; neither sees the other's keys.
TEST_F(PrefsSqliteStoreTest, AStoreOfAnotherNameInTheSameFolderIsAStoreOfItsOwn) {
    SqliteStore::Open(dir.path())->SetInt("TotalMoney", 5);
    SqliteStore::Open(dir.path(), "purchases.sqlite3")->SetString("transaction.1", "pending");
    auto game = SqliteStore::Open(dir.path());
    auto service = SqliteStore::Open(dir.path(), "purchases.sqlite3");
    EXPECT_EQ(game->GetInt("TotalMoney"), 5);
    EXPECT_FALSE(game->HasKey("transaction.1"));
    EXPECT_EQ(service->GetString("transaction.1"), "pending");
    EXPECT_FALSE(service->HasKey("TotalMoney"));
    EXPECT_EQ(static_cast<const SqliteStore&>(*service).file(), dir.path() / "purchases.sqlite3");
}

TEST_F(PrefsSqliteStoreTest, FolderThatCannotBeCreatedFailsStartUpNamingIt) {
    WriteBytes(dir.path() / "plain-file", "not a folder");
    const fs::path blocked = dir.path() / "plain-file" / "data";
    try {
        SqliteStore::Open(blocked);
        FAIL() << "opened a store under a plain file";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(blocked.string()));
    }
}

// A file the store cannot read is kept, byte for byte, under a new name next
// to where it was, and the game starts over with a working store.
TEST_F(PrefsSqliteStoreTest, UnreadableFileIsMovedAsideWithItsSideFilesAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& file) {
             WriteBytes(file, std::string(4096, '\x5a') + "not a database");
             WriteBytes(fs::path(file.string() + "-wal"), "stray log");
             WriteBytes(fs::path(file.string() + "-shm"), "stray index");
         }},
        {"database of another layout",
         [](const fs::path& file) {
             RunSql(file,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                    "INSERT INTO prefs VALUES('SelectedLevel', '4');");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path file = caseDir.file();
        c.make(file);
        std::map<std::string, std::string> original;  // suffix -> bytes
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (fs::exists(file.string() + suffix)) original[suffix] = ReadBytes(file.string() + suffix);
        }
        log.Clear();

        auto store = SqliteStore::Open(caseDir.path());
        EXPECT_FALSE(store->HasKey("SelectedLevel"));

        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(caseDir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                moved.push_back(entry.path());
            }
        }
        ASSERT_EQ(moved.size(), 1u);
        for (const auto& [suffix, bytes] : original) {
            SCOPED_TRACE("side \"" + suffix + "\"");
            EXPECT_EQ(ReadBytes(moved[0].string() + suffix), bytes);
        }
        const int line = log.Find(moved[0].string());
        ASSERT_GE(line, 0);
        EXPECT_EQ(log.Lines()[line].level, engine::LogLevel::Error);
        EXPECT_THAT(log.Lines()[line].text, HasSubstr(file.string() + " "));

        store->SetInt("SelectedLevel", 2);
        store.reset();
        EXPECT_EQ(SqliteStore::Open(caseDir.path())->GetInt("SelectedLevel"), 2);
        // Beside the files moved aside, only the new store and the log it keeps.
        size_t movedFiles = 0;
        for (const auto& entry : fs::directory_iterator(caseDir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.corrupt-")) {
                ++movedFiles;
                continue;
            }
            EXPECT_THAT(name, AnyOf(Eq("prefs.sqlite3"), Eq("prefs.sqlite3-wal"), Eq("prefs.sqlite3-shm")));
        }
        EXPECT_EQ(movedFiles, original.size());
    }
}

// A save is the system's once it is in the write-ahead log: making a store,
// opening it again and saving to it wait for no disk, but for the header of a
// log begun afresh. Only closing and checkpoints, which copy the log into the
// main file, do.
TEST_F(PrefsSqliteStoreTest, MakingReopeningAndSavingToAStoreFlushNothing) {
    const long long before = prefs::WriteFaults::Flushes();
    SqliteStore::Open(dir.path());
    auto store = SqliteStore::Open(dir.path());
    EXPECT_EQ(prefs::WriteFaults::Flushes(), before);
    store->SetInt("TotalMoney", 0);
    const long long logBegun = prefs::WriteFaults::Flushes();
    for (int coins = 1; coins <= 50; ++coins)
        store->SetInt("TotalMoney", coins);
    EXPECT_EQ(prefs::WriteFaults::Flushes(), logBegun);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(dir.path())->GetInt("TotalMoney"), 50);
}

TEST_F(PrefsSqliteStoreTest, RowThatFitsNeitherKindReadsAsAbsentAndTheRestLoads) {
    SqliteStore::Open(dir.path())->SetInt("TotalMoney", 250);
    RunSql(dir.file(),
           "INSERT INTO prefs VALUES('UnknownKind', 9, 1, 'x');"
           "INSERT INTO prefs VALUES('TooBig', 1, 4294967296, NULL);"
           "INSERT INTO prefs VALUES('NumberAsText', 1, 'seven', NULL);"
           "INSERT INTO prefs VALUES('MissingText', 2, NULL, NULL);");

    auto store = SqliteStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("TotalMoney"), 250);
    for (const char* key : {"UnknownKind", "TooBig", "NumberAsText", "MissingText"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_TRUE(log.Contains("\"" + std::string(key) + "\""));
    }
    EXPECT_FALSE(log.Contains("corrupt-"));
}

// A second copy of the game holding the write lock stands in for any failing save.
TEST_F(PrefsSqliteStoreTest, FailedSaveIsLoggedAndTheValueHoldsForTheSession) {
    auto store = SqliteStore::Open(dir.path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->SetInt("TotalMoney", 500));
    EXPECT_EQ(store->GetInt("TotalMoney"), 500);
    EXPECT_EQ(store->saveFailure(), "another copy of the game is using the saved data");
    const int line = log.Find("\"TotalMoney\"");
    ASSERT_GE(line, 0);
    EXPECT_EQ(log.Lines()[line].level, engine::LogLevel::Error);
    EXPECT_THAT(log.Lines()[line].text, HasSubstr(dir.file().string()));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    log.Clear();
    EXPECT_TRUE(store->SetInt("TotalMoney", 600));
    EXPECT_TRUE(log.Find("could not save") < 0);
    store.reset();
    EXPECT_EQ(SqliteStore::Open(dir.path())->GetInt("TotalMoney"), 600);
}

// Runs `work` in a child process and kills it with SIGKILL the moment it
// calls `reached`, which never returns. True when the child got there and died
// of the kill.
bool KilledWhenReached(const std::function<void(const std::function<void()>& reached)>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeFds[0]);
        const int out = pipeFds[1];
        try {
            work([out] {
                const char mark = 1;
                if (write(out, &mark, 1) != 1) _exit(1);
                for (;;)
                    pause();
            });
        } catch (...) {
        }
        _exit(1);  // never reached
    }
    close(pipeFds[1]);
    char mark = 0;
    const ssize_t got = read(pipeFds[0], &mark, 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return got == 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Killed the instant a save returns, the process must still have left it on disk.
TEST_F(PrefsSqliteStoreTest, SaveSurvivesAKillRightAfterItReturns) {
    ASSERT_TRUE(KilledWhenReached([this](const std::function<void()>& reached) {
        std::unique_ptr<Store> store = SqliteStore::Open(dir.path());  // still open when the kill comes
        store->SetInt("TotalMoney", 4321);
        store->SetString("PlayerName", "Durable");
        reached();
    })) << "the child never reported its saves";

    auto store = SqliteStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("TotalMoney"), 4321);
    EXPECT_EQ(store->GetString("PlayerName"), "Durable");
}

// A kill in the middle of a group of writes keeps none of them; the group
// done before it is kept whole.
TEST_F(PrefsSqliteStoreTest, AGroupOfWritesKilledHalfWayLeavesNoneOfIt) {
    ASSERT_TRUE(KilledWhenReached([this](const std::function<void()>& reached) {
        std::unique_ptr<Store> store = SqliteStore::Open(dir.path());
        store->Atomically([&] {
            store->SetInt("TotalMoney", 5000);
            store->SetString("Granted", "true");
        });
        store->Atomically([&] {
            store->SetInt("TotalMoney", 10000);
            reached();  // killed before the group's second write
        });
    })) << "the child never reached the second group";

    auto store = SqliteStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("TotalMoney"), 5000);
    EXPECT_EQ(store->GetString("Granted"), "true");
}

// A group the disk refuses is answered false and leaves memory as the file
// has it, so the session plays on what a restart would find; the next group,
// with the disk back, is kept.
TEST_F(PrefsSqliteStoreTest, AGroupTheDiskRefusesIsDroppedFromMemoryToo) {
    auto opened = SqliteStore::Open(dir.path());
    auto& store = static_cast<SqliteStore&>(*opened);
    ASSERT_TRUE(store.SetInt("TotalMoney", 500));
    store.RefuseWrites(true);
    const bool kept = store.Atomically([&] {
        store.SetInt("TotalMoney", 5500);
        store.SetString("Granted", "true");
    });
    EXPECT_FALSE(kept);
    EXPECT_EQ(store.GetInt("TotalMoney"), 500);
    EXPECT_FALSE(store.HasKey("Granted"));
    EXPECT_EQ(store.failedGroups(), 1);
    EXPECT_EQ(store.unsavedCount(), 0u) << "a dropped group leaves nothing to save again";
    EXPECT_EQ(store.saveFailure(), "the disk is full");
    EXPECT_GE(log.Find("could not commit a group of writes"), 0);

    store.RefuseWrites(false);
    EXPECT_TRUE(store.Atomically([&] {
        store.SetInt("TotalMoney", 700);
        store.SetString("Granted", "true");
    }));
    opened.reset();
    auto reopened = SqliteStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("TotalMoney"), 700);
    EXPECT_EQ(reopened->GetString("Granted"), "true");
}

// A save the disk refused stays the truth in memory and is saved again as
// soon as the disk takes writes: with the next save, the next group or the
// next checkpoint, whichever comes first.
TEST_F(PrefsSqliteStoreTest, ARefusedSaveIsSavedAgainOnceTheDiskTakesWrites) {
    const std::pair<const char*, std::function<void(Store&)>> triggers[] = {
        {"the next save", [](Store& store) { EXPECT_TRUE(store.SetString("StoryShown", "true")); }},
        {"the next group",
         [](Store& store) { EXPECT_TRUE(store.Atomically([&] { store.SetString("StoryShown", "true"); })); }},
        {"a checkpoint", [](Store& store) { store.Checkpoint(); }},
    };
    for (const auto& [trigger, retry] : triggers) {
        SCOPED_TRACE(trigger);
        TempDir caseDir;
        auto opened = SqliteStore::Open(caseDir.path());
        auto& store = static_cast<SqliteStore&>(*opened);
        store.RefuseWrites(true);
        EXPECT_FALSE(store.SetInt("TotalMoney", 900));
        EXPECT_FALSE(store.SetInt("LevelsUnlocked", 5));
        EXPECT_EQ(store.unsavedCount(), 2u);
        EXPECT_EQ(store.GetInt("TotalMoney"), 900);
        store.Checkpoint();  // the disk still refuses: nothing is lost by trying
        EXPECT_EQ(store.unsavedCount(), 2u);

        store.RefuseWrites(false);
        retry(store);
        EXPECT_EQ(store.unsavedCount(), 0u);
        EXPECT_EQ(store.saveFailure(), "");
        EXPECT_EQ(store.failedSaves(), 2);
        opened.reset();
        auto reopened = SqliteStore::Open(caseDir.path());
        EXPECT_EQ(reopened->GetInt("TotalMoney"), 900);
        EXPECT_EQ(reopened->GetInt("LevelsUnlocked"), 5);
    }
}

// While another copy holds the file a group cannot even begin: none of its writes is made.
TEST_F(PrefsSqliteStoreTest, AGroupThatCannotBeginWritesNothing) {
    auto store = SqliteStore::Open(dir.path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool ran = false;
    EXPECT_FALSE(store->Atomically([&] { ran = true; }));
    EXPECT_FALSE(ran);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Killed before each write to the file in turn, a group of writes is found
// whole or not at all, and what was saved before it is always there.
TEST_F(PrefsSqliteStoreTest, AKillAtEveryWriteOfAGroupLeavesAllOrNone) {
    int runs = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed before write " + std::to_string(n));
        ASSERT_LT(n, 100) << "the group never finished";
        fs::remove_all(dir.path());
        {
            auto store = SqliteStore::Open(dir.path());
            store->SetInt("TotalMoney", 5000);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SqliteStore::Open(dir.path());
            prefs::WriteFaults::KillAtWrite(n);
            store->Atomically([&] {
                store->SetInt("TotalMoney", 3500);
                store->SetString("PWepStatus2", "Unlocked");
                store->SetInt("SelWeapon1", 2);
            });
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        auto store = SqliteStore::Open(dir.path());
        const bool whole = store->GetInt("TotalMoney") == 3500 &&
                           store->GetString("PWepStatus2") == "Unlocked" && store->GetInt("SelWeapon1") == 2;
        const bool none = store->GetInt("TotalMoney") == 5000 && !store->HasKey("PWepStatus2") &&
                          !store->HasKey("SelWeapon1");
        EXPECT_TRUE(whole || none) << "TotalMoney " << store->GetInt("TotalMoney");
        if (WIFEXITED(status)) {
            EXPECT_TRUE(whole);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++runs;
    }
    EXPECT_GT(runs, 0) << "no write was ever reached";
}

}  // namespace
}  // namespace prefstest
