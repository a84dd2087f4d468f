// The lists a debug run starts with, on the examples of the debugging road: target list and its text,
// exclude list (class-path packages and the runtime's own), class path and the Java argument vector.
#include <gtest/gtest.h>

#include "debugger/tables.h"
#include "debugger/zdebugger.h"
#include "transport/commandline.h"

namespace zantro::debugger {
namespace {

using Strings = std::vector<std::string>;

TEST(TargetList, listsEachClassOnceWithItsNamespacePatternAndGivesTheDottedText) {
  struct Case {
    std::vector<SourceClass> sources;
    Strings list;
    std::string text;
  } cases[] = {
      {{{"com/acme/", "Form1"}, {"", "Module1"}}, {"com/acme/Form1", "com/acme/*", "Module1"},
       "#com.acme.Form1#com.acme.*#Module1#"},
      // Without namespaces only bare names, no patterns.
      {{{"", "Prog"}, {"", "Class1"}}, {"Prog", "Class1"}, "#Prog#Class1#"},
      // The same class twice (case ignored) and a namespace shared by two classes give one entry each.
      {{{"app/", "A"}, {"APP/", "a"}, {"app/", "B"}}, {"app/A", "app/*", "app/B"}, "#app.A#app.*#app.B#"},
      {{}, {}, "#"},
  };
  for (const Case& c : cases) {
    Strings list = targetClassList(c.sources);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(targetText(list), c.text);
  }
}

TEST(ExcludeList, excludesForeignTopLevelPackagesAndTheRuntimesOwnButNeverTheProjects) {
  ClassPathTree framework{{{"VB", {"Form", "Module"}}, {"com", {"Foreign", "Form1"}}, {"org", {}}}, {"Loose", "Prog"}};
  const Strings& runtime = runtimePackages();
  auto withRuntime = [&](Strings rest) {
    Strings all = runtime;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  // No namespaces: every top-level package as a whole; a default-package class unless the project has it.
  EXPECT_EQ(excludeClassList("#Prog#", {framework}), withRuntime({"VB.*", "com.*", "org.*", "Loose"}));
  // A project class directly in com: com stays, its foreign classes are named one by one.
  EXPECT_EQ(excludeClassList("#com.Form1#com.*#Module1#", {framework}),
            withRuntime({"VB.*", "com.Foreign", "org.*", "Loose", "Prog"}));
  // Deeper namespaces keep their top-level package too, so the project's classes are still reported.
  EXPECT_EQ(excludeClassList("#com.acme.Form1#com.acme.*#", {framework}),
            withRuntime({"VB.*", "com.Foreign", "com.Form1", "org.*", "Loose", "Prog"}));
  // Two entries with the same package give it once; case of the project's names is ignored.
  EXPECT_EQ(excludeClassList("#PROG#", {framework, framework}), withRuntime({"VB.*", "com.*", "org.*", "Loose"}));
}

TEST(ExcludeList, runtimePackagesCoverAJdkWithoutAClassLibraryJarUnlessTheProjectLivesThere) {
  Strings list = excludeClassList("#Prog#", {});
  for (const char* p : {"java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*"})
    EXPECT_NE(std::find(list.begin(), list.end(), p), list.end()) << p;
  Strings own = excludeClassList("#org.xml.Reader#org.xml.*#", {});
  EXPECT_EQ(std::find(own.begin(), own.end(), "org.xml.*"), own.end());
}

TEST(DebugClassPath, startsWithTheWorkingFolderAndFrameworkAndSkipsRepeatsAndTheRuntimeLibrary) {
  EXPECT_EQ(debugClassPath("/tmp/run/", "/opt/z/Zantro.jar", {}), "/tmp/run:/opt/z/Zantro.jar");
  EXPECT_EQ(debugClassPath("/tmp/run/", "/opt/z/Zantro.jar",
                           {"/opt/z/Zantro.jar", "/home/u/lib/a.jar", "/usr/java/jre/lib/rt.jar", "/home/u/lib/a.jar",
                            "/home/u/classes", "/usr/lib/jvm/17/lib/modules"},
                           "/usr/lib/jvm/17/lib/modules"),
            "/tmp/run:/opt/z/Zantro.jar:/home/u/lib/a.jar:/home/u/classes");
  // Paths here are case-sensitive: differently spelled paths are different entries.
  EXPECT_EQ(debugClassPath("/r", "/z.jar", {"/Z.jar"}), "/r:/z.jar:/Z.jar");
}

TEST(JavaCommandLine, isAnArgumentVectorThatSurvivesTheTransportsSplitting) {
  JavaStart start{"/tmp/my run:/opt/Zantro.jar", "-Xmx64m -Dname=\"a b\"", "127.0.0.1:4711", "demo/Prog",
                  "first \"second arg\""};
  QStringList args = javaArguments(start);
  // Every thread of the program gets a large stack (deep recursion in event procedures too); the project's
  // own options follow, so that its own -Xss wins.
  QStringList expected{"-cp", "/tmp/my run:/opt/Zantro.jar", "-Xss16m", "-Xmx64m", "-Dname=a b",
                       "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,quiet=y,address=127.0.0.1:4711", "demo.Prog",
                       "first", "second arg"};
  EXPECT_EQ(args, expected);
  EXPECT_EQ(splitCommandLine(commandLineText(args)), expected);
  // A local run's agent connects to the debugger instead of listening where anyone could connect first.
  start.agentListens = false;
  EXPECT_EQ(javaArguments(start)[5], "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,quiet=y,address=127.0.0.1:4711");
  QStringList awkward{"", "a\"b", "tail\\", "c:\\dir\\", "x y\\\"z", "\\\\server\\share"};
  EXPECT_EQ(splitCommandLine(commandLineText(awkward)), awkward);
}

TEST(WatchWords, keywordsOperatorsAndBlanksAreNeverLookedUp) {
  for (const char* w : {"If", " DIM ", "=", "()", "\\", "Integer", "end"}) EXPECT_TRUE(zDebugger::isReservedWatchWord(w)) << w;
  for (const char* w : {"x", "total", "Form1.Text1", "ifx"}) EXPECT_FALSE(zDebugger::isReservedWatchWord(w)) << w;
}

}  // namespace
}  // namespace zantro::debugger
