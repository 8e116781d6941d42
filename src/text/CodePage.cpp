#include "CodePage.h"

#include <algorithm>
#include <cerrno>

#include "Utf8.h"

namespace orvane::text {

Iconv::Iconv(const std::string& to, const std::string& from)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

Iconv::~Iconv() {
    if (ok()) iconv_close(cd_);
}

int Iconv::append(const char*& in, std::size_t& inLeft, std::string& out) {
    for (;;) {
        const std::size_t used = out.size();
        const std::size_t room = std::max<std::size_t>(inLeft + inLeft / 2, 64);
        out.resize(used + room);
        char* outp = out.data() + used;
        std::size_t outLeft = room;
        std::size_t r;
        if (in == nullptr) {
            r = iconv(cd_, nullptr, nullptr, &outp, &outLeft);
        } else {
            char* inp = const_cast<char*>(in);
            r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
            in = inp;
        }
        const int err = r == static_cast<std::size_t>(-1) ? errno : 0;
        out.resize(out.size() - outLeft);
        if (err != E2BIG) return err;
    }
}

bool isUtf8Name(std::string_view name) {
    std::string letters;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        letters.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return letters == "UTF8";
}

bool keepsAscii(const std::string& name) {
    Iconv to(name, "UTF-8");
    Iconv from("UTF-8", name);
    if (!to.ok() || !from.ok()) return false;
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    std::string there;
    const char* in = ascii.data();
    std::size_t left = ascii.size();
    if (to.append(in, left, there) != 0 || there != ascii) return false;
    std::string back;
    in = there.data();
    left = there.size();
    if (from.append(in, left, back) != 0 || back != ascii) return false;
    // A code page with shift states (ISO-2022-JP, UTF-7, HZ) reads plain ASCII bytes as other
    // characters after an escape or a shift: a report's "\x1b$B" would turn its table into
    // text without a data point. It does not keep ASCII either.
    for (const std::string_view probe : {std::string_view("\x1b$BAB\x1b(B"),
                                         std::string_view("+AGE-"), std::string_view("~{AB~}")}) {
        Iconv reader("UTF-8", name);
        std::string read;
        in = probe.data();
        left = probe.size();
        if (!reader.ok() || reader.append(in, left, read) != 0 || read != probe) return false;
    }
    return true;
}

void resetShiftState(Iconv& cd, std::string& out) {
    if (!cd.ok()) return;
    const char* reset = nullptr;
    std::size_t none = 0;
    cd.append(reset, none, out);
}

namespace {

// Non-ASCII characters (a run of complete UTF-8 sequences) through `cd`, "?" for every character
// that the code page cannot represent. The "?" also goes through the converter so that a code
// page with shift states stays consistent.
void convertRun(Iconv& cd, std::string_view run, std::string& out) {
    const char* in = run.data();
    std::size_t inLeft = run.size();
    while (inLeft > 0) {
        if (cd.append(in, inLeft, out) == 0) break;
        bool valid = false;
        const std::size_t skip =
            utf8Sequence(reinterpret_cast<const unsigned char*>(in),
                         reinterpret_cast<const unsigned char*>(in + inLeft), valid);
        const char* mark = "?";
        std::size_t markLeft = 1;
        if (cd.append(mark, markLeft, out) != 0) out.push_back('?');
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
}

}  // namespace

void utf8ToCodePage(Iconv& cd, std::string_view text, std::string& out) {
    while (!text.empty()) {
        const std::size_t ascii = asciiRun(text);
        out.append(text.substr(0, ascii));
        text.remove_prefix(ascii);
        if (text.empty()) break;
        std::size_t n = 0;
        while (n < text.size() && static_cast<unsigned char>(text[n]) >= 0x80) ++n;
        if (cd.ok()) {
            convertRun(cd, text.substr(0, n), out);
            resetShiftState(cd, out);
        } else {
            // A code page is checked before it is used, so this is a resource failure (too many
            // open descriptors or no memory): mark every character of the run.
            const auto* p = reinterpret_cast<const unsigned char*>(text.data());
            const auto* end = p + n;
            while (p < end) {
                bool valid = false;
                p += utf8Sequence(p, end, valid);
                out.push_back('?');
            }
        }
        text.remove_prefix(n);
    }
}

std::size_t codePageToUtf8(Iconv& cd, std::string_view bytes, std::string& out, bool final) {
    if (!cd.ok()) {
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else {
                out.append(kReplacement);
            }
        }
        return bytes.size();
    }
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        const int err = cd.append(in, inLeft, out);
        if (err == 0) break;
        if (err == EINVAL) {  // a character cut off at the end
            if (!final) return bytes.size() - inLeft;
            out.append(kReplacement);
            break;
        }
        out.append(kReplacement);
        ++in;
        --inLeft;
    }
    return bytes.size();
}

}  // namespace orvane::text
