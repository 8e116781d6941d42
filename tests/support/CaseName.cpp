/*
 * Turns test descriptions, texts and numbers into names made of ASCII letters, digits and
 * underscores. caseName folds punctuation into single underscores, while spelledName writes each
 * such byte out through wordFor or, where that returns null, as hex. numberName formats its value
 * and hands the text to spelledName.
 */
#include "support/CaseName.h"

#include <charconv>

namespace orvane::test {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const char* wordFor(char c) {
    switch (c) {
        case ' ':
            return "space";
        case '\t':
            return "tab";
        case '\r':
            return "cr";
        case '\n':
            return "lf";
        case '.':
            return "dot";
        case ',':
            return "comma";
        case '-':
            return "minus";
        case '+':
            return "plus";
        case '=':
            return "equals";
        case '/':
            return "slash";
        case '\\':
            return "backslash";
        case ':':
            return "colon";
        case ';':
            return "semicolon";
        case '*':
            return "star";
        case '?':
            return "question";
        case '[':
            return "open";
        case ']':
            return "close";
        case '\'':
            return "quote";
        case '"':
            return "dquote";
        case '_':
            return "underscore";
        default:
            return nullptr;
    }
}

}  // namespace

std::string caseName(std::string_view description) {
    std::string name;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        // A minus counts as a sign only before a digit and not right after a letter or digit: "-5"
        // gives "minus_5", but "1-5" gives "1_5".
        const bool sign = c == '-' && i + 1 < description.size() && description[i + 1] >= '0' &&
                          description[i + 1] <= '9' &&
                          (i == 0 || !isAsciiAlnum(description[i - 1]));
        if (isAsciiAlnum(c)) {
            name += c;
        } else if (sign) {
            if (!name.empty() && name.back() != '_') name += '_';
            name += "minus_";
        } else if (name.empty() || name.back() != '_') {
            name += '_';
        }
    }
    return name.empty() ? "empty" : name;
}

std::string numberName(double value) {
    char buf[64];
    // The shortest round-trip text of a double always fits in 64 characters, so the error code is
    // not looked at. No NUL is written, hence the length from the end pointer.
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return spelledName(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

std::string spelledName(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    // True after a word or hex code, so that the next letter or digit is set off by '_': "1.5"
    // gives "1_dot_5".
    bool afterWord = false;
    for (const char c : text) {
        if (isAsciiAlnum(c)) {
            if (afterWord) name += '_';
            name += c;
            afterWord = false;
            continue;
        }
        if (!name.empty()) name += '_';
        if (const char* word = wordFor(c)) {
            name += word;
        } else {
            // Unsigned, because a negative char would shift to a negative index into kHex.
            const auto byte = static_cast<unsigned char>(c);
            name += 'x';
            name += '_';
            name += kHex[byte >> 4];
            name += kHex[byte & 15];
        }
        afterWord = true;
    }
    return name.empty() ? "empty" : name;
}

}  // namespace orvane::test
