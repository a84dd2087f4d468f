#include "compiler/context/keywords.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/strings.h"

namespace zantro {

namespace {

constexpr KeywordText kKeywords[] = {
    {"ubound", BK_UBOUND}, {"lbound", BK_LBOUND}, {"cast", BK_DIRECTCAST}, {"isclass", BK_ISCLASS},
    {"null", BK_NULL}, {"nothing", BK_NOTHING}, {"new", BK_NEW}, {"true", BK_TRUE}, {"false", BK_FALSE},
    {"import", BK_IMPORT}, {"synchronized", BK_SYNCHRONIZED}, {"private", BK_PRIVATE}, {"public", BK_PUBLIC},
    {"native", BK_NATIVE}, {"global", BK_GLOBAL}, {"abstract", BK_ABSTRACT}, {"protected", BK_PROTECTED},
    {"friend", BK_FRIEND}, {"static", BK_STATIC}, {"winapi", BK_DECLARE}, {"lib", BK_LIB}, {"alias", BK_ALIAS},
    {"option", BK_OPTION}, {"implements", BK_IMPELENTS},
    {"event", BK_EVENT}, {"property", BK_PROPERTY}, {"sub", BK_SUB}, {"function", BK_FUNCTION}, {"type", BK_TYPE},
    {"enum", BK_ENUM}, {"byjava", BK_BYJAVA}, {"byval", BK_BYVAL}, {"byref", BK_BYREF},
    {"paramarray", BK_PARAMARRAY}, {"optional", BK_OPTIONAL}, {"strict", BK_STRICT}, {"with", BK_WITH},
    {"compare", BK_COMPARE}, {"sync", BK_SYNC}, {"explicit", BK_EXPLICIT}, {"dim", BK_DIM}, {"const", BK_CONST},
    {"for", BK_FOR}, {"do", BK_DO}, {"loop", BK_LOOP}, {"wend", BK_WEND}, {"each", BK_EACH}, {"in", BK_IN},
    {"next", BK_NEXT}, {"else", BK_ELSE}, {"elseif", BK_ELSEIF}, {"if", BK_IF}, {"case", BK_CASE},
    {"end", BK_END}, {"exit", BK_EXIT}, {"while", BK_WHILE}, {"until", BK_UNTIL}, {"to", BK_TO},
    {"step", BK_STEP}, {"preserve", BK_PRESERVE}, {"as", BK_AS}, {"withevents", BK_WITHEVENTS},
    {"call", BK_CALL}, {"throw", BK_THROW}, {"set", BK_SET}, {"let", BK_LET}, {"get", BK_GET},
    {"raiseevent", BK_RAISEEVENT}, {"redim", BK_REDIM}, {"erase", BK_ERASE}, {"select", BK_SELECT},
    {"goto", BK_GOTO}, {"then", BK_THEN}, {"on", BK_ON}, {"error", BK_ERROR}, {"resume", BK_RESUME},
    {"(", BK_V_CLIP_L}, {")", BK_V_CLIP_R}, {",", BK_V_COMMA}, {".", BK_V_DOT}, {"=", BK_V_EQUAL},
    {"and", BK_V_AND}, {"xor", BK_V_XOR}, {"or", BK_V_OR}, {"not", BK_V_NOT},
    {"<", BK_V_LESS}, {">", BK_V_LARGER}, {"<=", BK_V_LESS_EQUAL}, {">=", BK_V_LARGER_EQUAL},
    {"<>", BK_V_UNEQUAL}, {"&", BK_V_AMPERSAND}, {"+", BK_V_PLUS}, {"-", BK_V_MINUS}, {"*", BK_V_TIMES},
    {"/", BK_V_OVER}, {"\\", BK_V_OVER_INT}, {"mod", BK_V_MOD}, {"like", BK_V_LIKE}, {"is", BK_V_IS},
    {"^", BK_V_PWROF},
    {"char", BK_X_Char}, {"integer", BK_X_Integer}, {"boolean", BK_X_Boolean}, {"single", BK_X_Single},
    {"string", BK_X_String}, {"long", BK_X_Long}, {"double", BK_X_Double}, {"byte", BK_X_Byte},
    {"date", BK_X_Date}, {"variant", BK_X_Variant}, {"currency", BK_X_Currency},
};

constexpr int32_t kKeywordEntries = sizeof(kKeywords) / sizeof(kKeywords[0]);
// The longest keyword text ("synchronized"); longer words are no keywords.
constexpr size_t kLongestKeyword = 12;

constexpr bool noKeywordLongerThanTheLongest() {
    for (const KeywordText& k : kKeywords) {
        if (k.text.size() > kLongestKeyword) return false;
    }
    return true;
}
static_assert(noKeywordLongerThanTheLongest());

// The name hash of a keyword's text (lower case, never empty), made by the compiler: the folded FNV-1a of
// platform::hashCode. A test looks every keyword up through the tokenizer's hash, so the two cannot drift.
constexpr int32_t keywordHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int32_t>(h == 0 ? 1 : h);
}

constexpr bool keywordTextsAreLowerCase() {
    for (const KeywordText& k : kKeywords) {
        for (const char c : k.text) {
            if (c >= 'A' && c <= 'Z') return false;
        }
    }
    return true;
}
static_assert(keywordTextsAreLowerCase());

// The bytes of a short text (2 to 12 bytes) as two overlapping words: the first and the last 2, 4 or 8
// bytes, so every byte lies in one of them. Letters of a keyword are compared with the case bit (0x20) set
// in the word: a byte equals a small keyword letter with that bit set exactly when it is that letter in
// either case, and bytes that are no letters are compared as they are.
struct TextWords {
    uint64_t first = 0;
    uint64_t last = 0;
};

constexpr size_t wordBytes(size_t length) { return length >= 8 ? 8 : length >= 4 ? 4 : 2; }

constexpr uint64_t littleEndianOf(std::string_view text, size_t from, size_t count, bool caseBits) {
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[from + i]);
        const unsigned char b = caseBits ? ((c >= 'a' && c <= 'z') ? 0x20 : 0) : c;
        v |= static_cast<uint64_t>(b) << (8 * i);
    }
    return v;
}

constexpr TextWords wordsOf(std::string_view text, bool caseBits) {
    const size_t n = wordBytes(text.size());
    return {littleEndianOf(text, 0, n, caseBits), littleEndianOf(text, text.size() - n, n, caseBits)};
}

// The same read from memory, as the machine's loads give it.
static_assert(std::endian::native == std::endian::little, "keyword texts are laid out for little-endian loads");
inline TextWords loadWords(const char* p, size_t length) {
    TextWords w;
    if (length >= 8) {
        std::memcpy(&w.first, p, 8);
        std::memcpy(&w.last, p + length - 8, 8);
    } else if (length >= 4) {
        uint32_t a = 0;
        uint32_t b = 0;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + length - 4, 4);
        w.first = a;
        w.last = b;
    } else {
        uint16_t a = 0;
        uint16_t b = 0;
        std::memcpy(&a, p, 2);
        std::memcpy(&b, p + length - 2, 2);
        w.first = a;
        w.last = b;
    }
    return w;
}

// Open addressing over the keywords' name hashes: every word of a source is looked up once, so the lookup
// uses the hash the tokenizer computed anyway and compares text only on a hash match. The table is made by
// the compiler: no first-use check on every lookup.
class KeywordIndex {
public:
    constexpr KeywordIndex() {
        for (int32_t i = 0; i < kKeywordEntries; ++i) {
            const std::string_view text = kKeywords[i].text;
            if (text.size() < 2) continue;  // answered by kOneCharacter
            const int32_t hash = keywordHash(text);
            size_t slot = slotOf(hash);
            while (entry_[slot] != 0) slot = (slot + 1) & kMask;
            entry_[slot] = static_cast<int16_t>(i + 1);
            hash_[slot] = hash;
            Entry& e = entries_[i];
            e.length = static_cast<uint8_t>(text.size());
            e.code = kKeywords[i].code;
            e.text = wordsOf(text, false);
            e.caseBits = wordsOf(text, true);
        }
    }

    // text holds 2 to kLongestKeyword bytes.
    VBKeywords find(std::string_view text, int32_t hash) const {
        for (size_t slot = slotOf(hash); entry_[slot] != 0; slot = (slot + 1) & kMask) {
            if (hash_[slot] != hash) continue;
            const Entry& e = entries_[entry_[slot] - 1];
            if (e.length != text.size()) continue;
            const TextWords w = loadWords(text.data(), text.size());
            if ((w.first | e.caseBits.first) == e.text.first && (w.last | e.caseBits.last) == e.text.last) {
                return e.code;
            }
        }
        return BK_UNDEFINED;
    }

private:
    static constexpr size_t kSlots = 512;  // a power of two, well above the number of keywords
    static constexpr size_t kMask = kSlots - 1;
    static constexpr size_t slotOf(int32_t hash) {
        const uint32_t h = static_cast<uint32_t>(hash);
        return static_cast<size_t>((h ^ (h >> 9) ^ (h >> 18)) & kMask);
    }

    struct Entry {
        uint8_t length = 0;
        VBKeywords code = BK_UNDEFINED;
        TextWords text;      // the keyword's text (small letters)
        TextWords caseBits;  // 0x20 at its letters
    };
    int16_t entry_[kSlots] = {};  // 1 + index into kKeywords; 0 for a free slot
    int32_t hash_[kSlots] = {};
    Entry entries_[kKeywordEntries] = {};  // by index into kKeywords
};

constexpr KeywordIndex kIndex;

// Words of one character are mostly operators and brackets: their codes by the character (a letter in
// either case), without the hash table.
constexpr std::array<VBKeywords, 256> kOneCharacter = [] {
    std::array<VBKeywords, 256> t{};
    for (const KeywordText& k : kKeywords) {
        if (k.text.size() != 1) continue;
        const unsigned char c = static_cast<unsigned char>(k.text[0]);
        t[c] = k.code;
        if (c >= 'a' && c <= 'z') t[c - ('a' - 'A')] = k.code;
    }
    return t;
}();

const KeywordIndex& keywordIndex() { return kIndex; }

}  // namespace

const KeywordText* keywordTable(int32_t* count) {
    if (count) *count = kKeywordEntries;
    return kKeywords;
}

VBKeywords keywordCode(std::string_view text) {
    if (text.size() == 1) return kOneCharacter[static_cast<unsigned char>(text[0])];
    if (text.empty() || text.size() > kLongestKeyword) return BK_UNDEFINED;
    return keywordIndex().find(text, getHash(text));
}

VBKeywords keywordCodeByHash(std::string_view text, int32_t hash) {
    if (text.size() == 1) return kOneCharacter[static_cast<unsigned char>(text[0])];
    if (text.empty() || text.size() > kLongestKeyword) return BK_UNDEFINED;
    return keywordIndex().find(text, hash);
}

std::string_view keywordText(int32_t code) {
    for (const KeywordText& k : kKeywords) {
        if (k.code == code) return k.text;
    }
    return {};
}

ReservedName reservedName(int32_t keywordCode, std::string_view text) {
    // "Dim Empty$", "Dim Next%": a type character ends the name, which is the word before it.
    if (keywordCode <= 0 && text.size() > 1 && isTypeCharacter(text.back())) {
        const std::string_view name = text.substr(0, text.size() - 1);
        const VBKeywords code = zantro::keywordCode(name);
        return reservedName(code == BK_UNDEFINED ? -1 : code, name);
    }
    switch (keywordCode) {
    case BK_TRUE:
    case BK_FALSE:
    case BK_NOTHING:
    case BK_NULL:
        return ReservedName::Value;
    case BK_COMPARE:
    case BK_X_Char:
        return ReservedName::None;
    default:
        break;
    }
    if (keywordCode > 0) {
        const std::string_view keyword = keywordText(keywordCode);
        return !keyword.empty() && keyword[0] >= 'a' && keyword[0] <= 'z' ? ReservedName::Keyword
                                                                          : ReservedName::None;
    }
    // Me and Empty are read as names (Me is a method's own local), yet a declaration of either would
    // hide the value the language gives them.
    if (equalsNoCase(text, "me") || equalsNoCase(text, "empty")) return ReservedName::Value;
    // Object is the language's type word: a name of it would hide the type.
    if (equalsNoCase(text, "object")) return ReservedName::Keyword;
    return ReservedName::None;
}

bool isTypeCharacter(char c) {
    return c == '%' || c == '&' || c == '!' || c == '#' || c == '@' || c == '$';
}

bool isProcedureNameKeyword(int32_t keywordCode) {
    switch (keywordCode) {
    case BK_NEXT:
    case BK_GET:
    case BK_SET:
    case BK_LET:
    case BK_ERROR:
    case BK_IN:
    case BK_CASE:
    case BK_END:
    case BK_EXIT:
    case BK_X_String:
        return true;
    default:
        return false;
    }
}

bool beginsNoStatementAlone(int32_t keywordCode) {
    switch (keywordCode) {
    case BK_SET:
    case BK_CALL:
    case BK_CONST:
    case BK_STATIC:
    case BK_ERASE:
    case BK_DIM:
    case BK_REDIM:
    case BK_THROW:
    case BK_RAISEEVENT:
    case BK_GOTO:
    case BK_WITH:
    case BK_SELECT:
        return true;
    default:
        return false;
    }
}

}  // namespace zantro
