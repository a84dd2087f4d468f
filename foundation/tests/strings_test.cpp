/*
 * Exercises the string helpers: name hashes, generated identifiers, loose conversions from text to
 * numbers and truth values, stripping, colors, the filter for listed methods and the decoding of
 * file bytes. Most cases are plain pairs of input and result. The fork test works differently: the
 * child sends its GUID back through a pipe, and the parent compares it with one it makes
 * afterwards.
 */
#include "foundation/strings.h"

#include "foundation/encoding.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace zantro {
namespace {

TEST(FoundationStrings, nameHashesAgreeWithThePlatformHashAndFoldCaseOnlyWhenAsked) {
  EXPECT_EQ(getHash(""), 0);
  EXPECT_EQ(getHashSense(""), 0);
  EXPECT_EQ(getHash("Object"), getHash("OBJECT"));
  EXPECT_NE(getHashSense("Object"), getHashSense("OBJECT"));
  // The folded hash equals the case-sensitive hash of the lower-case spelling, so folding goes to
  // lower case.
  EXPECT_EQ(getHash("object"), getHashSense("object"));
}

TEST(FoundationStrings, guidsHaveTheDashedShapeAndObjectIdsAreUnique) {
  std::string guid = createGUID();
  ASSERT_EQ(guid.size(), 36u);
  for (size_t i = 0; i < guid.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_EQ(guid[i] == '-', dash) << guid;
    if (!dash) {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[i])) && !std::islower(guid[i])) << guid;
    }
  }
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    // 35 characters are "obj" plus 32 more, the length of a GUID without its four dashes.
    std::string id = createObjectID();
    ASSERT_EQ(id.size(), 35u);
    EXPECT_EQ(id.rfind("obj", 0), 0u);
    EXPECT_EQ(id.find('-'), std::string::npos);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 200u);
  EXPECT_EQ(insertDash("abcdef", 2), "ab-cdef");
}

// Identifiers come from a pool of random bytes: a forked process (the processes a build is shared out
// over) must make other identifiers than its parent, not the same ones from a copy of the pool.
TEST(FoundationStrings, aForkedProcessMakesOtherGuidsThanItsParent) {
  createGUID();  // the pool holds bytes now
  int link[2];
  ASSERT_EQ(pipe(link), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string guid = createGUID();
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test process. Its code is 0 just when the whole GUID went into the pipe.
    _exit(write(link[1], guid.data(), guid.size()) == ssize_t(guid.size()) ? 0 : 1);
  }
  // The parent gives up its own write end, so that read() reports end of file instead of blocking
  // should the child die before writing.
  close(link[1]);
  std::string theirs(36, '\0');
  ASSERT_EQ(read(link[0], theirs.data(), theirs.size()), 36);
  close(link[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(theirs, createGUID());
}

TEST(FoundationStrings, looseConversionsFollowTheirRules) {
  for (const char* yes : {"TRUE", "True", "Wahr", "true"}) EXPECT_TRUE(toBoolean(std::string_view(yes))) << yes;
  // "1" is false as text, although a non-zero number is true: the word decides here, not a numeric
  // value.
  for (const char* no : {"yes", "", "1", "False"}) EXPECT_FALSE(toBoolean(std::string_view(no))) << no;
  EXPECT_TRUE(toBoolean(2.0));
  EXPECT_FALSE(toBoolean(0.0));
  EXPECT_EQ(toDouble("abc"), 0);
  EXPECT_EQ(toDouble("12"), 12);
  EXPECT_EQ(toDouble(" 1.5 "), 1.5);
  EXPECT_EQ(toDouble("2abc"), 0);
  EXPECT_EQ(leadingNumber("2abc"), 2);
  EXPECT_EQ(leadingNumber("  -3.6x"), -3.6);
  EXPECT_EQ(leadingNumber("abc"), 0);
  EXPECT_EQ(fixDouble(2.7), 2);
  EXPECT_EQ(fixDouble(-2.7), -2);
  EXPECT_EQ(numberText(1.50), "1.5");
  EXPECT_EQ(numberText(12), "12");
  EXPECT_EQ(numberText(0.1), "0.1");
}

TEST(FoundationStrings, stripsRepeatedPrefixesAndSuffixesWithBlanks) {
  EXPECT_EQ(stripRight("x;;  ", ";"), "x");
  EXPECT_EQ(stripLeft("  abc", "z"), "abc");
  EXPECT_EQ(stripLeft("\t\tabc", "\t"), "abc");
  EXPECT_EQ(stripLeft("  abc", ""), "abc");
}

TEST(FoundationStrings, smallUtilitiesOfTheMessageModule) {
  EXPECT_EQ(capitalize(""), "");
  EXPECT_EQ(capitalize("JAVA"), "Java");
  EXPECT_EQ(capitalize("HELLO WORLD"), "Hello world");
  std::vector<std::string> words{"a", "b", "c"};
  // Each joined word is followed by a blank, the last one too.
  EXPECT_EQ(joinFrom(words, 1), "b c ");
  EXPECT_EQ(joinFrom(words, 3), "");
  EXPECT_EQ(foldTickCount(2147483648u), 1);
  EXPECT_EQ(foldTickCount(4294967295u), 2147483646);
  EXPECT_EQ(foldTickCount(5), 5);
  EXPECT_GE(getTickCountAbs(), 0);
  EXPECT_EQ(getUBound(std::vector<int>{}), -1);
  EXPECT_EQ(getUBound(std::vector<int>(5)), 4);
}

TEST(FoundationStrings, colorsAndListedMembers) {
  EXPECT_EQ(oleColorToRGB(255), 255);
  // With the high bit set, the low bits number a system color; 0xFFFF numbers none and gives 0.
  EXPECT_EQ(oleColorToRGB(static_cast<int32_t>(0x80000005u)), 0xFFFFFF);  // window background
  EXPECT_EQ(oleColorToRGB(static_cast<int32_t>(0x8000FFFFu)), 0);
  const char* action = "(Ljava/awt/event/ActionEvent;)V";
  // Name and descriptor are the same in these two calls, so the class and the flags decide whether
  // the method is listed.
  EXPECT_FALSE(isListedMethod(true, true, "VB/CommandButton", "actionPerformed", action));
  EXPECT_TRUE(isListedMethod(false, false, "java/awt/Button", "actionPerformed", action));
  EXPECT_FALSE(isListedMethod(true, false, "java/awt/Component", "getX", "()I"));
  EXPECT_FALSE(isListedMethod(true, true, "VB/Form$1", "run", "()V"));
  EXPECT_FALSE(isListedMethod(true, true, "VB/Form", "fireLoaded", "()V"));
  EXPECT_FALSE(isListedMethod(true, true, "VB/TextBox", "changedUpdate", "(Ljavax/swing/event/DocumentEvent;)V"));
  EXPECT_FALSE(isListedMethod(true, true, "VB/TextBox", "zantroBind", "(Ljava/lang/Object;Ljava/lang/String;I)V"));
  EXPECT_TRUE(isListedMethod(true, true, "VB/Form", "show", "()V"));
}

// A file's bytes are taken as UTF-8 only when they are UTF-8 throughout; anything else is the classic code
// page, every byte a character of it (none becomes a replacement character).
TEST(FoundationStrings, fileTextIsUtf8OrElseTheClassicCodePage) {
  struct Case {
    std::string bytes;
    bool converted;
    std::string text;
  };
  // One invalid sequence switches the whole text to the code page. In the fourth case 0xE9 is
  // followed by a blank instead of a continuation byte, so 0x80 becomes the euro sign and 0x93 and
  // 0x94 become curly quotes. A leading byte order mark stays in valid UTF-8 and is dropped when
  // the bytes are converted.
  const Case cases[] = {
      {"plain", false, "plain"},
      {"caf\u00e9 \u20ac \U0001F600", false, "caf\u00e9 \u20ac \U0001F600"},
      {"\xEF\xBB\xBFmarked", false, "\xEF\xBB\xBFmarked"},
      {"caf\xE9 \x80 \xEF \x93q\x94", true, "caf\u00e9 \u20ac \u00ef \u201cq\u201d"},
      {"\xC3", true, "\u00c3"},                           // cut short
      {"\xC0\xAF", true, "\u00c0\u00af"},                 // overlong
      {"\xED\xA0\x80", true, "\u00ed\u00a0\u20ac"},       // a surrogate
      {"\xF4\x90\x80\x80", true, "\u00f4\u0090\u20ac\u20ac"},  // beyond U+10FFFF
      {"\xEF\xBB\xBF\xE9t\xE9", true, "\u00e9t\u00e9"},   // a mark over bytes that are no UTF-8
  };
  for (const Case& c : cases) {
    std::string text = c.bytes;
    EXPECT_EQ(decodeFileText(text), c.converted) << c.bytes;
    EXPECT_EQ(text, c.text) << c.bytes;
    EXPECT_EQ(isValidUtf8(text), true) << c.bytes;
  }
}

}  // namespace
}  // namespace zantro
