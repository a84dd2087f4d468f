#pragma once
// The lists a debug run is started with, kept free of any running program so they can be checked
// alone: the project's own classes (the target list) and its text form, the class-path packages the
// debugger ignores (the exclude list), the class path of the debugged program, and the Java command
// line as an argument vector.
#include <string>
#include <vector>

#include <QStringList>

namespace zantro {
class jProject;
class zClassPathHandler;
}

namespace zantro::debugger {

// A project source file as the lists see it: its namespace in slash form ("com/acme/" or "") and name.
struct SourceClass {
  std::string packageName;
  std::string name;
};

// One class-path entry as the exclude walk sees it: its top-level folders with the class files directly
// in each (names without ".class"), and the class files of its default package.
struct ClassPathTree {
  struct Folder {
    std::string name;
    std::vector<std::string> classes;
  };
  std::vector<Folder> folders;
  std::vector<std::string> rootClasses;
};

// Every class of the project once (case ignored), in project order; a class with a namespace also gives
// its namespace followed by "*".
std::vector<std::string> targetClassList(const std::vector<SourceClass>& sources);
std::vector<std::string> targetClassList(jProject& project);

// "#" + the entries joined by "#" + "#", with "/" made ".".
std::string targetText(const std::vector<std::string>& targets);

// The packages and classes of the class path outside the project: every top-level package as a whole,
// except one that holds project classes at any depth, whose own foreign classes are then named one by
// one; default-package classes unless the project has one of that name. The runtime's own packages come
// first: a JDK 9 or later has no class library jar to walk.
std::vector<std::string> excludeClassList(const std::string& targetText, const std::vector<ClassPathTree>& classPath);
std::vector<std::string> excludeClassList(const std::string& targetText, zClassPathHandler& classPath);

// The top-level packages of the Java runtime itself.
const std::vector<std::string>& runtimePackages();

// The working folder (without its trailing "/"), the framework jar, then every class-path entry not
// yet listed, joined by ":". The runtime's own class library is never passed.
std::string debugClassPath(const std::string& executionPath, const std::string& frameworkJar,
                           const std::vector<std::string>& entries, const std::string& runtimeLibrary = {});
std::string debugClassPath(const std::string& executionPath, const std::string& frameworkJar,
                           zClassPathHandler& classPath);

// What a debug run starts the Java runtime with.
struct JavaStart {
  std::string classPath;
  std::string jvmOptions;   // the project's "JVM Options", split like any parameter text
  std::string agentAddress; // "127.0.0.1:port" for a local run, the port for a remote one
  std::string mainClass;    // slash or dot form
  std::string parameter;    // the project's "Parameter"
  std::string title;        // the project's name: the title of the program's message boxes that name none
  // The agent listens at the address (a remote run); otherwise it connects to the debugger listening there.
  bool agentListens = true;
};
QStringList javaArguments(const JavaStart& start);

// A parameter text that the transport's splitting turns back into exactly these arguments.
QString commandLineText(const QStringList& arguments);

}  // namespace zantro::debugger
