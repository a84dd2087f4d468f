#pragma once
// Splits source text into words for the source reader: blanks and tabs separate words; each line end
// (CR LF, CR or LF) is one word; "'" starts a comment word that runs to the line end; a string literal is one
// word with both quotes; "<=", ">=" and "<>" are one word; ":" and a lone "_" are words of their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

enum class TokenKind : uint8_t { Word, LineEnd, Comment };

struct SourceToken {
    TokenKind kind = TokenKind::Word;
    int32_t pos = 0;     // byte index of the first character in the text
    int32_t len = 0;     // length in bytes
    int32_t hash = 0;    // case-insensitive name hash of the word's text
    int32_t keyword = -1;  // VBKeywords code, -1 when the word is no keyword
    bool isString = false;   // string literal including both quotes
    bool isNumeric = false;  // number literal (decimal, &H hex, &O octal, with an optional type suffix % ! # @)
    bool isPossibleClass = false;
};

// Reads the words of a text one at a time, so a reader can store them as they come without a token list
// in between. The text must outlive the scanner.
class SourceScanner {
public:
    explicit SourceScanner(std::string_view text) : t_(text) {}
    // The next word (comment words included); false at the end of the text.
    bool next(SourceToken& tok);

private:
    char at(size_t i) const { return i < t_.size() ? t_[i] : '\0'; }
    SourceToken make(size_t start, TokenKind kind, bool lookUpKeyword = true) const;
    // Reads the name that starts at the cursor (its first character is known to start a name).
    void readName(size_t start, SourceToken& tok);
    SourceToken word(size_t start);
    SourceToken stringLiteral(size_t start);
    SourceToken decimalNumber(size_t start);
    SourceToken numberSuffix(size_t start);
    bool nameSuffixFollows() const;

    std::string_view t_;
    size_t p_ = 0;
    bool statementStart_ = true;  // no word yet on this line or after its last ":"
};

// Every word of the text in order; comment words are kept so the reader can skip them.
std::vector<SourceToken> tokenizeSource(std::string_view text);

// The text a string literal word stands for: its quotes dropped, a doubled quote read as one. A literal
// whose line ends before its closing quote runs to the line end, as classic's editor closes it there.
std::string stringLiteralText(std::string_view word);

}  // namespace zantro
