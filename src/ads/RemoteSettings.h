#pragma once

#include <string>

#include "ads/AdManager.h"
#include "platform/services/http/Limits.h"

// The folder of the copy of the advertisement configuration that ships under assets/remote/,
// as a file: address ending in '/'. Built from the assets folder the game found, so no file names a
// folder of one machine. The driver defines it (app/Config.cpp): it is the one that knows where that is.
std::string EmbeddedRemoteBase();

// Where the advertisement configuration comes from and which parts of it are this game's.
struct RemoteSettings {
    std::string baseUrl = EmbeddedRemoteBase();           // folder of "allcomman.xml" and the category files
    std::string packageIdentifier = "com.commando.game";  // this game's element in its category file
    AdManager::GameCategory gameCategory = AdManager::GameCategory::Action;  // picks the category file
    http::Limits limits;  // of every download: both files and the pictures
};
