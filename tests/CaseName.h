#pragma once

#include <cctype>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// A parameterised case's name made of the words of `text`, each capitalised,
// with everything but letters and digits dropped: "missions (line 1): must be
// a list" names the case MissionsLine1MustBeAList.
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// A number as a case name can hold it: "Minus4" for -4, "0_5" for 0.5.
inline std::string CaseNumber(double value) {
    std::ostringstream text;
    text << std::setprecision(12) << (value < 0 ? -value : value);
    std::string digits = text.str();
    for (char& c : digits) {
        if (c == '.') c = '_';
    }
    return (value < 0 ? "Minus" : "") + digits;
}

}  // namespace testsupport
