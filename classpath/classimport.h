#pragma once
// jImport: the one process-wide importer that reads classes of the class path into the class model.
// A class is read from the first class-path entry that holds it, registered with the project's class
// registry, and its super classes follow up to the first one already known. Classes of the framework
// jar and of the Java runtime's library are read once per run and registered again from a cache.
// loadByteClass is the system's only reader of class files: it checks every size and index, so a bad
// class file is an error, never a read beyond its end.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/class.h"
#include "classfile/namedlist.h"
#include "classfile/variable.h"

namespace zantro {

class jClassRegistry;
class zClassPathHandler;

// The newest class-file major version read (Java 25); newer files are refused with a clear error.
constexpr int32_t kMaxClassMajorVersion = 69;

// A class file as the replacement of a class in a running program compares two versions of it: the
// class's access, super class and interfaces, its fields and methods with their access and descriptors,
// and each method's code. `constants` holds every constant-pool slot as text (its kind and all it names,
// "" for an unused slot), so that code naming a constant by another slot still reads as the same code.
struct ClassOutline {
    struct Member {
        int32_t access = 0;
        std::string name;
        std::string descriptor;
    };
    // One row of a method's exception table; catchType is a constant-pool slot (0: every exception).
    struct Handler {
        uint32_t start = 0;
        uint32_t end = 0;
        uint32_t handler = 0;
        uint32_t catchType = 0;
    };
    struct Method : Member {
        std::vector<uint8_t> code;
        std::vector<Handler> handlers;
    };
    int32_t access = 0;
    std::string superName;
    std::vector<std::string> interfaces;
    std::vector<Member> fields;
    std::vector<Method> methods;
    std::vector<std::string> constants;
};

class jImport {
public:
    static jImport& instance();

    // Kept for callers that carry values through the importer; its own code does not use them.
    bool bStatic = false;
    bool bConst = false;
    jAttributeTypes Value = JNothing;

    // Imports one class ("/" or "#" separators, ".class" allowed) and, as far as needed, its super
    // classes. Answers the class, or nullptr when no entry holds it or its file is bad.
    jClassPtr addImportClassByName(const std::string& importClass, bool withGUI, zClassPathHandler& classPath,
                                   jClassRegistry& registry);
    // Imports every class of the project's Implements list; a nested call returns at once.
    void addImportClasses(zClassPathHandler& classPath, jClassRegistry& registry);

    // Reads one class file into a new imported class; nullptr (and *error) for a bad file. The class keeps
    // the file's bytes until its methods are first asked for (a copy of them, or the bytes handed over).
    static jClassPtr loadByteClass(const std::vector<uint8_t>& data, std::string* error = nullptr);
    static jClassPtr loadByteClass(std::vector<uint8_t>&& data, std::string* error = nullptr);

    // The outline of a class file; nullopt (and *error) for a bad file.
    static std::optional<ClassOutline> readOutline(const std::vector<uint8_t>& data, std::string* error = nullptr);

    // Forgets the cached framework and runtime classes (after the framework jar was replaced).
    void clearFrameworkClassCache();
    const NamedList<jClass>& frameworkClassCache() const { return cache_; }

    // Progress while classes are read (the class name); without one, outside command-line build mode the
    // empty-frame text of the main window shows "Load <name>" while that frame is shown, else the status bar.
    std::function<void(const std::string& className)> onProgress;
    // Set when the empty-frame text was shown (which disables the main window).
    bool progressShown = false;
    // Set when the status bar named a class.
    bool statusShown = false;
    // The reason the last import of a class failed ("" when it did not fail or nothing defined it).
    const std::string& lastError() const { return lastError_; }

private:
    jImport() = default;
    void showProgress(const std::string& className);

    NamedList<jClass> cache_;
    bool running_ = false;
    std::string lastError_;
};

// Lets the registry import missing classes from this class path on demand. When the class path is
// dropped before the registry, the registry's importer finds nothing from then on.
void installClassImporter(jClassRegistry& registry, zClassPathHandler& classPath);

// Runs an import; a progress text it showed (and with it the disabled window) is cleared afterwards.
void importClearingProgress(const std::function<void()>& import);

}  // namespace zantro
