#include "ide/window/shell.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdlib>
#include <QVBoxLayout>

#include "compiler/driver/compiler.h"
#include "designer/javavm.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/temporaries.h"
#include "ide/window/automationoffer.h"
#include "ide/window/dialogs.h"
#include "ide/window/updatecheck.h"
#include "project/project.h"
#include "shell/buildroad.h"
#include "shell/commandline.h"
#include "shell/diskchecks.h"
#include "shell/packagebuild.h"
#include "shell/programpaths.h"
#include "shell/settings.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

// The splash window: the product, its version and the step being done.
class Splash : public QWidget {
 public:
  Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(420, 200);
    loading_ = new QLabel("Loading...", this);
    loading_->setGeometry(24, 160, 372, 20);
    loading_->setStyleSheet("color: white;");
    auto* version = new QLabel(programVersionText(), this);
    version->setGeometry(24, 88, 372, 20);
    version->setStyleSheet("color: rgba(255,255,255,200);");
  }
  // The step is shown with the next paint: serving the events at each of the start-up's steps painted
  // the splash again every time.
  void setText(const QString& text) { loading_->setText(text); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x3c, 0x8d, 0xd8));
    painter.fillRect(rect(), gradient);
    QFont big = font();
    big.setPixelSize(40);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(Qt::white);
    painter.drawText(QRect(22, 30, 376, 56), Qt::AlignLeft | Qt::AlignVCenter, "Zantro");
  }

 private:
  QLabel* loading_;
};

}  // namespace

std::vector<LanguageEntry> loadLanguageList(const std::string& languageFolder, const std::string& languageName) {
  std::vector<LanguageEntry> list;
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(languageFolder, ec)) {
    if (entry.is_regular_file(ec) && toLower(entry.path().extension().string()) == ".xml") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  int selected = -1;
  for (const std::string& file : files) {
    cABCLanuageClass probe;
    probe.loadLanguage(file, false);
    list.push_back({probe.LanguageName, file});
    if (probe.LanguageName == languageName) selected = static_cast<int>(list.size()) - 1;
  }
  if (selected >= 0) langCurrent().loadLanguage(list[static_cast<size_t>(selected)].path, false);
  return list;
}

std::string prepareIde(const CommandLineOptions& options, cSettingsFile& settings, std::vector<LanguageEntry>& languages) {
  ProgramPaths& paths = programPaths();
  detectFolders(paths, executableFolder());
  if (!options.ZantroFramework.empty()) paths.FrameworkJar = options.ZantroFramework;
  if (!options.JavaFramework.empty()) paths.JavaClassLibrary = options.JavaFramework;
  settings.pInit(paths.SettingsFile, paths.DefaultSettingsFile);
  languages = loadLanguageList(paths.LanguageFolder, settings.Language(paths.LanguageFolder));
  std::string missing = firstMissingProgramFile(paths);
  if (!missing.empty()) return missing;
  startHeadlessCompiler(paths);
  // The declarations made outside a build (opening a project, the editor) serve the IDE's next build,
  // which runs the program here: methods without their own error handlers.
  theCompiler().Creator().IdeMode = true;
  installExecutablePackaging(paths);
  return {};
}

void openStartProject(MainWindow& window, cSettingsFile& settings, const std::string& projectPath) {
  std::string path = trim(projectPath);
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  if (!path.empty() && path.back() == '"') path.pop_back();
  if (path.empty()) {
    NewProjectDialog dialog(settings, &window);
    dialog.exec();
    return;
  }
  if (!isFile(path)) {
    showMessage(langCurrent().getMessage("PROJECT_NOTFOUND", path), MB_ICONCRITICAL, "Zantro");
    return;
  }
  jProject* project = getProject();
  if (!project || !project->loadProjectBySource(path)) {
    // The same reason the command line gives (the place in the file and the cause).
    showMessage(langCurrent().getMessage("PROJECT_LOAD_ERROR", path, project ? project->lastLoadError() : ""),
                MB_ICONCRITICAL, "Zantro");
    closeProject();
  }
}

bool finishStartUp(MainWindow& window, cSettingsFile& settings, UpdateCheck* updates, const std::string& projectPath) {
  if (updates) updates->checkVersion(false, true, false, false);
  // The window is up while the check waits for the server: an Exit chosen then ends the start-up here.
  if (window.shuttingDown()) return false;
  closeProject();
  window.setReady(true);
  window.setProjectButtonsState(isProjectLoaded());
  openStartProject(window, settings, projectPath);
  return true;
}

int runIde(const std::vector<std::string>& tokens, CodeViewMaker makeCodeView, DebuggerMaker makeDebugger) {
  static int argc = 1;
  static char name[] = "zantro";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zantro");
  QApplication::setStyle("Fusion");
  CommandLineOptions options = parseCommandLineTokens(tokens);
  // Told to stop, the IDE removes its working folder and the temporaries of a save under way.
  removeTemporariesOnStopSignals();

  Splash splash;
  splash.show();
  QApplication::processEvents();
  splash.setText("Detect Folder ...");
  cSettingsFile settings;
  std::vector<LanguageEntry> languages;
  splash.setText("Check Folder ...");
  std::string missing = prepareIde(options, settings, languages);
  if (!missing.empty()) {
    splash.hide();
    showMessage(missing, MB_OK);
    return EXIT_BAD_COMMAND_LINE;
  }
  for (const char* step : {"Load Hashtable ...", "Load Embedded JVM ...", "Load OLEControls ...", "Load OPCodes ...",
                           "Load Settings ...", "Load Language ...", "Init CommonControls ..."}) {
    splash.setText(step);
    if (std::string_view(step) == "Load Embedded JVM ...") javaVM().createJavaVM();
  }
  MainWindow window(settings, languages);
  std::unique_ptr<ICodeView> codeView = makeCodeView ? makeCodeView(window) : nullptr;
  std::unique_ptr<IDebuggerFrontEnd> debugger = makeDebugger ? makeDebugger(window, codeView.get()) : nullptr;
  if (codeView || debugger) window.setViews(codeView.get(), nullptr, debugger.get());
  window.install();
  UpdateCheck updates(window, settings);
  window.updateHook = [&updates](bool snapshot) { updates.checkVersion(true, true, true, snapshot); };
  splash.setText("Clear Project ...");
  closeProject();
  splash.setText("Load Projectfile ...");
  splash.hide();
  window.show();
  // The automation interface is offered from the start; it says the IDE is loaded once the start-up is over.
  std::unique_ptr<AutomationOffer> automation = offerAutomation(window);
  if (!finishStartUp(window, settings, settings.checkVersion() ? &updates : nullptr, options.ProjectPath)) {
    window.clearTempFiles();
    return 0;
  }
  setIDELoaded(automation.get());
  // The start-up benchmark ends the program once the window with its project has been painted.
  if (std::getenv("ZANTRO_IDE_EXIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
  int status = app.exec();
  // Ended without closing the project (exitZantro): the marker that says it is open here goes too.
  if (isProjectLoaded()) getProject()->releaseOpenMarker();
  window.clearTempFiles();
  return status;
}

}  // namespace zantro::ide
