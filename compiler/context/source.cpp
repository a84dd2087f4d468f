/*
 * Reads a source text in one pass into two flat tables, words and logical lines, and then serves
 * questions about the word under a movable cursor. A word keeps only its offset, length, keyword
 * code and flags, so names, hashes and number values are worked out from the retained text when
 * asked for. Loading leaves the cursor before the first line, so a caller steps on with
 * getNextLine before reading words. Reporting an error through pushErr can move that same cursor
 * to the end of the file, which ends loops that run until eof.
 */
#include "compiler/context/source.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "compiler/context/compileerror.h"
#include "compiler/context/keywords.h"
#include "compiler/context/tokenizer.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

int32_t gLiveReaders = 0;

// Keywords whose text is kept and which can also stand for a name (True, Next, Get, String ...).
bool isNameKeyWord(int32_t code) {
    // Code -1 marks an ordinary word that is no keyword, so identifiers take the same path through
    // makeWord as the name-like keywords.
    switch (code) {
    case -1:
    case BK_TRUE:
    case BK_FALSE:
    case BK_COMPARE:
    case BK_IN:
    case BK_NEXT:
    case BK_CASE:
    case BK_END:
    case BK_EXIT:
    case BK_LET:
    case BK_GET:
    case BK_ERROR:
    case BK_X_Char:
    case BK_X_String:
        return true;
    default:
        return false;
    }
}

// Tests the set of characters, not their order: "1.5" and "1e+5" pass, while "" and "." fail
// because at least one digit is required.
bool isAllDigitsOrDecimal(std::string_view s) {
    if (s.empty()) return false;
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digit = true;
            continue;
        }
        if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return false;
    }
    return digit;
}

// Words and lines are gathered in buffers that stay with the thread between sources; the reader then keeps
// copies of exactly the right size, so no source pays for the growth of its tables.
struct ReadBuffers {
    std::vector<tSrcToken> words;
    std::vector<tSrcLine> lines;
};

// Each read on the thread reuses these buffers, so their contents must be copied out before the
// next source is read.
ReadBuffers& readBuffers() {
    thread_local ReadBuffers buffers;
    return buffers;
}

// Buffers grown beyond this many entries by an unusually large source are given back after it is read.
constexpr size_t kKeptBufferEntries = size_t{1} << 18;

// Swapping with an empty vector releases the storage; clear() would keep the capacity. The
// threshold is 262144 entries, which is 2 MiB of words or 4 MiB of lines.
void trimBuffers(ReadBuffers& buffers) {
    if (buffers.words.capacity() > kKeptBufferEntries) std::vector<tSrcToken>().swap(buffers.words);
    if (buffers.lines.capacity() > kKeptBufferEntries) std::vector<tSrcLine>().swap(buffers.lines);
}

// The stored form of a word: its classification, and whether (and how much of) its text is its name.
tSrcToken makeWord(std::string_view text, const SourceToken& tok) {
    tSrcToken w;
    w.offset = tok.pos;
    // Lengths up to 65534 fit the record. From 65535 on the marker is stored instead, and readText
    // must add the true length to longLengths_.
    w.shortLength = tok.len < tSrcToken::kLongLength ? static_cast<uint16_t>(tok.len) : tSrcToken::kLongLength;
    // The code is narrowed to eight bits, so keyword codes have to stay within -128 to 127.
    w.isKeyWord = static_cast<int8_t>(tok.keyword);
    bool namePossible = true;
    if (tok.keyword == -1) {
        if (tok.isString) {
            w.flags |= tSrcToken::kString;
            namePossible = false;
        } else if (tok.isPossibleClass) {
            w.flags |= tSrcToken::kClass;
            namePossible = false;
        } else if (tok.isNumeric) {
            w.flags |= tSrcToken::kNummeric;
            namePossible = false;
        }
    }
    // A word with code 0 keeps its text as its name but is no candidate for a variable or class;
    // both conditions are needed because the flags at the end depend on nameKeyWord.
    const bool nameKeyWord = tok.keyword != 0 && isNameKeyWord(tok.keyword);
    std::string_view name;
    if (tok.keyword == 0 || nameKeyWord) {
        name = text.substr(static_cast<size_t>(tok.pos), static_cast<size_t>(tok.len));
        w.flags |= tSrcToken::kHasName;
        if (tok.isString && tok.len == 1) {
            compileMessageSource().showCritical("ERROR ZANTRO (23-1)\r\nA string literal is a single quote character.");
        }
    }
    // The first character decides by its byte value. Below 'A' lie digits, quotes and operators;
    // '[' to '^' and everything above 'z', including non-ASCII bytes, are refused as well. '_'
    // lies between these ranges and passes.
    if (namePossible && !name.empty()) {
        const unsigned char first = static_cast<unsigned char>(name[0]);
        if (first < 'A') {
            namePossible = false;
            // A number with the Long suffix: 12& is the number 12.
            if (first >= '0' && first <= '9' && name.size() > 1 && name.back() == '&' &&
                isAllDigitsOrDecimal(name.substr(0, name.size() - 1))) {
                // The stored length still counts the suffix: "12&" has length 3, while nameOf
                // returns "12".
                w.flags |= tSrcToken::kNummeric | tSrcToken::kDropLastChar;
            }
        } else if ((first >= '[' && first <= '^') || first > 'z') {
            namePossible = false;
        }
    }
    if (namePossible && nameKeyWord) w.flags |= tSrcToken::kPossibleVar | tSrcToken::kClass;
    return w;
}

// firstWord is the index the next stored word will get. The line's SrcWordCount stays -1 until
// that word arrives, so an empty line has a valid but empty range.
void startLine(std::vector<tSrcLine>& lines, int32_t editorLine, size_t firstWord) {
    tSrcLine next;
    next.RealLineIndex = editorLine;
    next.firstWord = static_cast<int32_t>(firstWord);
    lines.push_back(next);
}

}  // namespace

cSrc::cSrc() { ++gLiveReaders; }
cSrc::~cSrc() { --gLiveReaders; }
int32_t cSrc::liveCount() { return gLiveReaders; }

// Binary search in the side table for words whose record holds only the marker. If no row has the
// offset, the marker value itself comes back.
int32_t cSrc::longLengthOf(const tSrcToken& word) const {
    // Kept in text order, as the words are.
    auto it = std::lower_bound(longLengths_.begin(), longLengths_.end(), word.offset,
                               [](const std::pair<int32_t, int32_t>& row, int32_t at) { return row.first < at; });
    return it != longLengths_.end() && it->first == word.offset ? it->second : tSrcToken::kLongLength;
}

// Hashes the full written text, including a suffix that nameOf would drop and the text of keywords
// without a name. Only one answer is cached, and it is written even through a const reader, so one
// reader should not be queried from two threads at once.
int32_t cSrc::hashOf(const tSrcToken& word) const {
    if (word.offset == hashedOffset_) return hashedValue_;
    hashedValue_ = getHash(std::string_view(text_).substr(static_cast<size_t>(word.offset), static_cast<size_t>(lengthOf(word))));
    hashedOffset_ = word.offset;
    return hashedValue_;
}

tSrcWord cSrc::toWord(const tSrcToken& word) const {
    tSrcWord w;
    w.Name = std::string(nameOf(word));
    w.offset = word.offset;
    w.length = lengthOf(word);
    w.isKeyWord = word.isKeyWord;
    w.isString = word.has(tSrcToken::kString);
    w.isNummeric = word.has(tSrcToken::kNummeric);
    w.isPossibleVar = word.has(tSrcToken::kPossibleVar);
    w.isLabel = word.has(tSrcToken::kLabel);
    w.isClass = word.has(tSrcToken::kClass);
    return w;
}

void cSrc::setSource(std::string_view text, const std::string& sourceName, int32_t watchPosition,
                     int32_t watchTolerance) {
    sourceName_ = sourceName;
    // The cache is keyed by offset alone, so an answer from the previous text would otherwise be
    // returned for a different word at the same offset.
    hashedOffset_ = -1;
    setWatchPoint(watchPosition);
    watchTolerance_ = watchTolerance;
    // With -1, eof() holds even for a cursor at -1; a count of 0 would make that position look as
    // if lines were still to come.
    srcLineCount_ = -1;
    if (text.empty()) return;
    text_.assign(text);
    readText();
}

void cSrc::takeSource(std::string&& text, const std::string& sourceName, int32_t watchPosition,
                      int32_t watchTolerance) {
    // The empty view makes setSource do only its resetting and return before it copies or reads
    // anything; the text is then moved in.
    setSource(std::string_view(), sourceName, watchPosition, watchTolerance);
    if (text.empty()) return;
    text_ = std::move(text);
    readText();
}

void cSrc::readText() {
    longLengths_.clear();
    hashedOffset_ = -1;
    ReadBuffers& buffers = readBuffers();
    std::vector<tSrcToken>& words = buffers.words;
    std::vector<tSrcLine>& lines = buffers.lines;
    words.clear();
    lines.clear();
    // One line exists from the start, so lines.back() is valid for the first token.
    startLine(lines, 0, 0);
    SourceScanner scanner(text_);
    SourceToken tok;
    int32_t editorLine = 0;
    bool prevIsLoneUnderscore = false;  // the previous word (comments aside) is exactly "_"
    // A name before ":" is a label only at the start of its line: after another statement it is a call
    // ("i = 1: Bump: i = 2").
    bool afterColon = false;
    while (scanner.next(tok)) {
        // This reference is invalid once startLine has grown the vector, which is why each branch
        // that starts a line continues at once.
        tSrcLine& cur = lines.back();
        // Comments leave prevIsLoneUnderscore untouched, so a continuation mark followed by a
        // comment still joins the next editor line.
        if (tok.kind == TokenKind::Comment) continue;
        if (tok.kind == TokenKind::LineEnd) {
            ++editorLine;
            const bool continues = cur.SrcWordCount >= 0 && prevIsLoneUnderscore;
            prevIsLoneUnderscore = false;
            // The mark is taken back out of the table and the logical line goes on. "a = _"
            // followed by "b" first has last index 2, drops to 1, and returns to 2 with b; the
            // line keeps the editor line on which it started.
            if (continues) {
                words.pop_back();
                cur.SrcWordCount -= 1;
                continue;
            }
            afterColon = false;
            startLine(lines, editorLine, words.size());
            continue;
        }
        const char first = text_[static_cast<size_t>(tok.pos)];
        prevIsLoneUnderscore = tok.len == 1 && first == '_';
        if (tok.len == 1 && first == ':' && !tok.isString) {
            // A label does not end its logical line: "Retry: x = 1" stays one line of four words
            // with the first one flagged. In "i = 1: Bump: i = 2" the first colon sets afterColon,
            // so Bump becomes a line of its own. The colon itself is not stored in either case.
            if (!afterColon && cur.SrcWordCount == 0 &&
                (words[static_cast<size_t>(cur.firstWord)].has(tSrcToken::kPossibleVar) ||
                 beginsNoStatementAlone(words[static_cast<size_t>(cur.firstWord)].isKeyWord))) {
                words[static_cast<size_t>(cur.firstWord)].flags |= tSrcToken::kLabel;
                continue;
            }
            afterColon = true;
            startLine(lines, editorLine, words.size());
            continue;
        }
        words.push_back(makeWord(text_, tok));
        // Tokens arrive in text order, which keeps this table sorted for the binary search in
        // longLengthOf.
        if (words.back().shortLength == tSrcToken::kLongLength) longLengths_.emplace_back(tok.pos, tok.len);
        cur.isSrc = true;
        // The index of the last word, not a count: the first word of a line gives 0.
        cur.SrcWordCount = static_cast<int32_t>(words.size()) - cur.firstWord - 1;
    }
    // Trailing lines without source are dropped (all kept when no line has source).
    size_t keep = lines.size();
    while (keep > 0 && !lines[keep - 1].isSrc) --keep;
    if (keep == 0) keep = lines.size();
    lines_.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));
    words_.assign(words.begin(), words.end());
    // Must come after both copies, because trimming may empty the very vectors they are taken
    // from.
    trimBuffers(buffers);
    srcLineCount_ = static_cast<int32_t>(lines_.size());
    // The cursor stands before the first line, and saved cursors are dropped because they point
    // into the former table.
    lineIndex_ = -1;
    wordIndex_ = 0;
    breaks_.clear();
}

int32_t cSrc::getWordLenByOffset(int32_t offset) const {
    // After an empty text the former words are still in the table; this check keeps them from
    // being found.
    if (srcLineCount_ <= 0) return 0;
    // Words are stored in text order, so their offsets rise.
    auto it = std::lower_bound(words_.begin(), words_.end(), offset,
                               [](const tSrcToken& w, int32_t value) { return w.offset < value; });
    return it != words_.end() && it->offset == offset ? lengthOf(*it) : 0;
}

void cSrc::setWatchPoint(int32_t position) {
    watchPosition_ = position;
    // isWatchPoint may clear watchPosition_ but leaves this copy, so a query with useSavedWatch
    // still works afterwards.
    savedWatchPosition_ = position;
}

void cSrc::setLineIndex(int32_t value) {
    // A value equal to the count is accepted and means end of file. The word cursor returns to 0
    // only when the new position is a real line.
    if (value > srcLineCount_) return;
    if (value < -1) value = -1;  // before the first line is as far back as the cursor goes
    lineIndex_ = value;
    if (current()) wordIndex_ = 0;
}

int32_t cSrc::LineWordIndex() const {
    const tSrcLine* l = current();
    return l ? wordIndex_ : 0;
}

// Outside the lines the saved word is 0, whatever wordIndex_ holds; cursor() is the call that
// keeps both values unchanged.
void cSrc::breakCurrent() { breaks_.emplace_back(lineIndex_, LineWordIndex()); }

void cSrc::removeLastBreak() {
    if (!breaks_.empty()) breaks_.pop_back();
}

void cSrc::continueBreak() {
    if (breaks_.empty()) return;
    const auto [lineIdx, word] = breaks_.back();
    breaks_.pop_back();
    // Set directly, since setLineIndex would send the word cursor back to 0.
    lineIndex_ = lineIdx;
    if (current()) wordIndex_ = word;
}

void cSrc::reduceWord(int32_t words) {
    if (eof()) return;
    // The amount is added, so the default of 1 moves one word forward. There is no clamping: an
    // index beyond the last word is how the end of the line is represented.
    if (current()) wordIndex_ += words;
}

bool cSrc::getPreLine() {
    if (lineIndex_ > 0) lineIndex_ -= 1;
    if (tSrcLine* l = current()) wordIndex_ = l->SrcWordCount + 1;
    return true;
}

bool cSrc::isSrcInLine(int32_t index) const {
    const tSrcLine* l = line(index);
    return l && l->isSrc;
}

bool cSrc::getNextLine(bool addLine) {
    if (eof()) return false;
    // Without addLine the search begins at the current line, so a line with source is simply
    // restarted at its first word. When no such line is left, the cursor rests at the line count
    // and eof() holds.
    if (addLine) lineIndex_ += 1;
    while (lineIndex_ < srcLineCount_) {
        tSrcLine& l = lines_[static_cast<size_t>(lineIndex_)];
        if (l.isSrc) {
            wordIndex_ = 0;
            return true;
        }
        lineIndex_ += 1;
    }
    return false;
}

// Position 0 means no watch. With a watch at 100, watchTolerance_ 5 and tolerance 0, a cursor at
// 97 answers true and keeps the watch, 99 answers true and clears it, and 101 clears it and
// answers false.
bool cSrc::isWatchPoint(bool useSavedWatch, bool canRemoveWatch, int32_t tolerance) {
    const int32_t w = useSavedWatch ? savedWatchPosition_ : watchPosition_;
    if (w == 0) return false;
    const int32_t c = getOffset();
    if (c == 0) return false;
    if (w < c && w + tolerance < c) {
        if (!useSavedWatch) watchPosition_ = 0;
        return false;
    }
    // The comparison is strict, so a watchTolerance_ of 0 matches nothing.
    if (std::abs(w - c) < watchTolerance_) {
        if (w - c <= 1 && !useSavedWatch && canRemoveWatch) watchPosition_ = 0;
        return true;
    }
    return false;
}

double cSrc::getWordDouble(int32_t offset) const {
    const tSrcToken* w = offset == 0 ? currentWord() : wordAtCursor(offset);
    if (!w) return 0;
    const std::string_view s = nameOf(*w);
    // Hex and octal are summed as a double and stop at the first character that is no digit of the
    // base: "&H1F" gives 1 * 16 + 15 = 31, and "&O18" gives 1.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H' || s[1] == 'o' || s[1] == 'O')) {
        const bool hex = s[1] == 'h' || s[1] == 'H';
        double v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || (!hex && d > 7)) break;
            v = v * (hex ? 16 : 8) + d;
        }
        return v;
    }
    // Up to 15 digits with nothing after them that strtod would read on are exact as a double already.
    uint64_t whole = 0;
    size_t digits = 0;
    // The loop may take a sixteenth digit, which only signals that the number is too long for this
    // path. Fifteen digits stay below 2^53, so the conversion to double loses nothing.
    while (digits < s.size() && digits <= 15 && s[digits] >= '0' && s[digits] <= '9') {
        whole = whole * 10 + static_cast<uint64_t>(s[digits] - '0');
        ++digits;
    }
    if (digits > 0 && digits <= 15) {
        const char next = digits < s.size() ? s[digits] : '\0';
        if (next != '.' && next != 'e' && next != 'E') return static_cast<double>(whole);
    }
    // Sign, digits, decimal point, exponent; strtod stops at the first character that does not fit.
    std::string prefix;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) prefix += s[i++];
    // s[i - 1] is read only for a sign, and a leading sign has already been taken, so i is at
    // least 1 there. "1e-5" is thus gathered whole, while "1-5" stops after the 1.
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                            ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E')))) {
        prefix += s[i++];
    }
    if (prefix.empty()) return 0;
    char* end = nullptr;
    // strtod needs a terminated string; the view lies inside the source text and would let it read
    // on, hence the copy in prefix.
    const double v = std::strtod(prefix.c_str(), &end);
    // A literal too large for a double, such as "1e999", yields 0 instead of infinity.
    return std::isfinite(v) ? v : 0;
}

std::string cSrc::getLineAsString() const {
    std::string out;
    const tSrcLine* l = current();
    if (!l) return out;
    for (int32_t i = 0; i <= l->SrcWordCount; ++i) {
        if (const tSrcToken* w = wordOf(*l, i)) {
            // A keyword without a name adds nothing here but its separating space, so the result
            // is not the line as written.
            out += nameOf(*w);
            out += ' ';
        }
    }
    return out;
}

std::string cSrc::getWord(int32_t offset) const { return std::string(getWordView(offset)); }

std::string_view cSrc::getWordView(int32_t offset) const {
    const tSrcToken* w = wordAtCursor(offset);
    // An empty view can mean no word at this place or a keyword that keeps no name; getWrittenWord
    // tells the text of the latter.
    return w ? nameOf(*w) : std::string_view();
}

int32_t cSrc::getKeyWordByOffset(int32_t offset) const {
    const tSrcToken* w = wordAtCursor(offset);
    return w ? w->isKeyWord : 0;
}

// These flag queries answer false when the cursor is on no word, so callers need no check for the
// end of the line first.
bool cSrc::isClass() const { const tSrcToken* w = currentWord(); return w && w->has(tSrcToken::kClass); }
bool cSrc::isLabel() const { const tSrcToken* w = currentWord(); return w && w->has(tSrcToken::kLabel); }
bool cSrc::isNummeric() const { const tSrcToken* w = currentWord(); return w && w->has(tSrcToken::kNummeric); }
bool cSrc::isLongLiteral() const {
    const tSrcToken* w = currentWord();
    return w && w->has(tSrcToken::kNummeric) && w->has(tSrcToken::kDropLastChar);
}
bool cSrc::isString() const { const tSrcToken* w = currentWord(); return w && w->has(tSrcToken::kString); }
bool cSrc::isPossibleVar() const {
    const tSrcToken* w = currentWord();
    return w && w->has(tSrcToken::kPossibleVar);
}

int32_t cSrc::getHashKey() const {
    if (getWordEOW()) return 0;
    const tSrcToken* w = currentWord();
    return w ? hashOf(*w) : 0;
}

int32_t cSrc::getHashKeyByOffset(int32_t offset) const {
    const tSrcToken* w = wordAtCursor(offset);
    return w ? hashOf(*w) : 0;
}

tSrcWord cSrc::getToken(int32_t offset) const {
    const tSrcToken* w = wordAtCursor(offset);
    return w ? toWord(*w) : tSrcWord{};
}

bool cSrc::getWordEOWReal() const {
    if (!getWordEOW() || eof()) return false;
    const tSrcLine* l = current();
    const tSrcLine* next = line(lineIndex_ + 1);
    if (!l || !next) return true;  // the last line ends its editor line
    // Tells the end of a statement from the end of an editor line by comparing where the two
    // logical lines start: in "i = 1: j = 2" the answer after 1 is false.
    return next->RealLineIndex != l->RealLineIndex;
}

bool cSrc::getWordEOWByOffset(int32_t offset) const {
    if (eof()) return true;
    const tSrcLine* l = current();
    if (!l) return true;
    return wordIndex_ + offset > l->SrcWordCount;
}

int32_t cSrc::getWordCount() const {
    const tSrcLine* l = current();
    if (!l) return -1;
    // Counts the words after the cursor, without the current one. On the second of four words this
    // is 3 - 1 = 2, on the last word 0, and just past it -1, the same value as outside the lines.
    return l->SrcWordCount - wordIndex_;
}

int32_t cSrc::getLineNumber() const {
    const tSrcLine* l = current();
    return l ? l->RealLineIndex + 1 : 0;
}

void cSrc::pushErr(const std::string& key, const std::string& param1, const std::string& param2,
                   const std::string& param3) {
    // The other overload overwrites its argument with the finished message, so it gets a copy.
    // Being a non-const string, the copy also selects that overload instead of calling this one
    // again.
    std::string message = key;
    pushErr(message, param1, param2, param3);
}

void cSrc::pushErr(std::string& sErr, const std::string& param1, const std::string& param2,
                   const std::string& param3) {
    // Once an error has been reported, sErr comes back as the unformatted key.
    if (bCompileError) return;
    CompileMessageSource& texts = compileMessageSource();
    std::string text = texts.compilerMessage(sErr);
    text = replaceAll(std::move(text), "%1", param1);
    text = replaceAll(std::move(text), "%2", param2);
    text = replaceAll(std::move(text), "%3", param3);
    int32_t lineNumber = getLineNumber();
    // Outside the lines (past the last one: a block still open at the end of the file; before the first;
    // a file without any statement) the error belongs to the nearest line, or to line 1: none is line 0.
    if (lineNumber == 0) {
        lineNumber = 1;
        if (srcLineCount_ > 0) lineNumber = (lineIndex_ < 0 ? lines_.front() : lines_.back()).RealLineIndex + 1;
    }
    sErr = texts.compilerErrorFrame(sourceName_, std::to_string(lineNumber), text);

    // While a watch is active the error is still formatted and bCompileError still set, but its
    // place is not recorded and the cursor stays where it is.
    if (sFirstErr.empty() && watchPosition_ == 0) {
        const tSrcLine* l = current();
        const tSrcToken* w = currentWord();
        const tSrcToken* before = l ? wordOf(*l, wordIndex_ - 1) : nullptr;
        // At the end of a statement (no current word) the word before it is selected; a word at the very
        // start of the text is selected itself.
        const bool usable = w && lengthOf(*w) != 0 && (w->offset != 0 || !before);
        const tSrcToken* place = usable ? w : before;
        if (place) {
            iFirstErrOffset = place->offset;
            iFirstErrLength = lengthOf(*place);
        }
        iFirstErrLine = lineNumber;
        sFirstErr = sErr;
        // Must follow the reads of the line, word and line number above, since none of them can be
        // had at the end of the file.
        lineIndex_ = srcLineCount_;
    }
    bCompileError = true;
}

bool reportReservedName(cSrc& src) {
    // At the end of a line this passes code 0 and an empty name.
    const ReservedName reserved = reservedName(src.getKeyWord(), src.getWordView());
    if (reserved == ReservedName::None) return false;
    // Taken as written because keywords such as New have no stored name to put into the message.
    std::string_view word = src.getWrittenWord();
    // "Empty$" is reported as "Empty"; the size check keeps a lone type character from becoming an
    // empty name.
    if (word.size() > 1 && isTypeCharacter(word.back())) word.remove_suffix(1);
    const bool label = src.isLabel();
    const char* key = reserved == ReservedName::Value
                          ? (label ? "GLOBAL::RESERVED_NAME_LABEL" : "GLOBAL::RESERVED_NAME")
                          : (label ? "GLOBAL::RESERVED_KEYWORD_LABEL" : "GLOBAL::RESERVED_KEYWORD");
    src.pushErr(key, std::string(word));
    // The result says that the name is reserved, also when pushErr stayed silent because of an
    // earlier error.
    return true;
}

}  // namespace zantro
