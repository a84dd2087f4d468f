/*
 * Runs a table of text and pattern pairs through zantro::likeMatch and compares each answer with
 * the expected one, naming the pair on a mismatch.
 */
#include "classpath/like.h"

#include <gtest/gtest.h>

TEST(LikePattern, matchesWildcardsDigitsAndBracketLists) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"string.class", "*.class", true},    {"string.class", "str*.class", true},
        {"string.class", "s?ring.class", true}, {"string.class", "st?ring.class", false},
        {"b$1.class", "b$#.class", true},     {"b$x.class", "b$#.class", false},
        {"b.class", "[abc].class", true},     {"b.class", "[!abc].class", false},
        {"q.class", "[a-z].class", true},     {"q.class", "[!a-p].class", true},
        {"abc", "a*c*", true},                {"abc", "*b", false},
        {"", "*", true},                      {"", "?", false},
        {"a[b", "a[b", true},                 {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false},
    };
    // The last pair has many ways to split its run of a's among the stars and no final c, so
    // trying them all would be slow.
    for (const Case& c : cases) EXPECT_EQ(zantro::likeMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}
