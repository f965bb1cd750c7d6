#pragma once

#include <string>

struct sqlite3_vfs;

namespace prefs {

// Faults put between the saved-data files and the disk, for proving that a
// purchase is kept whole: as root a read-only file is still written, and a
// kill from outside cannot be timed to one write. Every store file goes
// through this layer; without a fault it only passes each call on.
class WriteFaults {
public:
    // The layer's name for sqlite3_open_v2; registered at the first call.
    static const char* VfsName();

    // The nth write to any store file from now on kills the process with
    // SIGKILL before it reaches the file; 0 stops the count.
    static void KillAtWrite(int n);
    // Every write to the database `file` (as SQLite names it) and to its side
    // files fails as on a full disk, until called again with false.
    static void RefuseWrites(const std::string& file, bool refused);
    // How often a store file was flushed to the disk so far.
    static long long Flushes();
};

}  // namespace prefs
