#include "compiler/context/tokenizer.h"

#include <locale.h>
#include <stdint.h>
#include <wctype.h>

#include <array>

#include "compiler/context/keywords.h"
#include "foundation/strings.h"
#include "platform/namehash.h"

namespace zantro {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctDigit(char c) { return c >= '0' && c <= '7'; }
constexpr bool isAsciiNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '`'; }
constexpr bool isNameChar(char c) { return isAsciiNameStart(c) || isDigit(c); }

// The UTF-8 sequence at text[i] when it is a letter: its length in bytes, else 0. Names become member
// names of class files, and the JVM refuses in them what Java does not take as part of a name (such as
// "·" or "‧"): such a character is no part of a name here, so the statement fails where it stands.
size_t letterLength(std::string_view text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8) return 0;
    return ::iswalpha_l(static_cast<wint_t>(code), utf8) ? length : 0;
}
// What a byte is to the reading of a name: part of it (ASCII letters, digits, "_" and "`"), the lead byte
// of a UTF-8 sequence that may be a letter, or neither.
enum : uint8_t { kOtherByte = 0, kNameByte = 1, kHighByte = 2 };
constexpr std::array<uint8_t, 256> kNameBytes = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if (isNameChar(static_cast<char>(c))) t[c] = kNameByte;
        else if (c >= 0x80) t[c] = kHighByte;
    }
    return t;
}();

bool isTypeSuffix(char c) { return c == '%' || c == '!' || c == '#' || c == '@'; }
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\0' || c == '\f' || c == '\v'; }
// Indentation makes blanks the most common bytes of a source: one look-up each instead of five tests.
constexpr std::array<bool, 256> kBlankBytes = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = isBlank(static_cast<char>(c));
    return t;
}();
// A name's bytes as its hash reads them (ASCII capitals as small letters); 0 for a byte that is no part
// of an ASCII name.
constexpr std::array<uint8_t, 256> kNameFold = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if (isNameChar(static_cast<char>(c))) t[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return t;
}();
constexpr std::array<bool, 256> kNameStartBytes = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = isAsciiNameStart(static_cast<char>(c));
    return t;
}();
// The characters that are always a word of their own: none that starts a longer word in word(), and no
// blank.
constexpr std::array<bool, 256> kSingleBytes = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x80; ++c) t[c] = !isNameChar(static_cast<char>(c)) && !isBlank(static_cast<char>(c));
    for (const char c : {'\r', '\n', '\'', '"', '.', '&', '<', '>'}) t[static_cast<unsigned char>(c)] = false;
    return t;
}();
// The characters that may end a typed name (see nameSuffixFollows).
constexpr std::array<bool, 256> kSuffixBytes = [] {
    std::array<bool, 256> t{};
    for (const char c : {'$', '%', '&', '#', '!'}) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

}  // namespace

bool SourceScanner::next(SourceToken& tok) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(t_.data());
    const size_t size = t_.size();
    while (p_ < size && kBlankBytes[bytes[p_]]) ++p_;
    if (p_ >= size) return false;
    // Most words are names: they are read here, the rest by word().
    if (kNameStartBytes[bytes[p_]]) {
        readName(p_, tok);
        statementStart_ = false;
        return true;
    }
    // Operators and brackets are the next most common: a word of one character each.
    if (kSingleBytes[bytes[p_]]) {
        tok = SourceToken{};
        tok.pos = static_cast<int32_t>(p_);
        tok.len = 1;
        tok.hash = platform::nameHashOf(platform::nameHashTake(platform::kNameHashStart, bytes[p_]));
        const VBKeywords code = keywordCodeByHash(t_.substr(p_, 1), tok.hash);
        tok.keyword = code == BK_UNDEFINED ? -1 : code;
        statementStart_ = bytes[p_] == ':';
        ++p_;
        return true;
    }
    tok = word(p_);
    statementStart_ = tok.kind == TokenKind::LineEnd || (tok.kind == TokenKind::Word && tok.len == 1 &&
                                                         t_[static_cast<size_t>(tok.pos)] == ':');
    return true;
}

void SourceScanner::readName(size_t start, SourceToken& tok) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(t_.data());
    const size_t size = t_.size();
    // Every word of a source is a name more often than not: it is hashed as it is read.
    uint32_t hash = platform::kNameHashStart;
    while (p_ < size) {
        const uint8_t folded = kNameFold[bytes[p_]];
        if (folded != 0) {
            hash = (hash ^ folded) * platform::kNameHashPrime;
            ++p_;
            continue;
        }
        const size_t length = bytes[p_] >= 0x80 ? letterLength(t_, p_) : 0;
        if (length == 0) break;
        for (const size_t end = p_ + length; p_ < end; ++p_) hash = platform::nameHashTake(hash, bytes[p_]);
    }
    // "Rem" opening a statement makes the rest of the line a comment, as "'" does.
    if (statementStart_ && p_ - start == 3 && equalsNoCase(t_.substr(start, 3), "rem") &&
        (isBlank(at(p_)) || at(p_) == '\r' || at(p_) == '\n')) {
        while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        tok = make(start, TokenKind::Comment);
        return;
    }
    // Typed names such as Left$, n& or k%.
    if (p_ < size && kSuffixBytes[bytes[p_]] && nameSuffixFollows()) hash = platform::nameHashTake(hash, bytes[p_++]);
    tok = SourceToken{};
    tok.pos = static_cast<int32_t>(start);
    tok.len = static_cast<int32_t>(p_ - start);
    tok.hash = platform::nameHashOf(hash);
    const VBKeywords code = keywordCodeByHash(t_.substr(start, p_ - start), tok.hash);
    tok.keyword = code == BK_UNDEFINED ? -1 : code;
}

SourceToken SourceScanner::make(size_t start, TokenKind kind, bool lookUpKeyword) const {
    SourceToken tok;
    tok.kind = kind;
    tok.pos = static_cast<int32_t>(start);
    tok.len = static_cast<int32_t>(p_ - start);
    if (kind == TokenKind::Word) {
        const std::string_view text = t_.substr(start, p_ - start);
        // Mostly one character (an operator or a bracket): hashed here, as names are while they are read.
        uint32_t hash = platform::kNameHashStart;
        for (const char c : text) hash = platform::nameHashTake(hash, static_cast<unsigned char>(c));
        tok.hash = text.empty() ? 0 : platform::nameHashOf(hash);
        const VBKeywords code = lookUpKeyword ? keywordCodeByHash(text, tok.hash) : BK_UNDEFINED;
        tok.keyword = code == BK_UNDEFINED ? -1 : code;
    }
    return tok;
}

SourceToken SourceScanner::word(size_t start) {
    const char c = t_[p_];
    if (c == '\r') {
        ++p_;
        if (at(p_) == '\n') ++p_;
        return make(start, TokenKind::LineEnd);
    }
    if (c == '\n') {
        ++p_;
        return make(start, TokenKind::LineEnd);
    }
    if (c == '\'') {
        while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        return make(start, TokenKind::Comment);
    }
    if (c == '"') return stringLiteral(start);
    if (isDigit(c) || (c == '.' && isDigit(at(p_ + 1)))) return decimalNumber(start);
    if (c == '&' && (at(p_ + 1) == 'h' || at(p_ + 1) == 'H') && isHexDigit(at(p_ + 2))) {
        p_ += 2;
        while (isHexDigit(at(p_))) ++p_;
        return numberSuffix(start);
    }
    if (c == '&' && (at(p_ + 1) == 'o' || at(p_ + 1) == 'O') && isOctDigit(at(p_ + 2))) {
        p_ += 2;
        while (isOctDigit(at(p_))) ++p_;
        return numberSuffix(start);
    }
    if (kNameBytes[static_cast<unsigned char>(c)] == kHighByte && letterLength(t_, p_) > 0) {
        SourceToken tok;
        readName(start, tok);
        return tok;
    }
    if ((c == '<' && (at(p_ + 1) == '=' || at(p_ + 1) == '>')) || (c == '>' && at(p_ + 1) == '=')) {
        p_ += 2;
        return make(start, TokenKind::Word);
    }
    ++p_;  // any other character is a word of its own
    return make(start, TokenKind::Word);
}

// Whether the character at the cursor is the type suffix of the name just read. "&" is also the
// concatenation operator: it is a suffix only when no operand follows it ("n& = 1", "a & b" or "a&b").
// "!" followed by a name is the member operator, "#" followed by a name or number a separate word.
bool SourceScanner::nameSuffixFollows() const {
    const char c = at(p_);
    if (c != '$' && c != '%' && c != '&' && c != '#' && c != '!') return false;
    if (isNameChar(at(p_ + 1)) || letterLength(t_, p_ + 1) > 0) return false;
    if (c != '&') return true;
    size_t next = p_ + 1;
    while (next < t_.size() && (t_[next] == ' ' || t_[next] == '\t')) ++next;
    const char n = at(next);
    if (n == '"' || n == '(' || n == '.' || isDigit(n)) return false;
    if (!isAsciiNameStart(n) && letterLength(t_, next) == 0) return true;
    // A word that cannot start an operand ends the expression: "If n& And 1 Then".
    size_t end = next;
    while (isNameChar(at(end))) ++end;
    static constexpr std::string_view kClauseWords[] = {"Then", "To", "Step", "And", "Or", "Xor", "Mod",
                                                        "Eqv", "Imp", "Is", "Like", "Else", "As", "AndAlso",
                                                        "OrElse"};
    const std::string_view word = t_.substr(next, end - next);
    for (std::string_view w : kClauseWords) {
        if (equalsNoCase(word, w)) return true;
    }
    return false;
}

// "..." with "" standing for one quote; an unterminated literal ends at the line end.
SourceToken SourceScanner::stringLiteral(size_t start) {
    ++p_;
    while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') {
        if (t_[p_] == '"') {
            if (at(p_ + 1) == '"') {
                p_ += 2;
                continue;
            }
            ++p_;
            break;
        }
        ++p_;
    }
    SourceToken tok = make(start, TokenKind::Word, false);
    tok.isString = true;
    return tok;
}

SourceToken SourceScanner::decimalNumber(size_t start) {
    while (isDigit(at(p_))) ++p_;
    if (at(p_) == '.' && isDigit(at(p_ + 1))) {
        ++p_;
        while (isDigit(at(p_))) ++p_;
    }
    if ((at(p_) == 'e' || at(p_) == 'E') &&
        (isDigit(at(p_ + 1)) || ((at(p_ + 1) == '+' || at(p_ + 1) == '-') && isDigit(at(p_ + 2))))) {
        p_ += 2;
        while (isDigit(at(p_))) ++p_;
    }
    return numberSuffix(start);
}

// A "&" right behind a number is its Long suffix; the reader strips it (the word stays unclassified here
// so the reader's own rule makes it a number). The other suffixes keep the word a number.
SourceToken SourceScanner::numberSuffix(size_t start) {
    bool numeric = true;
    if (isTypeSuffix(at(p_))) {
        ++p_;
    } else if (at(p_) == '&' && !isNameChar(at(p_ + 1)) && (p_ + 1 >= t_.size() || !letterLength(t_, p_ + 1))) {
        ++p_;
        numeric = t_[start] == '&';  // hex/octal with a suffix stays a number as it is
    }
    SourceToken tok = make(start, TokenKind::Word, false);
    tok.isNumeric = numeric;
    return tok;
}

std::string stringLiteralText(std::string_view word) {
    std::string out;
    for (size_t i = 1; i < word.size(); ++i) {
        if (word[i] == '"') {
            if (i + 1 >= word.size() || word[i + 1] != '"') break;  // the closing quote
            ++i;
        }
        out += word[i];
    }
    return out;
}

std::vector<SourceToken> tokenizeSource(std::string_view text) {
    std::vector<SourceToken> out;
    SourceScanner scanner(text);
    SourceToken tok;
    while (scanner.next(tok)) out.push_back(tok);
    return out;
}

}  // namespace zantro
