#pragma once

#include <string>

class AdManager;

// Every setting of the ad manager that the remote configuration writes, one a line as
// "name = value", in the order the files give them: lists as [1, 2], texts in quotes, pictures as
// their size or "none". For the driver's `dump config`.
std::string DescribeAdSettings(const AdManager& manager);
