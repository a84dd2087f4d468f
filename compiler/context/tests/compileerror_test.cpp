#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/context/compileerror.h"
#include "compiler/context/source.h"

using namespace zantro;

namespace {

class TableMessages final : public CompileMessageSource {
public:
    std::map<std::string, std::string> items{{"K::ONE", "bad %1 and %3."}, {"K::TWO", "%1-%2"}};
    std::string compilerMessage(const std::string& key) override {
        auto it = items.find(key);
        return it == items.end() || it->second.empty() ? key : it->second;
    }
    std::string compilerErrorFrame(const std::string& name, const std::string& line,
                                   const std::string& text) override {
        return name + ":" + line + ": " + text;
    }
    void showCritical(const std::string&) override {}
};

class CompileErrors : public ::testing::Test {
protected:
    void SetUp() override {
        bCompileError = false;
        setCompileMessageSource(&messages);
    }
    void TearDown() override {
        setCompileMessageSource(nullptr);
        bCompileError = false;
    }
    TableMessages messages;
};

}  // namespace

TEST_F(CompileErrors, formatsTheFirstErrorAndRecordsItsPlace) {
    const struct {
        const char* text;
        int32_t skipLines;
        int32_t words;
        const char* key;
        const char* p1;
        const char* message;
        int32_t line, offset, length;
    } cases[] = {
        {"a = 1\r\nbb = cc", 1, 2, "K::ONE", "x", "Src:2: bad x and .", 2, 12, 2},          // on "cc"
        {"a = 1\r\nbb = cc", 1, 3, "K::TWO", "%2", "Src:2: -", 2, 12, 2},                  // end of statement
        {"abc", 0, 0, "NO::TEXT", "", "Src:1: NO::TEXT", 1, 0, 3},                          // first word of the text
    };
    for (const auto& c : cases) {
        bCompileError = false;
        cSrc src;
        src.setSource(c.text, "Src");
        for (int32_t i = 0; i <= c.skipLines; ++i) ASSERT_TRUE(src.getNextLine());
        src.reduceWord(c.words);
        std::string key = c.key;
        src.pushErr(key, c.p1);
        EXPECT_EQ(key, c.message);
        EXPECT_EQ(src.sFirstErr, c.message);
        EXPECT_EQ(src.iFirstErrLine, c.line);
        EXPECT_EQ(src.iFirstErrOffset, c.offset) << c.text;
        EXPECT_EQ(src.iFirstErrLength, c.length) << c.text;
        EXPECT_TRUE(src.eof());
        EXPECT_TRUE(bCompileError);
    }
}

// An error reported where the reader stands on no line (a block still open at the end of the file,
// before the first line, a file of nothing) was framed as "line 0".
TEST_F(CompileErrors, anErrorOutsideTheLinesBelongsToTheNearestLine) {
    const struct {
        const char* text;
        int32_t reads;  // getNextLine calls before the error (-1: none, the reader before the first line)
        const char* message;
    } cases[] = {
        {"a = 1\r\nb = 2\r\n", 3, "Src:2: -"},   // past the last line
        {"a = 1\r\n\r\nb = 2\r\n\r\n", 3, "Src:3: -"},  // past the last line, blank lines after it
        {"a = 1\r\nb = 2", -1, "Src:1: -"},        // before the first line
        {"", 1, "Src:1: -"},                      // no line at all
    };
    for (const auto& c : cases) {
        bCompileError = false;
        cSrc src;
        src.setSource(c.text, "Src");
        for (int32_t i = 0; i < c.reads; ++i) src.getNextLine();
        std::string key = "K::TWO";
        src.pushErr(key);
        EXPECT_EQ(key, c.message) << c.text;
        EXPECT_EQ(src.sFirstErr, c.message) << c.text;
    }
}

TEST_F(CompileErrors, laterErrorsChangeNothingRecorded) {
    cSrc src;
    src.setSource("a = 1\r\nb = 2", "Src");
    ASSERT_TRUE(src.getNextLine());
    src.pushErr("K::ONE", "first");
    const std::string first = src.sFirstErr;
    std::string key = "K::TWO";
    src.pushErr(key, "x", "y");
    EXPECT_EQ(key, "K::TWO");  // flag still set: not even the key is formatted
    bCompileError = false;
    src.setLineIndex(1);
    src.pushErr(key, "x", "y");
    EXPECT_EQ(key, "Src:2: x-y");  // formatted, but the first error stays
    EXPECT_EQ(src.sFirstErr, first);
    EXPECT_EQ(src.iFirstErrLine, 1);
}

TEST_F(CompileErrors, watchModeFormatsButRecordsNothing) {
    cSrc src;
    src.setSource("a = 1\r\nb = 2", "Src", 5, 2);
    ASSERT_TRUE(src.getNextLine());
    src.pushErr("K::ONE", "w");
    EXPECT_TRUE(bCompileError);
    EXPECT_EQ(src.sFirstErr, "");
    EXPECT_EQ(src.LineIndex(), 0);
}
