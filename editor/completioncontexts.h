#pragma once
// The completion lists of the contexts beyond members and types: the class-path lists after "#" and
// "import ", the global static members on an explicit request, the events after RaiseEvent and the
// interfaces after Implements. Each answers the finished list text, "" when there is nothing to show.
#include <string>
#include <vector>

#include "classfile/class.h"

namespace zantro {
class jClassRegistry;
class zClassPathHandler;
}  // namespace zantro
namespace zantro::editorcontrol {
class Scin;
}

namespace zantro::editor {

class ListGatherer;
// The root folders of every class-path entry, each name once; META-INF only where asked for.
void addTopLevelFolders(zClassPathHandler& classPath, ListGatherer& list, bool withMetaInf);
// The words of the "#"-path before the caret, nearest first ("java#util#" gives util, java).
std::vector<std::string> pathBeforeCaret(editorcontrol::Scin& scin);
// Whether a "#" just typed may be followed by a package or class name: on an Import line, or right after a
// name that begins a qualified class name (java#util#). Elsewhere "#" is text of its own: a date literal
// (#1/2/2000#), a file number (Print #f), a number's type (1.5#).
bool hashStartsClassName(editorcontrol::Scin& scin);
// afterHash: "#" was typed (every class after a blank, else the folders and classes of the package
// path before it); otherwise the top-level packages. withStatics adds the global static members.
// Nothing inside a string.
std::string classPathList(editorcontrol::Scin& scin, jClassRegistry& registry, zClassPathHandler& classPath,
                          bool afterHash, bool withStatics);
// The events of a class, as RaiseEvent offers them (also when there are none: "").
std::string eventList(jClass& cls);
// The interfaces of the project and of the imports, and the top-level packages.
std::string interfaceList(jClassRegistry& registry, zClassPathHandler& classPath);

}  // namespace zantro::editor
