#pragma once
// The interactive start-up: the splash steps, the program's files checked, the language list, the main
// window shown, then the project of the command line opened or the new-and-open-project dialog shown.
#include <memory>
#include <string>
#include <vector>

#include "ide/window/mainwindow.h"
#include "shell/commandline.h"

namespace zantro::ide {

// Every ".xml" file of the language folder with its display name; the one named `languageName`
// (exactly) becomes the current language, else the current language stays.
std::vector<LanguageEntry> loadLanguageList(const std::string& languageFolder, const std::string& languageName);

// Readies the process for the IDE after the application object exists: the program's folders (with the
// command line's replacements), the compiler, the settings and the language. "" when everything is there,
// else the message of the first missing program file.
std::string prepareIde(const CommandLineOptions& options, cSettingsFile& settings, std::vector<LanguageEntry>& languages);

// Opens the project of the command line in the shown main window, or shows the new-and-open-project
// dialog when none is named.
void openStartProject(MainWindow& window, cSettingsFile& settings, const std::string& projectPath);

class UpdateCheck;

// The steps after the main window is shown: the start-up update check (when given), then the project of
// the command line. False, with nothing opened, when the user chose Exit while the check waited.
bool finishStartUp(MainWindow& window, cSettingsFile& settings, UpdateCheck* updates, const std::string& projectPath);

// Makes the code view the main window shows.
using CodeViewMaker = std::unique_ptr<ICodeView> (*)(IShellCallbacks& shell);

// Makes the debugger front end; code is the code view in use.
using DebuggerMaker = std::unique_ptr<IDebuggerFrontEnd> (*)(IShellCallbacks& shell, ICodeView* code);

// The whole interactive road; answers the exit status. The program gives both makers; without the
// debugger's, Start runs nothing.
int runIde(const std::vector<std::string>& tokens, CodeViewMaker makeCodeView = nullptr,
           DebuggerMaker makeDebugger = nullptr);

}  // namespace zantro::ide
