#pragma once
// zClassPathHandler: the class path of one project and its Implements list. The class path is an
// ordered list of entries that always begins with the framework jar and the Java runtime's class
// library, followed by the project's own jars and folders; a class is taken from the first entry that
// holds it. Both lists live in the project document as ClassPath and Implements elements of the
// document element Project (each with one attribute Name); the handler reads and writes them itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "classpath/classpathentry.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace zantro {

class jClassRegistry;

class zClassPathHandler {
public:
    zClassPathHandler();
    ~zClassPathHandler();
    zClassPathHandler(const zClassPathHandler&) = delete;
    zClassPathHandler& operator=(const zClassPathHandler&) = delete;

    // Raised by the number of folder nodes of every entry added (the class search's progress range).
    int32_t ImportClassesCount = 0;
    // Set by every change to the ClassPath or Implements elements; syncClassPath reads and clears it.
    bool bChanges = false;

    // The two built-in entries; by default the session's framework jar and runtime library.
    void setBuiltInPaths(const std::string& frameworkJar, const std::string& runtimeLibrary);
    const std::string& frameworkJarPath() const { return frameworkJar_; }
    const std::string& runtimeLibraryPath() const { return runtimeLib_; }
    // The project's folder, where a referenced jar that was moved is looked for by its file name.
    void setProjectFolder(const std::string& folder) { projectFolder_ = folder; }
    // A path of the project file's class path as the build reads it: a relative one lies in the project's
    // folder, wherever the build was started from (the project file travels with its libraries).
    std::string projectRelative(const std::string& name) const;

    // --- the entries ---
    int32_t getClassPathCount() const { return int32_t(entries_.size()); }
    // Entry i (from 1) in search order; nullptr outside the range.
    zClasspath* getClassPathByID(int32_t i) const;
    // The entry with this path ("\" and "/" equal, letter case counts); nullptr when none.
    zClasspath* getClasspath(const std::string& classPathFileName) const;
    // Adds a jar (or folder) entry after the others; nullptr when the path is empty or already listed.
    // A jar that cannot be opened is added all the same, with its error set.
    zClasspath* addClasspathAsJar(const std::string& jarFile);
    zClasspath* addClasspathAsFolder(const std::string& folder);
    // Removes the entry with this path; true when one was removed.
    bool removeClasspath(const std::string& classPathFileName);

    // --- class lookups (entry-relative paths, "/" or "#" separators accepted by getClass) ---
    bool isClassDefined(const std::string& className) const;
    zClasspath* getClassPathFromClassname(const std::string& className) const;
    // The bytes of a class from the first entry that holds it; false when none does (or reading fails).
    bool getClass(const std::string& importClass, zClasspath*& returnClasspath, std::vector<uint8_t>& returnBuffer);
    // A class path split into parts, last part first, the defining entry's Name appended when found.
    std::vector<std::string> getHiveFromPath(const std::string& refString) const;
    void setAllClassPathTreeNodeNotDone();
    // Continues a Like-pattern search of class files across all entries.
    bool searchClass(const std::string& sClassname, Search_Classpath& refSearch);

    // --- the project document ---
    // Builds the class path from a project document: the built-in entries, the default Implements
    // list, then every ClassPath element (a folder when such a folder exists, else a jar).
    void loadClassPathByXML(pugi::xml_document* refXML);
    bool addXMLClassPathByClassPathName(const std::string& classPathName);
    bool removeXMLClassPathByClassPathName(const std::string& classPathName);
    // Lists a class ("/a/B" or "a/B", ".class" allowed); false for inner classes, other files and
    // names already listed.
    bool addXMLClassByClassName(const std::string& className);
    bool removeXMLClassByClassName(const std::string& className);
    // Rewrites the Implements list without duplicates once four or more have piled up; answers false.
    bool cleanXMLClassPath();
    bool getXMLImplementClassNameByStr(const std::string& className) const;
    bool getXMLImplementClassPathNameByStr(const std::string& classPathName) const;
    bool getXMLImplementClassNameByLeftSubStr(const std::string& className) const;
    std::string getXMLImplementClassPathName(int32_t index) const;  // from 0
    int32_t getXMLImplementClassPathCount() const;
    std::string getXMLImplementClassName(int32_t index) const;  // from 0, without a leading "/"
    std::vector<std::string> getXMLImplementClassNameList() const;
    int32_t getXMLImplementClassCount() const;
    // While a run of imports lists the classes it reads (one per imported class that has a super class),
    // the Implements names are held in a set: asking the document each time made the start of every
    // build quadratic in the framework's size. Meanwhile only this handler may change the list. Runs nest.
    void holdImplementsNames();
    void releaseImplementsNames();

    // Keeps only the imported classes still listed, then imports every listed class not yet known.
    // Answers whether the lists had changed since the last call (the project then counts as changed).
    // From then on the registry imports missing classes from this class path on demand.
    bool syncClassPath(jClassRegistry& registry);

    // Copies the files of every entry except the Java runtime's class library into the output jar
    // (the project packs its references). False with *error on the first failure.
    bool packReferences(platform::zZipLib& out, std::string* error = nullptr);

    // The default Implements names added on every load, after the framework jar's own classes.
    static const std::vector<std::string>& defaultImplements();

    // Stays valid while this handler lives; importers installed on registries hold it weakly.
    std::weak_ptr<zClassPathHandler*> lifeToken() const { return alive_; }

private:
    void addBuiltInRoot(const std::string& path);
    void addDefaultImplements();
    // `listed` holds the names the Implements list has, kept up to date as names are added.
    bool addListedClass(const std::string& className, std::unordered_set<std::string>& listed);
    zClasspath* addEntry(std::unique_ptr<zClasspath> entry, const std::string& key);
    pugi::xml_node projectNode() const;
    std::vector<pugi::xml_node> elements(const char* name) const;
    bool appendElement(const char* element, const std::string& name);

    std::vector<std::unique_ptr<zClasspath>> entries_;
    std::unordered_map<std::string, size_t> keys_;  // lower-case path -> position
    pugi::xml_document* myXML = nullptr;
    std::string frameworkJar_;
    std::string runtimeLib_;
    std::string projectFolder_;
    // The Implements names while held (both spellings are looked up); null when not held or dropped by a
    // removal, then the document is asked.
    std::unique_ptr<std::unordered_set<std::string>> heldImplements_;
    int heldDepth_ = 0;
    std::shared_ptr<zClassPathHandler*> alive_ = std::make_shared<zClassPathHandler*>(this);
};

}  // namespace zantro
