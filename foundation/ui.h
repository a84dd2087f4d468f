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

// The documentation page of a class ("java/lang/String") and member: the Java API pages for java/,
// javax/, sun/ and sunw/ classes, the framework's pages in the program folder for VB/ and VBA/; ""
// for any other class and for the variant class. "$" is dropped from member and parameters.
std::string classDocumentationUrl(std::string_view className, std::string_view member, std::string_view params);
// Opens that page through the user interface (nothing when there is none).
void openClassDocumentation(std::string_view className, std::string_view member, std::string_view params);

// The interface in use: the installed one, else a process-wide headless one.
IUserInterface& userInterface();
// Installs the IDE's implementation (nullptr goes back to the headless one). The caller keeps it alive.
void setUserInterface(IUserInterface* ui);

}  // namespace zantro
