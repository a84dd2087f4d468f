#pragma once
// Keyword and operator codes of the dialect, and the one table that maps their texts to codes.
// The source reader classifies every word through this table; the translator branches on the codes.
#include <cstdint>
#include <string_view>

namespace zantro {

enum VBKeywords : int32_t {
    BK_UNDEFINED = 0,
    BK_UBOUND = 1,
    BK_LBOUND = 2,
    BK_DIRECTCAST = 3,  // "cast"
    BK_ISCLASS = 4,
    BK_NULL = 5,
    BK_NOTHING = 6,
    BK_NEW = 7,
    BK_TRUE = 8,
    BK_FALSE = 9,
    BK_IMPORT = 10,
    BK_SYNCHRONIZED = 11,
    BK_PRIVATE = 12,
    BK_PUBLIC = 13,
    BK_NATIVE = 14,
    BK_GLOBAL = 15,
    BK_ABSTRACT = 16,
    BK_PROTECTED = 17,
    BK_FRIEND = 18,
    BK_STATIC = 19,
    BK_DECLARE = 20,  // "winapi"; "declare" is an ordinary word
    BK_LIB = 21,
    BK_ALIAS = 22,
    BK_OPTION = 23,
    BK_IMPELENTS = 24,  // "implements"
    BK_EVENT = 25,
    BK_PROPERTY = 26,
    BK_SUB = 27,
    BK_FUNCTION = 28,
    BK_TYPE = 29,
    BK_ENUM = 30,
    BK_BYJAVA = 31,
    BK_BYVAL = 32,
    BK_BYREF = 33,
    BK_PARAMARRAY = 34,
    BK_OPTIONAL = 35,
    BK_STRICT = 36,
    BK_WITH = 37,
    BK_COMPARE = 38,
    BK_SYNC = 39,
    BK_EXPLICIT = 40,
    BK_DIM = 41,
    BK_CONST = 42,
    BK_FOR = 43,
    BK_DO = 44,
    BK_LOOP = 45,
    BK_WEND = 46,
    BK_EACH = 47,
    BK_IN = 48,
    BK_NEXT = 49,
    BK_ELSE = 50,
    BK_ELSEIF = 51,
    BK_IF = 52,
    BK_CASE = 53,
    BK_END = 54,
    BK_EXIT = 55,
    BK_WHILE = 56,
    BK_UNTIL = 57,
    BK_TO = 58,
    BK_STEP = 59,
    BK_PRESERVE = 60,
    BK_AS = 61,
    BK_WITHEVENTS = 62,
    BK_CALL = 63,
    BK_THROW = 64,
    BK_SET = 65,
    BK_LET = 66,
    BK_GET = 67,
    BK_RAISEEVENT = 68,
    BK_REDIM = 69,
    BK_ERASE = 70,
    BK_SELECT = 71,
    BK_GOTO = 72,
    BK_THEN = 73,
    BK_ON = 74,
    BK_ERROR = 75,
    BK_RESUME = 76,
    BK_V_CLIP_L = 77,  // "("
    BK_V_CLIP_R = 78,  // ")"
    BK_V_COMMA = 79,
    BK_V_DOT = 80,
    BK_V_EQUAL = 81,
    BK_V_AND = 82,
    BK_V_XOR = 83,
    BK_V_OR = 84,
    BK_V_NOT = 85,
    BK_V_NOT_ONLY = 86,        // prefix Not, made by the expression parser
    BK_V_SHIFTL = 87,          // no text, nothing produces it
    BK_V_SHIFTR = 88,          // no text, nothing produces it
    BK_V_LESS = 89,
    BK_V_LARGER = 90,
    BK_V_LESS_EQUAL = 91,
    BK_V_LARGER_EQUAL = 92,
    BK_V_UNEQUAL = 93,
    BK_V_AMPERSAND = 94,
    BK_V_PLUS = 95,
    BK_V_MINUS = 96,
    BK_V_TIMES = 97,
    BK_V_TIMES_PRIORITY = 98,  // unary minus, made by the expression parser
    BK_V_OVER = 99,
    BK_V_OVER_INT = 100,  // "\"
    BK_V_MOD = 101,
    BK_V_LIKE = 102,
    BK_V_IS = 103,
    BK_V_PWROF = 104,  // "^"
    BK_C_ENDIF = 105,  // block ends: made by the statement translator from "End If" and friends
    BK_C_ENDWITH = 106,
    BK_C_ENDSYNC = 107,
    BK_C_ENDSELECT = 108,
    BK_X_Char = 109,
    BK_X_Integer = 110,
    BK_X_Boolean = 111,
    BK_X_Single = 112,
    BK_X_String = 113,
    BK_X_Long = 114,
    BK_X_Double = 115,
    BK_X_Byte = 116,
    BK_X_Date = 117,
    BK_X_Variant = 118,
    BK_X_Currency = 119,
};

constexpr int32_t kKeywordCodeCount = 120;

struct KeywordText {
    std::string_view text;  // lower case
    VBKeywords code;
};

// Every keyword and operator text with its code (111 entries); codes without a text are absent.
const KeywordText* keywordTable(int32_t* count);

// The code of a word's text, compared without letter case; BK_UNDEFINED (0) for any other word.
VBKeywords keywordCode(std::string_view text);
// The same for a word whose name hash (getHash) is already known.
VBKeywords keywordCodeByHash(std::string_view text, int32_t hash);

// The lower-case text of a code; "" for a code that has no text.
std::string_view keywordText(int32_t code);

// What a word is where a declaration names something.
enum class ReservedName {
    None,     // a name the program may declare
    Value,    // a value of the language: True, False, Nothing, Null, Empty, Me
    Keyword,  // any other keyword that is a word: New, Next, Dim, Integer, And ...
};

// Whether a word with the reader's keyword code (-1 or 0 for no keyword) and this text may be declared
// as a name. Compare and Char stay names, as classic Visual Basic's programs declare them so.
// A name that ends in a type character ("Empty$") is judged by the word before it.
ReservedName reservedName(int32_t keywordCode, std::string_view text);

// %, &, !, #, @ and $: the characters that give a name its type.
bool isTypeCharacter(char c);

// The keywords a procedure may still be named, as the methods of Java's interfaces are (an Iterator's
// next, a List's get and set, a Matcher's end): such a procedure is reached after a dot or from Java,
// never by its name alone, and no variable, constant or parameter takes these names.
bool isProcedureNameKeyword(int32_t keywordCode);

// A keyword that begins a statement which cannot end right after it ("Set", "Call", "Erase"): alone before
// a colon at a line's start it is read as a label (and refused as one), not as an empty statement.
bool beginsNoStatementAlone(int32_t keywordCode);

}  // namespace zantro
