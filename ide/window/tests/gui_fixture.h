#pragma once
// What every window test needs: one offscreen application, the IDE readied on the program folder of the
// build with a settings file of its own, a main window with the fake code view and program runner of
// fakeviews.h (a test may give it other views), and small project folders written per test.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/language.h"
#include "foundation/session.h"
#include "ide/window/commandtable.h"
#include "ide/window/dialogs.h"
#include "ide/window/mainwindow.h"
#include "ide/window/shell.h"
#include "ide/window/tests/fakeviews.h"
#include "project/project.h"
#include "shell/settings.h"

namespace zantro::ide::test {

namespace fs = std::filesystem;

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "zantro_ide_gui_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = [] {
    auto* a = new QApplication(argc, argv);
    QApplication::setStyle("Fusion");
    return a;
  }();
  return *application;
}

inline fs::path makeTempFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("zantro-gui-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

inline void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A project file listing the given source files (console start-up).
inline std::string projectXml(const std::string& name, std::initializer_list<const char*> files) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"" + name +
                    "\"/>\n  <Param Name=\"Startup\" Value=\"Console\"/>\n";
  for (const char* file : files) xml += std::string("  <File Name=\"") + file + "\"/>\n";
  return xml + "</Project>\n";
}

inline std::string sourceXml(const std::string& name, const std::string& type, const std::string& source) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + source +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name + "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/>"
         "<Param Name=\"(Type)\" Value=\"" + type + "\"/><Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n";
}

// Lets events run until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    folder_ = makeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CommandLineOptions options;
    ASSERT_EQ(prepareIde(options, settings_, languages_), "");
    settings_.pInit((folder_ / "Zantro.xml").string());
    langCurrent().loadLanguage(std::string(ZANTRO_PROGRAM_DIR) + "/lang/english.xml", false);
    window_ = std::make_unique<MainWindow>(settings_, languages_);
    fakeCode_ = std::make_unique<PlainCodeView>(*window_);
    fakeRunner_ = std::make_unique<ProgramRunner>(*window_);
    window_->setViews(fakeCode_.get(), nullptr, fakeRunner_.get());
    window_->install();
    window_->messageHook = [this](std::string_view prompt, int, std::string_view) {
      messages_.emplace_back(prompt);
      return answer_;
    };
    window_->onShutdown = [this] { shutdowns_++; };
    window_->setReady(true);
    window_->setProjectButtonsState(false);
    window_->resize(1180, 760);
    window_->show();
  }

  void TearDown() override {
    window_->messageHook = [](std::string_view, int, std::string_view) { return int(ID_NO); };
    closeProject();
    // The fakes outlive the window; the fake editor is taken out of it, so the window does not delete it.
    if (fakeCode_) fakeCode_->widget()->setParent(nullptr);
    window_.reset();
    fakeRunner_.reset();
    fakeCode_.reset();
    dropProject();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  bool openProject(const fs::path& path) {
    jProject* project = getProject();
    return project && project->loadProjectBySource(path.string());
  }

  // File > New Project, the template of that kind ("win", "web" …) clicked in the dialog, and Open.
  void newProjectFromTemplate(const QString& kind) {
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<NewProjectDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      picker.stop();
      QListWidget* templates = dialog->templates();
      QListWidgetItem* chosen = nullptr;
      for (int i = 0; i < templates->count(); ++i)
        if (templates->item(i)->data(Qt::UserRole).toString() == kind) chosen = templates->item(i);
      if (!chosen) return dialog->reject();
      QTest::mouseClick(templates->viewport(), Qt::LeftButton, {}, templates->visualItemRect(chosen).center());
      QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    });
    picker.start(20);
    window_->action(CMD_NEW)->trigger();
    picker.stop();
  }

  fs::path folder_;
  cSettingsFile settings_;
  std::vector<LanguageEntry> languages_;
  std::unique_ptr<PlainCodeView> fakeCode_;
  std::unique_ptr<ProgramRunner> fakeRunner_;
  std::unique_ptr<MainWindow> window_;
  std::vector<std::string> messages_;
  int answer_ = ID_OK;
  int shutdowns_ = 0;
};

}  // namespace zantro::ide::test
