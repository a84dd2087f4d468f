// Java's library as programs meet it: for every public class of a package the command-line build is given
// a variable of the class and a call of each public member, and a call of each member of what such a call
// returns. Every build ends with words and exit 0 or 1, never a signal or a hang. A line the build refuses
// is left out and the build made again, so that one refusal does not hide the lines after it.
//
// The second step is taken once per type returned in a package (by the first call met that returns it):
// the two steps of every call would be a million lines, and a type's members are the same whichever call
// returned it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "classpath/classimport.h"
#include "compiler/driver/tests/compiler_session.h"
#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"
#include "foundation/session.h"
#include "platform/zip.h"

namespace {

namespace fs = std::filesystem;
using zantro::ClassOutline;
using zantro::jImport;

constexpr int32_t kPublic = 0x0001;
constexpr int32_t kStatic = 0x0008;
constexpr int32_t kBridge = 0x0040;
constexpr int32_t kInterface = 0x0200;
constexpr int32_t kSynthetic = 0x1000;

// The class library's classes, read as outlines when first asked for.
class Library {
 public:
  explicit Library(const std::string& jar) { open_ = zip_.openZip(jar); }
  bool open() const { return open_; }

  // The public top-level classes of a package ("java/util"), by internal name.
  std::vector<std::string> publicClassesOf(const std::string& package) {
    std::vector<std::string> names;
    for (int64_t i = 0; i < zip_.entryCount(); ++i) {
      const std::string entry = zip_.entryNameAt(i);
      if (entry.size() <= package.size() + 7 || entry.compare(0, package.size() + 1, package + "/") != 0) continue;
      if (entry.substr(entry.size() - 6) != ".class") continue;
      const std::string name = entry.substr(0, entry.size() - 6);
      if (name.find('/', package.size() + 1) != std::string::npos || name.find('$') != std::string::npos) continue;
      const ClassOutline* outline = get(name);
      if (outline && (outline->access & kPublic)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const ClassOutline* get(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = outlines_.find(name);
    if (found != outlines_.end()) return found->second ? &*found->second : nullptr;
    std::vector<uint8_t> bytes;
    std::optional<ClassOutline> outline;
    if (zip_.getZippedFile(name + ".class", bytes)) outline = jImport::readOutline(bytes);
    auto& slot = outlines_[name];
    slot = std::move(outline);
    return slot ? &*slot : nullptr;
  }

  // Every public method a program can call on a value of the class: its own and the inherited ones, the
  // first of each name and descriptor, and the class's own static methods (called through its name).
  std::vector<ClassOutline::Member> membersOf(const std::string& name) {
    std::vector<ClassOutline::Member> members;
    std::set<std::string> seen, visited;
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
      const std::string current = todo.front();
      todo.erase(todo.begin());
      if (current.empty() || !visited.insert(current).second) continue;
      const ClassOutline* outline = get(current);
      if (!outline) continue;
      const bool anInterface = outline->access & kInterface;
      for (const auto& m : outline->methods) {
        if (!(m.access & kPublic) || (m.access & (kBridge | kSynthetic)) || m.name.front() == '<') continue;
        // A static method is called through the name of its own class: one inherited or of an interface
        // (which the build refuses as such) is met in its own class's module.
        if ((m.access & kStatic) && (anInterface || current != name)) continue;
        if (seen.insert(m.name + m.descriptor).second) members.push_back(m);
      }
      todo.push_back(outline->superName);
      for (const auto& i : outline->interfaces) todo.push_back(i);
    }
    return members;
  }

 private:
  zantro::platform::zZipLib zip_;
  bool open_ = false;
  std::mutex mutex_;
  std::map<std::string, std::optional<ClassOutline>> outlines_;
};

// A value for each parameter of a descriptor: a literal for a number or Boolean, Nothing for an object
// or array. Empty (and ok false) for a descriptor not understood.
std::string argumentsOf(const std::string& descriptor) {
  std::string args;
  size_t at = 1;
  while (at < descriptor.size() && descriptor[at] != ')') {
    std::string value;
    const char c = descriptor[at];
    if (c == '[' || c == 'L') {
      while (descriptor[at] == '[') ++at;
      if (descriptor[at] == 'L') at = descriptor.find(';', at);
      ++at;
      value = "Nothing";
    } else {
      value = c == 'Z' ? "False" : (c == 'D' || c == 'F') ? "0.5" : "0";
      ++at;
    }
    args += (args.empty() ? "" : ", ") + value;
  }
  return args;
}

// What a call returns: "V", a primitive letter, an array "[" or an object's internal class name.
std::string returnOf(const std::string& descriptor) {
  const std::string r = descriptor.substr(descriptor.find(')') + 1);
  if (r[0] == 'L') return r.substr(1, r.size() - 2);
  return r[0] == '[' ? "[" : r.substr(0, 1);
}

std::string simpleName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

std::string callOf(const std::string& object, const ClassOutline::Member& m) {
  return object + "." + m.name + "(" + argumentsOf(m.descriptor) + ")";
}

// The statement that makes a call and keeps what it returns.
std::string statementOf(const std::string& call, const std::string& returned) {
  if (returned == "V") return "Call " + call;
  if (returned.size() == 1) return "x = " + call;
  return "Set o = " + call;
}

struct Module {
  std::string className;
  std::vector<std::string> lines;  // the module's source, one line each
};

// The module for a class: its Import, the variables, one call a line, then the second steps of the types
// returned that no earlier module of the package stepped into.
Module moduleOf(Library& library, const std::string& name, std::set<std::string>& steppedInto) {
  Module module{name, {}};
  auto& l = module.lines;
  std::string dotted = name;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  l.push_back("Import " + dotted);
  l.push_back("Public Sub main(ByJava args() as String)");
  l.push_back("   Dim v As " + simpleName(name));
  l.push_back("   Dim o As Object");
  l.push_back("   Dim x As Variant");
  const auto members = library.membersOf(name);
  std::vector<std::string> seconds;
  for (const auto& m : members) {
    const std::string returned = returnOf(m.descriptor);
    const std::string call = callOf(m.access & kStatic ? simpleName(name) : "v", m);
    l.push_back("   " + statementOf(call, returned));
    if (returned.size() <= 1 || !steppedInto.insert(returned).second) continue;
    const ClassOutline* outline = library.get(returned);
    if (!outline || !(outline->access & kPublic)) continue;
    for (const auto& n : library.membersOf(returned))
      if (!(n.access & kStatic)) seconds.push_back("   " + statementOf(callOf(call, n), returnOf(n.descriptor)));
  }
  l.insert(l.end(), seconds.begin(), seconds.end());
  l.push_back("End Sub");
  return module;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The first line number the build names in Main ("Main.jsrc (line 7)"); 0 when none.
int refusedLine(const std::string& said) {
  const std::string mark = "Main.jsrc (line ";
  const size_t at = said.find(mark);
  return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + mark.size());
}

struct Outcome {
  std::string className;
  std::string fault;  // empty when every build ended with words and exit 0 or 1
  int builds = 0;
  int refused = 0;    // lines left out
  int lines = 0;
};

// Builds the module with the command line, leaving out each line it refuses, until it builds or refuses
// a line that cannot be left out (the Import, the variables) or a build says nothing of a line.
Outcome sweep(Module module, const fs::path& folder) {
  Outcome outcome{module.className, {}, 0, 0, static_cast<int>(module.lines.size())};
  const std::string program = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  constexpr int kFirstCall = 6;
  while (true) {
    fs::remove_all(folder);
    zantro::corpus::writeProject({{"Module", "Main", joined(module.lines)}}, folder, "p.zan", "P", false);
    const fs::path log = folder / "said.txt";
    const std::string command = "timeout -s KILL 120 " + zantro::corpus::shellQuoted(program) + " " +
                                zantro::corpus::shellQuoted("-projectpath=" + (folder / "p.zan").string()) + " " +
                                zantro::corpus::shellQuoted("-d=" + (folder / "out").string()) + " >" +
                                zantro::corpus::shellQuoted(log.string()) + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    ++outcome.builds;
    const std::string said = zantro::corpus::readText(log) + zantro::corpus::readText(folder / "out" / "build.log");
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code != 0 && code != 1) {
      outcome.fault = "the build ended with " + std::to_string(code) + (code == 137 ? " (killed after 120 s)" : "") +
                      ":\n" + said + "\n" + joined(module.lines);
      return outcome;
    }
    if (code == 0) return outcome;
    const bool words = said.find_first_not_of(" \r\n\t") != std::string::npos;
    if (!words) {
      outcome.fault = "the build failed saying nothing:\n" + joined(module.lines);
      return outcome;
    }
    const int line = refusedLine(said);
    if (line < kFirstCall || line >= static_cast<int>(module.lines.size())) return outcome;
    std::string& refusedText = module.lines[static_cast<size_t>(line - 1)];
    if (refusedText.rfind("'", 0) == 0) return outcome;
    // Each line refused and what the build said of it, for a reader who looks over the messages.
    if (const char* keep = std::getenv("ZANTRO_SWEEP_REFUSALS")) {
      std::ofstream(keep, std::ios::app) << refusedText << "\t" << said.substr(0, said.find('\n')) << "\n";
    }
    refusedText.insert(0, "'");
    ++outcome.refused;
  }
}

class JavaLibrarySweep : public ::testing::TestWithParam<std::string> {};

TEST_P(JavaLibrarySweep, everyBuildOfAClassAndItsMembersEndsWithWordsNeverASignal) {
  const std::string jar = zantro::compilertest::runtimeLibrary();
  if (jar.empty()) GTEST_SKIP() << "no Java class library on this machine";
  Library library(jar);
  ASSERT_TRUE(library.open()) << jar;
  const std::string package = GetParam();
  std::set<std::string> steppedInto;
  std::vector<Module> modules;
  for (const std::string& name : library.publicClassesOf(package)) modules.push_back(moduleOf(library, name, steppedInto));
  ASSERT_FALSE(modules.empty()) << package;

  zantro::corpus::TemporaryFolder work("zantro-java-sweep-" + simpleName(package));
  std::vector<Outcome> outcomes(modules.size());
  std::atomic<size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < modules.size();)
        outcomes[i] = sweep(modules[i], work.path / std::to_string(i));
    });
  }
  for (auto& t : threads) t.join();

  int builds = 0, refused = 0, lines = 0;
  for (const Outcome& o : outcomes) {
    builds += o.builds;
    refused += o.refused;
    lines += o.lines;
    EXPECT_TRUE(o.fault.empty()) << o.className << ": " << o.fault;
  }
  std::cout << package << ": " << modules.size() << " classes, " << lines << " lines, " << builds << " builds, "
            << refused << " lines refused\n";
}

// The build inside the process, as the IDE's F5 makes it, again and again on the classes it read once: the
// members of sorted and navigable sets and maps, whose interfaces inherit from each other along more than
// one road, and variables of those interfaces.
class SortedCollectionMembers : public zantro::compilertest::BuildModeTest {
 protected:
  SortedCollectionMembers() : BuildModeTest("zantro-sorted-members-") {}
  void SetUp() override {
    BuildModeTest::SetUp();
    zantro::session().bBuildMode = false;
  }
};

TEST_F(SortedCollectionMembers, buildInTheProcessTimeAfterTime) {
  const char* const head =
      "Import java.lang.System\r\nImport java.util.TreeSet\r\nImport java.util.TreeMap\r\nImport java.util.SortedSet\r\n"
      "Import java.util.NavigableSet\r\nImport java.util.SortedMap\r\nImport java.util.NavigableMap\r\n"
      "Public Sub main(ByJava args() as String)\r\n   Dim s As New TreeSet\r\n   Dim m As New TreeMap\r\n";
  const char* const statements[] = {
      "s.add 5: System.out.println(s.headSet(5).size())",
      "System.out.println(s.tailSet(5).size())",
      "System.out.println(s.subSet(1, 5).size())",
      "System.out.println(s.descendingSet().first())",
      "System.out.println(m.headMap(5).keySet().size())",
      "System.out.println(m.navigableKeySet().size())",
      "Dim v As SortedSet: Set v = s: System.out.println(v.first() & v.equals(s) & v.headSet(1).size())",
      "Dim v As NavigableSet: Set v = s: System.out.println(v.ceiling(1) & v.hashCode())",
      "Dim v As SortedMap: Set v = m: System.out.println(v.firstKey() & v.tailMap(1).size())",
      "Dim v As NavigableMap: Set v = m: System.out.println(v.descendingMap().firstKey() & v.toString())",
  };

  for (int round = 0; round < 2; ++round) {
    for (const char* statement : statements) {
      SCOPED_TRACE(statement);
      bool built = false;
      const std::string said = build(std::string(head) + "   " + statement + "\r\nEnd Sub\r\n", built);
      EXPECT_TRUE(built) << said;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Packages, JavaLibrarySweep,
                         ::testing::Values("java/lang", "java/util", "java/text", "java/math", "java/io", "java/time"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(info.param.rfind('/') + 1);
                         });

}  // namespace
