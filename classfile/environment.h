#pragma once
// What the class model needs of the rest of the program while it builds and writes classes: the build's
// flags, the project properties that shape the output, the message routine, the class registry of the
// current project and the hooks that later layers (class import, compilation context, translator)
// install. Everything is optional: an unset hook means "no such service", never a crash.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

class jClass;
class jMethod;
class jVariable;
class jClassRegistry;
class jClassSource;

// Message styles as the message routine knows them (critical icon, yes/no buttons).
constexpr int kMsgCritical = 16;
constexpr int kMsgYesNo = 4;
constexpr int kMsgAnswerYes = 6;

struct ClassfileEnvironment {
    // The compiler runs the declaration pass for the editor's analysis: pools add and write nothing.
    bool editorAnalysis = false;
    // A build started from the IDE: debug information is always written.
    bool ideMode = false;
    // Set once a compile error was reported in the current build; the build then reports failure.
    bool compileError = false;

    // Current project's property by name ("JRE (minimum)", "Compile", ...); empty when unset.
    std::function<std::string(std::string_view name)> projectProperty;
    // Stores a property of the current project (the compiler raises "JRE (minimum)" when the code needs it).
    std::function<void(std::string_view name, const std::string& value)> setProjectProperty;
    // Replaces the program's message routine (foundation's showMessage) for this layer, e.g. in tests.
    // Returns the answer for yes/no questions.
    std::function<int(const std::string& text, int style)> showMessage;
    // Replaces the language lookup of a message key with up to five parameters; without it the current
    // language's Messages text is used, or the key and its parameters when the language has no text.
    std::function<std::string(std::string_view key, const std::vector<std::string>& params)> getMessage;
    // Reports a compile error against a class's source (the source reader's error list).
    std::function<void(jClass& cls, std::string_view key, const std::vector<std::string>& params)> pushCompileError;

    // The registry of the current project; lookups answer nothing while it is unset.
    std::shared_ptr<jClassRegistry> registry;

    // --- hooks of the compilation context and the translator ---
    // Attaches a method's compilation machinery (context, instruction lists) for its owner class.
    std::function<void(jMethod& method, jClass& owner)> createMethodInstances;
    // Compiles the initialiser of a new helper local (called after the variable took its slot). A
    // Variant helper is declared by the hook itself (through the declaration generator), so for it the
    // hook also adds the variable to the method; false when that failed.
    std::function<bool(jMethod& method, jVariable& var, bool setToNull, int lineNr)> initHelperLocal;
    // Compiles the initialisation of a new help field into the class's initialiser method.
    std::function<void(jClass& cls, jVariable& field)> initHelperField;
    // Assembles a method and stores the result with jMethod::setAssembledCode; false on failure.
    std::function<bool(jMethod& method)> assembleMethod;
    // Makes the default constructor a class put off (jClass::deferDefaultConstructor).
    std::function<void(jClass& cls)> makeDefaultConstructor;
    // Offers to insert the missing methods of an interface into the class's source; true when done.
    std::function<bool(jClass& cls, jClass& iface)> offerInterfaceMethods;
    // While a source is analysed for the editor: a name was resolved whose declared spelling is `name`
    // and whose written form starts at `offset` of that source's text (the editor corrects its case).
    std::function<void(const jClassSource& source, const std::string& name, int32_t offset)> correctNameCase;
};

// Defined here so that the flags read for every emitted instruction and pool entry cost no call.
inline ClassfileEnvironment& classfileEnvironment() {
    static ClassfileEnvironment env;
    return env;
}

// The text of a message key: getMessage when installed, else the current language, else "KEY: p1, p2".
std::string classfileMessageText(std::string_view key, const std::vector<std::string>& params);
int classfileShowMessage(const std::string& text, int style);
// Reports a compile error (sets the build-wide flag and tells the class's source when possible).
void classfileCompileError(jClass* cls, std::string_view key, const std::vector<std::string>& params);

}  // namespace zantro
