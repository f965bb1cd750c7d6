#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folder that holds the saved data of a run. `fresh` empties it, so a
// folder is marked as the game's when the game takes it on empty, and one
// that holds anything else is never emptied: a mistyped --data must not
// cost anyone their files.
//
// Both return what went wrong, or an empty text.

// Creates the folder when it is missing and marks it when it is empty.
std::string PrepareDataFolder(const std::filesystem::path& folder);
// Removes everything in a marked (or empty) folder and keeps the folder, but
// for the files whose names begin with one of `keep` and the lock file.
std::string EmptyDataFolder(const std::filesystem::path& folder, const std::vector<std::string>& keep = {});
// Copies the saved stores of `from` (the game's databases with their journals)
// into `to`, over what is there: the state a recording started from.
std::string CopySavedData(const std::filesystem::path& from, const std::filesystem::path& to);

// The data folder held by one running game. Two games on one folder would
// number their purchases from the same counter and lose half of them, so the
// game takes an flock on a file in the folder for as long as it runs; the
// system lets go of it when the process ends, however it ends.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Prepares the folder (PrepareDataFolder) and takes it. Returns what went
    // wrong, or an empty text; another game holding it says which folder.
    std::string Take(const std::filesystem::path& folder);

private:
    int fd_ = -1;  // the open lock file, while held
};
