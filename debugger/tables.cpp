/*
 * Turns a project and its class path into plain lists and strings for starting a debug run. The
 * overloads taking a project or class-path handler only copy names out, counting from 1, and pass
 * them to the overload that does the work. The exclude functions search the text form of the
 * target list, so that text has to be built first. Duplicates are dropped by one small ordered
 * set, which folds case for targets but not for excludes or class-path entries. The last two
 * functions produce the Java argument vector and a quoted one-line text of such a vector.
 */
#include "debugger/tables.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "classpath/classpathentry.h"
#include "classpath/classpathhandler.h"
#include "launcher/stub/javastack.h"
#include "project/project.h"
#include "project/source_file.h"
#include "transport/commandline.h"

namespace zantro::debugger {

namespace {

// Folds byte by byte; the unsigned char parameter matters because std::tolower is undefined for
// negative char values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// An ordered list that keeps the first of equal entries.
class OrderedSet {
 public:
  explicit OrderedSet(bool ignoreCase) : ignoreCase_(ignoreCase) {}
  void add(const std::string& s) {
    // Only the key is folded, so the first spelling survives: with case ignored, adding "Main" and
    // then "MAIN" leaves just "Main".
    if (keys_.insert(ignoreCase_ ? lower(s) : s).second) items_.push_back(s);
  }
  std::vector<std::string> items() const { return items_; }

 private:
  bool ignoreCase_;
  std::set<std::string> keys_;
  std::vector<std::string> items_;
};

}  // namespace

std::vector<std::string> targetClassList(const std::vector<SourceClass>& sources) {
  OrderedSet list(true);
  for (const SourceClass& s : sources) {
    list.add(s.packageName + s.name);
    if (!s.packageName.empty()) list.add(s.packageName + "*");
  }
  return list.items();
}

std::vector<std::string> targetClassList(jProject& project) {
  std::vector<SourceClass> sources;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (file) sources.push_back({file->PackageName(), file->Name()});
  }
  return targetClassList(sources);
}

std::string targetText(const std::vector<std::string>& targets) {
  // The "#" on both sides of an entry lets a search match whole names or name starts.
  // "com/acme/Form1" becomes "#com.acme.Form1#"; an empty list gives a lone "#".
  std::string t = "#";
  for (const std::string& entry : targets) t += entry + "#";
  std::replace(t.begin(), t.end(), '/', '.');
  return t;
}

const std::vector<std::string>& runtimePackages() {
  // Each entry must end in ".*", since excludeClassList cuts two characters off to get the bare
  // package name.
  static const std::vector<std::string> packages{"java.*",     "javax.*",   "jdk.*",     "sun.*",   "com.sun.*",
                                                 "org.w3c.*",  "org.xml.*", "org.ietf.*", "org.jcp.*", "netscape.*"};
  return packages;
}

std::vector<std::string> excludeClassList(const std::string& targetText, const std::vector<ClassPathTree>& classPath) {
  const std::string l = lower(targetText);
  // The closing "#" demands the full name: "Form1" is not found in "#form10#".
  auto listed = [&](const std::string& s) { return l.find("#" + lower(s) + "#") != std::string::npos; };
  // A package holds project classes when some target begins with it.
  auto holdsProjectClasses = [&](const std::string& dotted) { return l.find("#" + lower(dotted) + ".") != std::string::npos; };
  OrderedSet list(false);
  for (const std::string& p : runtimePackages())
    if (!holdsProjectClasses(p.substr(0, p.size() - 2))) list.add(p);
  for (const ClassPathTree& entry : classPath) {
    for (const ClassPathTree::Folder& folder : entry.folders) {
      // With the target "com.acme.Form1", the folder "com" is found as "#com." and must not be
      // excluded whole, or the project's class would be ignored too. A folder "org" is not found
      // and becomes "org.*".
      if (!holdsProjectClasses(folder.name)) {
        list.add(folder.name + ".*");
        continue;
      }
      for (const std::string& c : folder.classes) {
        std::string s = folder.name + "." + c;
        if (!listed(s)) list.add(s);
      }
    }
    for (const std::string& c : entry.rootClasses)
      if (!listed(c)) list.add(c);
  }
  return list.items();
}

std::vector<std::string> excludeClassList(const std::string& targetText, zClassPathHandler& classPath) {
  std::vector<ClassPathTree> trees;
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    zClassPathItem* root = entry ? entry->getFirstItem() : nullptr;
    if (!root) continue;
    ClassPathTree tree;
    for (int32_t d = 1; d <= root->getDirCount(); ++d) {
      ClassPathTree::Folder folder{root->getDirItem(d), {}};
      // A folder without an item object keeps an empty class list but still takes part, as its
      // name alone can exclude the package.
      if (zClassPathItem* sub = root->getDirItemObj(d))
        for (int32_t f = 1; f <= sub->getFileCount(); ++f) folder.classes.push_back(sub->getFileItem(f));
      tree.folders.push_back(std::move(folder));
    }
    for (int32_t f = 1; f <= root->getFileCount(); ++f) tree.rootClasses.push_back(root->getFileItem(f));
    trees.push_back(std::move(tree));
  }
  return excludeClassList(targetText, trees);
}

namespace {

bool isRuntimeLibrary(const std::string& path, const std::string& runtimeLibrary) {
  std::string l = lower(path);
  return (!runtimeLibrary.empty() && path == runtimeLibrary) || l.find("/lib/rt.jar") != std::string::npos ||
         l.find("\\lib\\rt.jar") != std::string::npos;
}

}  // namespace

std::string debugClassPath(const std::string& executionPath, const std::string& frameworkJar,
                           const std::vector<std::string>& entries, const std::string& runtimeLibrary) {
  // Trailing separators go, but a lone "/" stays, as the loop stops at one character.
  std::string folder = executionPath;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // Paths on this system are case-sensitive: an entry is the same only when it is spelled the same.
  OrderedSet parts(false);
  // Java searches the class path in order, so the working folder's classes win over those of the
  // same name in later entries.
  parts.add(folder);
  parts.add(frameworkJar);
  for (const std::string& entry : entries)
    if (!entry.empty() && !isRuntimeLibrary(entry, runtimeLibrary)) parts.add(entry);
  std::string cp;
  for (const std::string& p : parts.items()) {
    // Java reads an empty class-path element as the current directory, so an empty folder or jar
    // name must not reach the joined text.
    if (p.empty()) continue;
    if (!cp.empty()) cp += ":";
    cp += p;
  }
  return cp;
}

std::string debugClassPath(const std::string& executionPath, const std::string& frameworkJar,
                           zClassPathHandler& classPath) {
  std::vector<std::string> entries;
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i)
    if (zClasspath* entry = classPath.getClassPathByID(i)) entries.push_back(entry->Name);
  return debugClassPath(executionPath, frameworkJar, entries, classPath.runtimeLibraryPath());
}

QStringList javaArguments(const JavaStart& start) {
  // The project's own options come after the stack size, so that a -Xss of its own wins.
  QStringList args{"-cp", QString::fromStdString(start.classPath), launcher::kJavaStackOption};
  if (!start.title.empty()) args << QString::fromStdString("-Dzantro.title=" + start.title);
  args << splitCommandLine(QString::fromStdString(start.jvmOptions));
  // quiet: the agent's "Listening for transport" line is not the program's output and stays out of its console.
  args << QString::fromStdString(std::string("-agentlib:jdwp=transport=dt_socket,server=") +
                                 (start.agentListens ? "y" : "n") + ",suspend=y,quiet=y,address=" + start.agentAddress);
  // Java takes whatever follows the main class as the program's arguments, so options must stand
  // before it and the parameter after it.
  std::string main = start.mainClass;
  std::replace(main.begin(), main.end(), '/', '.');
  if (!main.empty()) args << QString::fromStdString(main);
  args << splitCommandLine(QString::fromStdString(start.parameter));
  return args;
}

QString commandLineText(const QStringList& arguments) {
  QStringList parts;
  for (const QString& arg : arguments) {
    // An empty argument counts as not plain: unquoted it would vanish in the joined text, so it is
    // written as "".
    bool plain = !arg.isEmpty() && !arg.contains(' ') && !arg.contains('\t') && !arg.contains('"');
    if (plain) {
      parts << arg;
      continue;
    }
    QString q = "\"";
    int backslashes = 0;
    for (QChar c : arg) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes are held back until the next character shows whether they matter. Before a
      // quote they are doubled and one more escapes the quote, so a\"b becomes "a\\\"b"; before
      // anything else they are written unchanged.
      if (c == '"') {
        q += QString(backslashes * 2 + 1, '\\') + '"';
      } else {
        q += QString(backslashes, '\\') + c;
      }
      backslashes = 0;
    }
    // Backslashes at the end are doubled, as the closing quote follows them and would otherwise be
    // escaped.
    q += QString(backslashes * 2, '\\') + '"';
    parts << q;
  }
  return parts.join(' ');
}

}  // namespace zantro::debugger
