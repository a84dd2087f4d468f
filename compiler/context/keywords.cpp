#include "compiler/context/keywords.h"

#include <unordered_map>
#include <string>

namespace zantro {

namespace {

const KeywordText kKeywords[] = {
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

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

const std::unordered_map<std::string, VBKeywords>& byText() {
    static const std::unordered_map<std::string, VBKeywords> map = [] {
        std::unordered_map<std::string, VBKeywords> m;
        for (const KeywordText& k : kKeywords) m.emplace(std::string(k.text), k.code);
        return m;
    }();
    return map;
}

}  // namespace

const KeywordText* keywordTable(int32_t* count) {
    if (count) *count = kKeywordEntries;
    return kKeywords;
}

VBKeywords keywordCode(std::string_view text) {
    // No keyword is longer than "synchronized": longer words need no lower-casing.
    if (text.empty() || text.size() > 16) return BK_UNDEFINED;
    auto it = byText().find(lowerAscii(text));
    return it == byText().end() ? BK_UNDEFINED : it->second;
}

std::string_view keywordText(int32_t code) {
    for (const KeywordText& k : kKeywords) {
        if (k.code == code) return k.text;
    }
    return {};
}

}  // namespace zantro
