#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AdsFixture.h"
#include "ads/AdManager.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/WebViewController.h"
#include "ads/WelcomeGiftPage.h"
#include "app/Config.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/bridge/DesktopBridge.h"
#include "progress/Keys.h"
#include "scenes/AdsCheckScene.h"
#include "scenes/BootScene.h"
#include "scenes/Scenes.h"

namespace boottest {

inline constexpr float kFrame = 0.25f;  // exact in binary, so game time lands on whole delays

// One run over a saved store: the boot scene as the game builds it (build
// position 0), over fake networks and the desktop bridge, without downloads,
// an empty menu at position 1 and the ads-check page. `beforeStart` runs after the boot scene is
// built and woken, before its first frame: the place to set what the remote
// configuration would have set by then.
class BootRun {
public:
    explicit BootRun(prefs::Store& store, std::function<void(BootRun&)> beforeStart = {})
        : world(store, app) {
        androidBridge = std::make_unique<bridge::DesktopBridge>(world);
        services.adNetworks = {&admob, &unity, &ironSource};
        services.bridge = androidBridge.get();
        services.remote = &remote;
        world.RegisterScene("Boot", 0, [this](engine::World& w) { BuildBootScene(w, services, weapons); });
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.RegisterScene("AdsCheckPage", buildorder::AdsCheckPage,
                            [this](engine::World& w) { BuildAdsCheckScene(w, services); });
        world.OnSceneLoaded([this](const engine::Scene& scene) { loadedScenes.push_back(scene.name()); });
        world.LoadScene(0);
        // The boot scene is built at the start of the next frame; the hook runs inside that frame's
        // scene-loaded event, after every object woke and before any Start.
        world.OnSceneLoaded([this, beforeStart](const engine::Scene& scene) {
            if (scene.buildIndex() == 0 && beforeStart) beforeStart(*this);
        });
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            androidBridge->Tick(kFrame);
            world.Step(kFrame);
        }
    }
    // Frames until the game clock reads `seconds`.
    void RunUntil(double seconds) {
        while (world.time().time + 1e-9 < seconds)
            Frames(1);
    }
    double Now() const { return world.time().time; }
    std::string Scene() const { return world.activeScene().name(); }
    bool Shown(const char* path) const {
        const engine::GameObject* o = world.Find(path);
        return o && o->activeInHierarchy();
    }
    // What the remote loader does when the menu picture has arrived.
    void MenuPictureArrives() {
        AdManager::instance->menuAdImg = std::make_shared<engine::Texture>(2, 2);
        MenuAdPage::instance->SetMenuAdTexture();
        AdManager::instance->StartCoroutine(AdManager::instance->OpenMenuScene(0, true));
    }

    adstest::CallLog log;  // before the networks and the world: both write to it until they are gone
    adstest::FakeAdMob admob{log};
    adstest::FakeUnity unity{log};
    adstest::FakeIronSource ironSource{log};
    engine::ScriptedApplication app;
    RemoteSettings remote;
    std::unique_ptr<bridge::DesktopBridge> androidBridge;  // outlives the world, whose objects listen on it
    SceneServices services;
    WeaponContent weapons;  // none: the boot pages never look at them
    engine::World world;
    std::vector<std::string> loadedScenes;
};

// A test over one run at a time; a test may start further runs on the same store.
class BootTest : public ::testing::Test {
protected:
    BootTest() { engine::Log::SetStderrEnabled(false); }
    ~BootTest() override { engine::Log::SetStderrEnabled(true); }

    BootRun& StartRun(std::function<void(BootRun&)> beforeStart = {}) {
        run.reset();
        run = std::make_unique<BootRun>(store, std::move(beforeStart));
        return *run;
    }
    // A later run: the gift was given in an earlier one.
    BootRun& StartLaterRun(std::function<void(BootRun&)> beforeStart = {}) {
        progress::Set(store, progress::IsGotWelcomeGift, progress::True);
        return StartRun(std::move(beforeStart));
    }

    engine::CapturingSink sink;
    prefs::MemoryStore store;
    std::unique_ptr<BootRun> run;
};

}  // namespace boottest
