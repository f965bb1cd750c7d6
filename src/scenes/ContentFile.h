#pragma once

#include <toml++/toml.h>

#include <string>
#include <utility>

#include "scenes/Content.h"

// Parses one content text; a text that does not parse, or that holds a NaN or
// an infinite number anywhere, throws ContentError naming the file, the line
// or the field, and the problem.
toml::table ParseContent(const ContentText& content);

// Complaints about one content file: each throws ContentError naming the file,
// the field, its line when the field is there at all, and the problem.
class ContentProblems {
public:
    explicit ContentProblems(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& field, const toml::node* node,
                           const std::string& problem) const;

private:
    std::string file_;
};
