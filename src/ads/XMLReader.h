#pragma once

#include <pugixml.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class AdManager;

namespace http {
class DownloadService;
}

// Fetches the two remote configuration files once, when the game starts, and
// writes what they say into AdManager: the common file "allcomman.xml"
// (rotation, page switches, delays, popup levels, coins, texts, more-games
// pictures) and the category file of AdManager.Game_Category (the menu
// advertisement, the more-games and exit links, per game the push
// identifiers). Then it downloads the menu advertisement picture and the
// more-games pictures. No retry and no cache: until a file has been read, the
// defaults stay in force.
//
// Both files are read in the order their values are listed; the first
// missing element or attribute, unparsable number, number outside what its
// field can mean (a negative delay, a pause of more than a day), empty list
// piece or value beyond a fixed array's slots ends the reading, so what came
// before it stays applied and the rest keeps its previous value. A picture link may be
// relative to the file that gives it, so that the copy shipped with the game
// can name its own pictures; a link that leaves its file's family (a file:
// link in a file served over http) is refused with a log line.
//
// It lives on a boot-scene object that survives scene changes: the menu may
// open before the more-games pictures have all arrived.
class XMLReader : public engine::Component {
public:
    // ------------------------------------------------------------ set by the scene
    http::DownloadService* downloads = nullptr;  // fetches both files and the pictures; null: nothing is
    std::string packageIdentifier;               // this game's element in the category file (configuration)

    // ------------------------------------------------------------ what has been read
    pugi::xml_node MainNode;        // root "GameData" of the common file; empty until it has been read
    pugi::xml_node MainMenuAdNode;  // root "games" of the category file; likewise
    pugi::xml_node MoreGamesNode;   // "moregames" of the common file, when it has one
    int NextMGIndex = 0;            // index of the next more-games picture to fetch
    // The push-service identifiers as the last file left them ("onesignal": the application, then the
    // Google project), until the notification controller exists to take them.
    std::string OneSignalAppID, GoogleProjectID;

    // ------------------------------------------------------------ the two files, side by side from Start
    engine::Routine LoadAllCommonXML();  // AdManager.AllCommonUrl
    engine::Routine LoadMenuAdXML();     // AdManager.MenuAdUrl
    void ReadAllCommonXmlData();         // applies MainNode
    void ReadMenuAdXmlData();            // applies MainMenuAdNode

    // ------------------------------------------------------------ pictures
    engine::Routine LoadMenuAd();  // AdManager.MenuAdImgLink; the menu opens as soon as it is here
    // More-games picture `Index`, then the next one while there are target links.
    engine::Routine DownloadImg(std::string url, int Index);
    // The lowest other index with the same picture link whose picture is here already, or -1.
    int IsFoundMGLink(int Index) const;

protected:
    void Start() override;

private:
    // Steps shared by both files: network check, the GET, the parse. `fetched` tells whether a
    // response came (parsed or not) and so is to be applied. Needs AdManager::instance.
    engine::Routine Fetch(std::string url, const char* startLine, pugi::xml_document* document,
                          bool* fetched);
    void ReadMoreGames(AdManager& m, pugi::xml_node moreGames);
    void StartNextPicture(const AdManager& m);

    pugi::xml_document commonDocument_;    // MainNode and MoreGamesNode point into it
    pugi::xml_document categoryDocument_;  // MainMenuAdNode points into it
    std::string commonAddress_;            // where each file came from: relative picture links start there
    std::string categoryAddress_;
};
