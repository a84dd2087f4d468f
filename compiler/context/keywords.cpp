#include "compiler/context/keywords.h"

#include <array>
#include <cstddef>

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

// Open addressing over the keywords' name hashes: every word of a source is looked up once, so the lookup
// uses the hash the tokenizer computed anyway and compares text only on a hash match. The table is made by
// the compiler: no first-use check on every lookup.
class KeywordIndex {
public:
    constexpr KeywordIndex() {
        for (int32_t i = 0; i < kKeywordEntries; ++i) {
            const int32_t hash = keywordHash(kKeywords[i].text);
            size_t slot = slotOf(hash);
            while (entry_[slot] != 0) slot = (slot + 1) & kMask;
            entry_[slot] = static_cast<int16_t>(i + 1);
            hash_[slot] = hash;
        }
    }

    VBKeywords find(std::string_view text, int32_t hash) const {
        for (size_t slot = slotOf(hash); entry_[slot] != 0; slot = (slot + 1) & kMask) {
            if (hash_[slot] != hash) continue;
            const KeywordText& k = kKeywords[entry_[slot] - 1];
            if (sameAsLowerCase(text, k.text)) return k.code;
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
    // Keyword texts are lower case: only the word's letters need folding.
    static bool sameAsLowerCase(std::string_view text, std::string_view lower) {
        if (text.size() != lower.size()) return false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
            if (c != lower[i]) return false;
        }
        return true;
    }

    int16_t entry_[kSlots] = {};  // 1 + index into kKeywords; 0 for a free slot
    int32_t hash_[kSlots] = {};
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

}  // namespace zantro
