#include "ads/XMLReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ads/AdManager.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/WebViewController.h"
#include "ads/WelcomeGiftPage.h"
#include "controllers/Registry.h"
#include "platform/address/Address.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/http/DownloadService.h"
#include "progress/Keys.h"

namespace {

// Names the file in log lines only; the address that is fetched comes from
// AdManager::AllCommonUrl.
constexpr const char* kCommonFile = "allcomman.xml";
constexpr int kMaxMoreGames = 10;  // picture links "mgImgLink1" to "mgImgLink10"

const char* Flag(bool value) {
    return value ? "true" : "false";
}

// The last part of an address, to name the file in log lines.
std::string_view FileName(std::string_view url) {
    // "ads/games.xml" gives "games.xml"; a text without a slash comes back whole. The result is a
    // view into `url`, so it must not outlive that string.
    const size_t slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// ---------------------------------------------------------------- values

// What a number of the common file may be, as the game uses it. A value outside its field's range
// is refused like one that does not parse, before it reaches a timer, the coin balance or a count.
struct Range {
    double low, high;
    const char* unit;  // what the field counts, for the log line
};
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
// Waits on the game clock. None runs backwards, and one of more than a day never ends within a
// session; the bound also keeps -AdDelay and every due time far from the ends of an int.
constexpr Range kSeconds{0, 86400, "seconds"};
// Rating and sharing pay a few hundred coins; a million is no reward a file means.
constexpr Range kCoins{0, 1'000'000, "coins"};
// Level, session and visit numbers count from 1, so 0 matches none: the way a file says "never".
constexpr Range kNumbers{0, kIntMax, "a level, session or visit number"};
// Network codes and page switches are only compared: a code of no network is one not activated and
// a switch that does not hold its own number is off, so every whole number means something.
constexpr Range kAnyWhole{kIntMin, kIntMax, "a whole number"};

enum class Parsed { Number, NotANumber, OutOfRange };

// Published documents write plain digits; the locale never changes how they read. Digits too many
// for the type are a number out of range, not garbage.
template <class T>
Parsed ParseNumber(std::string_view text, const Range& range, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<T>) {
        read = std::from_chars(text.data(), end, value, std::chars_format::general);
    } else {
        read = std::from_chars(text.data(), end, value);
    }
    if (text.empty() || read.ptr != end) return Parsed::NotANumber;
    if (read.ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
    if (read.ec != std::errc() || std::isnan(static_cast<double>(value))) return Parsed::NotANumber;
    if (const double wide = static_cast<double>(value); !(wide >= range.low && wide <= range.high))
        return Parsed::OutOfRange;
    out = value;
    return Parsed::Number;
}

std::string OutOfRange(const Range& range) {
    return "outside " + std::to_string(static_cast<long long>(range.low)) + " to " +
           std::to_string(static_cast<long long>(range.high)) + " (" + range.unit + ")";
}

// Splits at each '_' and keeps empty pieces: "3_5" gives "3" and "5", "3_" gives "3" and "", and
// an empty text gives one empty piece. The result therefore has at least one element, and the
// callers decide whether an empty one is an error. The pieces are views into `text`.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t cut = text.find('_', start);
        // When no '_' is left, `cut` is npos and the length is far too large; substr cuts it down
        // to the end of the text.
        pieces.push_back(text.substr(start, cut - start));
        if (cut == std::string_view::npos) return pieces;
        start = cut + 1;
    }
}

// ---------------------------------------------------------------- links

// A picture link as the file wrote it, made absolute against the file's own address when it is
// relative. That lets the copy shipped with the game, read through a file: address, name its
// pictures without naming a folder of any one machine. A link may not leave the file's family: a
// file served from the web names no file on this machine. A refused link is an empty one.
std::string PictureLink(std::string_view fileUrl, std::string_view attribute, std::string_view link) {
    std::string problem;
    std::string resolved = http::ResolveLink(fileUrl, link, problem);
    if (!problem.empty()) {
        engine::Log::Warning("XMLReader: " + std::string(FileName(fileUrl)) + ": " + std::string(attribute) +
                             "=\"" + std::string(link) + "\" refused: " + problem);
    }
    return resolved;
}

// ---------------------------------------------------------------- reading in order

// Reads the attributes of one file in the published order. The first problem is logged; the
// caller stops there, so everything after it keeps its previous value.
class Reading {
public:
    // `scope` is the element whose children (or, for a null child name, whose own attributes) are read.
    Reading(std::string_view file, pugi::xml_node scope) : file_(file), scope_(scope) {}

    bool Text(const char* element, const char* attribute, std::string& out) const {
        std::optional<std::string_view> value = Value(element, attribute);
        if (!value) return false;
        out = *value;
        return true;
    }
    bool Whole(const char* element, const char* attribute, const Range& range, int& out) const {
        return Number(element, attribute, range, "a whole number", out);
    }
    bool Decimal(const char* element, const char* attribute, const Range& range, float& out) const {
        return Number(element, attribute, range, "a decimal number", out);
    }
    // Clears the list, then appends piece by piece up to the first bad one.
    bool List(const char* element, const char* attribute, const Range& range, std::vector<int>& out) const {
        std::optional<std::string_view> value = Value(element, attribute);
        if (!value) return false;
        out.clear();
        for (std::string_view piece : Pieces(*value)) {
            std::optional<int> number = Piece(element, attribute, *value, piece, range);
            if (!number) return false;
            out.push_back(*number);
        }
        return true;
    }
    // Overwrites the slots from slot 0, one a piece; slots beyond the pieces keep their values.
    template <class Slots>
    bool Overwrite(const char* element, const char* attribute, const Range& range, Slots& out) const {
        std::optional<std::string_view> value = Value(element, attribute);
        if (!value) return false;
        size_t slot = 0;
        for (std::string_view piece : Pieces(*value)) {
            if (slot == out.size()) {
                return Bad(element, attribute, *value,
                           "has more than the " + std::to_string(out.size()) + " values there are slots for");
            }
            std::optional<int> number = Piece(element, attribute, *value, piece, range);
            if (!number) return false;
            out[slot++] = *number;
        }
        return true;
    }
    // The push identifiers: the application's, then the Google project's, joined by '_'.
    bool PushIdentifiers(const char* element, std::string& appId, std::string& projectId) const {
        std::optional<std::string_view> value = Value(element, "onesignal");
        if (!value) return false;
        std::vector<std::string_view> pieces = Pieces(*value);
        if (pieces.size() < 2)
            return Bad(element, "onesignal", *value, "has no '_' between its two identifiers");
        appId = pieces[0];
        projectId = pieces[1];
        return true;
    }

private:
    pugi::xml_node Element(const char* name) const {
        if (!name) return scope_;
        pugi::xml_node element = scope_.child(name);
        if (!element) Stop("<" + std::string(scope_.name()) + "> has no <" + name + ">");
        return element;
    }
    std::optional<std::string_view> Value(const char* element, const char* attribute) const {
        pugi::xml_node node = Element(element);
        if (!node) return std::nullopt;
        pugi::xml_attribute found = node.attribute(attribute);
        if (!found) {
            Stop("<" + std::string(node.name()) + "> has no attribute " + attribute);
            return std::nullopt;
        }
        return std::string_view(found.value());
    }
    template <class T>
    bool Number(const char* element, const char* attribute, const Range& range, const char* kind,
                T& out) const {
        std::optional<std::string_view> value = Value(element, attribute);
        if (!value) return false;
        switch (ParseNumber(*value, range, out)) {
            case Parsed::Number:
                return true;
            case Parsed::NotANumber:
                return Bad(element, attribute, *value, std::string("is not ") + kind);
            case Parsed::OutOfRange:
                return Bad(element, attribute, *value, "is " + OutOfRange(range));
        }
        return false;
    }
    std::optional<int> Piece(const char* element, const char* attribute, std::string_view value,
                             std::string_view piece, const Range& range) const {
        if (piece.empty()) {
            Bad(element, attribute, value, "has an empty piece");
            return std::nullopt;
        }
        int number = 0;
        switch (ParseNumber(piece, range, number)) {
            case Parsed::Number:
                return number;
            case Parsed::NotANumber:
                Bad(element, attribute, value, "has \"" + std::string(piece) + "\", not a whole number");
                break;
            case Parsed::OutOfRange:
                Bad(element, attribute, value, "has \"" + std::string(piece) + "\", " + OutOfRange(range));
                break;
        }
        return std::nullopt;
    }
    bool Bad(const char* element, const char* attribute, std::string_view value,
             const std::string& problem) const {
        Stop(std::string(attribute) + "=\"" + std::string(value) + "\" of <" +
             (element ? element : scope_.name()) + "> " + problem);
        return false;
    }
    void Stop(const std::string& problem) const {
        engine::Log::Warning("XMLReader: " + std::string(file_) + ": " + problem +
                             "; the rest of the file is not read and keeps its values");
    }

    // A view, not a copy: the string behind it must outlive the Reading. The two users pass a
    // constant and a local string declared before it.
    std::string_view file_;
    pugi::xml_node scope_;
};

// The push identifiers reach the notification controller as the files left them, when it starts.
void InitNotifications(const std::string& appId, const std::string& projectId) {
    // Without a controller nothing is started, and the identifiers simply stay in XMLReader's
    // public fields.
    if (controllers::Notifications* notifications = controllers::notifications.get())
        notifications->StartPush(appId, projectId);
}

}  // namespace

// ---------------------------------------------------------------- fetching

void XMLReader::Start() {
    // Neither routine waits for the other, so the files may be applied in either order.
    StartCoroutine("LoadAllCommonXML", LoadAllCommonXML());
    StartCoroutine("LoadMenuAdXML", LoadMenuAdXML());
}

engine::Routine XMLReader::LoadAllCommonXML() {
    if (!AdManager::instance) co_return;
    // Copied, because AdManager may be gone when Fetch returns, and commonAddress_ has to be the
    // address that was really requested.
    const std::string url = AdManager::instance->AllCommonUrl;
    bool fetched = false;
    co_await Fetch(url, "------------------------XML Reader Start", &commonDocument_, &fetched);
    if (!fetched) co_return;
    engine::Log::Info("------------------------ loaded");
    commonAddress_ = url;
    // After a failed parse the document is empty, so this gives an empty node;
    // ReadAllCommonXmlData then logs that and applies nothing.
    MainNode = commonDocument_.child("GameData");
    ReadAllCommonXmlData();
}

engine::Routine XMLReader::LoadMenuAdXML() {
    if (!AdManager::instance) co_return;
    const std::string url = AdManager::instance->MenuAdUrl;
    bool fetched = false;
    co_await Fetch(url, "------------------------MenuAdXML Reader Start", &categoryDocument_, &fetched);
    if (!fetched) co_return;
    engine::Log::Info("------------------------ loaded");
    // Stored before the read, which resolves the picture link against it and takes the file name
    // for its log lines from it.
    categoryAddress_ = url;
    MainMenuAdNode = categoryDocument_.child("games");
    ReadMenuAdXmlData();
}

// Leaves `*fetched` untouched when there is no network, no service or a download error, so the
// caller has to start it at false. `url` is taken by value because it is still needed after the
// wait; `document` and `fetched` must stay alive until the routine ends, as they do in a caller
// that awaits it.
engine::Routine XMLReader::Fetch(std::string url, const char* startLine, pugi::xml_document* document,
                                 bool* fetched) {
    if (!AdManager::instance->isWifi_OR_Data_Availble()) {
        engine::Log::Info("No Internet Connection to get XML data");
        co_return;
    }
    if (!downloads) {
        engine::Log::Warning("XMLReader: the scene gave no download service, so " + url + " is not fetched");
        co_return;
    }
    engine::Log::Info(startLine);
    auto download = downloads->DownloadText(url);
    co_await download;
    if (!download->error().empty()) {
        engine::Log::Warning("---------- error DoSomething");
        co_return;
    }
    *fetched = true;
    const std::string& text = download->text();
    // load_buffer copies the text, so the nodes remain valid after `download` is released.
    if (pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size()); !parsed) {
        // What was read before the error is no document: none of it may be applied.
        document->reset();
        engine::Log::Warning(std::string("----------------Error loading :\n") + parsed.description() +
                             " at byte " + std::to_string(parsed.offset) + " of " + url);
        // ReadMenuAdXmlData starts push at its end, but with no root it returns long before that.
        // A broken category file therefore starts push here, with the identifiers the fields hold
        // at this moment.
        if (document == &categoryDocument_) InitNotifications(OneSignalAppID, GoogleProjectID);
    }
}

// ---------------------------------------------------------------- the common file

void XMLReader::ReadAllCommonXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager) return;
    if (!MainNode) {
        engine::Log::Warning(std::string("XMLReader: ") + kCommonFile +
                             " has no root <GameData>; nothing is read");
        return;
    }
    AdManager& m = *manager;
    const Reading r(kCommonFile, MainNode);
    if (!r.List("PopUpLvls", "RateInLvls", kNumbers, m.RatingPopInLevels)) return;
    if (!r.List("PopUpLvls", "ShareInLvls", kNumbers, m.SharingPopInLevels)) return;
    if (!r.Whole("Coins", "RateCoins", kCoins, m.RateCoins)) return;
    if (!r.Whole("Coins", "ShareCoins", kCoins, m.ShareCoins)) return;
    if (!r.List("DiscountPop", "Menu", kNumbers, m.DiscountPopInMenu)) return;
    if (!r.Overwrite("DiscountPop", "UPLS", kNumbers, m.UnlockPopIn_UP_LS)) return;
    if (!r.List("AdType", "RotationType", kAnyWhole, m.RotationAdsList)) return;
    if (!r.List("AdType", "RotationRewardType", kAnyWhole, m.RotationVideoAdsList)) return;
    m.SetInitialAdIndex();
    if (!r.Text("Desc", "RateDesc", m.RateDesc)) return;
    if (!r.Text("Desc", "ShareDesc", m.ShareDesc)) return;
    if (!r.Decimal("Addelay", "lcaddelay", kSeconds, m.LcAdDelay)) return;
    if (!r.Decimal("Addelay", "lfaddelay", kSeconds, m.LfAdDelay)) return;
    if (!r.Decimal("Addelay", "prelfdelay", kSeconds, m.PreLfAdDelay)) return;
    if (!r.Decimal("Addelay", "upldelay", kSeconds, m.LsAdDelay)) return;
    m.UpgradeAdDelay = m.LsAdDelay;
    if (!r.Whole("Addelay", "Addelay", kSeconds, m.AdDelay)) return;
    m.LastAdShownTime = -m.AdDelay;
    if (!r.Text("shareLink", "urlFB", m.ShareUrl)) return;
    if (!r.Overwrite("AdIn", "pages", kAnyWhole, m.AdInPages)) return;
    if (MainNode.child("Notification") &&
        !r.PushIdentifiers("Notification", OneSignalAppID, GoogleProjectID)) {
        return;
    }
    if (pugi::xml_node moreGames = MainNode.child("moregames")) ReadMoreGames(m, moreGames);
}

// Links are numbered from 1 and may skip numbers; the targets follow the pictures actually found.
void XMLReader::ReadMoreGames(AdManager& m, pugi::xml_node moreGames) {
    MoreGamesNode = moreGames;
    m.MgImgLinkList.clear();
    // Gaps close up: with links 1 and 3 given, the list has two entries, at index 0 and 1, and the
    // loop below asks for targets 1 and 2. A refused link still takes its place, as an empty
    // string.
    for (int i = 1; i <= kMaxMoreGames; ++i) {
        const std::string name = "mgImgLink" + std::to_string(i);
        if (pugi::xml_attribute link = moreGames.attribute(name.c_str()))
            m.MgImgLinkList.push_back(PictureLink(commonAddress_, name, link.value()));
    }
    m.MgLinkToList.clear();
    for (size_t i = 1; i <= m.MgImgLinkList.size(); ++i) {
        if (pugi::xml_attribute target = moreGames.attribute(("mgLinkto" + std::to_string(i)).c_str()))
            m.MgLinkToList.emplace_back(target.value());
    }
    // One empty slot for each picture, sized before the first download starts because DownloadImg
    // checks its index against this list.
    m.MgImgList.assign(m.MgImgLinkList.size(), nullptr);
    // Starts the first picture only; each DownloadImg starts its successor through
    // StartNextPicture.
    if (!m.MgImgLinkList.empty()) StartCoroutine("DownloadImg", DownloadImg(m.MgImgLinkList[0], 0));
}

// ---------------------------------------------------------------- the category file

void XMLReader::ReadMenuAdXmlData() {
    AdManager* manager = AdManager::instance;
    if (!manager) return;
    const std::string file(FileName(categoryAddress_));
    if (!MainMenuAdNode) {
        engine::Log::Warning("XMLReader: " + file + " has no root <games>; nothing is read");
        return;
    }
    // One category file serves many games: each has its own element, the rest share "common".
    pugi::xml_node game = MainMenuAdNode.child(packageIdentifier.c_str());
    // Noted before `game` may be replaced by <common>, because the identifiers below depend on
    // which element was found.
    const bool ownElement = !game.empty();
    if (!ownElement) {
        engine::Log::Info("XMLReader: " + file + ": <" + packageIdentifier + "> not found, reading <common>");
        game = MainMenuAdNode.child("common");
        if (!game) {
            engine::Log::Warning("XMLReader: " + file + ": <games> has no <common> either; nothing is read");
            return;
        }
    }
    AdManager& m = *manager;
    const Reading r(file, game);
    // Identifiers in <common> are ignored, since that element is shared between games. When the
    // game's own element has none, those already in the fields stay.
    if (ownElement && game.attribute("onesignal") &&
        !r.PushIdentifiers(nullptr, OneSignalAppID, GoogleProjectID))
        return;
    // Read into a local, so that MenuAdImgLink receives the resolved address and never the raw
    // link.
    std::string picture;
    if (!r.Text(nullptr, "mimg", picture)) return;
    m.MenuAdImgLink = PictureLink(categoryAddress_, "mimg", picture);
    if (!r.Text(nullptr, "linkto", m.MenuAdLinkTo)) return;
    if (!r.Text(nullptr, "MgLink", m.MgLink)) return;
    if (!r.Text(nullptr, "exitLink", m.ExitLink)) return;
    // Has to follow the reads of MgLink and ExitLink, the links of the two pages preloaded here.
    if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();
    // The link is empty when the file gave none or it was refused; then no picture is requested
    // and the push start below still runs.
    if (!m.MenuAdImgLink.empty()) StartCoroutine("LoadMenuAd", LoadMenuAd());
    InitNotifications(OneSignalAppID, GoogleProjectID);
}

// ---------------------------------------------------------------- pictures

engine::Routine XMLReader::LoadMenuAd() {
    if (!AdManager::instance || !downloads) co_return;
    auto download = downloads->DownloadImage(AdManager::instance->MenuAdImgLink);
    co_await download;
    // Fetched afresh, since a pointer kept from before the wait could refer to a destroyed
    // AdManager.
    AdManager* manager = AdManager::instance;
    if (!manager) co_return;
    if (!download->error().empty()) {
        engine::Log::Info("menuAd not loaded=" + download->error());
        co_return;
    }
    engine::Log::Info(std::string("---------- OpenMenuScene from XML Reader is Menuloaded=") +
                      Flag(manager->IsMenuLoaded));
    manager->menuAdImg = download->texture();
    if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
    // The gift comes before the menu: its closing heads there itself.
    const bool giftShown =
        WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject().activeInHierarchy();
    // Both tests are needed. On a first launch the gift page may still be hidden because it has
    // not been opened yet; the stored mark then keeps the menu from opening ahead of it.
    if (!giftShown && progress::IsTrue(world().prefs(), progress::IsGotWelcomeGift))
        manager->StartCoroutine(manager->OpenMenuScene(0, true));
}

// Fills one slot and starts the next picture. A link that already arrived under another index is
// shared instead of fetched: with links A, B, A, index 2 finds index 0 and takes its picture.
// `url` is a copy, so it does not depend on the link list staying unchanged.
engine::Routine XMLReader::DownloadImg(std::string url, int Index) {
    AdManager* manager = AdManager::instance;
    if (!manager || !downloads || Index < 0 || Index >= static_cast<int>(manager->MgImgList.size()))
        co_return;
    const int found = IsFoundMGLink(Index);
    // Must be set before StartNextPicture, which takes the next index from this field and not from
    // an argument.
    NextMGIndex = Index + 1;
    if (found >= 0) {
        manager->MgImgList[static_cast<size_t>(Index)] = manager->MgImgList[static_cast<size_t>(found)];
        StartNextPicture(*manager);
        co_return;
    }
    auto download = downloads->DownloadImage(std::move(url));
    co_await download;
    manager = AdManager::instance;
    // The slot is checked again because the list belongs to AdManager and may have another size
    // after the wait.
    if (!manager || Index >= static_cast<int>(manager->MgImgList.size())) co_return;
    // Not checked for errors: a picture that did not come is an empty one, and the strip shows it so.
    manager->MgImgList[static_cast<size_t>(Index)] = download->texture();
    StartNextPicture(*manager);
    // The next picture has been started, and a run of copies behind it already done, so
    // NextMGIndex tells whether this was the last download.
    const int pictures = static_cast<int>(manager->MgImgList.size());
    // With links A, B, A and three targets, the download of B at index 1 starts index 2, which is
    // a copy and moves NextMGIndex to 3. Back here 3 >= 3 holds and the strip is built. After
    // index 0 the value was 2, so it was not. IsCreatedMGList prevents a second build.
    if (LCMoreGames* strip = LCMoreGames::instance;
        strip && !strip->IsCreatedMGList && NextMGIndex >= pictures)
        strip->CreateMGList(pictures);
}

void XMLReader::StartNextPicture(const AdManager& m) {
    // A picture without a target link is never fetched.
    const int next = NextMGIndex;
    // This test also ends the chain: after the last of four pictures `next` is 4, which is below
    // neither size, and nothing more is started.
    if (next < static_cast<int>(m.MgLinkToList.size()) && next < static_cast<int>(m.MgImgLinkList.size()))
        StartCoroutine("DownloadImg", DownloadImg(m.MgImgLinkList[static_cast<size_t>(next)], next));
}

int XMLReader::IsFoundMGLink(int Index) const {
    const AdManager* manager = AdManager::instance;
    if (!manager || Index < 0 || Index >= static_cast<int>(manager->MgImgLinkList.size())) return -1;
    const std::string& link = manager->MgImgLinkList[static_cast<size_t>(Index)];
    // The links and the pictures are separate lists, so the shorter one bounds a loop that indexes
    // both.
    const size_t pictures = std::min(manager->MgImgLinkList.size(), manager->MgImgList.size());
    for (size_t j = 0; j < pictures; ++j) {
        // A match counts only if its slot is filled. When the earlier picture did not come, its
        // slot is passed over and the caller downloads the link itself. `Index` is skipped so that
        // a picture never matches itself.
        if (static_cast<int>(j) != Index && manager->MgImgLinkList[j] == link && manager->MgImgList[j]) {
            return static_cast<int>(j);
        }
    }
    return -1;
}
