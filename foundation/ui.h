#pragma once
// What the core asks of the user interface. The IDE installs its own implementation; without one (and
// always in command-line build mode) the headless implementation answers.
#include <string>
#include <string_view>

namespace zantro {

// Message-box styles and answers, numbered as the platform's message box numbers them.
enum MessageStyle : int {
  MB_OK = 0,
  MB_OKCANCEL = 1,
  MB_ABORTRETRYIGNORE = 2,
  MB_YESNOCANCEL = 3,
  MB_YESNO = 4,
  MB_RETRYCANCEL = 5,
  MB_ICONCRITICAL = 16,
  MB_ICONQUESTION = 32,
  MB_ICONEXCLAMATION = 48,
  MB_ICONINFORMATION = 64,
};
enum MessageAnswer : int { ID_OK = 1, ID_CANCEL = 2, ID_ABORT = 3, ID_RETRY = 4, ID_IGNORE = 5, ID_YES = 6, ID_NO = 7 };

// The main window and its helpers, as far as the core needs them.
class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  // Shows a modal message box and answers the button pressed (MessageAnswer).
  virtual int messageBox(std::string_view prompt, int style, std::string_view title) = 0;
  // Status text of the empty frame while a project loads or clears; "" ends it.
  virtual void setEmptyText(std::string_view text) = 0;
  // True while the empty frame (with its status text) stands in for the views, as while a project loads.
  virtual bool isEmptyFrameShown() { return true; }
  // Loading-status line of the splash window.
  virtual void setSplashText(std::string_view text) = 0;
  // Status-bar text; "" clears it.
  virtual void printStatusBar(std::string_view text) = 0;
  // Marks the IDE settings as changed (they are saved later).
  virtual void setSettingsChanged() = 0;
  // True while the code editor is read-only (the compiled program runs).
  virtual bool isEditorLocked() = 0;
  // Re-applies the current language to every open window.
  virtual void applyLanguage() = 0;
  // The folder picker; "" when cancelled or when there is no window.
  virtual std::string browseForFolder(std::string_view title) { return ""; }
  // Opens a web page in the system's browser.
  virtual void openUrl(std::string_view url) {}
};

// Without a window: a message becomes a build-log line (or a line on stderr when no log is set) and
// is answered with OK; status texts become "STATE: " log lines in build mode; the editor is never locked.
class HeadlessUserInterface : public IUserInterface {
 public:
  int messageBox(std::string_view prompt, int style, std::string_view title) override;
  void setEmptyText(std::string_view text) override;
  void setSplashText(std::string_view) override {}
  void printStatusBar(std::string_view) override {}
  void setSettingsChanged() override {}
  bool isEditorLocked() override { return false; }
  void applyLanguage() override {}
};

// The parameter types of a method descriptor as Java type names joined by ", " ("int, java.lang.String");
// "" for a descriptor without parameters.
std::string javaParamList(std::string_view descriptor);
// The path of a class member on the documentation site ("/doc/java/lang/String(length(()I))",
// "/doc/VB/Form(Show)"), percent-encoded; "" for the variant class and for a class outside "VB/", "VBA/",
// "java/", "javax/", "sun/" and "sunw/". "$" is dropped from member and signature (a method descriptor).
std::string classDocumentationPath(std::string_view className, std::string_view member, std::string_view signature);
// The address opened for that path. The setting ZANTRO_DOCUMENTATION_SITE (scheme and host) takes the
// path as it stands; without it the pages at hand are used: the framework's pages the build wrote into
// the program folder (a member's own page, doc/VB/Form(Show).html, when there is one, else its class's
// page) and the Java API pages for the Java class library.
std::string classDocumentationUrl(std::string_view className, std::string_view member, std::string_view signature);
// Opens that page through the user interface (nothing when there is none).
void openClassDocumentation(std::string_view className, std::string_view member, std::string_view signature);

// The interface in use: the installed one, else a process-wide headless one.
IUserInterface& userInterface();
// Installs the IDE's implementation (nullptr goes back to the headless one). The caller keeps it alive.
void setUserInterface(IUserInterface* ui);

}  // namespace zantro
