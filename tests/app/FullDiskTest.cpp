#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqliteStore.h"

// Coin packs bought on a disk that fills up: every pack the player was told
// was bought is granted once the disk has room again and the game restarts,
// and none is granted twice. On a real small file system where the test may
// mount one (as root); otherwise on the store layer's full-disk fault.
namespace {

namespace fs = std::filesystem;

constexpr long long kKiB = 1024;
constexpr int kGiftCoins = 500;
constexpr const char* kPacks[] = {"commando.coins.5000", "commando.coins.15000"};
constexpr int kPackCoins[] = {5000, 15000};

// A tmpfs of its own under `where`, gone with the object; mounted() is false where the test may not mount.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& where, long long bytes) : where_(where) {
        fs::create_directories(where_);
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = geteuid() == 0 && mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(where_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    long long free() const {
        struct statvfs s {};
        return statvfs(where_.c_str(), &s) == 0 ? static_cast<long long>(s.f_bavail) * s.f_frsize : 0;
    }

private:
    fs::path where_;
    bool mounted_ = false;
};

class FullDiskTest : public ::testing::Test {
protected:
    testsupport::ShellRun Play(const fs::path& data, const std::string& script) {
        return testsupport::PlayHeadless(folder.path(), data, script, 120);
    }

    // The player claims the gift, then buys both packs with the store's sheet answering yes.
    static std::string Purchases(const char* fault) {
        std::string script = "start\nframes 30\n";
        script += fault;
        script += "press Canvas/Store\nframes 30\nservice purchases confirm buy\n";
        for (const char* pack : {"Pack1", "Pack2"})
            script += std::string("press Canvas/StorePanel/StoreBoard/") + pack + "/Buy\nframes 10\n";
        return script + "quit\n";
    }

    // How the purchases of a run on a full disk end after a restart with room:
    // each sale the purchase service recorded is one the player was told of.
    void BuyOnAFullDiskThenRestart(const fs::path& data, const char* fault,
                                   const std::function<void()>& makeRoom) {
        const testsupport::ShellRun bought = Play(data, Purchases(fault));
        makeRoom();
        engine::Log::SetStderrEnabled(false);
        int sold = kGiftCoins;
        {
            auto books = prefs::SqliteStore::Open(data, "purchases.sqlite3");
            for (int n = 1; n <= books->GetInt("transactions"); ++n) {
                const std::string sale = books->GetString("transaction." + std::to_string(n));
                for (size_t i = 0; i < std::size(kPacks); ++i)
                    sold += sale.ends_with(std::string(" ") + kPacks[i]) ? kPackCoins[i] : 0;
            }
        }
        const testsupport::ShellRun restarted = Play(data, "start\nframes 60\nquit\n");
        EXPECT_EQ(restarted.exitCode(), 0) << restarted.output;
        const int coins = prefs::SqliteStore::Open(data)->GetInt("TotalMoney");
        engine::Log::SetStderrEnabled(true);
        EXPECT_EQ(coins, sold) << "the run on the full disk said:\n" << bought.output;
    }

    void NewPlayer(const fs::path& data) {
        const testsupport::ShellRun run =
            Play(data,
                 "fresh\nframes 30\npress WelcomeGiftPage/PopUp/Claim\nadvance 3\n"
                 "expect scene Menu\nquit\n");
        ASSERT_EQ(run.exitCode(), 0) << run.output;
    }

    const testsupport::TempFolder folder{"full-disk"};
};

TEST_F(FullDiskTest, EveryPackToldBoughtIsGrantedOnceAfterRoomReturns) {
    const fs::path mountPoint = folder / "disk";
    SmallFileSystem disk(mountPoint, 4096 * kKiB);
    if (!disk.mounted()) {
        const fs::path data = folder / "data";
        NewPlayer(data);
        BuyOnAFullDiskThenRestart(data, "service prefs disk full\n", [] {});
        return;
    }
    // Room left on the disk when the purchases begin: from none to more
    // than the purchases need, so that the disk fills at every step of them.
    for (long long room = 0; room <= 160; room += 4) {
        SCOPED_TRACE(std::to_string(room) + " KiB free");
        const fs::path data = mountPoint / ("data" + std::to_string(room));
        NewPlayer(data);
        const fs::path filler = mountPoint / "filler";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4 * kKiB, '\0');
            while (disk.free() > room * kKiB && out.write(block.data(), block.size()))
                out.flush();
        }
        BuyOnAFullDiskThenRestart(data, "", [&] { fs::remove(filler); });
        fs::remove_all(data);
    }
}

}  // namespace
