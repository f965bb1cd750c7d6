/*
 * Turns the settings held by an AdManager into readable text. Small helpers each write one kind of
 * value, such as a number, a list, a quoted text or a picture, and DescribeAdSettings pairs their
 * results with the setting names and joins the lines. It reads the manager without changing it and
 * keeps nothing between calls, so the text shows the settings as they are at that moment.
 */
#include "ads/AdSettingsDump.h"

#include <charconv>
#include <memory>
#include <vector>

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"

namespace {

template <class T>
std::string Number(T value) {
    // Without a format, to_chars writes the shortest text that reads back as the same value: 0.5
    // gives "0.5", where std::to_string would give "0.500000". The buffer has room for that form
    // of any float or double, so ec is not consulted.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

template <class Values>
std::string List(const Values& values) {
    std::string out = "[";
    for (const auto& value : values) {
        // A length above 1 means an element already follows the bracket, so {4, 9} gives "[4, 9]"
        // and an empty list "[]".
        if (out.size() > 1) out += ", ";
        out += std::to_string(value);
    }
    return out + "]";
}

// Quotes and backslashes escaped, and line breaks as \n, so that every setting stays on its line.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            // Backslashes are escaped as well, so a backslash followed by n in a setting stays
            // distinct from a real line break.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

std::string Texts(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) {
        if (out.size() > 1) out += ", ";
        out += Quoted(text);
    }
    return out + "]";
}

std::string Picture(const std::shared_ptr<engine::Texture>& picture) {
    // Null entries still print, so a picture's place in the list matches its index.
    if (!picture) return "none";
    return std::to_string(picture->width) + " x " + std::to_string(picture->height);
}

std::string Pictures(const std::vector<std::shared_ptr<engine::Texture>>& pictures) {
    std::string out = "[";
    for (const auto& picture : pictures) {
        if (out.size() > 1) out += ", ";
        out += Picture(picture);
    }
    return out + "]";
}

}  // namespace

std::string DescribeAdSettings(const AdManager& m) {
    // The array takes its size from the entries, and their order is the output order, so a new
    // setting needs just one entry in the right place.
    const std::pair<const char*, std::string> lines[] = {
        {"RatingPopInLevels", List(m.RatingPopInLevels)},
        {"SharingPopInLevels", List(m.SharingPopInLevels)},
        {"RateCoins", std::to_string(m.RateCoins)},
        {"ShareCoins", std::to_string(m.ShareCoins)},
        {"DiscountPopInMenu", List(m.DiscountPopInMenu)},
        {"UnlockPopIn_UP_LS", List(m.UnlockPopIn_UP_LS)},
        {"RotationAdsList", List(m.RotationAdsList)},
        {"RotationVideoAdsList", List(m.RotationVideoAdsList)},
        {"AdIndexAtRAdsList", std::to_string(m.AdIndexAtRAdsList)},
        {"AdIndexAtVideoRAdsList", std::to_string(m.AdIndexAtVideoRAdsList)},
        {"RateDesc", Quoted(m.RateDesc)},
        {"ShareDesc", Quoted(m.ShareDesc)},
        {"LcAdDelay", Number(m.LcAdDelay)},
        {"LfAdDelay", Number(m.LfAdDelay)},
        {"PreLfAdDelay", Number(m.PreLfAdDelay)},
        {"LsAdDelay", Number(m.LsAdDelay)},
        {"UpgradeAdDelay", Number(m.UpgradeAdDelay)},
        {"AdDelay", std::to_string(m.AdDelay)},
        {"LastAdShownTime", Number(m.LastAdShownTime)},
        {"ShareUrl", Quoted(m.ShareUrl)},
        {"AdInPages", List(m.AdInPages)},
        {"MgImgLinkList", Texts(m.MgImgLinkList)},
        {"MgLinkToList", Texts(m.MgLinkToList)},
        {"MgImgList", Pictures(m.MgImgList)},
        {"MenuAdImgLink", Quoted(m.MenuAdImgLink)},
        {"MenuAdLinkTo", Quoted(m.MenuAdLinkTo)},
        {"MgLink", Quoted(m.MgLink)},
        {"ExitLink", Quoted(m.ExitLink)},
        {"menuAdImg", Picture(m.menuAdImg)},
    };
    std::string out;
    for (const auto& [name, value] : lines)
        out += std::string(name) + " = " + value + "\n";
    return out;
}
