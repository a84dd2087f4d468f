#include "compiler/context/source.h"

#include <cmath>
#include <cstdlib>

#include "compiler/context/compileerror.h"
#include "compiler/context/keywords.h"
#include "compiler/context/tokenizer.h"

namespace zantro {

namespace {

int32_t gLiveReaders = 0;

// Keywords whose text is kept and which can also stand for a name (True, Next, Get, String ...).
bool isNameKeyWord(int32_t code) {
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

}  // namespace

cSrc::cSrc() { ++gLiveReaders; }
cSrc::~cSrc() { --gLiveReaders; }
int32_t cSrc::liveCount() { return gLiveReaders; }

const tSrcLine* cSrc::line(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(lines_.size()) || index >= srcLineCount_) return nullptr;
    return &lines_[static_cast<size_t>(index)];
}

tSrcLine* cSrc::current() { return const_cast<tSrcLine*>(static_cast<const cSrc*>(this)->current()); }
const tSrcLine* cSrc::current() const { return line(lineIndex_); }

const tSrcWord* cSrc::currentWord() const {
    const tSrcLine* l = current();
    if (!l || l->iCurrentWord < 0 || l->iCurrentWord > l->SrcWordCount) return nullptr;
    return &l->SrcWord[static_cast<size_t>(l->iCurrentWord)];
}

void cSrc::storeWord(tSrcLine& ln, const SourceToken& tok) {
    tSrcWord w;
    w.offset = tok.pos;
    w.length = tok.len;
    w.hashkey = tok.hash;
    w.isKeyWord = tok.keyword;
    ln.isSrc = true;
    bool namePossible = true;
    if (w.isKeyWord == -1) {
        if (tok.isString) {
            w.isString = true;
            namePossible = false;
        } else if (tok.isPossibleClass) {
            w.isClass = true;
            namePossible = false;
        } else if (tok.isNumeric) {
            w.isNummeric = true;
            namePossible = false;
        }
    }
    const bool nameKeyWord = w.isKeyWord != 0 && isNameKeyWord(w.isKeyWord);
    if (w.isKeyWord == 0 || nameKeyWord) {
        w.Name = text_.substr(static_cast<size_t>(tok.pos), static_cast<size_t>(tok.len));
        if (w.isString && w.length == 1) {
            compileMessageSource().showCritical("ERROR ZANTRO (23-1)\r\nA string literal is a single quote character.");
        }
    }
    if (namePossible && !w.Name.empty()) {
        const unsigned char first = static_cast<unsigned char>(w.Name[0]);
        if (first < 'A') {
            namePossible = false;
            // A number with the Long suffix: 12& is the number 12.
            if (first >= '0' && first <= '9' && w.Name.size() > 1 && w.Name.back() == '&' &&
                isAllDigitsOrDecimal(std::string_view(w.Name).substr(0, w.Name.size() - 1))) {
                w.isNummeric = true;
                w.Name.pop_back();
            }
        } else if ((first >= '[' && first <= '^') || first > 'z') {
            namePossible = false;
        }
    }
    if (namePossible && nameKeyWord) {
        w.isPossibleVar = true;
        w.isClass = true;
    }
    ln.SrcWord.push_back(std::move(w));
    ln.SrcWordCount = static_cast<int32_t>(ln.SrcWord.size()) - 1;
}

void cSrc::setSource(std::string_view text, const std::string& sourceName, int32_t watchPosition,
                     int32_t watchTolerance) {
    sourceName_ = sourceName;
    setWatchPoint(watchPosition);
    watchTolerance_ = watchTolerance;
    srcLineCount_ = -1;
    if (text.empty()) return;

    text_.assign(text);
    lines_.assign(1, tSrcLine{});
    const std::vector<SourceToken> tokens = tokenizeSource(text_);
    int32_t editorLine = 0;
    bool prevIsLoneUnderscore = false;  // the previous word (comments aside) is exactly "_"
    for (const SourceToken& tok : tokens) {
        tSrcLine& cur = lines_.back();
        if (tok.kind == TokenKind::Comment) continue;
        if (tok.kind == TokenKind::LineEnd) {
            ++editorLine;
            const bool continues = cur.SrcWordCount >= 0 && prevIsLoneUnderscore;
            prevIsLoneUnderscore = false;
            if (continues) {
                cur.SrcWord.pop_back();
                cur.SrcWordCount -= 1;
                continue;
            }
            tSrcLine next;
            next.RealLineIndex = editorLine;
            lines_.push_back(std::move(next));
            continue;
        }
        const std::string_view word = std::string_view(text_).substr(static_cast<size_t>(tok.pos),
                                                                     static_cast<size_t>(tok.len));
        prevIsLoneUnderscore = word == "_";
        if (word == ":" && !tok.isString) {
            if (cur.SrcWordCount == 0 && cur.SrcWord[0].isPossibleVar) {
                cur.SrcWord[0].isLabel = true;
                continue;
            }
            tSrcLine next;
            next.RealLineIndex = editorLine;
            lines_.push_back(std::move(next));
            continue;
        }
        storeWord(cur, tok);
    }
    // Trailing lines without source are dropped (all kept when no line has source).
    size_t keep = lines_.size();
    while (keep > 0 && !lines_[keep - 1].isSrc) --keep;
    if (keep > 0) lines_.resize(keep);
    srcLineCount_ = static_cast<int32_t>(lines_.size());
    lineIndex_ = -1;
    breaks_.clear();
}

int32_t cSrc::getWordLenByOffset(int32_t offset) const {
    for (int32_t i = 0; i < srcLineCount_; ++i) {
        for (const tSrcWord& w : lines_[static_cast<size_t>(i)].SrcWord) {
            if (w.offset == offset) return w.length;
        }
    }
    return 0;
}

void cSrc::setWatchPoint(int32_t position) {
    watchPosition_ = position;
    savedWatchPosition_ = position;
}

int32_t cSrc::RealLineIndex() const {
    const tSrcLine* l = current();
    return l ? l->RealLineIndex : -1;
}

void cSrc::setLineIndex(int32_t value) {
    if (value > srcLineCount_) return;
    if (value < -1) value = -1;  // before the first line is as far back as the cursor goes
    lineIndex_ = value;
    if (tSrcLine* l = current()) l->iCurrentWord = 0;
}

int32_t cSrc::LineWordIndex() const {
    const tSrcLine* l = current();
    return l ? l->iCurrentWord : 0;
}

void cSrc::breakCurrent() { breaks_.emplace_back(lineIndex_, LineWordIndex()); }

void cSrc::removeLastBreak() {
    if (!breaks_.empty()) breaks_.pop_back();
}

void cSrc::continueBreak() {
    if (breaks_.empty()) return;
    const auto [lineIdx, word] = breaks_.back();
    breaks_.pop_back();
    lineIndex_ = lineIdx;
    if (tSrcLine* l = current()) l->iCurrentWord = word;
}

void cSrc::reduceWord(int32_t words) {
    if (eof()) return;
    if (tSrcLine* l = current()) l->iCurrentWord += words;
}

bool cSrc::getPreLine() {
    if (lineIndex_ > 0) lineIndex_ -= 1;
    if (tSrcLine* l = current()) l->iCurrentWord = l->SrcWordCount + 1;
    return true;
}

bool cSrc::isSrcInLine(int32_t index) const {
    const tSrcLine* l = line(index);
    return l && l->isSrc;
}

bool cSrc::getNextLine(bool addLine) {
    if (eof()) return false;
    if (addLine) lineIndex_ += 1;
    while (lineIndex_ < srcLineCount_) {
        tSrcLine& l = lines_[static_cast<size_t>(lineIndex_)];
        if (l.isSrc) {
            l.iCurrentWord = 0;
            return true;
        }
        lineIndex_ += 1;
    }
    return false;
}

bool cSrc::isWatchPoint(bool useSavedWatch, bool canRemoveWatch, int32_t tolerance) {
    const int32_t w = useSavedWatch ? savedWatchPosition_ : watchPosition_;
    if (w == 0) return false;
    const int32_t c = getOffset();
    if (c == 0) return false;
    if (w < c && w + tolerance < c) {
        if (!useSavedWatch) watchPosition_ = 0;
        return false;
    }
    if (std::abs(w - c) < watchTolerance_) {
        if (w - c <= 1 && !useSavedWatch && canRemoveWatch) watchPosition_ = 0;
        return true;
    }
    return false;
}

int32_t cSrc::getLineEndOffset() const {
    const tSrcLine* l = current();
    if (!l || l->SrcWordCount < 0) return 0;
    const tSrcWord& last = l->SrcWord[static_cast<size_t>(l->SrcWordCount)];
    return last.offset + last.length;
}

int32_t cSrc::getOffset() const {
    if (getWordEOW()) return getLineEndOffset();
    const tSrcWord* w = currentWord();
    return w ? w->offset : 0;
}

double cSrc::getWordDouble() const {
    const tSrcWord* w = currentWord();
    if (!w) return 0;
    const std::string& s = w->Name;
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
    // Sign, digits, decimal point, exponent; strtod stops at the first character that does not fit.
    std::string prefix;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) prefix += s[i++];
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                            ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E')))) {
        prefix += s[i++];
    }
    if (prefix.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(prefix.c_str(), &end);
    return std::isfinite(v) ? v : 0;
}

std::string cSrc::getLineAsString() const {
    std::string out;
    const tSrcLine* l = current();
    if (!l) return out;
    for (const tSrcWord& w : l->SrcWord) out += w.Name + " ";
    return out;
}

std::string cSrc::getWord(int32_t offset) const {
    const tSrcWord t = getToken(offset);
    return t.Name;
}

int32_t cSrc::getKeyWordByOffset(int32_t offset) const {
    const tSrcLine* l = current();
    if (!l) return 0;
    const int32_t i = l->iCurrentWord + offset;
    if (i < 0 || i > l->SrcWordCount) return 0;
    return l->SrcWord[static_cast<size_t>(i)].isKeyWord;
}

int32_t cSrc::getKeyWord() const {
    if (getWordEOW()) return 0;
    const tSrcWord* w = currentWord();
    return w ? w->isKeyWord : 0;
}

bool cSrc::isClass() const { const tSrcWord* w = currentWord(); return w && w->isClass; }
bool cSrc::isLabel() const { const tSrcWord* w = currentWord(); return w && w->isLabel; }
bool cSrc::isNummeric() const { const tSrcWord* w = currentWord(); return w && w->isNummeric; }
bool cSrc::isString() const { const tSrcWord* w = currentWord(); return w && w->isString; }
bool cSrc::isPossibleVar() const { const tSrcWord* w = currentWord(); return w && w->isPossibleVar; }

int32_t cSrc::getHashKey() const {
    if (getWordEOW()) return 0;
    const tSrcWord* w = currentWord();
    return w ? w->hashkey : 0;
}

tSrcWord cSrc::getToken(int32_t offset) const {
    const tSrcLine* l = current();
    if (!l) return {};
    const int32_t i = l->iCurrentWord + offset;
    if (i < 0 || i > l->SrcWordCount) return {};
    return l->SrcWord[static_cast<size_t>(i)];
}

bool cSrc::getWordEOW() const {
    if (srcLineCount_ == -1 || lineIndex_ >= srcLineCount_) return true;
    const tSrcLine* l = current();
    if (!l) return true;
    return l->iCurrentWord > l->SrcWordCount;
}

bool cSrc::getWordEOWReal() const {
    if (!getWordEOW() || eof()) return false;
    const tSrcLine* l = current();
    const tSrcLine* next = line(lineIndex_ + 1);
    if (!l || !next) return true;  // the last line ends its editor line
    return next->RealLineIndex != l->RealLineIndex;
}

bool cSrc::getWordEOWByOffset(int32_t offset) const {
    if (eof()) return true;
    const tSrcLine* l = current();
    if (!l) return true;
    return l->iCurrentWord + offset > l->SrcWordCount;
}

int32_t cSrc::getWordCount() const {
    const tSrcLine* l = current();
    if (!l) return -1;
    return l->SrcWordCount - l->iCurrentWord;
}

bool cSrc::eof() const { return lineIndex_ >= srcLineCount_; }

int32_t cSrc::getLineNumber() const {
    const tSrcLine* l = current();
    return l ? l->RealLineIndex + 1 : 0;
}

void cSrc::pushErr(const std::string& key, const std::string& param1, const std::string& param2,
                   const std::string& param3) {
    std::string message = key;
    pushErr(message, param1, param2, param3);
}

void cSrc::pushErr(std::string& sErr, const std::string& param1, const std::string& param2,
                   const std::string& param3) {
    if (bCompileError) return;
    CompileMessageSource& texts = compileMessageSource();
    std::string text = texts.compilerMessage(sErr);
    text = replaceAll(std::move(text), "%1", param1);
    text = replaceAll(std::move(text), "%2", param2);
    text = replaceAll(std::move(text), "%3", param3);
    const int32_t lineNumber = getLineNumber();
    sErr = texts.compilerErrorFrame(sourceName_, std::to_string(lineNumber), text);

    if (sFirstErr.empty() && watchPosition_ == 0) {
        const tSrcLine* l = current();
        const tSrcWord* w = currentWord();
        const tSrcWord* before = nullptr;
        if (l && l->iCurrentWord - 1 >= 0 && l->iCurrentWord - 1 <= l->SrcWordCount) {
            before = &l->SrcWord[static_cast<size_t>(l->iCurrentWord - 1)];
        }
        // At the end of a statement (no current word) the word before it is selected; a word at the very
        // start of the text is selected itself.
        const bool usable = w && w->length != 0 && (w->offset != 0 || !before);
        const tSrcWord* place = usable ? w : before;
        if (place) {
            iFirstErrOffset = place->offset;
            iFirstErrLength = place->length;
        }
        iFirstErrLine = lineNumber;
        sFirstErr = sErr;
        lineIndex_ = srcLineCount_;
    }
    bCompileError = true;
}

}  // namespace zantro
