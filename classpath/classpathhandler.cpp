/*
 * Builds a project's ordered class path and edits the lists kept in its project document.
 * loadClassPathByXML stores the document pointer, adds the two built-in entries, fills the
 * Implements list and then turns the ClassPath elements into jar or folder entries. Class lookups
 * walk entries_ in that order and stop at the first hit, while keys_ refuses a path that is
 * already present. The add and remove methods for XML elements change the document, not entries_.
 * bChanges gathers those edits until syncClassPath prunes the registry to the listed classes,
 * reports the change and starts the import.
 */
#include "classpath/classpathhandler.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "classfile/registry.h"
#include "classpath/classimport.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

std::string slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a text shorter than the suffix the unsigned subtraction
    // would wrap around.
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string withoutLeadingSlash(std::string name) {
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    return name;
}

// The other spelling of an Implements name: with its leading "/" removed, or added.
std::string otherSpelling(const std::string& name) {
    return !name.empty() && name.front() == '/' ? name.substr(1) : "/" + name;
}

// The name an Implements element takes for a class or class-file name; empty for what the list never holds
// (inner classes, other files, the root).
std::string implementsName(const std::string& className) {
    if (className.find('$') != std::string::npos) return "";
    // The dot test below needs this first: "/a/B.class" gives "/a/B", while "a/notes.txt" and the
    // dotted form "a.B" both give "". A leading "/" is kept, so callers have to look for both
    // spellings.
    const bool classFile = endsWithNoCase(className, ".class");
    if (className.find('.') != std::string::npos && !classFile) return "";
    // 6 is the length of ".class". The bare root "/" is turned into "" on the next line, and
    // "/.class" ends up there too.
    std::string name = classFile ? className.substr(0, className.size() - 6) : className;
    return name == "/" ? "" : name;
}

}  // namespace

zClassPathHandler::zClassPathHandler()
    : frameworkJar_(session().sFrameworkJarPath), runtimeLib_(session().sRuntimeLibPath) {}

zClassPathHandler::~zClassPathHandler() = default;

// Takes effect at the next loadClassPathByXML; entries already added keep their paths.
void zClassPathHandler::setBuiltInPaths(const std::string& frameworkJar, const std::string& runtimeLibrary) {
    frameworkJar_ = frameworkJar;
    runtimeLib_ = runtimeLibrary;
}

const std::vector<std::string>& zClassPathHandler::defaultImplements() {
    static const std::vector<std::string> names = {
        "/java/lang/Exception", "/java/lang/Throwable", "/java/lang/Thread",  "/java/lang/String",
        "/java/lang/Object",    "/java/lang/Short",     "/java/lang/Long",    "/java/lang/Double",
        "/java/lang/Integer",   "/java/lang/Boolean",   "/java/lang/Float",   "/java/lang/Byte",
        "/java/util/Date",      "/java/lang/Class",     "/java/lang/System",  "/java/lang/Comparable",
        "/java/lang/Math",      "/java/util/Iterator"};
    return names;
}

// ---------------------------------------------------------------------------------------------------
// entries

zClasspath* zClassPathHandler::getClassPathByID(int32_t i) const {
    // IDs start at 1 and the vector at 0, so with three entries the IDs 1 to 3 are answered and 0
    // or 4 give nullptr.
    if (i < 1 || i > getClassPathCount()) return nullptr;
    return entries_[size_t(i - 1)].get();
}

zClasspath* zClassPathHandler::getClasspath(const std::string& classPathFileName) const {
    std::string wanted = slashes(classPathFileName);
    zClasspath* found = nullptr;
    for (const auto& e : entries_)
        if (slashes(e->Name) == wanted) found = e.get();
    return found;
}

// Takes ownership of the entry; when the key is already present the entry is destroyed and nullptr
// returned. The pointer handed out stays good while entries_ grows, because the vector moves only
// the unique_ptr, but it dies with removeClasspath.
zClasspath* zClassPathHandler::addEntry(std::unique_ptr<zClasspath> entry, const std::string& key) {
    std::string lower = toLower(key);
    if (keys_.count(lower)) return nullptr;
    // The size before push_back is the position the new entry is about to get, so this line has to
    // stay ahead of the push.
    keys_.emplace(lower, entries_.size());
    ImportClassesCount += entry->folderCount();
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

std::string zClassPathHandler::projectRelative(const std::string& name) const {
    std::string path = slashes(trim(name));
    // After slashes() a leading "/" or a drive such as "C:" marks an absolute path, which is
    // returned without the folder. With the project folder "C:\work", "lib\a.jar" becomes
    // "C:/work/lib/a.jar".
    const bool absolute = !path.empty() && (path[0] == '/' || (path.size() > 1 && path[1] == ':'));
    if (path.empty() || absolute || projectFolder_.empty()) return path;
    std::string folder = slashes(projectFolder_);
    if (folder.back() != '/') folder += '/';
    return folder + path;
}

zClasspath* zClassPathHandler::addClasspathAsJar(const std::string& jarFile) {
    std::string path = slashes(trim(jarFile));
    if (path.empty()) return nullptr;
    // A jar missing at its stated place is looked for directly in the project folder by file name
    // alone: "/old/lib/a.jar" becomes "/work/a.jar" for the folder "/work". If that is missing
    // too, the stated path is kept.
    if (!fileExists(path) && !projectFolder_.empty()) {
        std::string folder = slashes(projectFolder_);
        if (folder.back() != '/') folder += '/';
        std::string candidate = folder + getFileName(path);
        if (fileExists(candidate)) path = candidate;
    }
    // Tested after the path is settled, so two references that lead to the same moved jar count as
    // one, and before the entry is built, so a duplicate costs no opening. Letter case is ignored
    // here, unlike in getClasspath.
    if (keys_.count(toLower(path))) return nullptr;
    auto entry = std::make_unique<zClasspath>();
    entry->setClasspathAsJar(path);
    return addEntry(std::move(entry), path);
}

zClasspath* zClassPathHandler::addClasspathAsFolder(const std::string& folder) {
    // Trailing slashes are dropped so that "lib/" and "lib" share one key; the length test in the
    // loop keeps the root "/" from becoming empty.
    std::string path = slashes(trim(folder));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || keys_.count(toLower(path))) return nullptr;
    auto entry = std::make_unique<zClasspath>();
    entry->setClasspathAsDir(path);
    return addEntry(std::move(entry), path);
}

bool zClassPathHandler::removeClasspath(const std::string& classPathFileName) {
    std::string wanted = slashes(classPathFileName);
    std::vector<std::unique_ptr<zClasspath>> kept;
    bool removed = false;
    // Entries that stay are moved to kept and the others are destroyed when entries_ is replaced,
    // so pointers to a removed entry must no longer be used.
    for (auto& e : entries_) {
        if (slashes(e->Name) == wanted) removed = true;
        else kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
    // A removal shifts the positions of later entries, so the whole map is rebuilt instead of
    // erasing one key.
    keys_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) keys_.emplace(toLower(entries_[i]->Name), i);
    return removed;
}

// ---------------------------------------------------------------------------------------------------
// class lookups

bool zClassPathHandler::isClassDefined(const std::string& className) const {
    return getClassPathFromClassname(className) != nullptr;
}

zClasspath* zClassPathHandler::getClassPathFromClassname(const std::string& className) const {
    for (const auto& e : entries_)
        if (e->isClassDefined(className)) return e.get();
    return nullptr;
}

bool zClassPathHandler::getClass(const std::string& importClass, zClasspath*& returnClasspath,
                                 std::vector<uint8_t>& returnBuffer) {
    returnClasspath = nullptr;
    returnBuffer.clear();
    std::string name = importClass;
    // "java#lang#String" becomes "java/lang/String.class" here. The suffix test is case-sensitive,
    // and a backslash is not converted.
    if (!name.ends_with(".class")) name += ".class";
    std::replace(name.begin(), name.end(), '#', '/');
    for (const auto& e : entries_) {
        if (!e->isClassDefined(name)) continue;
        std::string error;
        // Set before reading, so a caller still learns which entry held the class when its bytes
        // fail to load. Later entries are not tried in that case.
        returnClasspath = e.get();
        if (e->getClass(name, returnBuffer, &error)) return true;
        reportError(54, 2, error);  // the entry lists the class but its bytes cannot be read
        return false;
    }
    return false;
}

// "java/lang/String.class" gives "String.class", "lang", "java" and then the entry's Name. Without
// a defining entry the last element is just the first path part, and an empty input gives one
// empty part.
std::vector<std::string> zClassPathHandler::getHiveFromPath(const std::string& refString) const {
    std::string s = slashes(refString);
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = s.find('/', start);
        parts.push_back(s.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::reverse(parts.begin(), parts.end());
    if (zClasspath* e = getClassPathFromClassname(s)) parts.push_back(e->Name);
    return parts;
}

void zClassPathHandler::setAllClassPathTreeNodeNotDone() {
    for (const auto& e : entries_) e->getFirstItem()->setTreeNodeNotDone();
}

bool zClassPathHandler::searchClass(const std::string& sClassname, Search_Classpath& refSearch) {
    std::string pattern = sClassname;
    if (!pattern.ends_with(".class")) pattern += ".class";
    for (const auto& e : entries_) {
        // Stored before the search so that a hit names its entry. The item path is cleared because
        // it belongs to the entry searched before. After a false result Found_Classpath is left on
        // the last entry.
        refSearch.Found_Classpath = e.get();
        refSearch.Found_Item_Path.clear();
        if (e->getFirstItem()->searchClass(pattern, refSearch)) return true;
    }
    return false;
}

bool zClassPathHandler::packReferences(platform::zZipLib& out, std::string* error) {
    for (const auto& e : entries_) {
        if (e->bInternalError) continue;  // a missing jar holds nothing to pack
        // Both sides are normalised because the configured path may use backslashes; letter case
        // still counts.
        if (!runtimeLib_.empty() && slashes(e->Name) == slashes(runtimeLib_)) continue;
        // Entries are written in class-path order, and those written before a failure stay in the
        // output, so the caller has to treat the archive as incomplete.
        if (!e->writeToZip(out, error)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// the project document

void zClassPathHandler::loadClassPathByXML(pugi::xml_document* refXML) {
    // Only the pointer is kept, so the document must outlive every later call that reads or edits
    // it.
    myXML = refXML;
    // Names held from a previous document would make additions to this one look like duplicates.
    heldImplements_.reset();
    // The built-in entries go in first because position decides which entry serves a class that
    // several hold.
    addBuiltInRoot(frameworkJar_);
    addBuiltInRoot(runtimeLib_);
    addDefaultImplements();
    // The entries are listed once: asking the document for the i-th one each time made a project with
    // many class-path entries load in quadratic time.
    for (pugi::xml_node element : elements("ClassPath")) {
        std::string path = projectRelative(element.attribute("Name").value());
        // An element counts as a folder only when no such file exists but the folder does. A path
        // that is neither goes in as a jar, so it remains visible as an entry with its error set.
        if (!fileExists(path) && folderExists(path)) addClasspathAsFolder(path);
        else addClasspathAsJar(path);
    }
    cleanXMLClassPath();
}

void zClassPathHandler::addBuiltInRoot(const std::string& path) {
    zClasspath* entry = nullptr;
    // A missing or empty path shows a message and loading goes on. The add methods answer nullptr
    // for a path already listed, which is why entry is tested before it is marked.
    if (!path.empty() && fileExists(path)) entry = addClasspathAsJar(path);
    else if (!path.empty() && folderExists(path)) entry = addClasspathAsFolder(path);
    else showMessage("ERROR: " + path + " not found!", MB_ICONCRITICAL);
    if (entry) entry->bFramework = true;
}

void zClassPathHandler::addDefaultImplements() {
    // Every class of the framework is held against the list: asking the document each time made the
    // start of every build quadratic in the framework's size.
    std::unordered_set<std::string> listed;
    for (pugi::xml_node n : projectNode().children("Implements")) listed.insert(n.attribute("Name").value());
    // The visitor may pass on whatever it meets, since addListedClass drops inner classes and
    // files that are not classes.
    if (zClasspath* framework = frameworkJar_.empty() ? nullptr : getClasspath(frameworkJar_))
        framework->getFirstItem()->visitFiles("/", [&](const std::string& name) { addListedClass(name, listed); });
    for (const std::string& name : defaultImplements()) addListedClass(name, listed);
}

pugi::xml_node zClassPathHandler::projectNode() const {
    if (!myXML) return {};
    pugi::xml_node root = myXML->document_element();
    // Without a document or with another root element this gives pugixml's null node, whose
    // children are an empty range, so the readers simply see empty lists.
    return std::string_view(root.name()) == "Project" ? root : pugi::xml_node();
}

// Copies the node handles first, so a caller can remove elements during its loop without
// disturbing the iteration.
std::vector<pugi::xml_node> zClassPathHandler::elements(const char* name) const {
    std::vector<pugi::xml_node> list;
    for (pugi::xml_node n : projectNode().children(name)) list.push_back(n);
    return list;
}

bool zClassPathHandler::appendElement(const char* element, const std::string& name) {
    pugi::xml_node project = projectNode();
    if (!project) return false;
    pugi::xml_node node = project.append_child(element);
    if (!node) return false;
    node.append_attribute("Name").set_value(name.c_str());
    // Keeps the held set in step with the document; otherwise the same class could be appended
    // twice during one run of imports.
    if (heldImplements_ && std::string_view(element) == "Implements") heldImplements_->insert(name);
    bChanges = true;
    return true;
}

bool zClassPathHandler::addXMLClassPathByClassPathName(const std::string& classPathName) {
    // Compares the texts as written, apart from the slashes, so a relative path and its absolute
    // form count as two different elements.
    if (getXMLImplementClassPathNameByStr(classPathName)) return false;
    return appendElement("ClassPath", slashes(classPathName));
}

bool zClassPathHandler::removeXMLClassPathByClassPathName(const std::string& classPathName) {
    std::string wanted = slashes(classPathName);
    for (pugi::xml_node n : elements("ClassPath")) {
        // The entry of a relative element carries the path in the project's folder.
        const std::string name = slashes(n.attribute("Name").value());
        // With the project folder "/work", the element "lib/a.jar" is found by "lib/a.jar" as well
        // as by "/work/lib/a.jar". Only the first match is removed.
        if (name != wanted && projectRelative(name) != wanted) continue;
        n.parent().remove_child(n);
        bChanges = true;
        return true;
    }
    return false;
}

bool zClassPathHandler::addXMLClassByClassName(const std::string& className) {
    const std::string name = implementsName(className);
    if (name.empty()) return false;
    // "a/B" and "/a/B" are the same class, so both spellings are checked, in the held set when
    // there is one and in the document otherwise.
    if (heldImplements_ ? heldImplements_->count(name) || heldImplements_->count(otherSpelling(name)) : getXMLImplementClassNameByStr(name))
        return false;
    return appendElement("Implements", name);
}

void zClassPathHandler::holdImplementsNames() {
    // Only the outermost call reads the document; nested ones just raise the depth. Each call
    // needs its releaseImplementsNames, or the set outlives the run.
    if (heldDepth_++ > 0) return;
    heldImplements_ = std::make_unique<std::unordered_set<std::string>>();
    for (pugi::xml_node n : projectNode().children("Implements")) heldImplements_->insert(n.attribute("Name").value());
}

void zClassPathHandler::releaseImplementsNames() {
    if (heldDepth_ > 0 && --heldDepth_ == 0) heldImplements_.reset();
}

bool zClassPathHandler::addListedClass(const std::string& className, std::unordered_set<std::string>& listed) {
    const std::string name = implementsName(className);
    if (name.empty() || listed.count(name) || listed.count(otherSpelling(name))) return false;
    // The name joins listed only once the element exists, so a document without a Project root
    // leaves the set unchanged.
    if (!appendElement("Implements", name)) return false;
    listed.insert(name);
    return true;
}

bool zClassPathHandler::removeXMLClassByClassName(const std::string& className) {
    std::string name = endsWithNoCase(className, ".class") ? className.substr(0, className.size() - 6) : className;
    std::vector<pugi::xml_node> list = elements("Implements");
    // The whole list is searched for the name as given before the form with "/" in front is tried,
    // so "a/B" removes an element "a/B" even when "/a/B" stands earlier.
    for (const std::string& wanted : {name, "/" + name}) {
        for (pugi::xml_node n : list) {
            if (wanted != n.attribute("Name").value()) continue;
            if (n.parent()) n.parent().remove_child(n);
            // Another element with the same name may remain, so erasing the name from the set
            // could be wrong. Dropping the set sends later lookups to the document, even inside a
            // run.
            heldImplements_.reset();
            bChanges = true;
            return true;
        }
    }
    return false;
}

bool zClassPathHandler::getXMLImplementClassNameByStr(const std::string& className) const {
    std::vector<pugi::xml_node> list = elements("Implements");
    for (const std::string& wanted : {className, otherSpelling(className)})
        for (pugi::xml_node n : list)
            if (wanted == n.attribute("Name").value()) return true;
    return false;
}

bool zClassPathHandler::getXMLImplementClassPathNameByStr(const std::string& classPathName) const {
    std::string wanted = slashes(classPathName);
    for (pugi::xml_node n : elements("ClassPath"))
        if (slashes(n.attribute("Name").value()) == wanted) return true;
    return false;
}

bool zClassPathHandler::getXMLImplementClassNameByLeftSubStr(const std::string& className) const {
    // Compares with the text as written, leading "/" included: "java/" does not find
    // "/java/lang/Thread". An empty prefix matches as soon as the list has one element.
    for (pugi::xml_node n : elements("Implements"))
        if (std::string_view(n.attribute("Name").value()).starts_with(className)) return true;
    return false;
}

// Returns the text as written, not resolved against the project folder. Each call lists the
// elements anew, so looping over the index takes quadratic time.
std::string zClassPathHandler::getXMLImplementClassPathName(int32_t index) const {
    std::vector<pugi::xml_node> list = elements("ClassPath");
    if (index < 0 || size_t(index) >= list.size()) return "";
    return list[size_t(index)].attribute("Name").value();
}

int32_t zClassPathHandler::getXMLImplementClassPathCount() const { return int32_t(elements("ClassPath").size()); }

std::string zClassPathHandler::getXMLImplementClassName(int32_t index) const {
    // The index counts raw elements, with duplicates and empty names, so it does not match
    // positions in getXMLImplementClassNameList.
    std::vector<pugi::xml_node> list = elements("Implements");
    if (index < 0 || size_t(index) >= list.size()) return "";
    return withoutLeadingSlash(list[size_t(index)].attribute("Name").value());
}

std::vector<std::string> zClassPathHandler::getXMLImplementClassNameList() const {
    // Every build asks for the list more than once: names met before (in any letter case) are found
    // among the document's own texts, without a lower-case copy of each.
    struct FoldedHash {
        size_t operator()(std::string_view text) const {
            size_t h = 14695981039346656037ULL;
            // Names that FoldedEqual treats as equal must hash alike, or duplicates would land in
            // different buckets and be missed; a change to one comparison needs the same change in
            // the other.
            for (char c : text) h = (h ^ uint8_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 1099511628211ULL;
            return h;
        }
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }
    };
    std::vector<std::string> names;
    // The views point into the document's own text, so the document must not change while this set
    // is in use.
    std::unordered_set<std::string_view, FoldedHash, FoldedEqual> seen;
    for (pugi::xml_node n : projectNode().children("Implements")) {
        std::string_view name = n.attribute("Name").value();
        if (!name.empty() && name.front() == '/') name.remove_prefix(1);
        if (name.empty()) continue;  // an element without a name lists nothing
        // The first spelling met wins and loses its leading "/": "/a/B" followed by "A/b" yields
        // just "a/B".
        if (seen.insert(name).second) names.emplace_back(name);
    }
    return names;
}

int32_t zClassPathHandler::getXMLImplementClassCount() const { return int32_t(elements("Implements").size()); }

bool zClassPathHandler::cleanXMLClassPath() {
    std::vector<std::string> names = getXMLImplementClassNameList();
    int32_t total = getXMLImplementClassCount();
    // One less than the number of distinct names, so the difference below is the surplus plus one.
    // 20 elements with 16 names give 20 - 15 = 5 and are rewritten; with 17 names the result is 4
    // and the list stays.
    int32_t upper = int32_t(names.size()) - 1;
    if (std::abs(total - upper) < 5) return false;
    for (pugi::xml_node n : elements("Implements")) n.parent().remove_child(n);
    // Has to happen before the names are added again: a held set would still contain them, each
    // addition would be refused and the list would stay empty.
    heldImplements_.reset();
    bChanges = true;
    for (const std::string& name : names) addXMLClassByClassName(name);
    return false;
}

bool zClassPathHandler::syncClassPath(jClassRegistry& registry) {
    NamedList<jClass> keep;
    NamedList<jClass> keepSimple;
    // The list holds every class imported so far: read it once, not once per class (that grew with the
    // square of the imports over a long session).
    std::unordered_set<std::string> listed;
    for (pugi::xml_node n : elements("Implements")) listed.insert(n.attribute("Name").value());
    for (const jClassPtr& cls : registry.getImplementedClasses().items()) {
        if (!cls) continue;
        // The registry's names are looked up with "/" in front and, through otherSpelling, without
        // it. A class found under neither is left out of both new lists and so forgotten.
        const std::string name = "/" + cls->CPName();
        if (!listed.count(name) && !listed.count(otherSpelling(name))) continue;
        // The same class object is filed under its full and its simple name, and the two lists
        // must keep describing the same set.
        keep.add(cls->CPName(), cls);
        keepSimple.add(cls->CPNameSimple(), cls);
    }
    registry.setImplementedClasses(std::move(keep), std::move(keepSimple));
    // Read and cleared before the import, which can itself list further classes; those set
    // bChanges again and are reported by the next call.
    bool changed = bChanges;
    bChanges = false;
    // Installed before the import starts, so that classes needed along the way can already be
    // fetched through this class path.
    installClassImporter(registry, *this);
    importClearingProgress([&] { jImport::instance().addImportClasses(*this, registry); });
    return changed;
}

}  // namespace zantro
