// Start (F5) of a windowed project in the IDE's debugger, to the program's window shown on the display,
// against its floor: the same class files started by the same Java runtime with the same JDWP agent
// options, attached by a bare JDWP client that only resumes the program, to the same window shown. The
// project has two forms and a module; the IDE is a real main window with its code view and debugger (on
// Qt's offscreen platform), the program shows its window on the X display of DISPLAY. Prints the medians
// of both and their ratio (goal: at most 1.3).
//
//   zantro_program_start_bench <java> <work folder> [rounds]      (default 9 starts of each)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_ide.h"
#include "debugger/jdwpclient.h"
#include "debugger/zdebugger.h"
#include "ide/window/commandtable.h"
#include "ide/window/mainwindow.h"
#include "project/project.h"
// These headers spell Qt's keywords plainly; the window libraries are built without them.
#define signals Q_SIGNALS
#include "bench/raw_jdwp.h"
#undef signals

using namespace zantro;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "Start bench window";

const char* kModule =
    "Public Form1 As New Form1\r\n"
    "Public Form2 As New Form2\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.SetDefaultClose()\r\n"
    "   Form1.Show()\r\n"
    "End Sub\r\n";

const char* kForm =
    "Private count As Long\r\n"
    "\r\n"
    "Private Sub Form_Load()\r\n"
    "   Label1.Caption = \"Loaded\"\r\n"
    "End Sub\r\n"
    "\r\n"
    "Private Sub Command1_Click()\r\n"
    "   count = count + 1\r\n"
    "   Label1.Caption = \"Count \" & count\r\n"
    "   Form2.Show()\r\n"
    "End Sub\r\n";

const char* kForm2 =
    "Private Sub Command1_Click()\r\n"
    "   Me.Hide()\r\n"
    "End Sub\r\n";

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string control(const std::string& type, const std::string& name, const std::string& extra, int top) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + extra + param("Width", "120") +
         param("Height", "24") + param("Top", std::to_string(top)) + param("Left", "10") + "</Object>";
}

std::string designed(const std::string& name, const std::string& caption, const std::string& code,
                     const std::string& controls) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", name) + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") + param("(Type)", "Form") +
         param("(Access)", "Public") + param("Caption", caption) + param("Index", "") + param("Width", "320") +
         param("Height", "240") + param("Top", "0") + param("Left", "0") + controls + "</SourceFile>\n";
}

void writeProject(const fs::path& dir) {
  writeFile(dir / "Start.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Start") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Form2.jsrc\"/>"
                                   "</Project>\n");
  writeFile(dir / "Module1.jsrc",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[") + kModule +
                "]]></Source>" + param("(Name)", "Module1") + param("(SuperClass)", "java/lang/Object") +
                param("(NameSpace)", "") + param("(Type)", "Module") + param("(Access)", "Public") + "</SourceFile>\n");
  writeFile(dir / "Form1.jsrc",
            designed("Form1", kCaption, kForm,
                     control("VB/CommandButton", "Command1", param("Caption", "Count"), 10) +
                         control("VB/Label", "Label1", param("Caption", "Label1"), 40) +
                         control("VB/TextBox", "Text1", param("Text", ""), 70) +
                         control("VB/CheckBox", "Check1", param("Caption", "Check1"), 100)));
  writeFile(dir / "Form2.jsrc", designed("Form2", "Second window", kForm2,
                                         control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
}

// The program's window as the X server has it: a top-level window with the caption, mapped and viewable.
class WindowWatch {
 public:
  WindowWatch() : con_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(con_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(con_)).data->root;
    ok_ = true;
  }
  ~WindowWatch() { xcb_disconnect(con_); }
  bool ok() const { return ok_; }

  bool shown() {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(con_, xcb_query_tree(con_, root_), nullptr);
    if (!tree) return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0, n = xcb_query_tree_children_length(tree); i < n && !found; ++i) found = isTheWindow(children[i]);
    free(tree);
    return found;
  }

 private:
  bool isTheWindow(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(con_, xcb_get_window_attributes(con_, w), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable) return false;
    xcb_get_property_reply_t* name = xcb_get_property_reply(
        con_, xcb_get_property(con_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    bool match = false;
    if (name) {
      const std::string text(static_cast<const char*>(xcb_get_property_value(name)),
                             static_cast<size_t>(xcb_get_property_value_length(name)));
      match = text == kCaption;
      free(name);
    }
    return match;
  }

  xcb_connection_t* con_;
  xcb_window_t root_ = 0;
  bool ok_ = false;
};

double loadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : 0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// How often the X server is asked for the window: often enough for the figures, seldom enough that the
// asking takes no processor time worth naming from the program starting beside it.
constexpr int kLookMs = 5;

// Lets events come until the condition holds, looking every kLookMs; false after twenty seconds.
bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(kLookMs);
  while (!condition()) {
    if (clock.elapsed() > 20000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

double processorMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Start {
  double wallMs = -1;
  double processorMs = 0;  // the IDE's own, the looking for the window included
};

// F5 in the IDE to the window shown, then Cancel; a negative wall time on failure.
Start ideStart(ide::MainWindow& window, debugger::zDebugger& dbg, WindowWatch& watch) {
  Start start;
  QElapsedTimer t;
  t.start();
  const double processor = processorMs();
  window.execute(ide::CMD_START);
  if (!waitFor([&] { return watch.shown(); })) return start;
  const double wall = static_cast<double>(t.nsecsElapsed()) / 1e6;
  start.processorMs = processorMs() - processor;
  window.execute(ide::CMD_CANCEL);
  if (!waitFor([&] { return window.runState() == 0 && !dbg.isConnected() && !watch.shown(); })) return start;
  start.wallMs = wall;
  return start;
}

// The same runtime, class files and agent options, the agent connecting to a listening socket of ours whose
// peer only answers the handshake and resumes the program at its start event; milliseconds to the window.
double floorStart(const std::string& java, QStringList arguments, WindowWatch& watch) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return -1;
  for (QString& arg : arguments) {
    if (arg.startsWith("-agentlib:jdwp="))
      arg = arg.left(arg.indexOf("address=")) + "address=127.0.0.1:" + QString::number(ntohs(a.sin_port));
  }
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  program.start(QString::fromStdString(java), arguments);
  pollfd incoming{listener, POLLIN, 0};
  const int fd = ::poll(&incoming, 1, 20000) == 1 ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  ::close(listener);
  bench::RawClient client;
  if (fd < 0 || !client.adopt(fd)) return -1;
  client.event(jdwp::EK_VM_START);
  client.post(1, 9, {});  // VirtualMachine.Resume
  QElapsedTimer clock;
  clock.start();
  while (!watch.shown()) {
    if (clock.elapsed() > 20000) return -1;
    ::poll(nullptr, 0, kLookMs);
  }
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
  program.kill();
  program.waitForFinished(5000);
  while (watch.shown()) ::poll(nullptr, 0, kLookMs);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bench::quietOffscreen();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_program_start_bench <java> <work folder> [rounds]\n");
    return 2;
  }
  const std::string java = argv[1];
  const fs::path work = argv[2];
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
  WindowWatch watch;
  if (!watch.ok()) {
    std::fprintf(stderr, "no X display for the program's window (DISPLAY)\n");
    return 2;
  }
  writeProject(work / "start");

  ide::cSettingsFile settings;
  std::vector<ide::LanguageEntry> languages;
  if (!bench::prepareBenchIde(work, settings, languages)) return 2;
  std::vector<double> ide, processor, floor;
  Start first;
  {
    bench::BenchIde theIde(settings, languages, java);
    if (!getProject() || !getProject()->loadProjectBySource((work / "start" / "Start.zan").string())) {
      std::fprintf(stderr, "the project did not open\n");
      return 1;
    }
    // The first start builds the project; then the IDE and the floor take turns, so that both see the same
    // load of the machine. The floor runs the class files the IDE built, with its arguments.
    first = ideStart(theIde.window, *theIde.dbg, watch);
    const QStringList arguments = theIde.dbg->lastArguments();
    bool ok = first.wallMs > 0 && floorStart(java, arguments, watch) > 0;
    for (int i = 0; ok && i < rounds; ++i) {
      const Start a = ideStart(theIde.window, *theIde.dbg, watch);
      const double b = floorStart(java, arguments, watch);
      ok = a.wallMs > 0 && b > 0;
      ide.push_back(a.wallMs);
      processor.push_back(a.processorMs);
      floor.push_back(b);
    }
    if (!ok) {
      std::fprintf(stderr, "a start did not show the program's window\n");
      return 1;
    }
  }
  const double ideMs = median(ide), floorMs = median(floor);
  const double ratio = floorMs > 0 ? ideMs / floorMs : 0;
  std::printf("Start (F5) of a two-form project to its window shown, median of %zu starts each (load average %.1f)\n",
              ide.size(), loadAverage());
  std::printf("  floor: java with the same classes and JDWP agent, resumed at once: %8.1f ms\n", floorMs);
  std::printf("  IDE F5 (build, debugger, start):                                %8.1f ms wall, %.1f ms processor in the IDE\n",
              ideMs, median(processor));
  std::printf("  the first F5, with the full build:                              %8.1f ms wall, %.1f ms processor in the IDE\n",
              first.wallMs, first.processorMs);
  std::printf("  ratio IDE / floor: %.2f (goal at most 1.3x: %s)\n", ratio, ratio > 0 && ratio <= 1.3 ? "met" : "MISSED");
  return 0;
}
