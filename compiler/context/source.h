#pragma once
// cSrc: the tokenized form of one source file. setSource reads the text once into logical lines of
// classified words; afterwards the translator only moves a cursor (a line and, per line, a word) over it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

// One word of a logical line.
struct tSrcWord {
    std::string Name;        // text; empty for keywords other than the name-like ones
    int32_t offset = 0;      // byte index of the first character in the source text
    int32_t Start = 0;       // unused
    int32_t length = 0;      // length in bytes
    int32_t hashkey = 0;     // getHash of the text
    int32_t isKeyWord = 0;   // VBKeywords code, -1 when the word is no keyword
    bool isString = false;   // string literal, quotes included
    bool isNummeric = false; // number literal
    bool isPossibleVar = false;
    bool isLabel = false;    // stood alone before ":" at the start of its line
    bool isClass = false;
};

// One logical line: a statement, or a block line.
struct tSrcLine {
    int32_t iCurrentWord = 0;    // word cursor of this line
    std::vector<tSrcWord> SrcWord;
    int32_t SrcWordCount = -1;   // index of the last word; -1 for a line without words
    int32_t RealLineIndex = 0;   // 0-based editor line on which this logical line starts
    bool isSrc = false;          // a word was added (stays true when a continuation removed the only word)
};

class cSrc {
public:
    // First compile error of this source (see pushErr).
    std::string sFirstErr;
    int32_t iFirstErrLine = 0;
    int32_t iFirstErrOffset = 0;
    int32_t iFirstErrLength = 0;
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

    int32_t SrcLineCount() const { return srcLineCount_; }
    const tSrcLine* line(int32_t index) const;  // nullptr outside the table
    const std::string& sourceName() const { return sourceName_; }
    const std::string& sourceText() const { return text_; }

    // Length of the first word whose offset equals the argument; 0 when none.
    int32_t getWordLenByOffset(int32_t offset) const;
    bool isWatchModeActive() const { return watchPosition_ != 0; }
    void setWatchPoint(int32_t position);
    int32_t WatchPosition() const { return watchPosition_; }

    // Cursor.
    int32_t RealLineIndex() const;     // -1 at end of file (and before the first line)
    int32_t LineIndex() const { return lineIndex_; }
    void setLineIndex(int32_t value);  // ignored above SrcLineCount
    int32_t LineWordIndex() const;
    void breakCurrent();               // saves the cursor
    void removeLastBreak();            // drops the last saved cursor
    void continueBreak();              // restores the last saved cursor
    int32_t BreakCount() const { return static_cast<int32_t>(breaks_.size()); }
    void reduceWord(int32_t words = 1);
    bool getPreLine();
    bool isSrcInLine(int32_t line) const;
    bool getNextLine(bool addLine = true);
    bool isWatchPoint(bool useSavedWatch = false, bool canRemoveWatch = true, int32_t tolerance = 0);

    // Reading the current line and word.
    int32_t getOffset() const;
    double getWordDouble() const;
    std::string getLineAsString() const;
    std::string getWord(int32_t offset = 0) const;
    int32_t getKeyWordByOffset(int32_t offset) const;
    int32_t getKeyWord() const;
    bool isClass() const;
    bool isLabel() const;
    bool isNummeric() const;
    bool isString() const;
    int32_t getHashKey() const;
    tSrcWord getToken(int32_t offset) const;
    bool isPossibleVar() const;
    bool getWordEOW() const;
    bool getWordEOWReal() const;
    bool getWordEOWByOffset(int32_t offset = 0) const;
    int32_t getWordCount() const;
    bool eof() const;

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
    tSrcLine* current();
    const tSrcLine* current() const;
    const tSrcWord* currentWord() const;
    int32_t getLineEndOffset() const;
    void storeWord(tSrcLine& line, const struct SourceToken& tok);

    std::string text_;
    std::string sourceName_;
    std::vector<tSrcLine> lines_;
    int32_t srcLineCount_ = 0;
    int32_t lineIndex_ = 0;
    std::vector<std::pair<int32_t, int32_t>> breaks_;  // saved (line, word) cursors; grows as needed
    int32_t watchPosition_ = 0;
    int32_t watchTolerance_ = 0;
    int32_t savedWatchPosition_ = 0;
};

}  // namespace zantro
