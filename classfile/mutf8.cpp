/*
 * Converts text between UTF-8 and the modified UTF-8 of class files, in both directions. Each
 * conversion takes the leading run of plain ASCII whole, then goes on by code point or by 16-bit
 * unit from where that run ended. Going out, malformed input is replaced and the conversion
 * carries on; coming in, a malformed sequence ends it with false, and only unpaired surrogates are
 * replaced. The length function walks the text just as the writer does, so the two must change
 * together.
 */
#include "classfile/mutf8.h"

namespace zantro {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Reads one code point of UTF-8 at i; advances i. Malformed input yields U+FFFD and skips one byte.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size(). Every path moves i forward by at least one byte, which
    // is what ends the callers' loops.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else {
        ++i;
        return kReplacement;
    }
    // The last byte needed lies at i + extra. For a text of just E2 82, i is 0, extra is 2 and the
    // size is 2, so E2 gives one U+FFFD and the leftover 82, which is no lead byte, gives another.
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, values past U+10FFFF and encoded surrogates are refused: C0 80 decodes to 0,
    // below the two-byte minimum of 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

void putUnit(std::vector<uint8_t>& out, uint32_t unit) {
    // Zero is kept out of the one-byte branch and falls to the next one, which writes C0 80, so
    // the output holds no zero byte.
    if (unit != 0 && unit < 0x80) {
        out.push_back(static_cast<uint8_t>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
    }
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Plain ASCII without NUL reads the same in both forms.
size_t plainAsciiPrefix(const uint8_t* bytes, size_t count) {
    size_t i = 0;
    while (i < count && bytes[i] != 0 && bytes[i] < 0x80) ++i;
    return i;
}

}  // namespace

void appendModifiedUtf8(std::string_view utf8, std::vector<uint8_t>& out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    size_t i = plainAsciiPrefix(bytes, utf8.size());
    out.insert(out.end(), bytes, bytes + i);
    while (i < utf8.size()) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600, which splits into 0x3D and 0x200: the halves D83D and
            // DE00, three bytes each.
            uint32_t v = cp - 0x10000;
            putUnit(out, 0xD800 | (v >> 10));
            putUnit(out, 0xDC00 | (v & 0x3FF));
        } else {
            putUnit(out, cp);
        }
    }
}

std::vector<uint8_t> toModifiedUtf8(std::string_view utf8) {
    std::vector<uint8_t> out;
    // A lower bound, since no sequence gets shorter; NUL, malformed bytes and characters beyond
    // U+FFFF make the result longer.
    out.reserve(utf8.size());
    appendModifiedUtf8(utf8, out);
    return out;
}

size_t modifiedUtf8Length(std::string_view utf8) {
    size_t i = plainAsciiPrefix(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
    size_t length = i;
    while (i < utf8.size()) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp == 0) length += 2;
        else if (cp < 0x80) length += 1;
        else if (cp < 0x800) length += 2;
        else if (cp < 0x10000) length += 3;
        else length += 6;
    }
    return length;
}

namespace {

bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads one 16-bit unit of modified UTF-8 at i; false for a malformed sequence.
bool nextUnit(const uint8_t* bytes, size_t count, size_t& i, uint32_t& unit) {
    uint8_t c = bytes[i];
    // A raw zero byte is malformed here, because this form writes NUL as C0 80.
    if (c == 0) return false;
    if (c < 0x80) {
        unit = c;
        ++i;
        return true;
    }
    if ((c & 0xE0) == 0xC0) {
        if (i + 1 >= count || (bytes[i + 1] & 0xC0) != 0x80) return false;
        unit = ((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
        i += 2;
        return true;
    }
    if ((c & 0xF0) == 0xE0) {
        if (i + 2 >= count || (bytes[i + 1] & 0xC0) != 0x80 || (bytes[i + 2] & 0xC0) != 0x80) return false;
        unit = ((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
        i += 3;
        return true;
    }
    return false;
}

}  // namespace

bool fromModifiedUtf8(const uint8_t* bytes, size_t count, std::string& out) {
    size_t i = plainAsciiPrefix(bytes, count);
    out.assign(reinterpret_cast<const char*>(bytes), i);
    uint32_t high = 0;  // a high surrogate waiting for its low half
    while (i < count) {
        uint32_t u = 0;
        if (!nextUnit(bytes, count, i, u)) return false;
        if (high != 0) {
            if (isLowSurrogate(u)) {
                // Undoes the split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
                appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
                high = 0;
                continue;
            }
            // The unit just read is not used up by this; it is still handled below and may itself
            // be a new high half.
            appendUtf8(out, kReplacement);  // a lone surrogate has no UTF-8 form
            high = 0;
        }
        if (isHighSurrogate(u)) high = u;
        else if (isLowSurrogate(u)) appendUtf8(out, kReplacement);
        else appendUtf8(out, u);
    }
    if (high != 0) appendUtf8(out, kReplacement);
    return true;
}

}  // namespace zantro
