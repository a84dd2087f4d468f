#pragma once
// cSrc: the tokenized form of one source file. setSource reads the text once into logical lines of
// classified words; afterwards the translator only moves a cursor (a line and, per line, a word) over it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zantro {

// One word of a logical line as the reader hands it out (getToken): a value with its own copy of the text.
struct tSrcWord {
    std::string Name;        // text; empty for keywords other than the name-like ones
    int32_t offset = 0;      // byte index of the first character in the source text
    int32_t Start = 0;       // unused
    int32_t length = 0;      // length in bytes
    int32_t isKeyWord = 0;   // VBKeywords code, -1 when the word is no keyword
    bool isString = false;   // string literal, quotes included
    bool isNummeric = false; // number literal
    bool isPossibleVar = false;
    bool isLabel = false;    // stood alone before ":" at the start of its line
    bool isClass = false;
};

// One word as the reader stores it: its text stays in the source text (offset and length), so a source
// of any size costs one flat array of these and no string per word. Eight bytes a word: the words of
// every source are held at once from the declarations to the bodies, and they are most of the memory a
// build takes then. The hash is made from the text when it is asked (cSrc::hashOf); a length that does
// not fit its 16 bits is kept by the reader apart (cSrc::lengthOf).
struct tSrcToken {
    enum Flag : uint8_t {
        kString = 1,        // string literal, quotes included
        kNummeric = 2,      // number literal
        kPossibleVar = 4,
        kLabel = 8,         // stood alone before ":" at the start of its line
        kClass = 16,
        kHasName = 32,      // the word's text is its name (keywords other than the name-like ones have none)
        kDropLastChar = 64, // the name leaves out the last character (the Long suffix of "12&")
    };
    static constexpr uint16_t kLongLength = 0xFFFF;  // the length is kept apart

    int32_t offset = 0;          // byte index of the first character in the source text
    uint16_t shortLength = 0;    // length in bytes, or kLongLength
    int8_t isKeyWord = 0;        // VBKeywords code, -1 when the word is no keyword
    uint8_t flags = 0;

    bool has(Flag f) const { return (flags & f) != 0; }
};
static_assert(sizeof(tSrcToken) == 8, "the words of every source are held at once");

// One logical line: a statement, or a block line. Its words are a range of the reader's word table.
// (The word cursor is the reader's: every move to a line sets it.)
struct tSrcLine {
    int32_t firstWord = 0;       // index of the line's first word in the word table
    int32_t SrcWordCount = -1;   // index of the last word; -1 for a line without words
    int32_t RealLineIndex = 0;   // 0-based editor line on which this logical line starts
    bool isSrc = false;          // a word was added (stays true when a continuation removed the only word)
};
static_assert(sizeof(tSrcLine) == 16, "the lines of every source are held at once");

class cSrc {
public:
    // First compile error of this source (see pushErr).
    std::string sFirstErr;
    int32_t iFirstErrLine = 0;
    int32_t iFirstErrOffset = 0;
    int32_t iFirstErrLength = 0;
    // Where a designed value the first error refuses stands (object with its index, and property), when
    // the error is about a form's designed value and not about a line of code.
    std::string sFirstErrObject;
    std::string sFirstErrProperty;
    // Set by the compiler driver before method bodies are compiled; the reader never reads it.
    bool StartCompiler = false;

    cSrc();
    ~cSrc();
    cSrc(const cSrc&) = delete;
    cSrc& operator=(const cSrc&) = delete;

    // Reads the whole text of a source file. sourceName is used in messages. An empty text leaves
    // SrcLineCount at -1 (end of file at once) and the table as it was.
    void setSource(std::string_view text, const std::string& sourceName, int32_t watchPosition = 0,
                   int32_t watchTolerance = 0);
    // The same, keeping the text itself instead of a copy of it.
    void takeSource(std::string&& text, const std::string& sourceName, int32_t watchPosition = 0,
                    int32_t watchTolerance = 0);

    int32_t SrcLineCount() const { return srcLineCount_; }
    // nullptr outside the table. The cursor functions below are read for every word the translator looks
    // at, so they are defined here where the compiler can inline them.
    const tSrcLine* line(int32_t index) const {
        // srcLineCount_ is -1 or the size of lines_ (both are set together by setSource only).
        if (index < 0 || index >= srcLineCount_) return nullptr;
        return &lines_[static_cast<size_t>(index)];
    }
    // Word i (0-based) of a line; nullptr outside the line.
    const tSrcToken* wordOf(const tSrcLine& ln, int32_t i) const {
        if (i < 0 || i > ln.SrcWordCount) return nullptr;
        const size_t at = static_cast<size_t>(ln.firstWord) + static_cast<size_t>(i);
        return at < words_.size() ? &words_[at] : nullptr;
    }
    // The name of a stored word as it lies in the source text (see tSrcWord::Name).
    std::string_view nameOf(const tSrcToken& word) const {
        if (!word.has(tSrcToken::kHasName)) return {};
        const int32_t length = lengthOf(word) - (word.has(tSrcToken::kDropLastChar) ? 1 : 0);
        return std::string_view(text_).substr(static_cast<size_t>(word.offset), static_cast<size_t>(length));
    }
    // Length in bytes of a stored word's text.
    int32_t lengthOf(const tSrcToken& word) const {
        return word.shortLength != tSrcToken::kLongLength ? word.shortLength : longLengthOf(word);
    }
    // getHash of a stored word's text.
    int32_t hashOf(const tSrcToken& word) const;
    // A stored word as a value.
    tSrcWord toWord(const tSrcToken& word) const;
    // Number of words stored for the whole source.
    int32_t storedWordCount() const { return static_cast<int32_t>(words_.size()); }
    const std::string& sourceName() const { return sourceName_; }
    const std::string& sourceText() const { return text_; }

    // Length of the first word whose offset equals the argument; 0 when none.
    int32_t getWordLenByOffset(int32_t offset) const;
    bool isWatchModeActive() const { return watchPosition_ != 0; }
    void setWatchPoint(int32_t position);
    int32_t WatchPosition() const { return watchPosition_; }

    // Cursor.
    int32_t RealLineIndex() const {  // -1 at end of file (and before the first line)
        const tSrcLine* l = current();
        return l ? l->RealLineIndex : -1;
    }
    int32_t LineIndex() const { return lineIndex_; }
    void setLineIndex(int32_t value);  // ignored above SrcLineCount
    int32_t LineWordIndex() const;
    void breakCurrent();               // saves the cursor
    // The whole cursor as it is, to be put back exactly (also at the end of the file).
    std::pair<int32_t, int32_t> cursor() const { return {lineIndex_, wordIndex_}; }
    void setCursor(std::pair<int32_t, int32_t> at) {
        lineIndex_ = at.first;
        wordIndex_ = at.second;
    }
    void removeLastBreak();            // drops the last saved cursor
    void continueBreak();              // restores the last saved cursor
    int32_t BreakCount() const { return static_cast<int32_t>(breaks_.size()); }
    void reduceWord(int32_t words = 1);
    bool getPreLine();
    bool isSrcInLine(int32_t line) const;
    bool getNextLine(bool addLine = true);
    bool isWatchPoint(bool useSavedWatch = false, bool canRemoveWatch = true, int32_t tolerance = 0);

    // Reading the current line and word.
    // Offset of the current word; at the end of the line that of the end of its last word.
    int32_t getOffset() const {
        const tSrcLine* l = current();
        if (!l) return 0;
        if (wordIndex_ > l->SrcWordCount) {
            const tSrcToken* last = l->SrcWordCount < 0 ? nullptr : wordOf(*l, l->SrcWordCount);
            return last ? last->offset + lengthOf(*last) : 0;
        }
        const tSrcToken* w = wordOf(*l, wordIndex_);
        return w ? w->offset : 0;
    }
    // The value of the number literal `offset` words after the cursor.
    double getWordDouble(int32_t offset = 0) const;
    std::string getLineAsString() const;
    std::string getWord(int32_t offset = 0) const;
    // The same without a copy; valid while the source stays loaded.
    std::string_view getWordView(int32_t offset = 0) const;
    // The word `offset` words after the cursor as written, also a keyword or operator whose word keeps
    // no name ("Nothing", "New"); valid while the source stays loaded.
    std::string_view getWrittenWord(int32_t offset = 0) const {
        const tSrcToken* w = wordAtCursor(offset);
        if (!w) return {};
        return std::string_view(text_).substr(static_cast<size_t>(w->offset), static_cast<size_t>(lengthOf(*w)));
    }
    int32_t getKeyWordByOffset(int32_t offset) const;
    int32_t getKeyWord() const {
        if (getWordEOW()) return 0;
        const tSrcToken* w = currentWord();
        return w ? w->isKeyWord : 0;
    }
    bool isClass() const;
    bool isLabel() const;
    bool isNummeric() const;
    // The number word carries the Long suffix ("12&"); its name leaves the suffix out.
    bool isLongLiteral() const;
    bool isString() const;
    int32_t getHashKey() const;
    // getHash of the word `offset` words after the cursor; 0 outside the line.
    int32_t getHashKeyByOffset(int32_t offset) const;
    tSrcWord getToken(int32_t offset) const;
    // getToken(offset).offset without the copy of the word.
    int32_t getWordOffset(int32_t offset) const {
        const tSrcToken* w = wordAtCursor(offset);
        return w ? w->offset : 0;
    }
    bool isPossibleVar() const;
    bool getWordEOW() const {
        if (srcLineCount_ == -1 || lineIndex_ >= srcLineCount_) return true;
        const tSrcLine* l = current();
        if (!l) return true;
        return wordIndex_ > l->SrcWordCount;
    }
    bool getWordEOWReal() const;
    bool getWordEOWByOffset(int32_t offset = 0) const;
    int32_t getWordCount() const;
    bool eof() const { return lineIndex_ >= srcLineCount_; }

    // Reports a compile error by message key: formats it (sErr receives the message), records the first error
    // of this source with its place and moves the reader to the end of file, and sets bCompileError. Nothing
    // happens while bCompileError is already set.
    void pushErr(std::string& sErr, const std::string& param1 = {}, const std::string& param2 = {},
                 const std::string& param3 = {});
    void pushErr(const std::string& key, const std::string& param1 = {}, const std::string& param2 = {},
                 const std::string& param3 = {});

    // 1-based editor line of the current line; 0 when there is none.
    int32_t getLineNumber() const;

    // Number of live readers (diagnostics only).
    static int32_t liveCount();

private:
    tSrcLine* current() { return const_cast<tSrcLine*>(static_cast<const cSrc*>(this)->current()); }
    const tSrcLine* current() const { return line(lineIndex_); }
    const tSrcToken* currentWord() const { return wordAtCursor(0); }
    const tSrcToken* wordAtCursor(int32_t offset) const {
        const tSrcLine* l = current();
        return l ? wordOf(*l, wordIndex_ + offset) : nullptr;
    }
    void storeWord(tSrcLine& line, const struct SourceToken& tok);
    int32_t longLengthOf(const tSrcToken& word) const;
    void readText();  // the words and lines of text_

    std::string text_;
    std::string sourceName_;
    std::vector<tSrcLine> lines_;
    std::vector<tSrcToken> words_;  // the words of all lines in order
    std::vector<std::pair<int32_t, int32_t>> longLengths_;  // (offset, length) of words too long for their record
    // The translator asks for the hash of the word at the cursor several times while it decides what the
    // word is: the last answer (by the word's offset; -1 for none) is kept.
    mutable int32_t hashedOffset_ = -1;
    mutable int32_t hashedValue_ = 0;
    int32_t srcLineCount_ = 0;
    int32_t lineIndex_ = 0;
    int32_t wordIndex_ = 0;  // word cursor in the current line
    std::vector<std::pair<int32_t, int32_t>> breaks_;  // saved (line, word) cursors; grows as needed
    int32_t watchPosition_ = 0;
    int32_t watchTolerance_ = 0;
    int32_t savedWatchPosition_ = 0;
};

// The language's values (True, Nothing, Me ...) and keywords (New, Next ...) mean themselves wherever
// they are written: a name declared so could never be read, or makes a method no JVM loads. When the word
// at the reader is one of them (also with a type character, "Empty$"), reports it as such and says True.
bool reportReservedName(cSrc& src);

}  // namespace zantro
