/*
 * Checks how source text becomes logical lines of words, how a cursor moves over them, and how
 * single words are cut and hashed. Most tests fill a cSrc through setSource, then read its whole
 * table through wordsOf and shape or walk it with the cursor. The cursor starts before the first
 * line, so getNextLine has to succeed before getWord has a word to answer with. Two tests call
 * tokenizeSource directly, where comments and line ends are still words. The message source and
 * bCompileError live outside the reader, so tests touching them reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/context/compileerror.h"
#include "compiler/context/keywords.h"
#include "compiler/context/source.h"
#include "compiler/context/tokenizer.h"
#include "platform/namehash.h"

using namespace zantro;

namespace {

// The words of a logical line as values.
std::vector<tSrcWord> wordsOf(const cSrc& src, int32_t lineIndex) {
    std::vector<tSrcWord> out;
    const tSrcLine* line = src.line(lineIndex);
    // SrcWordCount is the index of the last word, not a count, hence "<=": a line of 17 words
    // holds 16. An empty line runs no turn, and a null line gives an empty list.
    for (int32_t i = 0; line && i <= line->SrcWordCount; ++i) out.push_back(src.toWord(*src.wordOf(*line, i)));
    return out;
}

// Words (names, or "#code" for a keyword without kept text) of every logical line.
std::vector<std::vector<std::string>> shape(const cSrc& src) {
    std::vector<std::vector<std::string>> out;
    // For an empty text SrcLineCount is -1, so the loop is skipped and the shape is empty.
    for (int32_t i = 0; i < src.SrcLineCount(); ++i) {
        std::vector<std::string> words;
        for (const tSrcWord& w : wordsOf(src, i)) {
            // Kept text wins over the code. The expected tables therefore contain raw keyword
            // numbers ("=" reads as "#81") and change whenever the keywords are renumbered.
            words.push_back(w.Name.empty() ? "#" + std::to_string(w.isKeyWord) : w.Name);
        }
        out.push_back(words);
    }
    return out;
}

using Lines = std::vector<std::vector<std::string>>;

}  // namespace

TEST(SourceReader, splitsTextIntoLogicalLines) {
    // A name before ":" stays in its line as a label, but "12:" and "a b:" end a logical line of
    // their own. A "_" joins the next line even with a comment behind it, while "_x" is an
    // ordinary name and joins nothing. Blank and comment lines count as empty logical lines,
    // except at the end of the text, where they are dropped.
    const struct {
        const char* text;
        Lines lines;
        std::vector<int32_t> realLines;
    } cases[] = {
        {"lbl: x = 1", {{"lbl", "x", "#81", "1"}}, {0}},
        {"12: x = 1", {{"12"}, {"x", "#81", "1"}}, {0, 0}},
        {"a b: x = 1", {{"a", "b"}, {"x", "#81", "1"}}, {0, 0}},
        {": x = 1", {{}, {"x", "#81", "1"}}, {0, 0}},
        {"a = 1: b = 2\r\nc", {{"a", "#81", "1"}, {"b", "#81", "2"}, {"c"}}, {0, 0, 1}},
        {"a = _\r\n1\r\nb", {{"a", "#81", "1"}, {"b"}}, {0, 2}},
        {"a = _x\r\n1", {{"a", "#81", "_x"}, {"1"}}, {0, 1}},
        {"a = _ ' note\n1", {{"a", "#81", "1"}}, {0}},
        {"' comment\r\n\r\nx", {{}, {}, {"x"}}, {0, 1, 2}},
        {"x\r\n\r\n' tail\r\n", {{"x"}}, {0}},
        {"If a<>b Then", {{"#52", "a", "#93", "b", "#73"}}, {0}},
        {"s = \"a \"\"q\"\" b\" & t", {{"s", "#81", "\"a \"\"q\"\" b\"", "#94", "t"}}, {0}},
    };
    for (const auto& c : cases) {
        cSrc src;
        src.setSource(c.text, "Test");
        EXPECT_EQ(shape(src), c.lines) << c.text;
        std::vector<int32_t> real;
        for (int32_t i = 0; i < src.SrcLineCount(); ++i) real.push_back(src.line(i)->RealLineIndex);
        EXPECT_EQ(real, c.realLines) << c.text;
    }
}

TEST(SourceReader, classifiesWords) {
    cSrc src;
    // Neither the ":" behind the label nor the trailing comment is stored, which leaves 17 words:
    // lbl is 0, Dim 1, Get 2, String 4, x1 6, As 7, Long 8, then the numbers at 10, 12 and 14 and
    // the literal at 16. The checks below address words by these indexes.
    src.setSource("lbl: Dim Get, String, x1 As Long = 12& + 3.5 + &HFF + \"s\" ' c", "Test");
    ASSERT_EQ(src.SrcLineCount(), 1);
    const std::vector<tSrcWord> w = wordsOf(src, 0);
    ASSERT_EQ(w.size(), 17u);
    EXPECT_TRUE(w[0].isLabel);
    // A keyword in its own role keeps no text, only its code.
    EXPECT_EQ(w[1].Name, "");
    EXPECT_EQ(w[1].isKeyWord, BK_DIM);
    // Get and String stand where Dim expects names, so they keep their spelling and may be a
    // variable or a class.
    EXPECT_EQ(w[2].Name, "Get");
    EXPECT_TRUE(w[2].isPossibleVar && w[2].isClass);
    EXPECT_EQ(w[4].Name, "String");
    EXPECT_TRUE(w[4].isPossibleVar && w[4].isClass);
    EXPECT_EQ(w[6].isKeyWord, -1);
    EXPECT_TRUE(w[6].isPossibleVar);
    // The stored hash ignores case: the text has "x1", the expected value comes from "X1".
    EXPECT_EQ(src.hashOf(*src.wordOf(*src.line(0), 6)), platform::hashCode("X1"));
    EXPECT_EQ(w[7].isKeyWord, BK_AS);
    EXPECT_EQ(w[8].isKeyWord, BK_X_Long);
    // The scanner hands over "12&" unclassified; the reader drops the "&" and marks the rest as a
    // number.
    EXPECT_EQ(w[10].Name, "12");
    EXPECT_TRUE(w[10].isNummeric);
    EXPECT_FALSE(w[10].isPossibleVar);
    EXPECT_TRUE(w[12].isNummeric);
    EXPECT_TRUE(w[14].isNummeric);
    EXPECT_TRUE(w[16].isString);
    EXPECT_EQ(w[16].Name, "\"s\"");
    EXPECT_EQ(src.line(0)->SrcWordCount, 16);
}

// Values are compared exactly, so a conversion that is off in the last bit fails. Type suffixes
// and leading zeros do not change the value, and a number too large for a double reads as 0, not
// as infinity.
TEST(SourceReader, readsNumbersOfTheCurrentWord) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12", 12},
                 {"3.25", 3.25},
                 {"1e3", 1000},
                 {"&HFF", 255},
                 {"&O17", 15},
                 {"7#", 7},
                 {"12&", 12},
                 {"007", 7},
                 {"999999999999999", 999999999999999.0},
                 {"9007199254740993", 9007199254740992.0},  // beyond 2^53: rounded as strtod rounds
                 {"12345678901234567890", 12345678901234567890.0},
                 {"1e999", 0}};
    for (const auto& c : cases) {
        cSrc src;
        src.setSource(c.text, "Test");
        ASSERT_TRUE(src.getNextLine());
        EXPECT_EQ(src.getWordDouble(), c.value) << c.text;
    }
}

TEST(SourceReader, movesTheCursorAndAnswersAtTheEnds) {
    cSrc src;
    src.setSource("' head\r\na = 1: b\r\n\r\nc = 2", "Test");
    EXPECT_EQ(src.LineIndex(), -1);
    ASSERT_TRUE(src.getNextLine());  // skips the comment line
    EXPECT_EQ(src.LineIndex(), 1);
    EXPECT_EQ(src.RealLineIndex(), 1);
    EXPECT_EQ(src.getWord(), "a");
    // -1 means a word that is no keyword; 0, further down, means there is no word at the cursor.
    EXPECT_EQ(src.getKeyWord(), -1);
    EXPECT_EQ(src.getKeyWordByOffset(1), BK_V_EQUAL);
    // Counts the words behind the current one: 2 on "a", 0 on the last word, -1 once the cursor
    // has passed it.
    EXPECT_EQ(src.getWordCount(), 2);
    src.reduceWord(2);
    EXPECT_EQ(src.getWordCount(), 0);
    // The cursor still stands on the "1"; the end is reached only after one more step.
    EXPECT_FALSE(src.getWordEOW());
    src.reduceWord();
    EXPECT_EQ(src.getWordCount(), -1);
    EXPECT_TRUE(src.getWordEOW());
    EXPECT_FALSE(src.getWordEOWReal());  // b follows on the same editor line
    EXPECT_EQ(src.getKeyWord(), 0);
    EXPECT_EQ(src.getHashKey(), 0);
    EXPECT_EQ(src.getOffset(), 13);  // end of "1"
    EXPECT_EQ(src.getWord(), "");
    EXPECT_EQ(src.getToken(0).Name, "");
    src.breakCurrent();
    ASSERT_TRUE(src.getNextLine());
    EXPECT_EQ(src.getWord(), "b");
    src.reduceWord();
    EXPECT_TRUE(src.getWordEOWReal());
    src.continueBreak();
    EXPECT_EQ(src.LineIndex(), 1);
    EXPECT_EQ(src.LineWordIndex(), 3);
    src.continueBreak();  // nothing saved: no change
    EXPECT_EQ(src.LineIndex(), 1);
    ASSERT_TRUE(src.getNextLine());
    ASSERT_TRUE(src.getNextLine());  // skips the blank line
    EXPECT_EQ(src.getWord(), "c");
    EXPECT_EQ(src.RealLineIndex(), 3);
    EXPECT_FALSE(src.getNextLine());
    EXPECT_TRUE(src.eof());
    EXPECT_EQ(src.RealLineIndex(), -1);
    EXPECT_EQ(src.getKeyWordByOffset(0), 0);
    EXPECT_TRUE(src.getWordEOWByOffset());
    // Offset lookups use the text position and not the cursor, so they still answer at the end of
    // the file. Offset 8 is the "a", offset 9 the blank behind it.
    EXPECT_EQ(src.getWordLenByOffset(0), 0);  // the comment is no word
    EXPECT_EQ(src.getWordLenByOffset(8), 1);
    EXPECT_EQ(src.getWordLenByOffset(9), 0);
    src.setLineIndex(99);  // beyond the table: ignored
    EXPECT_TRUE(src.eof());
    src.setLineIndex(2);
    EXPECT_EQ(src.getWord(), "b");
    // Any index below the first line ends up at -1, the state before reading, so getNextLine
    // starts over and skips the comment again.
    src.setLineIndex(-7);  // before the first line
    EXPECT_EQ(src.LineIndex(), -1);
    ASSERT_TRUE(src.getNextLine());
    EXPECT_EQ(src.getWord(), "a");
    src.setLineIndex(2);
    // Stepping back leaves the cursor behind the words of the line and not on its first word.
    EXPECT_TRUE(src.getPreLine());
    EXPECT_TRUE(src.getWordEOW());
}

TEST(SourceReader, emptyTextIsAtEndOfFile) {
    cSrc src;
    src.setSource("", "Test");
    // An empty text reports -1 and not 0, so callers have to test for less than one line.
    EXPECT_EQ(src.SrcLineCount(), -1);
    EXPECT_TRUE(src.eof());
    EXPECT_TRUE(src.getWordEOW());
    EXPECT_FALSE(src.getNextLine());
}

TEST(SourceReader, watchPointFollowsTheCaret) {
    // The cursor column is the offset of the word being asked about, not an argument of setSource,
    // which gets 100 and 3 in every case. The kept column tells whether watch mode is still active
    // after the question: only the word at 98, which ends at 100, leaves it on. At 101 the answer
    // depends on the tolerance, but the mode ends either way.
    const struct {
        int32_t cursor;
        int32_t tolerance;
        bool result;
        bool kept;
    } cases[] = {{98, 0, true, true}, {99, 0, true, false}, {101, 0, false, false}, {101, 5, true, false}};
    std::string text(98, ' ');
    text += "ab c";  // words at 98 ("ab") and 101 ("c")
    for (const auto& c : cases) {
        cSrc src;
        src.setSource(text, "Test", 100, 3);
        ASSERT_TRUE(src.getNextLine());
        // No word starts at 99 in the shared text, so this case builds its own with one more blank
        // and skips the checks below.
        if (c.cursor == 99) {
            cSrc shifted;
            shifted.setSource(std::string(99, ' ') + "ab", "Test", 100, 3);
            ASSERT_TRUE(shifted.getNextLine());
            EXPECT_EQ(shifted.isWatchPoint(false, true, c.tolerance), c.result);
            EXPECT_EQ(shifted.isWatchModeActive(), c.kept);
            continue;
        }
        // Steps from "ab" at 98 to "c" at 101.
        if (c.cursor == 101) src.reduceWord();
        EXPECT_EQ(src.isWatchPoint(false, true, c.tolerance), c.result) << c.cursor << "/" << c.tolerance;
        EXPECT_EQ(src.isWatchModeActive(), c.kept) << c.cursor << "/" << c.tolerance;
    }
}

TEST(SourceReader, loneQuoteIsReportedAndReadingGoesOn) {
    // Returns keys and texts unchanged and collects what would be shown, so the test can compare
    // messages without a user interface or translations.
    struct Capture : CompileMessageSource {
        std::vector<std::string> shown;
        std::string compilerMessage(const std::string& key) override { return key; }
        std::string compilerErrorFrame(const std::string&, const std::string&, const std::string& t) override { return t; }
        void showCritical(const std::string& text) override { shown.push_back(text); }
    } capture;
    setCompileMessageSource(&capture);
    cSrc src;
    // Two unterminated literals, but a single message is expected: the lone quote is reported,
    // while "x without its closing quote is accepted as a word up to the line end.
    src.setSource("a = \"\r\nb = \"x", "Test");
    // Detached before the first assertion, because a failing ASSERT leaves the test and capture is
    // a local object.
    setCompileMessageSource(nullptr);
    ASSERT_EQ(capture.shown.size(), 1u);
    // rfind with position 0 matches only at the start, so the text behind the error number may
    // vary.
    EXPECT_EQ(capture.shown[0].rfind("ERROR ZANTRO (23-1)", 0), 0u);
    EXPECT_EQ(shape(src), (Lines{{"a", "#81", "\""}, {"b", "#81", "\"x"}}));
}

TEST(SourceReader, readingAnotherTextReplacesEveryWord) {
    cSrc src;
    src.setSource("Dim a As Long\r\nb = a + _\r\n  2\r\nc = 3: d = 4\r\n", "First");
    ASSERT_EQ(src.SrcLineCount(), 4);
    EXPECT_EQ(shape(src), (Lines{{"#41", "a", "#61", "#114"}, {"b", "#81", "a", "#95", "2"}, {"c", "#81", "3"},
                                 {"d", "#81", "4"}}));
    EXPECT_EQ(src.getWordLenByOffset(28), 1);  // the "2" behind the continuation
    src.setSource("x = y", "Second");
    EXPECT_EQ(shape(src), (Lines{{"x", "#81", "y"}}));
    // Counts the stored words of the new text alone; the 15 or so of the first must not linger,
    // and offset 28, once the "2", now lies beyond the text.
    EXPECT_EQ(src.storedWordCount(), 3);
    EXPECT_EQ(src.getWordLenByOffset(28), 0);
    ASSERT_TRUE(src.getNextLine());
    EXPECT_EQ(src.getWordView(2), "y");
    EXPECT_EQ(src.getWordView(3), "");
    // Each word is followed by one blank. The "=" has no kept text and adds only its blank, hence
    // two blanks between x and y.
    EXPECT_EQ(src.getLineAsString(), "x  y ");
}

// A word's length is kept in 16 bits; longer words (a string literal or a name in a generated source)
// are kept apart and must read back whole, wherever the length is asked.
TEST(SourceReader, wordsLongerThanTheirRecordReadBackWhole) {
    // The sizes lie just below, at and just above the largest 16-bit value, with one far beyond
    // it.
    for (const size_t size : {size_t{65534}, size_t{65535}, size_t{65536}, size_t{200001}}) {
        // Literals and names are read and hashed by different scanner functions, so both are tried
        // at each size.
        for (const bool literal : {true, false}) {
            const std::string word = literal ? "\"" + std::string(size - 2, 'q') + "\"" : "n" + std::string(size - 1, 'a');
            const std::string text = "x = " + word + " & y\r\nz = " + word;
            cSrc src;
            src.setSource(text, "Test");
            ASSERT_EQ(src.SrcLineCount(), 2);
            const std::vector<tSrcWord> first = wordsOf(src, 0);
            ASSERT_EQ(first.size(), 5u);
            EXPECT_EQ(first[2].length, static_cast<int32_t>(size)) << size;
            EXPECT_EQ(first[2].Name, word) << size;
            EXPECT_EQ(src.hashOf(*src.wordOf(*src.line(0), 2)), platform::hashCode(word)) << size;
            // The long word starts at 4, and one blank separates it from the "&": for size 65534
            // that is offset 65539. A shortened length would not shift this offset, so it is
            // checked apart from the length.
            EXPECT_EQ(first[3].offset, static_cast<int32_t>(4 + size + 1)) << size;
            EXPECT_EQ(src.getWordLenByOffset(4), static_cast<int32_t>(size)) << size;
            // The end of the second line is the end of its long last word.
            ASSERT_TRUE(src.getNextLine());
            ASSERT_TRUE(src.getNextLine());
            // Three steps from "z" pass the last word, where getOffset has to add the full length
            // to the word's start.
            src.reduceWord(3);
            EXPECT_EQ(src.getOffset(), static_cast<int32_t>(text.size())) << size;
            // An error at the long word marks all of it.
            src.reduceWord(-1);
            // The flag is not a member of src, so it is cleared before and after the error to keep
            // one round from affecting the next.
            bCompileError = false;
            src.pushErr("GLOBAL::EXPECTED_SYMBOL");
            bCompileError = false;
            EXPECT_EQ(src.iFirstErrOffset, static_cast<int32_t>(text.size() - size)) << size;
            EXPECT_EQ(src.iFirstErrLength, static_cast<int32_t>(size)) << size;
            // A shorter text read next keeps nothing of the long words.
            src.setSource("x = \"" + std::string(size - 2, 'r') + "\"", "Test");
            // The new literal has the same size at the same place, so only the later one-character
            // word can reveal a leftover length.
            EXPECT_EQ(wordsOf(src, 0)[2].length, static_cast<int32_t>(size));
            src.setSource("x = 1", "Test");
            EXPECT_EQ(src.getWordLenByOffset(4), 1);
        }
    }
}

// Names are hashed while they are read: every word's hash is the hash of its whole text, whatever it is
// made of and however it ends.
TEST(SourceReader, everyWordIsHashedAsItsText) {
    // Covers names with umlauts inside and in front, type suffixes, and "&" in both roles: in "n&
    // & " the first is a suffix because no operand follows it. "Rem" behind Else does not open a
    // statement, so it and "gone" are ordinary words here.
    const std::string text =
        "Dim Größe% As Long: x$ = LEFT$(\"Ab\", 1) & n& & \"q\"\r\n"
        "If n& And &HFF Then y# = 1.5E+3! Else Rem gone\r\n"
        "a_b`c = Täst!Item + k% - 12& ' comment\r\n"
        "Call ÜBER.zu(<=, >=, <>)\r\n";
    const std::vector<SourceToken> words = tokenizeSource(text);
    ASSERT_GT(words.size(), 40u);
    size_t names = 0;
    for (const SourceToken& w : words) {
        // Only words carry a hash; line ends and comments keep 0.
        if (w.kind != TokenKind::Word) continue;
        // Positions and lengths are bytes, so cutting the UTF-8 text this way keeps umlauts whole.
        const std::string_view word = std::string_view(text).substr(static_cast<size_t>(w.pos), static_cast<size_t>(w.len));
        EXPECT_EQ(w.hash, platform::hashCode(word)) << word;
        const VBKeywords code = keywordCode(word);
        // The token uses -1 where the lookup returns BK_UNDEFINED, so the two are matched up
        // before comparing.
        EXPECT_EQ(w.keyword, code == BK_UNDEFINED ? -1 : code) << word;
        if (!w.isString && !w.isNumeric && w.len > 1) ++names;
    }
    // Guards against a loop that passes because it met hardly any words.
    EXPECT_GT(names, 20u);
}

// Where words end: names, operators and brackets met in every order, with and without blanks. Comment
// words are written here with a leading "//".
TEST(SourceReader, splitsWordsAtEveryKindOfCharacter) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // A "&" is a suffix in "n&=1" but an operator in "a&b", where an operand follows. "@" never
    // ends a name. "rem" makes a comment only at the start of a statement, even as the last word
    // of the text. The literals with control characters are written in pieces because "\x01b"
    // would be read as one escape.
    const Case cases[] = {
        {"a(b,c)=d", {"a", "(", "b", ",", "c", ")", "=", "d"}},
        {"x=-1+y*2/z\\3^w", {"x", "=", "-", "1", "+", "y", "*", "2", "/", "z", "\\", "3", "^", "w"}},
        {"a;b?c~d|e[f]{g}", {"a", ";", "b", "?", "c", "~", "d", "|", "e", "[", "f", "]", "{", "g", "}"}},
        {"a<=b<>c>=d<e>f", {"a", "<=", "b", "<>", "c", ">=", "d", "<", "e", ">", "f"}},
        {"a\x01" "b\x7f" "c", {"a", "\x01", "b", "\x7f", "c"}},
        {"x.y .5+.z", {"x", ".", "y", ".5", "+", ".", "z"}},
        {"n&=1: a&b: s$+t!u", {"n&", "=", "1", ":", "a", "&", "b", ":", "s$", "+", "t", "!", "u"}},
        {"k%)*v#,w@", {"k%", ")", "*", "v#", ",", "w", "@"}},
        {"x:Rem a+b", {"x", ":", "//Rem a+b"}},
        {"x=rem+1:rem", {"x", "=", "rem", "+", "1", ":", "//rem"}},
        {"a = b ' c(d)\r\nREM e\nf", {"a", "=", "b", "//' c(d)", "\r\n", "//REM e", "\n", "f"}},
        {"_a`b Größe_1+Ω", {"_a`b", "Größe_1", "+", "Ω"}},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        std::vector<std::string> words;
        for (const SourceToken& w : tokenizeSource(text)) {
            const std::string word = text.substr(static_cast<size_t>(w.pos), static_cast<size_t>(w.len));
            words.push_back(w.kind == TokenKind::Comment ? "//" + word : word);
            if (w.kind != TokenKind::Word) continue;
            EXPECT_EQ(w.hash, platform::hashCode(word)) << word;
            const VBKeywords code = keywordCode(word);
            EXPECT_EQ(w.keyword, code == BK_UNDEFINED ? -1 : code) << word;
        }
        // Compared as a whole, so a missing, extra or merged word fails as well as a wrong one.
        EXPECT_EQ(words, c.words) << text;
    }
}

// The hash of the word at the cursor is kept between questions: it must follow the cursor, and a new text
// whose words lie at the same places must not answer the old words' hashes.
TEST(SourceReader, theHashOfTheWordAtTheCursorFollowsTheCursorAndTheText) {
    cSrc src;
    src.setSource("alpha = beta\r\n", "First");
    ASSERT_TRUE(src.getNextLine());
    // Asking for the word two further on must not change the answer for the current one, so the
    // first question is repeated.
    EXPECT_EQ(src.getHashKey(), platform::hashCode("alpha"));
    EXPECT_EQ(src.getHashKeyByOffset(2), platform::hashCode("beta"));
    EXPECT_EQ(src.getHashKey(), platform::hashCode("alpha"));
    src.reduceWord(2);
    EXPECT_EQ(src.getHashKey(), platform::hashCode("beta"));
    struct Reading {
        const char* text;
        bool taken;  // handed over (takeSource) instead of copied (setSource)
        const char* first;
        const char* third;
    };
    // In each text the words asked for have the same line and word index as before, so a hash
    // remembered by place alone would be wrong. The last row differs from the very first text only
    // in case and must give equal hashes.
    const Reading readings[] = {
        {"gamma = delta\r\n", false, "gamma", "delta"},
        {"omega = sigma\r\n", true, "omega", "sigma"},
        {"Alpha = BETA\r\n", false, "Alpha", "BETA"},
    };
    // Each reading is first asked for the word at the place last asked in the reading before.
    for (const Reading& r : readings) {
        if (r.taken) src.takeSource(std::string(r.text), "Next");
        else src.setSource(r.text, "Next");
        ASSERT_TRUE(src.getNextLine()) << r.text;
        EXPECT_EQ(src.getHashKeyByOffset(2), platform::hashCode(r.third)) << r.text;
        EXPECT_EQ(src.getHashKey(), platform::hashCode(r.first)) << r.text;
        EXPECT_EQ(src.getHashKeyByOffset(2), platform::hashCode(r.third)) << r.text;
    }
}
