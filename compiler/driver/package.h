#pragma once
// Package output of a build: a jar (manifest, referenced libraries, resources, the project's classes), an
// executable made of a launcher template and that jar, the applet test page beside either of them, and
// the Compile command's choice of output kind.
//
// A jar is written under a temporary name beside its target and renamed over it only when complete, so
// a failed build never replaces the last good jar; an executable is made the same way by its packager.
#include <string>
#include <vector>

#include "classfile/filewriter.h"

namespace zantro {

class jCompiler;
class jProject;

// Turns the finished jar jarFolder/jarName into the executable exePath; false (with a message shown
// through the message routine) when no executable was made. The IDE installs it at start-up, because
// the executable writer lives in a layer above the driver. Without it an executable build fails.
void setExecutablePackager(ExePackager packager);
bool hasExecutablePackager();

// The manifest text: "Manifest-Version: 1.0", "Created-By: <major>.<minor>.<revision> Zantro Compiler",
// "Main-Class: <mainClass>" only when mainClass is not empty, "Zantro-Title: <title>" (the project's name, which
// the program's message boxes carry) only when title is not empty, and an empty line; every line ends in CR LF.
std::string manifestText(const std::string& mainClass, const std::string& title, int major, int minor,
                         int revision);

// The applet test page (CR LF lines, tab indentation). archiveName may be empty (no ARCHIVE attribute).
std::string appletPageText(const std::string& archiveName, const std::string& mainApplet, const std::string& width,
                           const std::string& height);

// The steps of a package build, each on the build's master writer (mode jar or executable).
bool writeManifest(jProject& RefProject, cFileWriter& MasterWriter);
// Every class-path entry but the Java class library, copied into the archive.
bool addReferencesToPackage(jProject& RefProject, cFileWriter& MasterWriter, std::string& error);
// Every resource file as "res/" + its name; a file that cannot be read is left out.
bool addResourcesToPackage(jProject& RefProject, cFileWriter& MasterWriter, std::string& error);
// Every resource file copied to folder + "res/" + its name, as a jar carries it: a program run from a
// folder of class files finds its pictures there. A file that cannot be read is left out; false (with the
// reason in error) when one cannot be written.
bool writeResourcesToFolder(jProject& RefProject, const std::string& folder, std::string& error);
// The page beside outputPath (its base name + ".html", "Test.html" when outputPath is empty) when the
// project has a main applet; archive is the file name of outputPath unless writeType is class output.
void writeAppletPage(jProject& RefProject, const std::string& outputPath, FWWriteType writeType);
// The class-path entries but the Java class library: full paths, or only their file names.
std::vector<std::string> getClassPathList(jProject& RefProject, bool FileNamesOnly);

// Writes the compiled project into the jar or executable Filename (writeType FW_WRITE_JAR or
// FW_WRITE_EXE): manifest first, then the references (project property "Package" = "References"), the
// resources and every class of the project; then the applet page. False, with the reason shown through
// the message routine and in error, when the output could not be written; the last good output stays.
bool writePackage(jProject& RefProject, const std::string& Filename, FWWriteType writeType, std::string& error);

// The output kind of a chosen file: by its extension ("exe", "jar", "class", letter case ignored), else
// by the project property "Filetype" ("exe", "class", anything else a jar).
FWWriteType packageKindForPath(const std::string& path, const std::string& filetypeProperty);

// The Compile command's default output: the project file's folder and base name (the project's name when
// the file has none), with ".jar" for a project with a main applet, else ".exe".
std::string defaultPackagePath(jProject& project);

// The Compile command without its dialog: the project's CompiledFilename becomes path, and the project
// is compiled (without caching, not for the IDE) into the kind packageKindForPath chooses.
bool compileToPackagePath(jCompiler& compiler, jProject& project, const std::string& path);

}  // namespace zantro
