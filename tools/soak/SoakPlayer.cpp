// The headless game for the crash soak, with a journal of what its stores
// acknowledged. Every commit that reaches one of the game's store files is
// written to the journal as that file's whole table, by SQLite's own hook,
// after the commit is in the file and before the write returns to the game:
// a write the game was told is saved is in the journal first. Just before a
// commit an "intent" line names the file, so a kill between the two shows as
// a commit in flight. The supervisor kills this process at random and checks
// the files against the journal.
//
//   commando_soak_player --data DIR --config FILE --seed N --script FILE --journal FILE

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/Config.h"
#include "app/DataFolder.h"
#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "platform/engine/Log.h"

namespace {

int journal = -1;

// One write per line, so that a kill leaves at most the last line cut short.
void WriteLine(std::string line) {
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t n = ::write(journal, rest.data(), rest.size());
        if (n <= 0) return;
        rest.remove_prefix(static_cast<size_t>(n));
    }
}

// Tabs and line breaks of a saved text are escaped, so a line holds one commit.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

struct Connection {
    std::string name;  // the file's name in the data folder
    sqlite3* db;
};
std::vector<std::unique_ptr<Connection>> connections;  // one per open, kept for the process's life

int AfterCommit(void* context, sqlite3* db, const char* schema, int frames);

int BeforeCommit(void* context) {
    auto* connection = static_cast<Connection*>(context);
    WriteLine("intent\t" + connection->name);
    // SQLite sets its own hook after the extensions of a new connection ran: ours goes in here.
    sqlite3_wal_hook(connection->db, AfterCommit, connection);
    return 0;
}

int AfterCommit(void* context, sqlite3* db, const char* schema, int frames) {
    std::string line = "commit\t" + static_cast<Connection*>(context)->name;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key", -1, &rows,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const unsigned char* value = sqlite3_column_text(rows, column);
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            line += '\t' + Escaped(text(0)) + '\t' + std::to_string(sqlite3_column_int(rows, 1)) + '\t' +
                    Escaped(sqlite3_column_int(rows, 1) == 1 ? text(2) : text(3));
        }
    } else {
        line = "error\t" + static_cast<Connection*>(context)->name + '\t' + sqlite3_errmsg(db);
    }
    sqlite3_finalize(rows);
    WriteLine(line);
    // This hook takes the place of SQLite's own, which copies the log into
    // the file once it holds 1000 pages.
    if (frames >= 1000) sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
}

// Runs for every database the process opens.
int Watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return SQLITE_OK;
    connections.push_back(
        std::make_unique<Connection>(Connection{std::filesystem::path(file).filename().string(), db}));
    sqlite3_commit_hook(db, BeforeCommit, connections.back().get());
    return SQLITE_OK;
}

constexpr const char* kUsage =
    "usage: commando_soak_player --data DIR --config FILE --seed N --script FILE --journal FILE\n";

}  // namespace

int main(int argc, char** argv) {
    std::string data, config, seed, scriptFile, journalFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        std::string* into = arg == "--data"      ? &data
                            : arg == "--config"  ? &config
                            : arg == "--seed"    ? &seed
                            : arg == "--script"  ? &scriptFile
                            : arg == "--journal" ? &journalFile
                                                 : nullptr;
        if (!into) {
            std::cerr << kUsage;
            return 2;
        }
        *into = argv[i + 1];
    }
    std::uint32_t seedValue = 0;
    const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), seedValue);
    if (data.empty() || config.empty() || scriptFile.empty() || journalFile.empty() || seed.empty() ||
        error != std::errc() || end != seed.data() + seed.size() || argc % 2 == 0) {
        std::cerr << kUsage;
        return 2;
    }

    Config settings;
    try {
        settings = LoadConfig(config);
        Game::Content();
    } catch (const std::exception& e) {
        std::cerr << "commando_soak_player: " << e.what() << '\n';
        return 2;
    }
    settings.dataDir = data;
    settings.seed = seedValue;

    std::variant<std::string, script::Error> text = script::ReadFile(scriptFile, std::cin);
    if (const auto* error = std::get_if<script::Error>(&text)) {
        std::cerr << scriptFile << ':' << error->line << ": " << error->message << '\n';
        return 2;
    }
    script::Script parsed = script::Parse(std::get<std::string>(text));
    for (const script::Error& error : parsed.errors)
        std::cerr << scriptFile << ':' << error.line << ": " << error.message << '\n';
    if (!parsed.errors.empty()) return 2;

    journal = ::open(journalFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (journal < 0) {
        std::cerr << "commando_soak_player: cannot open the journal " << journalFile << '\n';
        return 2;
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Watch));
    engine::Log::SetStderrEnabled(false);

    DataFolderLock lock;
    if (std::string problem = lock.Take(settings.dataDir); !problem.empty()) {
        std::cerr << "commando_soak_player: " << problem << '\n';
        return 2;
    }
    HeadlessDriver driver(std::move(settings), std::cout);
    return driver.Run(parsed.commands);
}
