/*
 * Checks splitCommandLine against a table of texts and the argument lists they must give,
 * comparing whole lists so that a lost empty argument shows too.
 */
#include <gtest/gtest.h>

#include "transport/commandline.h"

namespace zantro {
namespace {

TEST(SplitCommandLine, FollowsTheWindowsRuleForBlanksQuotesAndBackslashes) {
  struct Case {
    const char* text;
    QStringList args;
  };
  // Backslashes are special only before a quote: three and a quote give one backslash and a
  // literal quote, while those in C:\dir stay as they are.
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"-cp fixtures Hello", {"-cp", "fixtures", "Hello"}},
      {"  a\t\tb  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"-Dx=\"a b\"c", {"-Dx=a bc"}},
      {"\"\" x", {"", "x"}},
      {"\"a \"\"quoted\"\" word\"", {"a \"quoted\" word"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"C:\\dir\\file.jar /usr/lib", {"C:\\dir\\file.jar", "/usr/lib"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.text)), c.args) << c.text;
}

}  // namespace
}  // namespace zantro
