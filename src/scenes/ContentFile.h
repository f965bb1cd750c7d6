#pragma once

#include <toml++/toml.h>

#include "scenes/Content.h"

// Parses one content text; a text that does not parse, or that holds a NaN or
// an infinite number anywhere, throws ContentError naming the file, the line
// or the field, and the problem.
toml::table ParseContent(const ContentText& content);
