#pragma once

#include <string_view>

namespace push {

// A GUID as the push service writes its application ids: 8-4-4-4-12 hexadecimal digits.
bool IsGuid(std::string_view text);

}  // namespace push
