// The floor under the IDE's cold start on this machine (bench/ide_start.sh): a bare Qt main window with a
// menu bar, a tool bar, a status bar and a label, shown and ended as the IDE is under the start-up bench
// (at the first turn of the event loop after show). Whatever the IDE takes beyond this is its own.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* menu : {"&File", "&Edit", "&View", "&Project", "&Debug", "&Help"}) window.menuBar()->addMenu(menu);
  QToolBar* tools = window.addToolBar("Standard");
  for (const char* action : {"New", "Open", "Save", "Run", "Stop"}) tools->addAction(action);
  window.setCentralWidget(new QLabel("hello"));
  window.statusBar()->showMessage("Ready");
  window.resize(1024, 768);
  window.show();
  QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
  return app.exec();
}
