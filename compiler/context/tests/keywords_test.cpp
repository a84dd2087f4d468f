#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "compiler/context/keywords.h"
#include "foundation/strings.h"

using namespace zantro;

TEST(KeywordTable, everyTextMapsToItsCodeInAnyLetterCase) {
    int32_t count = 0;
    const KeywordText* table = keywordTable(&count);
    ASSERT_EQ(count, 111);
    std::set<int32_t> codes;
    for (int32_t i = 0; i < count; ++i) {
        std::string text(table[i].text), upper = text, mixed = text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!mixed.empty()) mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        EXPECT_EQ(keywordCode(text), table[i].code) << text;
        EXPECT_EQ(keywordCode(upper), table[i].code) << upper;
        EXPECT_EQ(keywordCode(mixed), table[i].code) << mixed;
        EXPECT_EQ(keywordText(table[i].code), text);
        EXPECT_TRUE(codes.insert(table[i].code).second) << "code twice: " << table[i].code;
    }
}

TEST(KeywordTable, namedCasesAndWordsThatAreNoKeywords) {
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {
        {"Then", 73}, {"THEN", 73}, {"then", 73}, {"Thenx", 0}, {"winapi", 20}, {"declare", 0},
        {"\\", 100}, {"/", 99}, {"^", 104}, {"<=", 91}, {"<>", 93}, {"object", 0}, {"char", 109},
        {"cast", 3}, {"sync", 39}, {"synchronized", 11}, {"implements", 24}, {"", 0}, {"Dim", 41},
    };
    for (const auto& c : cases) EXPECT_EQ(keywordCode(c.text), c.code) << c.text;
}

TEST(KeywordTable, codesWithoutTextAreNeverProduced) {
    for (int32_t code : {0, 86, 87, 88, 98, 105, 106, 107, 108}) EXPECT_EQ(keywordText(code), "") << code;
}

// Words of one character are answered from their own table: every byte value, as the hash table answers.
TEST(KeywordTable, everyOneCharacterWordAnswersTheCodeOfItsText) {
    int32_t count = 0;
    const KeywordText* table = keywordTable(&count);
    for (int c = 0; c < 256; ++c) {
        const std::string word(1, static_cast<char>(c));
        int32_t expected = BK_UNDEFINED;
        for (int32_t i = 0; i < count; ++i) {
            if (table[i].text.size() == 1 &&
                table[i].text[0] == static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) {
                expected = table[i].code;
            }
        }
        EXPECT_EQ(keywordCodeByHash(word, getHash(word)), expected) << c;
    }
    EXPECT_EQ(keywordCodeByHash("(", getHash("(")), BK_V_CLIP_L);
    EXPECT_EQ(keywordCodeByHash("x", getHash("x")), BK_UNDEFINED);
}

// A word whose hash equals a keyword's is that keyword only when its text is the same but for letter case:
// every byte value at every place of every keyword longer than one character (those are answered by their
// character alone), under the keyword's own hash.
TEST(KeywordTable, aWordWithTheHashOfAKeywordIsItOnlyWithTheSameText) {
    int32_t count = 0;
    const KeywordText* table = keywordTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        const std::string keyword(table[i].text);
        if (keyword.size() < 2) continue;
        const int32_t hash = getHash(keyword);
        for (size_t at = 0; at < keyword.size(); ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string word = keyword;
                word[at] = static_cast<char>(b);
                const bool same = std::tolower(b) == static_cast<unsigned char>(keyword[at]) && b < 0x80;
                ASSERT_EQ(keywordCodeByHash(word, hash), same ? table[i].code : BK_UNDEFINED) << word << " " << b;
            }
        }
        EXPECT_EQ(keywordCodeByHash(keyword + "x", hash), BK_UNDEFINED) << keyword;
        EXPECT_EQ(keywordCodeByHash(keyword.substr(1), hash), keyword.size() == 2 ? keywordCode(keyword.substr(1)) : BK_UNDEFINED) << keyword;
    }
}

// Every keyword that is a word is kept from declarations, save Compare and Char; operators are no names
// at all; Me and Empty are kept though they are no keywords.
TEST(KeywordTable, reservedNamesFollowTheTable) {
    int32_t count = 0;
    const KeywordText* table = keywordTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view text = table[i].text;
        const bool word = std::isalpha(static_cast<unsigned char>(text[0])) != 0;
        const bool kept = word && table[i].code != BK_COMPARE && table[i].code != BK_X_Char;
        EXPECT_EQ(reservedName(table[i].code, text) != ReservedName::None, kept) << text;
    }
    for (int32_t code : {BK_TRUE, BK_FALSE, BK_NOTHING, BK_NULL}) {
        EXPECT_EQ(reservedName(code, keywordText(code)), ReservedName::Value) << code;
    }
    EXPECT_EQ(reservedName(BK_NEXT, "Next"), ReservedName::Keyword);
    EXPECT_EQ(reservedName(-1, "ME"), ReservedName::Value);
    EXPECT_EQ(reservedName(-1, "Empty"), ReservedName::Value);
    EXPECT_EQ(reservedName(-1, "Emptiness"), ReservedName::None);
    EXPECT_EQ(reservedName(-1, "Base"), ReservedName::None);
}
