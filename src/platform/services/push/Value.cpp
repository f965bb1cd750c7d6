#include "platform/services/push/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace push {

namespace {

// Deeper than any request of ours; a hostile text must not run the stack out.
constexpr int kMaxDepth = 64;

void WriteText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void WriteNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";  // JSON has no infinities
        return;
    }
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, error == std::errc() ? end : buffer);
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<Value> Document() {
        std::optional<Value> value = Any(0);
        SkipSpace();
        if (value && at_ != text_.size()) return Fail("text after the value");
        return value;
    }
    const std::string& problem() const { return problem_; }

private:
    std::nullopt_t Fail(const std::string& what) {
        if (problem_.empty()) problem_ = what + " at character " + std::to_string(at_ + 1);
        return std::nullopt;
    }
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<Value> Any(int depth) {
        if (depth > kMaxDepth) return Fail("values nested too deep");
        SkipSpace();
        if (at_ == text_.size()) return Fail("a value expected");
        char c = text_[at_];
        if (c == '{') return Members(depth);
        if (c == '[') return Items(depth);
        if (c == '"') {
            std::optional<std::string> text = Text();
            if (!text) return std::nullopt;
            return Value(std::move(*text));
        }
        if (Word("true")) return Value(true);
        if (Word("false")) return Value(false);
        if (Word("null")) return Value();
        return Number();
    }

    std::optional<Value> Members(int depth) {
        ++at_;
        Value::Object members;
        if (Take('}')) return Value(std::move(members));
        do {
            SkipSpace();
            if (at_ == text_.size() || text_[at_] != '"') return Fail("a key in quotes expected");
            std::optional<std::string> key = Text();
            if (!key) return std::nullopt;
            if (!Take(':')) return Fail("':' expected");
            std::optional<Value> value = Any(depth + 1);
            if (!value) return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*value));
        } while (Take(','));
        if (!Take('}')) return Fail("',' or '}' expected");
        return Value(std::move(members));
    }

    std::optional<Value> Items(int depth) {
        ++at_;
        Value::Array items;
        if (Take(']')) return Value(std::move(items));
        do {
            std::optional<Value> value = Any(depth + 1);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        } while (Take(','));
        if (!Take(']')) return Fail("',' or ']' expected");
        return Value(std::move(items));
    }

    std::optional<Value> Number() {
        size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() &&
               std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos)
            ++at_;
        double number = 0;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, number);
        if (at_ == start || error != std::errc() || end != text_.data() + at_) {
            at_ = start;
            return Fail("a value expected");
        }
        return Value(number);
    }

    std::optional<unsigned> Hex4() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        unsigned code = 0;
        auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        if (error != std::errc() || end != text_.data() + at_ + 4) return std::nullopt;
        at_ += 4;
        return code;
    }

    std::optional<std::string> Text() {
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a text");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) break;
            char escape = text_[at_++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::optional<unsigned> code = Hex4();
                    if (!code) return Fail("four hexadecimal digits expected after \\u");
                    // A surrogate pair spells one character beyond the first 65536.
                    if (*code >= 0xD800 && *code < 0xDC00 && Word("\\u")) {
                        std::optional<unsigned> low = Hex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) return Fail("a broken surrogate pair");
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    AppendUtf8(out, *code);
                    break;
                }
                default:
                    return Fail(std::string("an unknown escape \\") + escape);
            }
        }
        return Fail("a text without its closing quote");
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string problem_;
};

}  // namespace

const Value* Value::Find(std::string_view key) const {
    const Object* members = AsObject();
    if (!members) return nullptr;
    for (const auto& [name, value] : *members) {
        if (name == key) return &value;
    }
    return nullptr;
}

Value& Value::Set(std::string key, Value value) {
    if (!AsObject()) data_ = Object{};
    Object& members = std::get<Object>(data_);
    for (auto& [name, member] : members) {
        if (name == key) {
            member = std::move(value);
            return member;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

std::string Value::Serialize() const {
    std::string out;
    Write(out);
    return out;
}

void Value::Write(std::string& out) const {
    if (IsNull()) {
        out += "null";
    } else if (const bool* flag = AsBool()) {
        out += *flag ? "true" : "false";
    } else if (const double* number = AsNumber()) {
        WriteNumber(out, *number);
    } else if (const std::string* text = AsText()) {
        WriteText(out, *text);
    } else if (const Array* items = AsArray()) {
        out += '[';
        for (size_t i = 0; i < items->size(); ++i) {
            if (i > 0) out += ',';
            (*items)[i].Write(out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [name, member] : std::get<Object>(data_)) {
            if (!first) out += ',';
            first = false;
            WriteText(out, name);
            out += ':';
            member.Write(out);
        }
        out += '}';
    }
}

std::optional<Value> Value::Parse(std::string_view text, std::string* problem) {
    Parser parser(text);
    std::optional<Value> value = parser.Document();
    if (!value && problem) *problem = parser.problem();
    return value;
}

}  // namespace push
