/*
 * Builds the texts of completion lists from two sources, the class registry and the folder trees
 * of the class path. A list function fills a local ListGatherer and returns its finish() text.
 * Where items are keyed, the gatherer keeps the first of two equal names, so the order in which
 * the sources are visited decides which one is offered. The functions that deal with a typed "#"
 * rest on pathBeforeCaret, which reads the words left of the caret backwards. Class path entries,
 * folders and files are counted from 1.
 */
#include "editor/completioncontexts.h"

#include <algorithm>
#include <cctype>

#include "classfile/registry.h"
#include "classpath/classpathentry.h"
#include "classpath/classpathhandler.h"
#include "editor/completion.h"
#include "editor/scinheader.h"
#include "foundation/strings.h"

namespace zantro::editor {

namespace {

// Project classes come before the implemented ones, so a list keyed by name keeps the project's
// class when both sources have that name. Empty pointers are skipped, so visit can use its
// reference unchecked.
template <typename Visit>
void forEachClass(jClassRegistry& registry, Visit visit) {
  for (const jClassPtr& cls : registry.getProjectClasses().items()) {
    if (cls) visit(*cls);
  }
  for (const jClassPtr& cls : registry.getImplementedClasses().items()) {
    if (cls) visit(*cls);
  }
}

// Methods go in before fields, and the project's before the imported ones. They share one set of
// keys, so a field named like a listed method is dropped.
void addStatics(jClassRegistry& registry, ListGatherer& list) {
  for (const auto* pools : {&registry.getStaticMethods(), &registry.getStaticMethodsImport()}) {
    for (const jMethodPoolPtr& pool : pools->items()) {
      if (!pool || pool->isEvent() || pool->isConstructor()) continue;
      const std::string name(pool->Name());
      if (name.empty()) continue;
      if (pool->isProperty()) {
        list.add(name + "?1", name);
      } else {
        list.add(name + "?2", name);
      }
    }
  }
  for (const auto* fields : {&registry.getStaticFields(), &registry.getStaticFieldsImport()}) {
    for (const jVariablePtr& field : fields->items()) {
      if (field) list.add(field->CPName() + "?1", field->CPName());
    }
  }
}

}  // namespace

void addTopLevelFolders(zClassPathHandler& classPath, ListGatherer& list, bool withMetaInf) {
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    zClassPathItem* root = entry ? entry->getFirstItem() : nullptr;
    if (!root) continue;
    for (int32_t j = 1; j <= root->getDirCount(); ++j) {
      const std::string name = root->getDirItem(j);
      // "META-INF" and "MetaInf" both come down to "metainf", so neither letter case nor the
      // hyphen matters.
      if (!withMetaInf && replaceAll(toLower(name), "-", "") == "metainf") continue;
      list.add(name + "?7", name);
    }
  }
}

// Walks left one word a round. For "java#util#" with the caret at 10, the first round reads "util"
// from 5 up to 9; the character at 4 is "#", so the next round reads "java" from 0 and ends.
std::vector<std::string> pathBeforeCaret(editorcontrol::Scin& scin) {
  std::vector<std::string> parts;
  int p = scin.getCurrentPos();
  const int length = static_cast<int>(scin.getText().toUtf8().size());
  while (true) {
    const editorcontrol::WordBounds w = scin.getCurrentCharStartEnd(p - 1);
    const int end = w.WordEnd >= 0 ? w.WordEnd : length - 1;
    if (w.WordStart == 0 && end == 0) break;
    // The word ends at the "#" typed last at the latest.
    const int stop = std::min(end, p - 1);
    // getCharsFrom takes the length less one: for 5 up to 9 it is given 3 and answers four
    // characters.
    if (stop > w.WordStart) parts.push_back(scin.getCharsFrom(w.WordStart, stop - w.WordStart - 1).toStdString());
    // A word start that is not left of p would keep the walk in place, and the loop would never
    // end.
    if (w.WordStart <= 0 || w.WordStart >= p) break;
    p = w.WordStart;
    if (scin.getCharAt(p - 1) != '#') break;
  }
  return parts;
}

bool hashStartsClassName(editorcontrol::Scin& scin) {
  const int p = scin.getCurrentPos();
  const std::string line = toLower(scin.getLineText(scin.getCurrentLine()).toStdString());
  const size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && line.compare(first, 7, "import ") == 0) return true;
  // The word before the "#" must be a name: a package path never begins with a digit, a "/" or a blank.
  const std::vector<std::string> path = pathBeforeCaret(scin);
  // The "#" just typed is at p - 1, so p - 2 is the character before it; blanks, tabs and line
  // ends sort below "#".
  if (path.empty() || scin.getCharAt(p - 2) < '#') return false;
  const std::string& word = path.front();
  // Bytes from 0x80 up are parts of non-ASCII characters in UTF-8 and count as name characters.
  const auto nameChar = [](unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; };
  return !std::isdigit(static_cast<unsigned char>(word[0])) && std::all_of(word.begin(), word.end(), nameChar);
}

std::string classPathList(editorcontrol::Scin& scin, jClassRegistry& registry, zClassPathHandler& classPath,
                          bool afterHash, bool withStatics) {
  const int p = scin.getCurrentPos();
  const int style = scin.getStyleAt(p);
  if (style == editorcontrol::SCE_B_STRING || style == editorcontrol::SCE_B_STRINGEOL) return {};
  ListGatherer list;
  if (!afterHash) {
    addTopLevelFolders(classPath, list, false);
  } else if (scin.getCharAt(p - 2) < '#') {
    forEachClass(registry, [&](jClass& cls) { list.add(cls.CPNameSimple() + "?4", cls.CPNameSimple()); });
  } else {
    const std::vector<std::string> path = pathBeforeCaret(scin);
    // Every class path entry is asked, since a package can be spread over several; the keys merge
    // what is found twice.
    for (int32_t i = 1; i <= classPath.getClassPathCount() && !path.empty(); ++i) {
      zClasspath* entry = classPath.getClassPathByID(i);
      zClassPathItem* root = entry ? entry->getFirstItem() : nullptr;
      zClassPathItem* node = root ? root->getClassPathItem(path, static_cast<int32_t>(path.size())) : nullptr;
      if (!node) continue;
      for (int32_t j = 1; j <= node->getDirCount(); ++j) list.add(node->getDirItem(j) + "?7", node->getDirItem(j));
      for (int32_t j = 1; j <= node->getFileCount(); ++j) {
        const std::string name = node->getFileItem(j, true);
        if (name.find('$') == std::string::npos) list.add(name + "?4", name);
      }
    }
  }
  // The statics come last, so one named like a folder or class already in the list is dropped.
  if (withStatics) addStatics(registry, list);
  return list.finish();
}

std::string eventList(jClass& cls) {
  ListGatherer list;
  for (const jMethodPtr& event : cls.getMethodHiveEvent().items()) {
    // The first character of the event's stored name is cut off. The test for an empty name is
    // needed because substr(1) throws on an empty string.
    if (event && !event->CPName().empty()) list.add(event->CPName().substr(1) + "?2");
  }
  return list.finish();
}

std::string interfaceList(jClassRegistry& registry, zClassPathHandler& classPath) {
  ListGatherer list;
  forEachClass(registry, [&](jClass& cls) {
    // The key includes "?5" while a folder's key is the bare name, so an interface and a top-level
    // folder of the same name both stay.
    if (cls.bInterface) list.add(cls.CPNameSimple() + "?5", cls.CPNameSimple() + "?5");
  });
  addTopLevelFolders(classPath, list, true);
  return list.finish();
}

}  // namespace zantro::editor
