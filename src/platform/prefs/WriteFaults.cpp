#include "platform/prefs/WriteFaults.h"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace prefs {

namespace {

constexpr const char* kName = "commando-faults";

// The game's thread and a store's log copier both write through this layer.
std::atomic<int> killCountdown = 0;          // writes left before the kill; 0: no kill
std::atomic<long long> flushes = 0;          // of store files to the disk, so far
std::mutex refusedMutex;                     // guards `refused`
std::set<std::string, std::less<>> refused;  // databases whose writes fail

bool Refused(const char* database) {
    const std::lock_guard lock(refusedMutex);
    return refused.contains(std::string_view(database));
}

// Registered stores the wrapped VFS in pAppData; this gets it back for each forwarded call.
sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// What SQLite sees of a file: ours in front, the real one right behind it.
// SQLite aligns a file's memory to 8 bytes only, so neither half may ask for more.
struct FaultFile {
    // Must stay the first member: SQLite hands over a sqlite3_file pointer, and the casts to
    // FaultFile rely on both having the same address.
    sqlite3_file base;
    const char* database;  // the database it belongs to, valid while it is open; null for temporary files
};
// The real file starts right after this struct, so a size that is a multiple of 8 keeps its
// address aligned as well. With 8-byte pointers the struct takes 16 bytes and the real file begins
// at offset 16.
static_assert(alignof(FaultFile) <= 8 && sizeof(FaultFile) % 8 == 0);

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(FaultFile));
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (killCountdown.load() > 0 && killCountdown.fetch_sub(1) == 1) raise(SIGKILL);
    const char* database = reinterpret_cast<FaultFile*>(file)->database;
    if (database && Refused(database)) return SQLITE_FULL;
    sqlite3_file* real = Real(file);
    return real->pMethods->xWrite(real, data, amount, offset);
}

// Every other call goes straight to the real file.
template <auto Member, typename... Args>
int Forward(sqlite3_file* file, Args... args) {
    // Member is the slot of the method table to call. Args are spelled out where the table is
    // filled, so that each instance has exactly the signature of its slot.
    sqlite3_file* real = Real(file);
    return (real->pMethods->*Member)(real, args...);
}

int Sync(sqlite3_file* file, int flags) {
    // Counted before the real call, so a flush that fails is included.
    ++flushes;
    sqlite3_file* real = Real(file);
    return real->pMethods->xSync(real, flags);
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods->xClose(real);
}

// Written by hand because this method returns nothing, while Forward returns an int.
void ShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    real->pMethods->xShmBarrier(real);
}

// One table per version of the real file's methods: a table must not offer
// what the real file lacks.
sqlite3_io_methods MethodsOfVersion(int version) {
    // Zeroed first: the slots of versions above the requested one stay null.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
    m.xWrite = Write;
    m.xTruncate = Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>;
    m.xSync = Sync;
    m.xFileSize = Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
    m.xLock = Forward<&sqlite3_io_methods::xLock, int>;
    m.xUnlock = Forward<&sqlite3_io_methods::xUnlock, int>;
    m.xCheckReservedLock = Forward<&sqlite3_io_methods::xCheckReservedLock, int*>;
    m.xFileControl = Forward<&sqlite3_io_methods::xFileControl, int, void*>;
    m.xSectorSize = Forward<&sqlite3_io_methods::xSectorSize>;
    m.xDeviceCharacteristics = Forward<&sqlite3_io_methods::xDeviceCharacteristics>;
    if (version >= 2) {
        m.xShmMap = Forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>;
        m.xShmLock = Forward<&sqlite3_io_methods::xShmLock, int, int, int>;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = Forward<&sqlite3_io_methods::xShmUnmap, int>;
    }
    if (version >= 3) {
        m.xFetch = Forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>;
        m.xUnfetch = Forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>;
    }
    return m;
}

const sqlite3_io_methods* MethodsLike(const sqlite3_io_methods* real) {
    // Static because an open file keeps a pointer to its table until it is closed.
    static const sqlite3_io_methods versions[] = {MethodsOfVersion(1), MethodsOfVersion(2),
                                                  MethodsOfVersion(3)};
    // Versions outside 1 to 3 are clamped: a real file of version 4 gets the table of version 3,
    // at index 2.
    const int version = real->iVersion < 1 ? 1 : real->iVersion > 3 ? 3 : real->iVersion;
    return &versions[version - 1];
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultFile*>(file);
    ours->base.pMethods = nullptr;
    ours->database = nullptr;
    sqlite3_file* real = Real(file);
    // A log that is already there is opened, not created: a created one makes
    // its first flush flush the folder too, which only a new file needs.
    if ((flags & SQLITE_OPEN_WAL) && (flags & SQLITE_OPEN_CREATE) && name) {
        int exists = 0;
        if (Real(vfs)->xAccess(Real(vfs), name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists)
            flags &= ~SQLITE_OPEN_CREATE;
    }
    const int rc = Real(vfs)->xOpen(Real(vfs), name, real, flags, outFlags);
    if (!real->pMethods) return rc;  // nothing to close: SQLite will not call us again
    ours->base.pMethods = MethodsLike(real->pMethods);
    constexpr int named = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
    if (name && (flags & named)) ours->database = sqlite3_filename_database(name);
    return rc;
}

sqlite3_vfs* Registered() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the real VFS's limits and version; the fields below replace
        // what must differ.
        sqlite3_vfs v = *real;
        // SQLite allocates this many bytes per file, which has to hold our half and the real one
        // behind it.
        v.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
        v.zName = kName;
        v.pAppData = real;
        v.pNext = nullptr;
        v.xOpen = Open;
        v.xDelete = [](sqlite3_vfs* s, const char* n, int d) { return Real(s)->xDelete(Real(s), n, d); };
        v.xAccess = [](sqlite3_vfs* s, const char* n, int f, int* o) {
            return Real(s)->xAccess(Real(s), n, f, o);
        };
        v.xFullPathname = [](sqlite3_vfs* s, const char* n, int size, char* o) {
            return Real(s)->xFullPathname(Real(s), n, size, o);
        };
        v.xDlOpen = [](sqlite3_vfs* s, const char* n) { return Real(s)->xDlOpen(Real(s), n); };
        v.xDlError = [](sqlite3_vfs* s, int size, char* o) { Real(s)->xDlError(Real(s), size, o); };
        v.xDlSym = [](sqlite3_vfs* s, void* h, const char* n) { return Real(s)->xDlSym(Real(s), h, n); };
        v.xDlClose = [](sqlite3_vfs* s, void* h) { Real(s)->xDlClose(Real(s), h); };
        v.xRandomness = [](sqlite3_vfs* s, int size, char* o) {
            return Real(s)->xRandomness(Real(s), size, o);
        };
        v.xSleep = [](sqlite3_vfs* s, int us) { return Real(s)->xSleep(Real(s), us); };
        v.xCurrentTime = [](sqlite3_vfs* s, double* o) { return Real(s)->xCurrentTime(Real(s), o); };
        v.xGetLastError = [](sqlite3_vfs* s, int size, char* o) {
            return Real(s)->xGetLastError(Real(s), size, o);
        };
        // These methods exist only from version 2 on, and the next group from version 3 on; an
        // older real VFS has nothing to forward to.
        if (v.iVersion >= 2) {
            v.xCurrentTimeInt64 = [](sqlite3_vfs* s, sqlite3_int64* o) {
                return Real(s)->xCurrentTimeInt64(Real(s), o);
            };
        }
        if (v.iVersion >= 3) {
            v.xSetSystemCall = [](sqlite3_vfs* s, const char* n, sqlite3_syscall_ptr p) {
                return Real(s)->xSetSystemCall(Real(s), n, p);
            };
            v.xGetSystemCall = [](sqlite3_vfs* s, const char* n) {
                return Real(s)->xGetSystemCall(Real(s), n);
            };
            v.xNextSystemCall = [](sqlite3_vfs* s, const char* n) {
                return Real(s)->xNextSystemCall(Real(s), n);
            };
        }
        return v;
    }();
    // The 0 keeps the real VFS as the default, so only connections that ask for this one by name
    // go through it. The outcome is kept: a failed registration is not tried again.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

}  // namespace

const char* WriteFaults::VfsName() {
    return Registered() ? kName : nullptr;
}

long long WriteFaults::Flushes() {
    return flushes;
}

// A new call restarts the count from n; a negative n stops it just as 0 does.
void WriteFaults::KillAtWrite(int n) {
    killCountdown = n > 0 ? n : 0;
}

void WriteFaults::RefuseWrites(const std::string& file, bool refusedNow) {
    const std::lock_guard lock(refusedMutex);
    if (refusedNow) {
        refused.insert(file);
    } else {
        refused.erase(file);
    }
}

}  // namespace prefs
