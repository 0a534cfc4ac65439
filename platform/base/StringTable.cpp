/*
 * Reads a table of texts into a map from one of two forms. parse() picks the property-list route
 * or the hand-written StringsReader by marks in the text, and both hand back a whole map or
 * nothing, so entries read before a syntax error never reach a table. StringsReader keeps one
 * position that moves only forward: readAll() loops over key, '=', value and ';', and its helpers
 * skip, test or consume characters from there.
 */
#include "platform/base/StringTable.h"

#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"

#include <cctype>

namespace base {

namespace {

// The lead byte tells the length and each later byte carries six bits: U+00E9 is below 0x800, so
// it becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// A hand-written reader for the text form; it never reads past the end, whatever the input.
class StringsReader {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit StringsReader(const std::string& text) : text_(text) {}

    std::optional<std::map<std::string, std::string>> readAll()
    {
        std::map<std::string, std::string> entries;
        for (;;) {
            if (!skipSpaceAndComments())
                return std::nullopt;
            // The end is accepted only here, between entries; text holding nothing but space and
            // comments gives an empty map, not a failure.
            if (atEnd())
                return entries;
            auto key = readQuoted();
            if (!key || !skipSpaceAndComments() || !take('='))
                return std::nullopt;
            if (!skipSpaceAndComments())
                return std::nullopt;
            auto value = readQuoted();
            if (!value || !skipSpaceAndComments() || !take(';'))
                return std::nullopt;
            // A key given twice keeps its last value.
            entries[*key] = *value;
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Past the end this gives '\0', which the text may also hold, so take() asks atEnd() as well.
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    bool take(char expected)
    {
        if (peek() != expected || atEnd())
            return false;
        ++pos_;
        return true;
    }

    // False on an unterminated block comment.
    bool skipSpaceAndComments()
    {
        for (;;) {
            while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
                ++pos_;
            if (peek() == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n')
                    ++pos_;
            } else if (peek() == '/' && peek(1) == '*') {
                auto end = text_.find("*/", pos_ + 2);
                if (end == std::string::npos)
                    return false;
                pos_ = end + 2;
            } else {
                return true;
            }
        }
    }

    // Needs exactly the given number of digits: for four, "00e9" gives 14 * 16 + 9 = 233, while
    // "e9" before a quote fails.
    std::optional<char32_t> readHex(int digits)
    {
        char32_t code = 0;
        for (int i = 0; i < digits; ++i) {
            char c = peek();
            if (atEnd() || !std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            code = code * 16 + char32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
            ++pos_;
        }
        return code;
    }

    std::optional<std::string> readQuoted()
    {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (!atEnd()) {
            char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            char escaped = text_[pos_++];
            switch (escaped) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'U':
            case 'u': {
                // Half of a surrogate pair is no character by itself and has no valid UTF-8 form,
                // so it fails the whole read.
                auto code = readHex(4);
                if (!code || (*code >= 0xD800 && *code <= 0xDFFF))
                    return std::nullopt;
                appendUtf8(out, *code);
                break;
            }
            // Covers \" and \\, and lets an unknown escape stand for its own character: \q gives
            // q.
            default: out += escaped; break;
            }
        }
        return std::nullopt;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

// Entries whose value is not a string are left out without failing the rest.
std::optional<std::map<std::string, std::string>> entriesOfPropertyList(const std::string& text)
{
    auto value = PropertyList::parse(text);
    auto dictionary = value ? value->as<PropertyDictionary>() : nullptr;
    if (!dictionary)
        return std::nullopt;
    std::map<std::string, std::string> entries;
    for (const auto& [key, item] : *dictionary) {
        if (auto text = item.string())
            entries[key] = *text;
    }
    return entries;
}

bool looksLikePropertyList(const std::string& text)
{
    // The binary mark counts only at the very start, the XML one anywhere, since a declaration may
    // precede it.
    return text.rfind("bplist", 0) == 0 || text.find("<plist") != std::string::npos;
}

} // namespace

std::optional<StringTable> StringTable::parse(const std::string& text)
{
    auto entries = looksLikePropertyList(text) ? entriesOfPropertyList(text) : StringsReader(text).readAll();
    if (!entries)
        return std::nullopt;
    StringTable table;
    table.entries_ = std::move(*entries);
    return table;
}

std::optional<StringTable> StringTable::readFile(const std::string& path)
{
    auto text = FileManager::contentsAtPath(path);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

std::optional<std::string> StringTable::lookup(const std::string& key) const
{
    auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

} // namespace base
