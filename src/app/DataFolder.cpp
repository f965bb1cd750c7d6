/*
 * Prepares, empties, fills and locks the saved-data folder, and reports failure as a message text,
 * empty on success. The marker file ties the steps together: preparing writes it into an empty
 * folder, and emptying refuses a folder that holds files without it. Emptying ends by preparing
 * and locking begins by it, so a missing folder is created on both paths. Filesystem exceptions
 * are caught and turned into the same kind of message.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".commando-data";
// Never removed: a game that emptied it away under its own lock would let a
// second game lock a new file of the same name.
constexpr const char* kLockFile = ".commando-lock";

std::string Problem(const fs::path& folder, const fs::filesystem_error& e) {
    return "data folder " + folder.string() + ": " + e.code().message();
}

}  // namespace

std::string PrepareDataFolder(const fs::path& folder) {
    try {
        fs::create_directories(folder);
        // A folder that already holds something is accepted but left unmarked, so EmptyDataFolder
        // will still refuse it.
        if (!fs::is_empty(folder)) return {};
    } catch (const fs::filesystem_error& e) {
        return Problem(folder, e);
    }
    std::ofstream marker(folder / kMarker);
    marker << "This folder holds the saved data of commando; the driver's `fresh` empties it.\n";
    if (!marker) return "data folder " + folder.string() + ": cannot write " + kMarker;
    return {};
}

std::string EmptyDataFolder(const fs::path& folder, const std::vector<std::string>& keep) {
    try {
        if (fs::exists(folder)) {
            if (!fs::is_empty(folder) && !fs::exists(folder / kMarker)) {
                return "refusing to empty " + folder.string() + ": it holds files but not the " + kMarker +
                       " mark of a data folder of the game";
            }
            // Collected first and removed afterwards: whether a directory_iterator notices entries
            // deleted during its walk is unspecified.
            std::vector<fs::path> doomed;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                // The marker has to survive here: with the lock file or a kept store left behind,
                // PrepareDataFolder finds a non-empty folder and would not write it again.
                bool kept = name == kMarker || name == kLockFile;
                // Prefixes, so that keeping "games.sqlite3" also keeps "games.sqlite3-wal".
                for (const std::string& prefix : keep)
                    kept = kept || name.starts_with(prefix);
                if (!kept) doomed.push_back(entry.path());
            }
            for (const fs::path& path : doomed)
                fs::remove_all(path);
        }
    } catch (const fs::filesystem_error& e) {
        return Problem(folder, e);
    }
    return PrepareDataFolder(folder);
}

std::string CopySavedData(const fs::path& from, const fs::path& to) {
    try {
        if (!fs::is_directory(from)) return "saved data " + from.string() + ": not a folder";
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            // A database with its journal or write-ahead log; the shared-memory index is rebuilt on opening.
            const std::string name = entry.path().filename().string();
            // Looks for ".sqlite3" anywhere in the name, because journals carry their suffix after
            // it.
            if (!entry.is_regular_file() || name.find(".sqlite3") == std::string::npos ||
                name.ends_with("-shm"))
                continue;
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    } catch (const fs::filesystem_error& e) {
        return Problem(from, e);
    }
    return {};
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string DataFolderLock::Take(const fs::path& folder) {
    if (std::string problem = PrepareDataFolder(folder); !problem.empty()) return problem;
    const fs::path file = folder / kLockFile;
    // Not inherited by programs the game starts (a browser for a link), which would hold it on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return "data folder " + folder.string() + ": cannot open " + kLockFile + ": " + std::strerror(errno);
    // LOCK_NB makes a held lock fail at once instead of waiting for the other game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return "data folder " + folder.string() +
                   " is in use by another game; give this one another --data";
        return "data folder " + folder.string() + ": cannot lock " + kLockFile + ": " + std::strerror(error);
    }
    // An earlier lock is let go once the new one is held, so a failed Take leaves it in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return {};
}
