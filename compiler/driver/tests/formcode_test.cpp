// Designed forms built by the real command-line build: the code in initVars (checked with javap), the
// verifying JVM, and a run under a virtual display in which the framework clicks a button or a driver works
// the window with the mouse and the keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/formcode.h"
#include "compiler/driver/tests/corpus_program.h"
#include "designer/controltypes.h"
#include "designer/guimaster.h"
#include "foundation/controlcolours.h"
#include "foundation/controls.h"
#include "project/source_file.h"

namespace fs = std::filesystem;

namespace zantro {
namespace {

using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string control(const std::string& type, const std::string& name, const std::string& params,
                    const std::string& inner = {}) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + params + inner + "</Object>";
}

std::string box(int left, int top, int width, int height) {
  return param("Width", std::to_string(width)) + param("Height", std::to_string(height)) +
         param("Top", std::to_string(top)) + param("Left", std::to_string(left));
}

// The main module of the form template, with a procedure that prints.
const char* kMain =
    "Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
    "   Dim myArgs() As String\r\n   myArgs = args\r\n   Form1.SetDefaultClose()\r\n   Form1.Show()\r\nEnd Sub\r\n"
    "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";

// A window project (Form1 + Module1) in a fresh folder, built with the program's command-line build.
class FormBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() /
           ("zantro_formcode_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "project");
    zantro = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  }
  void TearDown() override { fs::remove_all(work); }

  void writeSource(const std::string& name, const std::string& type, const std::string& super,
                   const std::string& text, const std::string& rest) {
    std::ofstream(work / "project" / (name + ".jsrc"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" << text << "]]></Source>"
        << param("(Name)", name) << param("(SuperClass)", super) << param("(NameSpace)", "") << param("(Type)", type)
        << param("(Access)", "Public") << rest << "</SourceFile>\n";
  }

  // Builds Form1 with the given code and designed objects; false (with the log) when the build fails.
  // Further source files (written with writeSource) are listed by name in extraFiles.
  bool build(const std::string& code, const std::string& objects, const std::vector<std::string>& extraFiles = {},
             const std::string& mainText = kMain) {
    std::string files;
    for (const std::string& f : extraFiles) files += "<File Name=\"" + f + ".jsrc\"/>";
    std::ofstream(work / "project" / "form.zan", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" << param("(Name)", "FormTest")
        << param("Startup", "Window") << param("Compile", "Debug") << classPath << files
        << "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n";
    writeSource("Module1", "Module", "java/lang/Object", mainText, "");
    writeSource("Form1", "Form", "VB/Form", code,
                param("Caption", "Test") + param("Index", "") + box(0, 0, 320, 240) + objects);
    int status = runCommandTo(shellQuoted(zantro.string()) + " " +
                                  shellQuoted("-projectpath=" + (work / "project" / "form.zan").string()) + " " +
                                  shellQuoted("-d=" + (work / "out").string()),
                              work / "build.txt");
    log = readFile(work / "out" / "build.log") + readFile(work / "build.txt");
    return status == 0;
  }

  // The instructions of initVars of Form1, one per line.
  std::string initVars() {
    runCommandTo("javap -c -p -cp " + shellQuoted((work / "out").string()) + " Form1", work / "javap.txt");
    std::string text = readFile(work / "javap.txt");
    size_t at = text.find("void initVars();");
    if (at == std::string::npos) return {};
    size_t end = text.find("\n\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  // Runs the program on the verifying JVM under a virtual display, clicking the named buttons.
  int runClicking(const std::string& buttons, std::string& output, int seconds = 120) {
    std::string cp = (work / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar" + runClassPath;
    // A window that never reaches its click would wait forever: the run is bounded.
    int status =
        runCommandTo("timeout " + std::to_string(seconds) + " xvfb-run -a java -Xverify:all " +
                         shellQuoted("-Dzantro.test.click=" + buttons) +
                         " -Dzantro.test.exit=1 -cp " + shellQuoted(cp) + " Module1",
                     work / "run.txt");
    output = readFile(work / "run.txt");
    return status;
  }

  // Runs the program on the verifying JVM under a virtual display and works its window with the mouse and
  // the keys through the display server, step by step (the steps of harness/FormDriver.java). The output
  // is what the program printed, parted by the driver's "-- " lines, and the driver's own.
  int runDriving(const std::vector<std::string>& steps, std::string& output, int seconds = 120) {
    const fs::path harness = work / "harness";
    fs::create_directories(harness);
    if (runCommandTo("javac -nowarn -d " + shellQuoted(harness.string()) + " " +
                         shellQuoted(std::string(ZANTRO_TEST_DIR) + "/harness/FormDriver.java"),
                     work / "javac.txt") != 0) {
      output = readFile(work / "javac.txt");
      return -1;
    }
    std::string command = "timeout " + std::to_string(seconds) + " xvfb-run -a java -Xverify:all -cp " +
                          shellQuoted((work / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) +
                                      "/Zantro.jar:" + harness.string()) +
                          " FormDriver Module1";
    for (const std::string& step : steps) command += " " + shellQuoted(step);
    int status = runCommandTo(command, work / "run.txt");
    output = readFile(work / "run.txt");
    return status;
  }

  bool canBuild() const { return fs::exists(zantro); }
  static bool hasDisplayServer() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

  fs::path work;
  fs::path zantro;
  std::string log;
  std::string classPath;     // ClassPath elements of the project file
  std::string runClassPath;  // ":" and further class-path entries of the run
};

// Positions of the lines of `text` holding each needle, in turn; -1 where a needle is missing.
std::vector<long> order(const std::string& text, const std::vector<std::string>& needles) {
  std::vector<long> at;
  size_t from = 0;
  for (const std::string& n : needles) {
    size_t p = text.find(n, from);
    at.push_back(p == std::string::npos ? -1 : static_cast<long>(p));
    if (p != std::string::npos) from = p + n.size();
  }
  return at;
}

TEST(FormCodeOrder, timersGoLastAndOnlyLeftTopVisibleWait) {
  jSourceFile file;
  cGUIMaster master;
  std::vector<std::shared_ptr<cGUIObject>> objects;
  for (const char* type : {"VB/Form", "VB/Timer", "VB/Label", "VB/Timer", "VB/CommandButton"}) {
    auto o = std::make_shared<cGUIObject>(&master);
    ASSERT_TRUE(o->SetTObject(type));
    objects.push_back(o);
  }
  std::vector<cGUIObject*> ordered = collectTimerObjects(objects);
  std::vector<std::string> types;
  for (cGUIObject* o : ordered) types.push_back(o->typeName());
  EXPECT_EQ(types, (std::vector<std::string>{"VB/Form", "VB/Label", "VB/CommandButton", "VB/Timer", "VB/Timer"}));
  EXPECT_EQ(ordered[3], objects[1].get());
  for (const char* deferred : {"Left", "Top", "Visible"}) EXPECT_TRUE(isDeferredGUIProperty(deferred));
  for (const char* now : {"left", "Width", "Caption", "visible"}) EXPECT_FALSE(isDeferredGUIProperty(now));
}

TEST_F(FormBuild, buttonClickRunsTheHandlerAndLoadSetsTheCaption) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Private Sub Form_Load()\r\n   Label1.Caption = \"Loaded\"\r\n   say(\"Load \" & Label1.Caption)\r\nEnd Sub\r\n\r\n"
      "Private Sub Command1_Click()\r\n   say(\"Clicked \" & Label1.Caption)\r\nEnd Sub\r\n";
  const std::string objects =
      control("VB/Timer", "Timer1", param("Interval", "0") + param("Enabled", "False") + box(1, 1, 20, 20)) +
      control("VB/CommandButton", "Command1", param("Caption", "Press") + param("Visible", "True") + box(10, 20, 100, 30)) +
      control("VB/Label", "Label1", param("Caption", "start") + box(10, 60, 200, 20));
  ASSERT_TRUE(build(code, objects)) << log;

  std::string code1 = initVars();
  // The form's own properties, then per control: construction, owner, properties, container, the
  // deferred Visible/Top/Left; the timer (designed first) comes last; fireLoaded ends it all.
  std::vector<long> at = order(code1, {"VB/Form.$Caption", "VB/Form.$Width", "pop", "new", "CommandButton.\"<init>\"",
                                       "putfield", "Command1:", "setOwner", "$Caption:", "$Width", "$Height", "pop",
                                       "Container.add", "pop", "$Visible", "$Top", "$Left", "pop",
                                       "Label.\"<init>\"", "Timer.\"<init>\"", "$Interval", "fireLoaded", "return"});
  for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "step " << i << "\n" << code1;
  size_t timer = code1.find("$Interval");
  EXPECT_EQ(code1.find("Container.add", timer), std::string::npos) << "a timer is never added\n" << code1;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  EXPECT_NE(output.find("Load Loaded"), std::string::npos) << output;
  EXPECT_NE(output.find("Clicked Loaded"), std::string::npos) << output;
}

TEST_F(FormBuild, aDialogMadeWithNewStaysHiddenAndTheFormReadsItsControls) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  // A dialog designed visible (the designer's default), made by a module at start and by a click. The
  // form that clicks (and so ends the run) is made after main's first line has printed: made at the
  // module's start, its click could end the run before main had printed.
  writeSource("Dialog1", "Dialog", "VB/Dialog", "",
              param("Caption", "Pick") + param("Visible", "True") + box(0, 0, 200, 120) +
                  control("VB/TextBox", "Text1", param("Text", "hello") + param("Visible", "True") + box(5, 5, 100, 20)));
  const std::string main =
      "Import java#lang#System\r\nPublic Form1 as Form1\r\nPublic Shared as New Dialog1\r\n\r\n"
      "Public Sub main(ByJava args() as String)\r\n   say(\"start \" & Shared.Visible)\r\n"
      "   Set Form1 = New Form1\r\n   Form1.SetDefaultClose()\r\n   Form1.Show()\r\nEnd Sub\r\n"
      "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";
  const std::string code =
      "Private Sub Command1_Click()\r\n   Dim d As New Dialog1\r\n   say(\"made \" & d.Visible)\r\n"
      "   say(\"text \" & d.Text1.Text)\r\n   d.Text1.Text = \"changed\"\r\n   say(\"now \" & d.Text1.Text)\r\n"
      "   d.Modal = False\r\n   d.Visible = True\r\n   say(\"shown \" & d.Visible)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/CommandButton", "Command1", param("Caption", "Open") + box(10, 10, 100, 30)),
                    {"Dialog1"}, main))
      << log;
  // The window's own designed Visible is not set while it is made; its controls' are.
  runCommandTo("javap -c -p -cp " + shellQuoted((work / "out").string()) + " Dialog1", work / "javap.txt");
  const std::string dialogCode = readFile(work / "javap.txt");
  size_t visibleCalls = 0;
  for (size_t at = dialogCode.find("$Visible"); at != std::string::npos; at = dialogCode.find("$Visible", at + 1))
    ++visibleCalls;
  EXPECT_EQ(visibleCalls, 1u) << "only the text box's Visible is set\n" << dialogCode;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  for (const char* line : {"start False", "made False", "text hello", "now changed", "shown True"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

TEST_F(FormBuild, controlArraysAndContainersGetTheirOwnCode) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Private Sub Option1_Click(Index As Integer)\r\n   say(\"Option \" & Index)\r\nEnd Sub\r\n";
  const std::string members = control("VB/OptionButton", "Option1", param("Index", "2") + box(5, 5, 80, 20)) +
                              control("VB/OptionButton", "Option1", param("Index", "5") + box(5, 30, 80, 20)) +
                              control("VB/Timer", "Timer1", param("Interval", "0"));
  const std::string objects =
      control("VB/Frame", "Frame1", param("Caption", "Choice") + box(10, 10, 150, 120), members) +
      control("VB/OptionButton", "Option1", param("Index", "7") + box(170, 10, 80, 20));
  ASSERT_TRUE(build(code, objects)) << log;
  std::string code1 = initVars();
  // One array field, made once with the lowest and highest index of the array.
  std::vector<long> at = order(code1, {"iconst_2", "bipush        7", "createParamArray", "checkcast",
                                       "putfield", "Option1:LVBA/VBArrayObject;"});
  for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "step " << i << "\n" << code1;
  size_t first = code1.find("createParamArray");
  EXPECT_EQ(code1.find("createParamArray", first + 1), std::string::npos) << code1;
  // Each member goes into its own element; those inside the frame are added to the frame's field.
  size_t member = code1.find("OptionButton", first);
  size_t add = code1.find("Container.add", member);
  ASSERT_NE(add, std::string::npos) << code1;
  EXPECT_NE(code1.substr(member, add - member).find("Frame1:"), std::string::npos) << code1;
  int stores = 0;
  for (size_t at2 = code1.find("VBArray.setValue"); at2 != std::string::npos; at2 = code1.find("VBArray.setValue", at2 + 1))
    ++stores;
  EXPECT_EQ(stores, 3) << code1;
  // The timer on the frame is never added to it.
  size_t timer = code1.find("Timer.\"<init>\"");
  ASSERT_NE(timer, std::string::npos) << code1;
  EXPECT_EQ(code1.find("Container.add", timer), std::string::npos) << code1;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Option1(5)", output), 0) << output;
  EXPECT_NE(output.find("Option 5"), std::string::npos) << output;
}

// A form raises its own events where classic Visual Basic does (Initialize before Load, one Resize
// before the first Activate, Paint as it is drawn, QueryUnload before Unload), and values the program
// sets raise Click only where a user's choice would: a check box's or option button's Value, a list's
// ListIndex, not the items added or removed or a combo box's Text. The key constants are classic's.
TEST_F(FormBuild, theFormsEventsComeAsClassicRaisesThem) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Private activated As Boolean\r\nPrivate painted As Boolean\r\nPrivate done As Boolean\r\n"
      "Private Sub Form_Initialize()\r\n   say(\"Initialize\")\r\nEnd Sub\r\n"
      "Private Sub Form_Load()\r\n   say(\"Load\")\r\nEnd Sub\r\n"
      "Private Sub Form_Resize()\r\n   say(\"Resize\")\r\nEnd Sub\r\n"
      "Private Sub Form_Activate()\r\n   say(\"Activate\")\r\n   activated = True\r\nEnd Sub\r\n"
      "Private Sub Form_Paint()\r\n   painted = True\r\nEnd Sub\r\n"
      "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n   say(\"QueryUnload \" & UnloadMode)\r\nEnd Sub\r\n"
      "Private Sub Form_Unload(Cancel As Integer)\r\n   say(\"Unload\")\r\nEnd Sub\r\n"
      "Private Sub Check1_Click()\r\n   say(\"Check1_Click \" & Check1.Value)\r\nEnd Sub\r\n"
      "Private Sub Option1_Click()\r\n   say(\"Option1_Click\")\r\nEnd Sub\r\n"
      "Private Sub Combo1_Click()\r\n   say(\"Combo1_Click\")\r\nEnd Sub\r\n"
      "Private Sub List1_Click()\r\n   say(\"List1_Click \" & List1.ListIndex)\r\nEnd Sub\r\n"
      "Private Sub Timer1_Timer()\r\n"
      "   If done Or Not activated Or Not painted Then Exit Sub\r\n"
      "   done = True\r\n"
      "   say(\"painted\")\r\n"
      "   Check1.Value = vbChecked\r\n   Check1.Value = vbChecked\r\n   Check1.Value = vbUnchecked\r\n"
      "   Option1.Value = True\r\n   Option1.Value = True\r\n"
      "   Combo1.AddItem \"a\"\r\n   Combo1.AddItem \"b\"\r\n"
      "   say(\"Combo \" & Combo1.ListIndex & \" [\" & Combo1.Text & \"]\")\r\n"
      "   Combo1.Text = \"b\"\r\n"
      "   List1.AddItem \"x\"\r\n   List1.AddItem \"y\"\r\n   List1.ListIndex = 1\r\n   List1.RemoveItem 1\r\n"
      "   List1.AddItem \"z\"\r\n   List1.ListIndex = 0\r\n   List1.Clear\r\n"
      "   say(\"keys \" & vbKeyReturn & \" \" & vbKeyDelete & \" \" & vbKeyA & \" \" & vbKeyF1 & \" \" & vbGrayed)\r\n"
      "   Me.Unload\r\n"
      "   System.exit(0)\r\n"
      "End Sub\r\n";
  const std::string objects =
      control("VB/CheckBox", "Check1", param("Caption", "Check") + box(10, 10, 100, 20)) +
      control("VB/OptionButton", "Option1", param("Caption", "Option") + box(10, 40, 100, 20)) +
      control("VB/ComboBox", "Combo1", box(10, 70, 100, 20)) +
      control("VB/ListBox", "List1", box(10, 100, 100, 80)) +
      control("VB/Timer", "Timer1", param("Interval", "100") + param("Enabled", "True") + box(1, 1, 20, 20));
  ASSERT_TRUE(build(code, objects)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output), 0) << output;
  EXPECT_EQ(output,
            "Initialize\nLoad\nResize\nActivate\npainted\nCheck1_Click 1\nCheck1_Click 0\nOption1_Click\n"
            "Combo -1 []\nList1_Click 1\nList1_Click 0\nkeys 13 46 65 112 2\nQueryUnload 1\nUnload\n");
}

// A window's Load runs on the program's thread as the window is made, its timers' events on the event
// thread: a timer designed enabled, one that Load enables, a member of a control array and one on a user
// control placed on the window (whose own Load takes a while) raise their first Timer only once the
// window's Load has ended, however short their Interval, as in classic Visual Basic, where Load ends
// before any event comes; one that Load stops after it has ticked raises none. A timer enabled after Load
// runs at once. The handlers keep what they saw in the window and in a module of their own (the module
// that makes the window is still starting while Load runs).
TEST_F(FormBuild, aTimersFirstEventComesOnlyOnceItsWindowHasLoaded) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  writeSource("Seen", "Module", "java/lang/Object", "Public formLoaded As Boolean\r\nPublic panelTick As String\r\n",
              "");
  writeSource("Panel1", "Usercontrol", "VB/Usercontrol",
              "Private Sub UserControl_Load()\r\n   Thread.sleep(200)\r\nEnd Sub\r\n"
              "Private Sub Tick_Timer()\r\n"
              "   If Seen.panelTick = \"\" Then Seen.panelTick = \"Panel \" & Seen.formLoaded\r\nEnd Sub\r\n",
              box(0, 0, 60, 30) +
                  control("VB/Timer", "Tick", param("Interval", "10") + param("Enabled", "True") + box(1, 1, 20, 20)));
  const std::string code =
      "Import java#lang#System\r\n"
      "Private initialized As Boolean\r\nPrivate loaded As Boolean\r\n"
      "Private first1 As String\r\nPrivate first2 As String\r\nPrivate first3 As String\r\nPrivate member As String\r\n"
      "Private stopped As String\r\n"
      "Private Sub Form_Initialize()\r\n   initialized = True\r\nEnd Sub\r\n"
      "Private Sub Form_Load()\r\n"
      "   System.out.println(\"Load \" & Timer1.Enabled & \" \" & Timer1.Interval & \" \" & Timer2.Enabled)\r\n"
      "   Timer2.Enabled = True\r\n   Thread.sleep(300)\r\n   Timer4.Enabled = False\r\n   loaded = initialized\r\n"
      "   Seen.formLoaded = loaded\r\n"
      "End Sub\r\n"
      "Private Sub Timer1_Timer()\r\n"
      "   If first1 = \"\" Then\r\n      first1 = \"Timer1 \" & loaded\r\n"
      "      Timer3.Interval = 10\r\n      Timer3.Enabled = True\r\n   End If\r\n"
      "   If first2 = \"\" Or first3 = \"\" Or member = \"\" Or Seen.panelTick = \"\" Then Exit Sub\r\n"
      "   System.out.println(first1)\r\n   System.out.println(first2)\r\n   System.out.println(first3)\r\n"
      "   System.out.println(member)\r\n"
      "   System.out.println(Seen.panelTick)\r\n   System.out.println(\"Timer4 \" & stopped)\r\n"
      "   System.exit(0)\r\nEnd Sub\r\n"
      "Private Sub Timer2_Timer()\r\n   If first2 = \"\" Then first2 = \"Timer2 \" & loaded\r\nEnd Sub\r\n"
      "Private Sub Timer3_Timer()\r\n   If first3 = \"\" Then first3 = \"Timer3 \" & loaded\r\nEnd Sub\r\n"
      "Private Sub Timer4_Timer()\r\n   stopped = \"ticked\"\r\nEnd Sub\r\n"
      "Private Sub Ticks_Timer(Index As Integer)\r\n"
      "   If member = \"\" Then member = \"Ticks \" & Index & \" \" & loaded\r\nEnd Sub\r\n";
  const std::string objects =
      control("VB/Timer", "Timer1", param("Interval", "10") + param("Enabled", "True") + box(1, 1, 20, 20)) +
      control("VB/Timer", "Timer2", param("Interval", "10") + param("Enabled", "False") + box(1, 1, 20, 20)) +
      control("VB/Timer", "Timer3", param("Interval", "0") + param("Enabled", "False") + box(1, 1, 20, 20)) +
      control("VB/Timer", "Timer4", param("Interval", "10") + param("Enabled", "True") + box(1, 1, 20, 20)) +
      control("VB/Timer", "Ticks", param("Index", "3") + param("Interval", "10") + box(1, 1, 20, 20)) +
      control("Panel1", "Panel11", box(10, 10, 60, 30));
  ASSERT_TRUE(build(code, objects, {"Seen", "Panel1"})) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output), 0) << output;
  EXPECT_EQ(output, "Load True 10 False\nTimer1 True\nTimer2 True\nTimer3 True\nTicks 3 True\nPanel True\nTimer4 \n");
}

// So also a connection's events: a Winsock that connects in Load, whose peer writes at once, raises its
// Connect and then its DataArrival once Load has ended.
TEST_F(FormBuild, aConnectionsEventsComeOnlyOnceItsWindowHasLoadedAndInTheirOrder) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Import java#lang#System\r\nImport java#net#ServerSocket\r\nImport java#net#Socket\r\n"
      "Private loaded As Boolean\r\nPrivate server As ServerSocket\r\nPrivate peer As Socket\r\n"
      "Private connected As String\r\nPrivate arrived As String\r\n"
      "Private Sub Form_Load()\r\n   Set server = New ServerSocket(0)\r\n"
      "   Winsock1.RemoteHost = \"127.0.0.1\"\r\n   Winsock1.RemotePort = server.getLocalPort()\r\n"
      "   Winsock1.Connect\r\n   Set peer = server.accept()\r\n"
      "   peer.getOutputStream().write(65)\r\n   peer.getOutputStream().flush()\r\n"
      "   Thread.sleep(300)\r\n   loaded = True\r\nEnd Sub\r\n"
      "Private Sub Winsock1_Connect()\r\n"
      "   If connected = \"\" Then connected = \"Connect \" & loaded & \" \" & (arrived = \"\")\r\nEnd Sub\r\n"
      "Private Sub Winsock1_DataArrival(ByVal bytesTotal As Integer)\r\n"
      "   If arrived = \"\" Then arrived = \"DataArrival \" & loaded & \" \" & Winsock1.GetData()\r\nEnd Sub\r\n"
      "Private Sub Timer1_Timer()\r\n   If connected = \"\" Or arrived = \"\" Then Exit Sub\r\n"
      "   System.out.println(connected)\r\n   System.out.println(arrived)\r\n   System.exit(0)\r\nEnd Sub\r\n";
  const std::string objects =
      control("VB/Winsock", "Winsock1", box(1, 1, 20, 20)) +
      control("VB/Timer", "Timer1", param("Interval", "10") + param("Enabled", "True") + box(1, 1, 20, 20));
  ASSERT_TRUE(build(code, objects)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output), 0) << output;
  EXPECT_EQ(output, "Connect True True\nDataArrival True A\n");
}

// A window made as the program's module starts raises its timer's events once its Load has ended, which
// may be before the program's start has begun (here the module makes something slow after the window): a
// timer that ends the program then ends it with the status it gave and no message, though the start goes
// on as the run ends (here held by a shutdown hook of the program's own).
TEST_F(FormBuild, aTimerMayEndTheProgramBeforeItsStartHasBegun) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  writeSource("Slow", "Class", "java/lang/Object",
              "Private Sub Class_Initialize()\r\n   Thread.sleep(500)\r\nEnd Sub\r\n", "");
  writeSource("Linger", "Class", "java/lang/Object",
              "Implements java#lang#Runnable\r\nPublic Sub run()\r\n   Thread.sleep(1500)\r\nEnd Sub\r\n", "");
  const std::string main =
      "Public Form1 as New Form1\r\nPublic Later as New Slow\r\n\r\n"
      "Public Sub main(ByJava args() as String)\r\n   Form1.Show()\r\nEnd Sub\r\n";
  const std::string code =
      "Import java#lang#System\r\nImport java#lang#Runtime\r\n"
      "Private Sub Form_Load()\r\n   Runtime.getRuntime().addShutdownHook(New Thread(New Linger()))\r\nEnd Sub\r\n"
      "Private Sub Timer1_Timer()\r\n   System.out.println(\"Timer1\")\r\n   System.exit(3)\r\nEnd Sub\r\n";
  const std::string objects =
      control("VB/Timer", "Timer1", param("Interval", "1") + param("Enabled", "True") + box(1, 1, 20, 20));
  ASSERT_TRUE(build(code, objects, {"Slow", "Linger"}, main)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output), 3) << output;
  EXPECT_EQ(output, "Timer1\n");
}

// A window's WithEvents variables, of a class and of a control kind, hold Nothing until the program sets
// them: making the window makes no object of the class (its Class_Initialize prints), while the window's
// designed controls are made and raise their events as before. An object set later, and one set again
// after Nothing, raises its events to the window's handler.
TEST_F(FormBuild, aWindowsWithEventsVariablesHoldNothingUntilSet) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  writeSource("Counter", "Class", "java/lang/Object",
              "Public Event Tick(ByVal n As Long)\r\nPrivate count As Long\r\n"
              "Private Sub Class_Initialize()\r\n   Module1.say(\"counter made\")\r\nEnd Sub\r\n"
              "Public Sub Bump()\r\n   count = count + 1\r\n   RaiseEvent Tick(count)\r\nEnd Sub\r\n",
              "");
  const std::string code =
      "Private WithEvents counter As Counter\r\nDim WithEvents extra As TextBox\r\n"
      "Private Sub Form_Load()\r\n   say(\"loaded \" & (counter Is Nothing) & \" \" & (extra Is Nothing))\r\n"
      "End Sub\r\n"
      "Private Sub Command1_Click()\r\n   Set counter = New Counter\r\n   counter.Bump\r\n   counter.Bump\r\n"
      "   Set counter = Nothing\r\n   say(\"released \" & (counter Is Nothing))\r\n"
      "   Set counter = New Counter\r\n   counter.Bump\r\nEnd Sub\r\n"
      "Private Sub counter_Tick(ByVal n As Long)\r\n   say(\"tick \" & n)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/CommandButton", "Command1", param("Caption", "Go") + box(10, 10, 100, 30)),
                    {"Counter"}))
      << log;
  EXPECT_EQ(initVars().find("Counter.\"<init>\""), std::string::npos) << initVars();
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  EXPECT_EQ(output,
            "loaded True True\ncounter made\ntick 1\ntick 2\nreleased True\ncounter made\ntick 1\n");
}

// A WithEvents variable set again hears only what it holds now, as classic lets go of the old source at
// every Set: an object set before, and one whose variable was set to Nothing, raises its events to no one,
// also when the variable is set again inside the handler of the old object's event, and whatever road the
// store takes (a typed store from outside, a late-bound one through an Object, CallByName). The table of
// every way of setting again, in a class and in a window, for each way of declaring the variable.
TEST_F(FormBuild, aWithEventsVariableSetAgainHearsOnlyItsNewSource) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  struct Way {
    const char* name;
    const char* body;  // "v" stands for the variable
    std::vector<const char*> heard;
  };
  const Way ways[] = {
      {"again",
       "   Set v = New Source\r\n   v.Name = \"A\"\r\n   Set a = v\r\n"
       "   Set v = New Source\r\n   v.Name = \"B\"\r\n   Set b = v\r\n   a.Fire\r\n   b.Fire\r\n"
       "   Set v = New Source\r\n   v.Name = \"C\"\r\n   a.Fire\r\n   b.Fire\r\n   v.Fire\r\n",
       {"B as B", "C as C"}},
      {"inside",
       "   renew = True\r\n   Set v = New Source\r\n   v.Name = \"A\"\r\n   Set a = v\r\n   a.FireTwice\r\n"
       "   v.Fire\r\n   a.Fire\r\n",
       {"A as A", "B as B"}},
      {"nothing",
       "   Set v = New Source\r\n   v.Name = \"A\"\r\n   Set a = v\r\n   a.Fire\r\n   Set v = Nothing\r\n   a.Fire\r\n"
       "   Set v = New Source\r\n   v.Name = \"B\"\r\n   a.Fire\r\n   v.Fire\r\n",
       {"A as A", "B as B"}},
  };
  const char* const accesses[] = {"Private", "Public", "Dim"};
  auto replaceV = [](std::string text, const std::string& var) {
    for (size_t at = 0; (at = text.find('v', at)) != std::string::npos;) {
      const bool alone = (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                         (at + 1 >= text.size() || !std::isalnum(static_cast<unsigned char>(text[at + 1])));
      if (!alone) {
        ++at;
        continue;
      }
      text.replace(at, 1, var);
      at += var.size();
    }
    return text;
  };
  // The same code for the class and for the window: its variables, one procedure that sets each as its
  // way says, and the handlers, which tell whether the variable holds the object that raised.
  auto holderCode = [&](const std::string& holder, std::string& expected) {
    std::string declarations = "Private renew As Boolean\r\n";
    std::string run = "Public Sub RunAll()\r\n   Dim a As Source\r\n   Dim b As Source\r\n";
    std::string handlers;
    for (const Way& way : ways) {
      for (const char* access : accesses) {
        const std::string var = std::string(way.name) + access;
        declarations += std::string(access) + " WithEvents " + var + " As Source\r\n";
        run += replaceV(way.body, var);
        for (const char* line : way.heard) expected += holder + " " + var + " heard " + line + "\n";
        handlers += "Private Sub " + var + "_Ping(ByVal tag As String)\r\n" +
                    replaceV("   If v Is Nothing Then\r\n      Module1.say(\"" + holder + " " + var +
                                 " heard \" & tag & \" as Nothing\")\r\n   Else\r\n      Module1.say(\"" + holder +
                                 " " + var + " heard \" & tag & \" as \" & v.Name)\r\n   End If\r\n"
                                 "   If renew Then\r\n      renew = False\r\n      Set v = New Source\r\n"
                                 "      v.Name = \"B\"\r\n   End If\r\n",
                             var) +
                    "End Sub\r\n";
      }
    }
    run += "End Sub\r\n";
    // Stores from outside the holder into its Public variable: typed, late bound and by name.
    expected += holder + " againPublic heard E as E\n" + holder + " roads done\n";
    return declarations + run + handlers;
  };
  auto roads = [](const std::string& holder) {
    return "Public Sub Roads" + holder + "(ByVal h As " + holder +
           ")\r\n   Dim a As Source\r\n   Dim o As Object\r\n"
           "   Set h.againPublic = New Source\r\n   h.againPublic.Name = \"D\"\r\n   Set a = h.againPublic\r\n"
           "   Set h.againPublic = New Source\r\n   h.againPublic.Name = \"E\"\r\n   a.Fire\r\n   h.againPublic.Fire\r\n"
           "   Set a = h.againPublic\r\n   Set o = h\r\n   Set o.againPublic = Nothing\r\n   a.Fire\r\n"
           "   Set h.againPublic = New Source\r\n   h.againPublic.Name = \"F\"\r\n   Set a = h.againPublic\r\n"
           "   CallByName h, \"againPublic\", vbSet, Nothing\r\n   a.Fire\r\n"
           "   say(\"" + holder + " roads done\")\r\nEnd Sub\r\n";
  };
  writeSource("Source", "Class", "java/lang/Object",
              "Public Event Ping(ByVal tag As String)\r\nPublic Name As String\r\n"
              "Public Sub Fire()\r\n   RaiseEvent Ping(Name)\r\nEnd Sub\r\n"
              "Public Sub FireTwice()\r\n   RaiseEvent Ping(Name)\r\n   RaiseEvent Ping(Name)\r\nEnd Sub\r\n",
              "");
  std::string expected;
  writeSource("Holder", "Class", "java/lang/Object", holderCode("Holder", expected), "");
  const std::string formCode = holderCode("Form1", expected);
  // The window's cases run after the class's, on the start's thread; the loaded window would keep the
  // program going, so the start ends it.
  const std::string main =
      "Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
      "   Dim h As New Holder\r\n   h.RunAll\r\n   RoadsHolder h\r\n   Form1.RunAll\r\n   RoadsForm1 Form1\r\n"
      "   System.exit(0)\r\nEnd Sub\r\n"
      "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n" +
      roads("Holder") + roads("Form1");
  ASSERT_TRUE(build(formCode, "", {"Source", "Holder"}, main)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output, 60), 0) << output;
  EXPECT_EQ(output, expected);
}

// So also for a source of a control kind: a timer made by New and set into a WithEvents variable ticks on
// after the variable is set again or set to Nothing, and its events reach the handler no more; the one the
// variable holds now is heard.
TEST_F(FormBuild, aTimerNoLongerHeldByItsWithEventsVariableIsHeardNoMore) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Private WithEvents again As Timer\r\nPrivate WithEvents gone As Timer\r\nPrivate WithEvents held As Timer\r\n"
      "Private oldAgain As Timer\r\nPrivate oldGone As Timer\r\n"
      "Private heardAgain As Integer\r\nPrivate heardGone As Integer\r\nPrivate heardHeld As Integer\r\n"
      "Private Sub Form_Load()\r\n"
      "   Set again = New Timer\r\n   again.Interval = 10\r\n   Set oldAgain = again\r\n"
      "   Set again = New Timer\r\n"
      "   Set gone = New Timer\r\n   gone.Interval = 10\r\n   Set oldGone = gone\r\n   Set gone = Nothing\r\n"
      "   Set held = New Timer\r\n   held.Interval = 10\r\n"
      "   Timer1.Enabled = True\r\nEnd Sub\r\n"
      "Private Sub again_Timer()\r\n   heardAgain = heardAgain + 1\r\nEnd Sub\r\n"
      "Private Sub gone_Timer()\r\n   heardGone = heardGone + 1\r\nEnd Sub\r\n"
      "Private Sub held_Timer()\r\n   heardHeld = heardHeld + 1\r\nEnd Sub\r\n"
      "Private Sub Timer1_Timer()\r\n   If heardHeld < 5 Then Exit Sub\r\n"
      "   say(\"again \" & heardAgain & \", gone \" & heardGone & \", held \" & (heardHeld >= 5))\r\n"
      "   System.exit(0)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/Timer", "Timer1", param("Interval", "200") + param("Enabled", "False") +
                                                            box(1, 1, 20, 20))))
      << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("", output, 60), 0) << output;
  EXPECT_EQ(output, "again 0, gone 0, held True\n");
}

// A form that unloads itself from its timer's event stops ticking, its controls raise no more events, a
// timer of a user control on it stops too, and the program ends by itself once its last form is unloaded
// and no procedure runs, also when the form was told to end the program as it closes (SetDefaultClose).
// The run is bounded: a program that never ends fails the test.
TEST_F(FormBuild, aFormUnloadedFromItsTimerStopsTickingAndTheProgramEnds) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  writeSource("Panel1", "Usercontrol", "VB/Usercontrol", "Private Sub Tick_Timer()\r\nEnd Sub\r\n",
              box(0, 0, 60, 30) +
                  control("VB/Timer", "Tick", param("Interval", "10") + param("Enabled", "True") + box(1, 1, 20, 20)));
  const std::string code =
      "Private ticks As Integer\r\n"
      "Private Sub Timer1_Timer()\r\n   ticks = ticks + 1\r\n   say(\"tick \" & ticks)\r\n"
      "   If ticks = 2 Then Text1.Text = \"before\"\r\n"
      "   If ticks = 3 Then\r\n      Me.Unload\r\n      Text1.Text = \"after\"\r\n      say(\"unloaded\")\r\n   End If\r\n"
      "End Sub\r\n"
      "Private Sub Text1_Change()\r\n   say(\"change \" & Text1.Text)\r\nEnd Sub\r\n"
      "Private Sub Form_Unload(Cancel As Integer)\r\n   say(\"Form_Unload\")\r\nEnd Sub\r\n";
  // The start sets the timer going once it has shown the form: one that unloaded the form before the start
  // had shown it would have it shown again, as classic loads a form again.
  const std::string objects =
      control("VB/Timer", "Timer1", param("Interval", "20") + param("Enabled", "False") + box(1, 1, 20, 20)) +
      control("VB/TextBox", "Text1", box(10, 40, 100, 20)) + control("Panel1", "Panel11", box(10, 80, 60, 30));
  for (const char* start : {"   Form1.Show()\r\n   Form1.Timer1.Enabled = True\r\n",
                            "   Form1.SetDefaultClose()\r\n   Form1.Show()\r\n   Form1.Timer1.Enabled = True\r\n"}) {
    SCOPED_TRACE(start);
    const std::string main = std::string("Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\n") +
                             "Public Sub main(ByJava args() as String)\r\n" + start + "End Sub\r\n"
                             "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";
    ASSERT_TRUE(build(code, objects, {"Panel1"}, main)) << log;
    if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
    std::string output;
    EXPECT_EQ(runClicking("", output, 60), 0) << output;
    EXPECT_EQ(output, "tick 1\ntick 2\nchange before\ntick 3\nForm_Unload\nunloaded\n");
  }
}

// The program does not end while a form is still loaded or its start still runs: of two forms, the one
// unloaded stops ticking while the other goes on (and ends the program as it unloads itself), and a start
// that goes on after its only form has unloaded ends before the program does.
TEST_F(FormBuild, theProgramGoesOnWhileAFormIsLoadedOrItsStartRuns) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string form1 =
      "Private ticks As Integer\r\n"
      "Private Sub Timer1_Timer()\r\n   ticks = ticks + 1\r\n   say(\"Form1 tick \" & ticks)\r\n"
      "   If ticks = 3 Then Me.Unload\r\nEnd Sub\r\n"
      "Private Sub Form_Unload(Cancel As Integer)\r\n   Module1.unloaded = True\r\nEnd Sub\r\n";
  // The start sets each timer going once it has shown its form (see above).
  const std::string timer =
      control("VB/Timer", "Timer1", param("Interval", "20") + param("Enabled", "False") + box(1, 1, 20, 20));
  writeSource("Form2", "Form", "VB/Form",
              "Private after As Integer\r\n"
              "Private Sub Timer1_Timer()\r\n   If Not Module1.unloaded Then Exit Sub\r\n   after = after + 1\r\n"
              "   If after = 10 Then\r\n      say(\"Form2 goes on\")\r\n      Me.Unload\r\n   End If\r\nEnd Sub\r\n",
              param("Caption", "Second") + box(200, 0, 160, 120) + timer);
  const std::string head =
      "Import java#lang#System\r\nPublic Form1 as New Form1\r\nPublic unloaded As Boolean\r\n\r\n"
      "Public Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n"
      "Public Sub main(ByJava args() as String)\r\n   Form1.Show()\r\n   Form1.Timer1.Enabled = True\r\n";
  const struct {
    const char* rest;  // of main
    const char* output;
  } cases[] = {
      {"   Dim f2 As New Form2\r\n   f2.Show()\r\n   f2.Timer1.Enabled = True\r\nEnd Sub\r\n",
       "Form1 tick 1\nForm1 tick 2\nForm1 tick 3\nForm2 goes on\n"},
      {"   Do While Not unloaded\r\n      Thread.sleep(10)\r\n   Loop\r\n   Thread.sleep(500)\r\n"
       "   say(\"main ends\")\r\nEnd Sub\r\n",
       "Form1 tick 1\nForm1 tick 2\nForm1 tick 3\nmain ends\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    ASSERT_TRUE(build(form1, timer, {"Form2"}, head + c.rest)) << log;
    if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
    std::string output;
    EXPECT_EQ(runClicking("", output, 60), 0) << output;
    EXPECT_EQ(output, c.output);
  }
}

// The designer once wrote False for the Value of a check box, a scroll bar, a slider, a spinner and a progress
// bar, whose Value is a number: forms saved so build, and the program reads each such Value, True as well, as
// 0, as builds read them then. A word that is no number there is still refused.
TEST_F(FormBuild, aNumberValueSavedAsFalseOrTrueBuildsAndReadsAsZero) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const struct {
    const char* type;
    const char* name;
    const char* value;
  } kSaved[] = {
      {"VB/CheckBox", "Check1", "False"}, {"VB/CheckBox", "Check2", "True"}, {"VB/ScrollBar", "Scroll1", "False"},
      {"VB/ScrollBar", "Scroll2", "true"}, {"VB/Slider", "Slider1", "False"}, {"VB/Spinner", "Spinner1", "False"},
      {"VB/Spinner", "Spinner2", "TRUE"}, {"VB/ProgressBar", "Progress1", "False"},
  };
  std::string objects;
  std::string load = "Private Sub Form_Load()\r\n";
  std::string expected;
  int top = 5;
  for (const auto& c : kSaved) {
    objects += control(c.type, c.name, param("Value", c.value) + box(5, top, 120, 20));
    load += std::string("   say(\"") + c.name + " \" & " + c.name + ".Value)\r\n";
    expected += std::string(c.name) + " 0\n";
    top += 25;
  }
  load += "End Sub\r\n";
  ASSERT_TRUE(build(load, objects)) << log;
  EXPECT_FALSE(build(load, objects + control("VB/CheckBox", "Check9", param("Value", "Perhaps") + box(150, 5, 80, 20))));
  EXPECT_NE(log.find("The property Check9.Value holds \"Perhaps\", which is no number"), std::string::npos) << log;
  ASSERT_TRUE(build(load, objects)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Check1", output), 0) << output;
  EXPECT_NE(output.find(expected), std::string::npos) << output;
}

// A control is declared by its whole name, whatever digits it ends in: one ending in 0 (Text0, lbl0, Text00)
// is no element of a control array named without them. With Option Explicit its uses build, without it they
// are bound to the control, and Load reads the designed values either way; a real control array whose name
// ends in 0 keeps its members.
TEST_F(FormBuild, controlsNamedWithTrailingZerosAreDeclaredByTheirWholeNames) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const struct {
    const char* type;
    const char* name;
    const char* property;
  } kControls[] = {
      {"VB/TextBox", "Text0", "Text"},     {"VB/ComboBox", "Combo0", "Text"}, {"VB/Label", "lbl0", "Caption"},
      {"VB/TextBox", "Text00", "Text"},    {"VB/TextBox", "Text5", "Text"},   {"VB/ComboBox", "Combo10", "Text"},
      {"VB/ListBox", "List0", "ListCount"},
  };
  std::string objects;
  std::string load = "Private Sub Form_Load()\r\n";
  std::string expected;
  int top = 5;
  for (const auto& c : kControls) {
    const std::string designed = std::string(c.name) + " as designed";
    objects += control(c.type, c.name,
                       (std::string(c.property) == "ListCount" ? std::string() : param(c.property, designed)) +
                           box(5, top, 120, 20));
    load += std::string("   say(\"") + c.name + " \" & " + c.name + "." + c.property + ")\r\n";
    expected += std::string(c.name) + " " + (std::string(c.property) == "ListCount" ? "0" : designed) + "\n";
    top += 25;
  }
  objects += control("VB/OptionButton", "Opt0", param("Index", "0") + param("Caption", "first") + box(150, 5, 80, 20)) +
             control("VB/OptionButton", "Opt0", param("Index", "1") + param("Caption", "second") + box(150, 30, 80, 20));
  load += "   say(\"Opt0 \" & Opt0(0).Caption & \" \" & Opt0(1).Caption)\r\nEnd Sub\r\n";
  expected += "Opt0 first second\n";
  for (const char* header : {"Option Explicit\r\n", ""}) {
    SCOPED_TRACE(header);
    ASSERT_TRUE(build(header + load, objects)) << log;
    if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
    std::string output;
    EXPECT_EQ(runClicking("Opt0(1)", output), 0) << output;
    EXPECT_NE(output.find(expected), std::string::npos) << output;
  }
}

// The form makes the controls of a control array: an element can only let go of its control, and the
// message says so (not that New of its own class would do).
TEST_F(FormBuild, anElementOfAControlArrayTakesOnlyNothing) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string objects = control("VB/CommandButton", "Command1", param("Index", "1") + box(5, 5, 80, 20));
  EXPECT_FALSE(build("Private Sub Form_Load()\r\n   Set Command1(1) = New CommandButton\r\nEnd Sub\r\n", objects))
      << log;
  EXPECT_NE(log.find("(line 2): An element of the control array 'Command1' can only be set to Nothing."),
            std::string::npos)
      << log;
  EXPECT_TRUE(build("Private Sub Form_Load()\r\n   Set Command1(1) = Nothing\r\nEnd Sub\r\n", objects)) << log;
}

// A property or method named on a whole control array (or any array) belongs to one of its elements: the
// build asks for the index, on every road that names a member (read, store, call, With), instead of
// writing code the JVM refuses. What belongs to the array as a whole keeps working, on the verifying JVM.
TEST_F(FormBuild, aMemberOfAWholeControlArrayIsRefusedAndAsksForTheIndex) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string objects = control("VB/CommandButton", "Command1", param("Index", "0") + box(5, 5, 80, 20)) +
                              control("VB/CommandButton", "Command1", param("Index", "1") + box(5, 30, 80, 20)) +
                              control("VB/CommandButton", "Command2", box(5, 60, 80, 20)) +
                              control("VB/Label", "Label1", param("Index", "0") + box(100, 5, 80, 20)) +
                              control("VB/Label", "Label1", param("Index", "1") + box(100, 30, 80, 20));
  const auto click = [](const std::string& body) {
    return "Private Sub Command2_Click()\r\n" + body + "End Sub\r\n";
  };
  const std::string needsIndex = "'Command1' is a control array: name one of its controls by its index, as in ";
  const struct {
    const char* what;
    std::string code;
    std::string said;
  } refused[] = {
      {"a store", click("   Command1.Enabled = False\r\n"), "(line 2): " + needsIndex + "Command1(0).Enabled."},
      {"a read", click("   Dim s As String\r\n   s = Command1.Caption\r\n"),
       "(line 3): " + needsIndex + "Command1(0).Caption."},
      {"a read as an argument", click("   say(Command1.Caption)\r\n"),
       "(line 2): " + needsIndex + "Command1(0).Caption."},
      {"a method called", click("   Command1.SetFocus\r\n"), "(line 2): " + needsIndex + "Command1(0).SetFocus."},
      {"a store in With", click("   With Command1\r\n      .Enabled = False\r\n   End With\r\n"),
       "(line 3): " + needsIndex + "Command1(0).Enabled."},
      {"a read in With", click("   With Command1\r\n      say(.Caption)\r\n   End With\r\n"),
       "(line 3): " + needsIndex + "Command1(0).Caption."},
      {"in a procedure of the array's own event",
       "Private Sub Command1_Click(Index As Integer)\r\n   Command1.Enabled = False\r\nEnd Sub\r\n",
       "(line 2): " + needsIndex + "Command1(0).Enabled."},
      {"a value for the default property", click("   Label1 = \"y\"\r\n"),
       "(line 2): 'Label1' is a control array: name one of its controls by its index, as in Label1(0).Caption."},
      {"a read of an array of the code", click("   Dim b(1) As CommandButton\r\n   say(b.Caption)\r\n"),
       "(line 3): 'b' is an array: name one of its elements by its index, as in b(0).Caption."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(build(c.code, objects)) << log;
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
  }

  const std::string whole = click(
      "   Command1(0).Enabled = False\r\n   Command1(1).Caption = \"one\"\r\n"
      "   say(\"bounds \" & LBound(Command1) & \" \" & UBound(Command1) & \" \" & Command1(0).Enabled)\r\n"
      "   Dim b As Variant\r\n   For Each b In Command1\r\n      say(\"each \" & b.Caption)\r\n   Next\r\n"
      "   With Command1(1)\r\n      say(\"with \" & .Caption)\r\n   End With\r\n   count(Command1)\r\n"
      "   Label1(1) = \"two\"\r\n   say(\"label \" & Label1(1).Caption)\r\n") +
      "Private Sub count(c() As CommandButton)\r\n   say(\"passed \" & (UBound(c) - LBound(c) + 1))\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(whole, objects)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command2", output), 0) << output;
  for (const char* line : {"bounds 0 1 False", "each one", "with one", "passed 2", "label two"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

// A designed control read as a value is its default property on every road that reads a value: a store
// without Set, a function of the language, an operator, an element of a control array.
TEST_F(FormBuild, aControlReadAsAValueGivesItsDefaultProperty) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string objects =
      control("VB/CommandButton", "Command1", param("Caption", "Go") + box(5, 5, 80, 20)) +
      control("VB/TextBox", "Text1", param("Text", "41") + box(5, 30, 80, 20)) +
      control("VB/Label", "Label2", param("Caption", "Ada") + box(5, 55, 80, 20)) +
      control("VB/CheckBox", "Check1", param("Caption", "On") + box(5, 80, 80, 20)) +
      control("VB/Label", "Label1", param("Index", "0") + param("Caption", "first") + box(100, 5, 80, 20)) +
      control("VB/Label", "Label1", param("Index", "1") + param("Caption", "second") + box(100, 30, 80, 20));
  const std::string code =
      "Private Sub Command1_Click()\r\n   Dim x As Variant\r\n   Dim s As String\r\n   Check1.Value = 1\r\n"
      "   x = Text1\r\n   s = Label2\r\n   say(\"x \" & TypeName(x) & \" \" & x & \" \" & s)\r\n"
      "   say(\"val \" & (Val(Text1) + 1))\r\n   say(\"Name: \" & Label2)\r\n"
      "   If Check1 = 1 Then say(\"checked\")\r\n   say(\"element \" & Label1(0) & \"\" & \"|\" & Label1(1))\r\n"
      "   say(\"object \" & TypeName(Text1) & \" \" & (Text1 Is Text1))\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  for (const char* line : {"x String 41 Ada", "val 42", "Name: Ada", "checked", "element first|second",
                           "object TextBox True"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

// An event procedure that does not take what its event gives would never run: a control array's without
// its Index, or a single control's with one. The build names the procedure, its line and what it must take.
TEST_F(FormBuild, anEventProcedureThatDoesNotMatchItsEventIsRefusedByName) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string pair = control("VB/CommandButton", "Command1", param("Index", "0") + box(5, 5, 80, 20)) +
                           control("VB/CommandButton", "Command1", param("Index", "1") + box(5, 30, 80, 20));
  const std::string single = control("VB/CommandButton", "Command1", box(5, 5, 80, 20));
  const std::string keys = control("VB/TextBox", "Text1", param("Index", "3") + box(5, 60, 80, 20));
  const struct {
    const char* what;
    std::string code;
    std::string objects;
    const char* said;  // empty: it builds
  } cases[] = {
      {"an array's Click without Index", "\r\nPrivate Sub Command1_Click()\r\n   say(\"x\")\r\nEnd Sub\r\n", pair,
       "(line 2): The procedure Command1_Click does not match the event it handles, so it would never run: Command1 "
       "is a control array, and the procedure must take Index As Integer first: Sub Command1_Click(Index As "
       "Integer)."},
      {"an array's KeyPress without Index", "Private Sub Text1_KeyPress(KeyAscii As Integer)\r\nEnd Sub\r\n", keys,
       "must take Index As Integer first: Sub Text1_KeyPress(Index As Integer, "},
      {"a single control's Click with an Index", "Private Sub Command1_Click(Index As Integer)\r\nEnd Sub\r\n", single,
       "(line 1): The procedure Command1_Click does not match the event it handles, so it would never run: it must "
       "be Sub Command1_Click()."},
      {"an array's Click with Index", "Private Sub command1_click(Index As Integer)\r\nEnd Sub\r\n", pair, ""},
      {"an array's KeyPress with Index", "Private Sub Text1_KeyPress(Index As Integer, KeyAscii As Integer)\r\nEnd Sub\r\n",
       keys, ""},
      {"a procedure of another name", "Private Sub Command1_Clicked()\r\nEnd Sub\r\n", pair, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool built = build(c.code, c.objects);
    EXPECT_EQ(built, std::string(c.said).empty()) << log;
    if (!built) EXPECT_NE(log.find(c.said), std::string::npos) << log;
  }
}

TEST_F(FormBuild, userControlOfTheProjectSitsOnAFormWithItsOwnControls) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  writeSource("Panel1", "Usercontrol", "VB/Usercontrol",
              "\r\nPrivate myTitle As String\r\n"
              "Public Property Get Title() As String\r\n   Title = myTitle\r\nEnd Property\r\n"
              "Public Property Let Title(ByVal v As String)\r\n   myTitle = v\r\nEnd Property\r\n"
              "Private Sub Inner_Click()\r\n   say(\"inner clicked\")\r\nEnd Sub\r\n",
              box(0, 0, 120, 60) +
                  control("VB/CommandButton", "Inner", param("Caption", "In") + box(5, 5, 80, 25)));
  // Its own property and one it inherits from the framework, written and read from the form.
  const std::string code =
      "Private Sub Form_Load()\r\n   Panel11.Title = \"Panel\"\r\n   Panel11.Width = 130\r\n"
      "   say(Panel11.Title & \" \" & Panel11.Width)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("Panel1", "Panel11", box(10, 10, 120, 60)), {"Panel1"})) << log;
  std::string code1 = initVars();
  std::vector<long> at = order(code1, {"Panel1.\"<init>\"", "Panel11:", "Container.add", "fireLoaded"});
  for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "step " << i << "\n" << code1;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Inner", output), 0) << output;
  EXPECT_NE(output.find("Panel 130"), std::string::npos) << output;
  EXPECT_NE(output.find("inner clicked"), std::string::npos) << output;
}

TEST_F(FormBuild, controlFromAJarOnTheClassPathSitsOnAForm) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  // A control of a library: a class of a jar on the project's class path that implements the marker.
  fs::create_directories(work / "lib" / "gauges");
  std::ofstream(work / "lib" / "gauges" / "Gauge.java")
      << "package gauges;\npublic class Gauge extends javax.swing.JPanel implements VB.IZantroControl {\n"
         "  private int level;\n  public void $Level(int v) { level = v; }\n  public int $Level() { return level; }\n}\n";
  const std::string jar = (work / "gauges.jar").string();
  ASSERT_EQ(
      runCommandTo("javac -source 8 -target 8 -cp " + shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                       " -d " + shellQuoted((work / "lib").string()) + " " +
                       shellQuoted((work / "lib" / "gauges" / "Gauge.java").string()) + " && jar cf " +
                       shellQuoted(jar) + " -C " + shellQuoted((work / "lib").string()) + " gauges/Gauge.class",
                   work / "javac.txt"),
      0)
      << readFile(work / "javac.txt");
  classPath = "<ClassPath Name=\"" + jar + "\"/>";
  runClassPath = ":" + jar;
  const std::string code = "Private Sub Form_Load()\r\n   say(\"level \" & Gauge1.Level)\r\nEnd Sub\r\n"
                           "Private Sub Done_Click()\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("gauges/Gauge", "Gauge1", param("Level", "7") + box(10, 10, 100, 40)) +
                              control("VB/CommandButton", "Done", box(10, 60, 80, 25))))
      << log;
  std::string code1 = initVars();
  // The control is made as its event connector, a class of the form that extends the library class.
  std::vector<long> at = order(code1, {"Form1$Gauge.\"<init>\"", "gauges/Gauge.$Level", "Container.add", "fireLoaded"});
  for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "step " << i << "\n" << code1;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Done", output), 0) << output;
  EXPECT_NE(output.find("level 7"), std::string::npos) << output;
}

TEST_F(FormBuild, aControlOfUnknownClassFailsTheBuild) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  EXPECT_FALSE(build("\r\n", control("nowhere/Missing", "Missing1", box(10, 10, 100, 40)))) << log;
  EXPECT_NE(log.find("Missing1"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(work / "out" / "Form1.class"));
}

TEST_F(FormBuild, appletTemplateShowsTheAppletInItsViewer) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  // The applet template's main module; its viewer closes with the constant JFrame takes from its interface.
  writeSource("Module1", "Module", "java/lang/Object",
              "\r\nImport java#lang#System\r\nPublic Applet1 as New Applet1\r\n"
              "Public AppletViewer as New JFrame(\"AppletViewer\")\r\n\r\n"
              "Public Sub main(ByJava args() as String)\r\n   Dim myArgs() As String\r\n   myArgs = args\r\n"
              "   Call AppletViewer.add(Applet1)\r\n   Call Applet1.setVisible(True)\r\n"
              "   Call AppletViewer.setSize(Applet1.Width + 100, Applet1.Height + 150)\r\n"
              "   Call AppletViewer.setLocation(300, 150)\r\n   AppletViewer.Show()\r\n"
              "   AppletViewer.setDefaultCloseOperation( AppletViewer.EXIT_ON_CLOSE )\r\n   Applet1.init()\r\n"
              "   System.out.println(\"close \" & AppletViewer.getDefaultCloseOperation() & \" width \" & Applet1.Width)\r\n"
              "   System.exit(0)\r\nEnd Sub\r\n",
              "");
  writeSource("Applet1", "Applet", "VB/Applet", "\r\n", box(0, 0, 200, 100));
  std::ofstream(work / "project" / "applet.zan", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" << param("(Name)", "AppletTest")
      << param("Startup", "Window") << "<File Name=\"Applet1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n";
  int status = runCommandTo(shellQuoted(zantro.string()) + " " +
                                shellQuoted("-projectpath=" + (work / "project" / "applet.zan").string()) + " " +
                                shellQuoted("-d=" + (work / "out").string()),
                            work / "build.txt");
  ASSERT_EQ(status, 0) << readFile(work / "out" / "build.log") + readFile(work / "build.txt");

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string cp = (work / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  EXPECT_EQ(
      runCommandTo("timeout 120 xvfb-run -a java -Xverify:all -cp " + shellQuoted(cp) + " Module1", work / "run.txt"),
      0);
  EXPECT_NE(readFile(work / "run.txt").find("close 3 width "), std::string::npos) << readFile(work / "run.txt");
}

// A designed text that is empty sets no number or Boolean (0 would paint the label black, False would hide
// it), but an emptied Caption is set: the label shows no text instead of its class's default.
TEST_F(FormBuild, emptyDesignedTextsSetOnlyTextProperties) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code =
      "Private Sub Command1_Click()\r\n   say(\"caption [\" & Label1.Caption & \"] visible \" & Label1.Visible & "
      "\" black \" & (Label1.BackColor = 0))\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/Label", "Label1",
                                  param("BackColor", "") + param("Visible", "") + param("Caption", "") +
                                      box(10, 10, 200, 20)) +
                                  control("VB/CommandButton", "Command1", param("Caption", "Go") + box(10, 40, 80, 25))))
      << log;
  std::string code1 = initVars();
  const size_t label = code1.find("Label.\"<init>\"");
  ASSERT_NE(label, std::string::npos) << code1;
  const std::string labelCode = code1.substr(label, code1.find("CommandButton.\"<init>\"", label) - label);
  EXPECT_EQ(labelCode.find("$BackColor"), std::string::npos) << labelCode;
  EXPECT_EQ(labelCode.find("$Visible"), std::string::npos) << labelCode;
  // The empty string constant, then the Caption setter.
  std::vector<long> at = order(labelCode, {"// String\n", "$Caption"});
  EXPECT_GE(at[0], 0) << labelCode;
  EXPECT_GE(at[1], 0) << labelCode;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  EXPECT_NE(output.find("caption [] visible True black False"), std::string::npos) << output;
}

// The Integer each colour setter of initVars is given, in order: "$FillColor 65535".
std::vector<std::string> colourArguments(const std::string& code) {
  std::vector<std::string> found;
  std::istringstream lines(code);
  std::string previous, line;
  while (std::getline(lines, line)) {
    // A number pushed as an int and widened to the Long the setter takes.
    if (line.find(": i2l") != std::string::npos) continue;
    size_t setter = line.find("Color:(I)V");
    if (setter == std::string::npos) setter = line.find("Color:(J)V");
    if (setter != std::string::npos) {
      const size_t name = line.rfind('$', setter);
      std::string value = previous;
      if (size_t at = previous.find("// int "); at != std::string::npos) value = previous.substr(at + 7);
      else if (size_t l = previous.find("// long "); l != std::string::npos) value = previous.substr(l + 8, previous.size() - l - 9);
      else if (size_t c = previous.find("iconst_"); c != std::string::npos) value = previous.substr(c + 7);
      else if (size_t p = previous.find("push "); p != std::string::npos) value = previous.substr(p + 5);
      value.erase(0, value.find_first_not_of(' '));
      if (value == "m1") value = "-1";
      found.push_back(line.substr(name, setter + 5 - name) + " " + value);
    }
    previous = line;
  }
  return found;
}

// Every form of colour the grid takes reaches the running control as the designer draws it.
TEST_F(FormBuild, everyColourTheGridTakesReachesItsSetter) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  struct Case {
    std::string text;
    std::string value;
  } cases[] = {
      {"&H0000FFFF&", "65535"},       {"&H0000FFFF", "65535"},       {"&hff00&", "65280"},
      {"65535", "65535"},             {"&H8000000F&", "-2147483633"}, {"2147483663", "-2147483633"},
      {"-2147483633", "-2147483633"}, {"&HFF&", "255"},
  };
  std::string objects;
  std::vector<std::string> expected;
  int top = 0;
  for (const Case& c : cases) {
    objects += control("VB/Shape", "Shape" + std::to_string(top),
                       param("BackColor", c.text) + param("BorderColor", c.text) + param("FillColor", c.text) +
                           box(0, top, 20, 5));
    objects += control("VB/Label", "Label" + std::to_string(top),
                       param("BackColor", c.text) + param("ForeColor", c.text) + box(30, top, 20, 5));
    for (const char* p : {"$BackColor ", "$BorderColor ", "$FillColor ", "$BackColor ", "$ForeColor "})
      expected.push_back(p + c.value);
    top += 10;
  }
  ASSERT_TRUE(build("", objects)) << log;
  const std::string code = initVars();
  EXPECT_EQ(colourArguments(code), expected) << code;
}

// A control drawn with no container picked goes under the form object: it can be deleted again like any
// other, and the form's code adds it to the window.
TEST_F(FormBuild, aControlCreatedWithoutParentIsDeletableAndBuiltIntoTheForm) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::string code = "Private Sub Command1_Click()\r\n   say(\"visible \" & CheckBox1.Visible)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/CommandButton", "Command1", param("Caption", "Go") + box(10, 40, 80, 25))))
      << log;

  jSourceFile form;
  std::string error;
  ASSERT_TRUE(form.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  cGUIMaster master;
  master.setSourceFile(&form);
  master.refreshXML();
  cGUIObject* formObject = master.getObjByID(1);
  cGUIObject* doomed = master.CreateObj("VB/Label", nullptr, 10, 80, 110, 100);
  cGUIObject* kept = master.CreateObj("VB/CheckBox", nullptr, 10, 110, 110, 130);
  ASSERT_NE(doomed, nullptr);
  ASSERT_NE(kept, nullptr);
  for (cGUIObject* o : {doomed, kept}) {
    EXPECT_EQ(o->ObjParent, formObject);
    EXPECT_EQ(o->ObjLevel, 1);
  }
  EXPECT_EQ(kept->Name(), "CheckBox1");
  doomed->Selected = true;
  master.KillSelect();
  EXPECT_EQ(master.getObjCount(), 3);  // the form, Command1 and the check box
  form.setInternalChanged(true);  // the designer's window marks the file; here there is none
  ASSERT_TRUE(form.save((work / "project").string() + "/"));
  const std::string saved = readFile(work / "project" / "Form1.jsrc");
  EXPECT_EQ(saved.find("VB/Label"), std::string::npos) << saved;
  EXPECT_NE(saved.find("VB/CheckBox"), std::string::npos) << saved;

  fs::remove_all(work / "out");
  ASSERT_EQ(runCommandTo(shellQuoted(zantro.string()) + " " +
                             shellQuoted("-projectpath=" + (work / "project" / "form.zan").string()) + " " +
                             shellQuoted("-d=" + (work / "out").string()),
                         work / "build.txt"),
            0)
      << readFile(work / "out" / "build.log");
  std::string code1 = initVars();
  std::vector<long> at = order(code1, {"CheckBox.\"<init>\"", "Container.add"});
  EXPECT_GE(at[0], 0) << code1;
  EXPECT_GE(at[1], 0) << code1;

  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string output;
  EXPECT_EQ(runClicking("Command1", output), 0) << output;
  EXPECT_NE(output.find("visible True"), std::string::npos) << output;
}

// A form built on the program's thread (made as the program starts; its Load and Show lay it out there)
// with, placed last, a control whose pane Swing updates on the event thread: its colours, font and contents
// are set while the window is made, and Load sets them again as it resizes the window. The window shows and
// its button clicks, run after run (a hang is a run that times out).
TEST_F(FormBuild, aWindowBuiltOnTheProgramsThreadShowsWithAnyControlPlacedLast) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string colours = param("ForeColor", "&H000000FF&") + param("BackColor", "&H00C0FFFF&");
  const std::string font = param("FontName", "Serif") + param("FontSize", "14");
  // A long text makes the pane's every change of style long.
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "line " + std::to_string(i) + "&#13;&#10;";
  const std::string styles = "      Last.FontSize = 10 + i Mod 4\r\n      Last.ForeColor = i * 64\r\n";
  struct Case {
    std::string type;
    std::string params;  // designed
    std::string step;    // Load's statements for each i from 1 to 20
    std::string check;   // what the click prints
    std::string shown;   // and what that gives
    int runs;            // the pane's hang came in most runs, not in all
  } cases[] = {
      {"VB/RichTextBox", param("Text", lines) + colours + font, styles, "Len(Last.Text)", "2892", 3},
      {"VB/RichTextBox", param("Text", "rich"),
       "      Last.Text = Last.Text & \"line \" & i & vbCrLf\r\n      Last.FontBold = i Mod 2 = 0\r\n"
       "      Last.FontItalic = i Mod 3 = 0\r\n      Last.BackColor = i * 256\r\n" + styles,
       "Len(Last.Text)", "175", 3},
      // The window's font reaches a pane that has none of its own.
      {"VB/RichTextBox", param("Text", lines), "      Me.FontSize = 10 + i Mod 4\r\n      Me.FontBold = i Mod 2 = 0\r\n",
       "Last.FontSize", "10", 3},
      // Lists, trees and tables tell their views of a change at once, on the thread that made it.
      {"VB/ListBox", colours + font, "      Last.AddItem(\"item \" & i)\r\n      Last.ListIndex = i - 1\r\n" + styles,
       "Last.Text", "item 20", 1},
      {"VB/ComboBox", colours + font, "      Last.AddItem(\"item \" & i)\r\n      Last.ListIndex = i - 1\r\n" + styles,
       "Last.Text", "item 20", 1},
      {"VB/TreeView", colours + font, "      Last.AddNode(\"\", \"k\" & i, \"node \" & i)\r\n" + styles,
       "Last.FontSize", "10", 1},
      {"VB/ZTGrid", colours + font, "      Last.Rows = i\r\n      Last.setTextMatrix(i - 1, 1, \"cell \" & i)\r\n" + styles,
       "Last.getTextMatrix(19, 1)", "cell 20", 1},
  };
  for (const Case& c : cases) {
    std::string objects = control("VB/CommandButton", "Command1", param("Caption", "Go") + box(10, 10, 80, 25));
    for (int i = 1; i <= 4; ++i)
      objects += control("VB/TextBox", "Text" + std::to_string(i),
                         param("Text", "box " + std::to_string(i)) + colours + box(100, 10 + 30 * (i - 1), 100, 25));
    objects += control(c.type, "Last", c.params + box(10, 130, 300, 100));
    const std::string code = "Private Sub Form_Load()\r\n   Dim i As Integer\r\n   For i = 1 To 20\r\n" + c.step +
                             "      Me.Width = 320 + i\r\n   Next\r\nEnd Sub\r\n\r\nPrivate Sub Command1_Click()\r\n"
                             "   say(\"shown \" & " + c.check + ")\r\nEnd Sub\r\n";
    ASSERT_TRUE(build(code, objects)) << c.type << "\n" << log;
    for (int run = 1; run <= c.runs; ++run) {
      std::string output;
      ASSERT_EQ(runClicking("Command1", output, 30), 0) << c.type << " " << c.step << ", run " << run << "\n" << output;
      ASSERT_NE(output.find("shown " + c.shown + "\n"), std::string::npos) << c.type << " " << c.step << "\n" << output;
    }
  }
}

// Once the window shows, the program's thread goes on changing its rich text box and text box (fonts too) and
// resizing the window while the event thread paints them: the program runs to its end, without an error and
// without waiting on the window.
TEST_F(FormBuild, aShownWindowChangedAndResizedFromTheProgramsThreadRunsToItsEnd) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "line " + std::to_string(i) + "&#13;&#10;";
  const std::string main =
      "Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
      "   Form1.SetDefaultClose()\r\n   Form1.Show()\r\n   Dim i As Integer\r\n   For i = 1 To 100\r\n"
      "      Form1.Last.Text = Form1.Last.Text & \"more \" & i & vbCrLf\r\n      Form1.Last.ForeColor = i * 64\r\n"
      "      Form1.Last.FontSize = 10 + i Mod 4\r\n      Form1.FontSize = 10 + i Mod 3\r\n"
      "      Form1.Width = 320 + i Mod 7\r\n   Next\r\n"
      // Swing builds a text control's views anew for each font: the event thread paints them meanwhile.
      "   For i = 1 To 200\r\n      Form1.Box.FontSize = 10 + i Mod 4\r\n      Form1.Last.FontSize = 10 + i Mod 5\r\n"
      "   Next\r\n   say(\"done \" & Len(Form1.Last.Text) & \" \" & Form1.Box.FontSize)\r\n   System.exit(0)\r\n"
      "End Sub\r\n\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";
  const std::string objects =
      control("VB/RichTextBox", "Last",
              param("Text", lines) + param("ForeColor", "&H000000FF&") + param("BackColor", "&H00C0FFFF&") +
                  param("FontName", "Serif") + param("FontSize", "14") + box(10, 10, 300, 200)) +
      control("VB/TextBox", "Box", param("Text", "a line to paint") + box(10, 220, 300, 30));
  ASSERT_TRUE(build("", objects, {}, main)) << log;
  for (int run = 1; run <= 3; ++run) {
    std::string output;
    ASSERT_EQ(runClicking("", output, 60), 0) << "run " << run << "\n" << output;
    ASSERT_EQ(output, "done 3784 10\n") << "run " << run;
  }
}

TEST_F(FormBuild, namesAndIndexesFromTheDocumentAreCheckedBeforeUse) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  const std::pair<std::string, std::string> cases[] = {
      {control("VB/Label", "a;b", ""), "Identifier expected"},
      {control("VB/Label", "Label1", param("Index", "99999")), "Index 0 to 32767"},
      {control("VB/Label", "Label1", param("Index", "-1")), "Index 0 to 32767"},
  };
  for (const auto& [objects, message] : cases) {
    EXPECT_FALSE(build("\r\n", objects)) << objects;
    EXPECT_NE(log.find(message), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(work / "out" / "Form1.class")) << objects;
  }
}

// One handler procedure per event of each named control that prints the event, the control's name and what
// it gives (Text, ListIndex or Value, KeyAscii).
std::string printingHandlers(const std::vector<std::string>& names, const std::vector<std::string>& events,
                             const std::string& shown) {
  std::string code;
  for (const std::string& n : names)
    for (const std::string& e : events) {
      const bool key = e == "KeyPress";
      code += "Private Sub " + n + "_" + e + "(" + (key ? "KeyAscii As Integer" : "") + ")\r\n   say(\"" + n + " " +
              e + " \" & " + (key ? "KeyAscii" : n + "." + shown) + ")\r\nEnd Sub\r\n";
    }
  return code;
}

// A list box raises Click once for each choice, with the mouse, the keys or in code: the press and the
// release of one click on a row are one choice. A click on the row already chosen raises it once too, and
// items added raise none.
TEST_F(FormBuild, aListBoxRaisesClickOncePerChoice) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects = control("VB/ListBox", "List1", box(5, 5, 120, 90)) +
                              control("VB/CommandButton", "Command1", param("Caption", "First") + box(5, 110, 80, 25));
  const std::string code =
      "Private Sub Form_Load()\r\n   List1.AddItem(\"one\")\r\n   List1.AddItem(\"two\")\r\n   List1.AddItem(\"three\")\r\n"
      "End Sub\r\n\r\nPrivate Sub List1_Click()\r\n   say(\"click \" & List1.ListIndex & \" \" & List1.Text)\r\nEnd Sub\r\n"
      "\r\nPrivate Sub Command1_Click()\r\n   List1.ListIndex = 0\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"say:start", "row:List1:1", "say:mouse", "key:DOWN", "say:key", "row:List1:2", "say:again",
                        "click:Command1", "say:code"},
                       output),
            0)
      << output;
  EXPECT_EQ(output, "-- start\nclick 1 two\n-- mouse\nclick 2 three\n-- key\nclick 2 three\n-- again\nclick 0 one\n"
                    "-- code\n-- end\n");
}

// A combo box with a field (Style 0, and the simple combo of Style 1) raises Change as its text changes by
// typing or by code setting its Text, as a text box does; a choice from its list raises Click, not Change, and
// so does no key and no leaving the field. Delete types no character: it raises no KeyPress, in a combo box
// as in a text box and a list to choose from (Style 2).
TEST_F(FormBuild, aComboBoxRaisesChangeAsItsTextChangesAndDeleteNoKeyPress) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/ComboBox", "Combo1", box(5, 5, 120, 25)) +
      control("VB/ComboBox", "Combo2", param("Style", "1") + box(140, 5, 120, 25)) +
      control("VB/ComboBox", "Combo3", param("Style", "2") + box(5, 45, 120, 25)) +
      control("VB/TextBox", "Text1", box(140, 45, 120, 25)) +
      control("VB/CommandButton", "Command1", param("Caption", "Set") + box(5, 90, 80, 25));
  const std::string code =
      "Private Sub Form_Load()\r\n   Combo1.AddItem(\"red\")\r\n   Combo1.AddItem(\"green\")\r\n"
      "   Combo3.AddItem(\"one\")\r\n   Combo3.AddItem(\"two\")\r\nEnd Sub\r\n\r\n"
      "Private Sub Command1_Click()\r\n   Combo1.Text = \"set\"\r\n   Combo2.Text = \"x\"\r\n   Combo1.Text = \"set\"\r\n"
      "End Sub\r\n\r\n" +
      printingHandlers({"Combo1", "Combo2", "Combo3", "Text1"}, {"Change", "Click", "KeyPress"}, "Text");
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Combo1:10,12", "type:ab", "say:typed", "key:HOME", "key:DELETE", "say:deleted",
                        "click:Combo2:10,12", "type:x", "say:simple", "click:Command1", "say:code",
                        "click:Combo1:-8,12", "key:DOWN", "key:ENTER", "say:chosen", "click:Text1", "type:q",
                        "key:HOME", "key:DELETE", "say:text", "click:Combo3", "key:DOWN", "key:DELETE", "say:list"},
                       output),
            0)
      << output;
  EXPECT_EQ(output,
            "Combo1 KeyPress 97\nCombo1 Change a\nCombo1 KeyPress 98\nCombo1 Change ab\n-- typed\n"
            "Combo1 Change b\n-- deleted\n"
            "Combo2 KeyPress 120\nCombo2 Change x\n-- simple\n"
            "Combo1 Change set\n-- code\n"
            "Combo1 Click red\nCombo1 KeyPress 13\n-- chosen\n"
            "Text1 Click \nText1 KeyPress 113\nText1 Change q\nText1 Change \n-- text\n"
            "Combo3 Click one\n-- list\n-- end\n");
}

// Every value from Min to Max reads back as it was set, in the designer (also a Value given before its
// range) or in code, and the arrows move it up to Max.
TEST_F(FormBuild, aScrollBarTakesEveryValueFromMinToMax) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/ScrollBar", "Scroll1", param("Min", "0") + param("Max", "10") + param("Value", "9") + box(5, 5, 200, 18)) +
      control("VB/ScrollBar", "Scroll2", param("Max", "100") + param("Value", "100") + box(5, 30, 200, 18)) +
      control("VB/ScrollBar", "Scroll3", param("Value", "250") + param("Min", "200") + param("Max", "300") +
                                             box(5, 55, 200, 18)) +
      control("VB/ScrollBar", "Scroll4", param("Orientation", "1") + param("Min", "-5") + param("Max", "5") +
                                             param("Value", "5") + box(220, 5, 18, 120)) +
      control("VB/CommandButton", "Command1", param("Caption", "Go") + box(5, 90, 80, 25));
  const std::string code =
      "Private watching As Boolean\r\n\r\nPrivate Sub Form_Load()\r\n   say(\"designed \" & Scroll1.Value & \" \" & Scroll2.Value & \" \" & Scroll3.Value & "
      "\" \" & Scroll4.Value)\r\nEnd Sub\r\n\r\n"
      "Private Function reaches(s As ScrollBar) As String\r\n   Dim v As Integer\r\n   reaches = \"every value\"\r\n"
      "   For v = s.Max To s.Min Step -1\r\n      s.Value = v\r\n      If s.Value <> v Then reaches = \"not \" & v\r\n"
      "   Next\r\n   For v = s.Min To s.Max\r\n      s.Value = v\r\n      If s.Value <> v Then reaches = \"not \" & v\r\n"
      "   Next\r\nEnd Function\r\n\r\n"
      "Private Sub Command1_Click()\r\n   Scroll1.Value = 10\r\n   say(\"code \" & Scroll1.Value)\r\n"
      "   say(reaches(Scroll1) & \" \" & reaches(Scroll2) & \" \" & reaches(Scroll3) & \" \" & reaches(Scroll4))\r\n"
      "   Scroll2.Value = 96\r\n   watching = True\r\nEnd Sub\r\n\r\n"
      "Private Sub Scroll2_Change()\r\n   If watching Then say(\"arrow \" & Scroll2.Value)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1", "say:code", "click:Scroll2:-6,9", "click:Scroll2:-6,3", "click:Scroll2:-6,9",
                        "click:Scroll2:-6,3", "click:Scroll2:-6,9", "say:arrows"},
                       output),
            0)
      << output;
  EXPECT_EQ(output, "designed 9 100 250 5\ncode 10\nevery value every value every value every value\n-- code\n"
                    "arrow 97\narrow 98\narrow 99\narrow 100\n-- arrows\n-- end\n");
}

// A designed Value stands in its designed range whatever order the file holds Value, Min and Max in (the grid
// writes Value first): a slider's, a progress bar's, a scroll bar's. A scroll bar's Min may lie above its Max,
// as in classic Visual Basic, designed or set in code, each read back as set; its right arrow then lowers the
// Value. A check box of Value 2 (vbGrayed), designed or set in code, reads 2, and a click makes it 0.
TEST_F(FormBuild, designedValuesStandInTheirRangeWhateverTheirOrderAndAGreyedCheckBoxReadsTwo) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/Slider", "Slider1", param("Value", "15") + param("Max", "20") + box(5, 5, 150, 30)) +
      control("VB/Slider", "Slider2", param("Value", "-5") + param("Min", "-10") + box(5, 40, 150, 30)) +
      control("VB/ProgressBar", "Progress1", param("Value", "150") + param("Max", "200") + box(5, 75, 150, 18)) +
      control("VB/ScrollBar", "Scroll1", param("Min", "10") + param("Max", "0") + param("Value", "5") +
                                             box(5, 100, 200, 18)) +
      control("VB/ScrollBar", "Scroll2", param("Value", "3") + param("Min", "10") + param("Max", "0") +
                                             box(5, 125, 200, 18)) +
      control("VB/ScrollBar", "Scroll3", box(5, 150, 200, 18)) +
      control("VB/CheckBox", "Check1", param("Caption", "Greyed") + param("Value", "2") + box(170, 5, 100, 22)) +
      control("VB/CheckBox", "Check2", param("Caption", "Later") + box(170, 30, 100, 22));
  const std::string code =
      "Private Sub Form_Load()\r\n"
      "   say(\"sliders \" & Slider1.Value & \" \" & Slider2.Value & \", bar \" & Progress1.Value)\r\n"
      "   say(\"reversed \" & Scroll1.Min & \" \" & Scroll1.Max & \" \" & Scroll1.Value & \", \" & Scroll2.Value)\r\n"
      "   Scroll3.Min = 100\r\n   Scroll3.Max = 50\r\n   Scroll3.Value = 60\r\n"
      "   say(\"in code \" & Scroll3.Min & \" \" & Scroll3.Max & \" \" & Scroll3.Value)\r\n"
      "   Check2.Value = vbGrayed\r\n"
      "   say(\"greyed \" & Check1.Value & \" \" & Check2.Value)\r\n"
      "End Sub\r\n\r\n"
      "Private Sub Scroll1_Change()\r\n   say(\"arrow \" & Scroll1.Value)\r\nEnd Sub\r\n\r\n"
      "Private Sub Check1_Click()\r\n   say(\"clicked \" & Check1.Value)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Scroll1:-6,9", "say:right arrow", "click:Check1:8,11", "say:check"}, output), 0)
      << output;
  EXPECT_EQ(output, "sliders 15 -5, bar 150\nreversed 10 0 5, 3\nin code 100 50 60\ngreyed 2 2\narrow 4\n"
                    "-- right arrow\nclicked 0\n-- check\n-- end\n");
}

// A colour reads back as it was set, a system colour as itself (drawn in its colour): designed as the grid
// writes it (&H8000000F&), or set in code as a Long of classic's 32 bits (-2147483633) or of this language's
// 64 (&H8000000F&, 2147483663), which is the same system colour; a colour beyond 32 bits is error 6.
TEST_F(FormBuild, aColourReadsBackAsItWasSetASystemColourAsItself) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/Label", "Label1", param("Caption", "Designed") + param("BackColor", "&H8000000F&") +
                                        box(5, 5, 100, 20)) +
      control("VB/Label", "Label2", param("Caption", "Code") + box(5, 30, 100, 20)) +
      control("VB/TextBox", "Text1", box(5, 55, 100, 22)) +
      control("VB/Shape", "Shape1", box(5, 85, 40, 40));
  const std::string code =
      "Private Sub Form_Load()\r\n"
      "   say(\"designed \" & Label1.BackColor & \" \" & (Label1.BackColor = vbButtonFace))\r\n"
      "   Label2.BackColor = vbHighlight\r\n"
      "   say(\"highlight \" & (Label2.BackColor = vbHighlight) & \" \" & Hex(Label2.BackColor))\r\n"
      "   Text1.BackColor = &H8000000F&\r\n"
      "   Text1.ForeColor = -2147483625\r\n"
      "   say(\"long \" & Text1.BackColor & \" \" & Text1.ForeColor & \" shown \" & "
      "(Text1.getBackground().getRGB() And &HFFFFFF))\r\n"
      "   Text1.BackColor = 2147483663\r\n"
      "   say(\"positive \" & Text1.BackColor)\r\n"
      "   Text1.BackColor = &HFF&\r\n"
      "   say(\"plain \" & Text1.BackColor)\r\n"
      "   Shape1.FillColor = &H80000005&\r\n"
      "   Me.BackColor = vbButtonFace\r\n"
      "   say(\"form \" & (Me.BackColor = vbButtonFace))\r\n"
      "   On Error GoTo failed\r\n"
      "   Text1.BackColor = &H100000000\r\n"
      "   Exit Sub\r\n"
      "failed:\r\n"
      "   say(Err.toString())\r\n"
      "End Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({}, output), 0) << output;
  EXPECT_EQ(output, "designed -2147483633 True\nhighlight True 8000000D\nlong -2147483633 -2147483625 shown 15790320\n"
                    "positive -2147483633\nplain 255\nform True\nRun-time error '6': Overflow: the colour 4294967296 is outside -2147483648 To 4294967295\n-- end\n");
}

// A colour never set reads as classic's default of its kind, a system colour: every colour property of every
// kind the framework has (listed from the jar with javap), unset, reads as the table of defaults says, which
// holds a row for each of them and no other; the ones classic programs test most are written out too.
TEST_F(FormBuild, aColourNeverSetReadsAsClassicsDefaultOfItsKind) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string jar = shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar");
  ASSERT_EQ(runCommandTo("unzip -Z1 " + jar + " 'VB/*.class'", work / "classes.txt"), 0);
  std::string classes;
  std::istringstream entries(readFile(work / "classes.txt"));
  for (std::string entry; std::getline(entries, entry);) {
    if (entry.find('$') == std::string::npos && entry.size() > 9) classes += " VB." + entry.substr(3, entry.size() - 9);
  }
  ASSERT_EQ(runCommandTo("javap -public -cp " + jar + classes, work / "javap.txt"), 0);
  // Kind -> its colour properties, read from the getters ("public int $BackColor();").
  std::map<std::string, std::vector<std::string>> colours;
  std::istringstream members(readFile(work / "javap.txt"));
  std::string owner;
  for (std::string line; std::getline(members, line);) {
    if (const size_t at = line.find("class VB."); at != std::string::npos) {
      owner = line.substr(at + 9, line.find_first_of(" <", at + 9) - at - 9);
      continue;
    }
    const size_t at = line.find(" int $");
    if (at == std::string::npos || line.find(" static ") != std::string::npos) continue;
    const size_t open = line.find("();", at);
    if (open == std::string::npos) continue;
    const std::string name = line.substr(at + 6, open - at - 6);
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, "Color") == 0) colours[owner].push_back(name);
  }
  size_t rows = 0;
  for (const ControlDefaultColour& row : kControlDefaultColours) {
    const std::vector<std::string>& has = colours[std::string(row.kind)];
    EXPECT_NE(std::find(has.begin(), has.end(), std::string(row.property)), has.end())
        << row.kind << "." << row.property << " has a default but the kind has no such colour";
    ++rows;
  }
  // The form reads its own; the other windows are made in code; each control is placed on the form.
  const std::vector<std::string> windows = {"Dialog", "MDIForm", "MDIChild", "Applet", "Usercontrol"};
  std::string objects, reads, expected;
  int top = 0, cells = 0;
  for (const auto& [kind, properties] : colours) {
    const bool window = std::find(windows.begin(), windows.end(), kind) != windows.end();
    const std::string name = kind == "Form" ? "Me" : window ? "w" + kind : "the" + kind;
    if (window) {
      reads += "   Dim " + name + " As New " + kind + "\r\n";
    } else if (kind != "Form") {
      objects += control("VB/" + kind, name, box(5, top += 6, 40, 5));
    }
    for (const std::string& property : properties) {
      const ControlDefaultColour* row = nullptr;
      for (const ControlDefaultColour& r : kControlDefaultColours)
        if (r.kind == kind && r.property == property) row = &r;
      ASSERT_NE(row, nullptr) << kind << "." << property << " has no default in the table";
      reads += "   say(\"" + kind + "." + property + " \" & Hex(" + name + "." + property + "))\r\n";
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", row->colour);
      expected += kind + "." + property + " " + hex + "\n";
      ++cells;
    }
  }
  EXPECT_EQ(static_cast<size_t>(cells), rows);
  EXPECT_GT(cells, 40);
  // As classic programs ask it: the system colour by name, of a text box, a label and the form.
  objects += control("VB/TextBox", "Text1", box(100, 5, 60, 20)) + control("VB/Label", "Label1", box(100, 30, 60, 20));
  reads += "   say((Text1.BackColor = vbWindowBackground) & \" \" & Hex(Text1.BackColor) & \" \" & Hex(Label1.ForeColor) & "
           "\" \" & (Label1.BackColor = vbButtonFace) & \" \" & (Me.BackColor = vbButtonFace) & \" \" & Label1.BackColor)\r\n";
  expected += "True 80000005 80000012 True True -2147483633\n";
  // Held by an Object (a late-bound read), by a Variant and read by name.
  reads += "   Dim o As Object, v As Variant\r\n   Set o = Text1\r\n   v = Label1.ForeColor\r\n"
           "   say(Hex(o.BackColor) & \" \" & Hex(v) & \" \" & Hex(CallByName(Me, \"BackColor\", vbGet)))\r\n";
  expected += "80000005 80000012 8000000F\n";
  const std::string code = "Private Sub Command1_Click()\r\n" + reads + "End Sub\r\n";
  objects += control("VB/CommandButton", "Command1", param("Caption", "Read") + box(200, 5, 60, 20));
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1"}, output), 0) << output;
  EXPECT_EQ(output, expected + "-- end\n");
}

// A sorted list box orders its items as Option Compare Text orders text: letter case does not count and a
// letter with an accent stands beside its letter.
TEST_F(FormBuild, aSortedListBoxPutsAccentedLettersBesideTheirLetter) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string code =
      "Private Sub Command1_Click()\r\n   Dim i As Integer, s As String\r\n"
      "   List1.AddItem(\"zebra\")\r\n   List1.AddItem(\"Äpfel\")\r\n   List1.AddItem(\"banana\")\r\n"
      "   List1.AddItem(\"École\")\r\n   List1.AddItem(\"apple\")\r\n   List1.AddItem(\"Fig\")\r\n"
      "   For i = 0 To List1.ListCount - 1\r\n      s = s & Mid(List1.List(i), 2) & \" \"\r\n   Next\r\n   say(s)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, control("VB/ListBox", "List1", param("Sorted", "True") + box(5, 5, 100, 100)) +
                              control("VB/CommandButton", "Command1", param("Caption", "Fill") + box(120, 5, 60, 20))))
      << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1"}, output), 0) << output;
  // Each item without its first letter, printed in ASCII: Äpfel apple banana École Fig zebra (Äpfel, as apfel,
  // comes before apple).
  EXPECT_EQ(output, "pfel pple anana cole ig ebra \n-- end\n");
}

// The thumb dragged raises Scroll as the Value follows it and one Change as it is let go, and reaches Max
// and Min; a click in the groove pages on to Max. A Value set beyond Max or below Min is error 380.
TEST_F(FormBuild, aScrollBarReachesMaxByItsThumbAndGrooveAndRaisesScrollWhileDragged) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/ScrollBar", "Scroll1", param("Min", "0") + param("Max", "20") + box(5, 5, 200, 18)) +
      control("VB/CommandButton", "Command1", param("Caption", "Go") + box(5, 40, 80, 25));
  const std::string code =
      "Private Sub Scroll1_Scroll()\r\n   say(\"scroll \" & Scroll1.Value)\r\nEnd Sub\r\n\r\n"
      "Private Sub Scroll1_Change()\r\n   say(\"change \" & Scroll1.Value)\r\nEnd Sub\r\n\r\n"
      "Private Sub Command1_Click()\r\n   On Error Resume Next\r\n   Scroll1.Value = 21\r\n"
      "   say(\"over \" & Err.toString() & \" \" & Scroll1.Value)\r\n"
      "   Scroll1.Value = -1\r\n   say(\"under \" & Err.toString() & \" \" & Scroll1.Value)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  // The thumb is an arrow long (17 pixels) and its frame starts 2 pixels into the arrow before it: at Min
  // its middle is 23 pixels in, at Max 28 pixels from the right end.
  ASSERT_EQ(runDriving({"drag:Scroll1:23,9:250,9", "say:right", "drag:Scroll1:-28,9:-250,9", "say:left",
                        "click:Scroll1:-25,9", "click:Scroll1:-25,9", "click:Scroll1:40,9", "say:groove",
                        "click:Command1", "say:code"},
                       output),
            0)
      << output;
  EXPECT_EQ(output, "scroll 20\nchange 20\n-- right\nscroll 0\nchange 0\n-- left\nchange 10\nchange 20\nchange 10\n"
                    "-- groove\nover Run-time error '380': Invalid property value 10\n"
                    "under Run-time error '380': Invalid property value 10\n-- code\n-- end\n");
}

// A click on the option already chosen keeps it chosen and raises Click again; of two options designed
// chosen, the one placed later is chosen at run, as the designer shows it.
TEST_F(FormBuild, anOptionButtonClickedWhenChosenStaysChosenAndTheLaterDesignedOneWins) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/OptionButton", "Option1", param("Caption", "one") + param("Value", "True") + box(5, 5, 100, 20)) +
      control("VB/OptionButton", "Option2", param("Caption", "two") + param("Value", "True") + box(5, 30, 100, 20));
  const std::string code =
      "Private Function chosen() As String\r\n   chosen = Option1.Value & \" \" & Option2.Value\r\nEnd Function\r\n\r\n"
      "Private Sub Form_Load()\r\n   say(\"load \" & chosen())\r\nEnd Sub\r\n\r\n"
      "Private Sub Option1_Click()\r\n   say(\"Option1 Click \" & chosen())\r\nEnd Sub\r\n\r\n"
      "Private Sub Option2_Click()\r\n   say(\"Option2 Click \" & chosen())\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"say:start", "click:Option2", "say:again", "click:Option1", "click:Option1", "say:twice"}, output),
            0)
      << output;
  EXPECT_EQ(output, "load False True\n-- start\nOption2 Click False True\n-- again\nOption1 Click True False\n"
                    "Option1 Click True False\n-- twice\n-- end\n");
}

// MaxLength stops what is typed or pasted into a text box at that many characters; a Text set in code is
// kept whole.
TEST_F(FormBuild, aTextBoxsMaxLengthStopsTypingAndPastingButNotCode) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/TextBox", "Text1", param("MaxLength", "5") + box(5, 5, 150, 25)) +
      control("VB/TextBox", "Text2", param("Text", "0123456789") + box(5, 35, 150, 25)) +
      control("VB/CommandButton", "Command1", param("Caption", "Show") + box(5, 70, 80, 25)) +
      control("VB/CommandButton", "Command2", param("Caption", "Set") + box(95, 70, 80, 25));
  const std::string code =
      "Private Sub Command1_Click()\r\n   say(\"text \" & Text1.Text)\r\nEnd Sub\r\n\r\n"
      "Private Sub Command2_Click()\r\n   Text1.Text = \"abcdefgh\"\r\n   say(\"code \" & Text1.Text)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Text1", "type:abcdefgh", "click:Command1", "click:Text2", "key:CONTROL+A",
                        "key:CONTROL+C", "click:Text1", "key:CONTROL+A", "key:CONTROL+V", "click:Command1",
                        "click:Command2", "click:Text1", "key:END", "type:x", "click:Command1"},
                       output),
            0)
      << output;
  EXPECT_EQ(output, "text abcde\ntext 01234\ncode abcdefgh\ntext abcdefgh\n-- end\n");
}

// A list box of MultiSelect 1 (Simple) chooses or lets go the row clicked, keeping the others; in one of
// MultiSelect 2 (Extended) a click with Ctrl adds the row and moves ListIndex to it. Selected(i) = True or
// False chooses a row in code, in a list of one choice as in one of several.
TEST_F(FormBuild, aListBoxChoosesItsRowsAsItsMultiSelectSaysAndTakesSelectedInCode) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string objects =
      control("VB/ListBox", "List1", param("MultiSelect", "1") + box(5, 5, 100, 80)) +
      control("VB/ListBox", "List2", param("MultiSelect", "2") + box(115, 5, 100, 80)) +
      control("VB/ListBox", "List3", param("MultiSelect", "1") + box(5, 95, 100, 80)) +
      control("VB/ListBox", "List4", box(115, 95, 100, 80)) +
      control("VB/CommandButton", "Command1", param("Caption", "Code") + box(5, 185, 80, 25));
  const std::string code =
      "Private Sub fill(l As ListBox)\r\n   l.AddItem(\"one\")\r\n   l.AddItem(\"two\")\r\n   l.AddItem(\"three\")\r\n"
      "End Sub\r\n\r\nPrivate Sub Form_Load()\r\n   Call fill(List1)\r\n   Call fill(List2)\r\n   Call fill(List3)\r\n   Call fill(List4)\r\n"
      "End Sub\r\n\r\n"
      "Private Function rows(l As ListBox) As String\r\n   Dim i As Integer\r\n"
      "   For i = 0 To l.ListCount - 1\r\n      If l.Selected(i) Then rows = rows & \"x\" Else rows = rows & \"-\"\r\n"
      "   Next\r\nEnd Function\r\n\r\n"
      "Private Sub List1_Click()\r\n   say(\"List1 \" & List1.ListIndex & \" \" & rows(List1))\r\nEnd Sub\r\n\r\n"
      "Private Sub List2_Click()\r\n   say(\"List2 \" & List2.ListIndex & \" \" & rows(List2))\r\nEnd Sub\r\n\r\n"
      "Private Sub Command1_Click()\r\n   List3.Selected(0) = True\r\n   List3.Selected(2) = True\r\n"
      "   say(\"List3 \" & rows(List3))\r\n   List3.Selected(0) = False\r\n   say(\"List3 \" & rows(List3))\r\n"
      "   List4.Selected(1) = True\r\n   say(\"List4 \" & List4.ListIndex & \" \" & rows(List4))\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"row:List1:0", "row:List1:2", "row:List1:0", "say:simple", "row:List2:0", "down:CONTROL",
                        "row:List2:2", "up:CONTROL", "say:extended", "click:Command1", "say:code"},
                       output),
            0)
      << output;
  EXPECT_EQ(output, "List1 0 x--\nList1 2 x-x\nList1 0 --x\n-- simple\nList2 0 x--\nList2 2 x-x\n-- extended\n"
                    "List3 x-x\nList3 --x\nList4 1 -x-\n-- code\n-- end\n");
}

// A windowed program started where no display answers (none set, or one that is not there) ends at once
// with one line that says so and a failure status, whichever window it makes first: a form, a dialog, a
// Java window of its own. A message box of a program without windows writes its text instead, as it does
// without a display.
TEST_F(FormBuild, aWindowedProgramWithoutADisplaySaysSoInOneLine) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  int free = 600;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free)) || fs::exists("/tmp/.X" + std::to_string(free) + "-lock"))
    ++free;
  const std::string cp = shellQuoted((work / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar");
  const std::string displays[] = {"env -u DISPLAY", "env DISPLAY=:" + std::to_string(free)};
  writeSource("Dialog1", "Dialog", "VB/Dialog", "Private Sub Dialog_Load()\r\n   Module1.say(\"loaded\")\r\nEnd Sub\r\n",
              param("Caption", "Pick") + box(0, 0, 200, 120));
  const auto mainShowing = [](const std::string& imports, const std::string& lines) {
    return "Import java#lang#System\r\n" + imports + "\r\nPublic Sub main(ByJava args() as String)\r\n" + lines +
           "End Sub\r\n\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";
  };
  const std::string mains[] = {
      kMain,
      mainShowing("", "   Dim d As New Dialog1\r\n   d.Show()\r\n"),
      mainShowing("Import javax#swing#JFrame\r\n", "   Dim f As New JFrame(\"own\")\r\n   f.setVisible(True)\r\n"),
  };
  for (const std::string& main : mains) {
    ASSERT_TRUE(build("Private Sub Form_Load()\r\n   say(\"loaded\")\r\nEnd Sub\r\n",
                      control("VB/Label", "Label1", param("Caption", "hi") + box(5, 5, 80, 20)), {"Dialog1"}, main))
        << log;
    for (const std::string& display : displays) {
      SCOPED_TRACE(display + "\n" + main);
      const int status =
          runCommandTo("timeout 60 " + display + " java -Xverify:all -cp " + cp + " Module1", work / "run.txt");
      const std::string output = readFile(work / "run.txt");
      EXPECT_NE(status, 0) << output;
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
      EXPECT_NE(output.find("display"), std::string::npos) << output;
      for (const char* java : {"Exception", "java.", "Error", "\tat ", "loaded"})
        EXPECT_EQ(output.find(java), std::string::npos) << java << "\n" << output;
    }
  }
  const std::string console =
      "Import java#lang#System\r\n\r\nPublic Sub main(ByJava args() as String)\r\n   MsgBox(\"hello\")\r\n"
      "   System.out.println(\"after\")\r\nEnd Sub\r\n";
  ASSERT_TRUE(build("", "", {}, console)) << log;
  for (const std::string& display : displays) {
    SCOPED_TRACE(display);
    const int status = runCommandTo("timeout 60 " + display + " java -Xverify:all -cp " + cp + " Module1", work / "run.txt");
    const std::string output = readFile(work / "run.txt");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("hello\n"), std::string::npos) << output;
    EXPECT_NE(output.find("after\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("\tat "), std::string::npos) << output;
  }
}

// Every kind of control gives its default property where it is read as a value, on every road: stored into
// a Variant and a String, joined to a text, given to a function of the language and to a String parameter,
// printed with Debug.Print, compared; and where the build cannot see a control: held by an Object parameter,
// by a Variant or an Object through Set, then joined, converted with CStr or printed. A list box and a
// combo box give their Text, a command button its Value, False. A kind without a default property is
// refused by the build, which names the kind, on every road it sees; held as an object it is error 438,
// which names the kind, where it is read as a value. Set, TypeName, VarType, IsEmpty, IsNumeric, IsDate,
// IsObject and IsArray take it as classic does.
TEST_F(FormBuild, everyKindReadAsAValueGivesItsDefaultPropertyOrIsRefused) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const struct {
    const char* type;
    const char* name;
    std::string params;
    const char* value;    // as the program prints it; none for a kind without a default property
    const char* literal;  // as the program writes it
  } kinds[] = {
      {"VB/Label", "Label1", param("Caption", "caption"), "caption", "\"caption\""},
      {"VB/TextBox", "Text1", param("Text", "text"), "text", "\"text\""},
      {"VB/PasswordField", "Password1", param("Text", "secret"), "secret", "\"secret\""},
      {"VB/ComboBox", "Combo1", param("Text", "typed"), "typed", "\"typed\""},
      {"VB/ListBox", "List1", "", "second", "\"second\""},
      {"VB/Timer", "Timer1", param("Interval", "0") + param("Enabled", "False"), "False", "False"},
      {"VB/CheckBox", "Check1", param("Value", "1"), "1", "1"},
      {"VB/OptionButton", "Option1", param("Value", "True"), "True", "True"},
      {"VB/ToggleButton", "Toggle1", param("Value", "True"), "True", "True"},
      {"VB/ProgressBar", "Progress1", param("Value", "40"), "40", "40"},
      {"VB/Slider", "Slider1", param("Value", "3"), "3", "3"},
      {"VB/ScrollBar", "Scroll1", param("Value", "7"), "7", "7"},
      {"VB/Frame", "Frame1", param("Caption", "frame"), "frame", "\"frame\""},
      {"VB/CommandButton", "Command2", param("Caption", "button"), "False", "False"},
      {"VB/Spinner", "Spinner1", param("Value", "4"), "4", "4"},
      {"VB/RichTextBox", "Rich1", param("Text", "rich"), "rich", "\"rich\""},
      {"VB/Shape", "Shape1", param("Shape", "3"), "3", "3"},
      {"VB/PictureBox", "Picture1", "", nullptr, nullptr},
      {"VB/TabStrip", "Tab1", "", nullptr, nullptr},
      {"VB/TreeView", "Tree1", "", nullptr, nullptr},
      {"VB/SplitPane", "Split1", "", nullptr, nullptr},
      {"VB/ZTGrid", "Grid1", "", nullptr, nullptr},
      {"VB/Winsock", "Sock1", "", nullptr, nullptr},
      {"VB/CommonDialog", "Dialog1", "", nullptr, nullptr},
      {"VB/Database", "Data1", "", nullptr, nullptr},
  };
  std::string objects = control("VB/CommandButton", "Command1", param("Caption", "Go") + box(5, 5, 60, 20));
  const std::string head = "Private Sub Command1_Click()\r\n   Dim v As Variant\r\n   Dim s As String\r\n";
  // The roads the build cannot see: a control given to an Object parameter, held by a Variant or an Object.
  const std::string held =
      "Private Function viaObject(ByVal x As Object) As String\r\n   Dim s As String\r\n   s = x\r\n   Debug.Print x\r\n"
      "   viaObject = \"p \" & x & \"|\" & s & \"|\" & CStr(x)\r\nEnd Function\r\n\r\n"
      "Private Function viaHeld(ByVal c As Object) As String\r\n   Dim v As Variant\r\n   Dim o As Object\r\n"
      "   Set v = c\r\n   Set o = c\r\n   Debug.Print v\r\n   Debug.Print o\r\n"
      "   viaHeld = \"h \" & v & \"|\" & CStr(v) & \"|\" & o & \"|\" & CStr(o)\r\nEnd Function\r\n\r\n"
      // A kind without a default property: each road is error 438 in words, never Java's text of the control.
      "Private Function asText(ByVal c As Object, ByVal road As Integer) As String\r\n   Dim v As Variant\r\n"
      "   Dim s As String\r\n   Dim e As VBRuntimeError\r\n   Set v = c\r\n   On Error GoTo failed\r\n"
      "   If road = 1 Then s = \"v \" & v\r\n   If road = 2 Then s = \"o \" & c\r\n   If road = 3 Then s = CStr(v)\r\n"
      "   If road = 4 Then Debug.Print c\r\n   If road = 5 Then s = c\r\n   asText = \"text \" & s\r\n   Exit Function\r\n"
      "failed:\r\n   Set e = Err\r\n   asText = e.getNumber() & \" \" & Err.getMessage()\r\nEnd Function\r\n\r\n"
      "Private Function refused(ByVal c As Object) As String\r\n   Dim road As Integer\r\n   refused = asText(c, 1)\r\n"
      "   For road = 2 To 5\r\n      refused = refused & \"|\" & Left(asText(c, road), 3)\r\n   Next\r\nEnd Function\r\n\r\n";
  std::string code = "Import VBA#VBRuntimeError\r\n" + held + head + "   List1.AddItem(\"first\")\r\n   List1.AddItem(\"second\")\r\n   List1.ListIndex = 1\r\n";
  std::string expected;
  int top = 30;
  for (const auto& k : kinds) {
    objects += control(k.type, k.name, k.params + box(5, top, 150, 20));
    top += 25;
    const std::string n = k.name;
    const std::string kind = std::string(k.type).substr(3);
    if (!k.value) {
      code += "   Set v = " + n + "\r\n   say(TypeName(v) & \" \" & TypeName(" + n + ") & \" \" & VarType(" + n + ") & \" \" & IsEmpty(" +
              n + ") & \" \" & IsNumeric(" + n + ") & \" \" & IsDate(" + n + ") & \" \" & IsObject(" +
              n + ") & \" \" & IsArray(" + n + "))\r\n   say(refused(" + n + "))\r\n";
      expected += kind + " " + kind + " 9 False False False True False\n";
      const std::string words = "438 Object doesn't support this property or method: a " + kind +
                                " has no default property to give as a value";
      expected += words + "|438|438|438|438\n";
      continue;
    }
    code += "   v = " + n + "\r\n   s = " + n + "\r\n   say(\"" + n + " \" & v & \"|\" & s & \"|\" & " + n + " & \"|\" & CStr(" +
            n + ") & \"|\" & Trim(" + n + ") & \"|\" & (" + n + " = " + k.literal + "))\r\n   Debug.Print " + n + "\r\n   say(" +
            n + ")\r\n   say(viaObject(" + n + "))\r\n   say(viaHeld(" + n + "))\r\n";
    const std::string value = k.value;
    expected += n + " " + value + "|" + value + "|" + value + "|" + value + "|" + value + "|True\n" + value + "\n" + value +
                "\n" + value + "\np " + value + "|" + value + "|" + value + "\n" + value + "\n" + value + "\nh " + value + "|" +
                value + "|" + value + "|" + value + "\n";
  }
  // A value stored into a list box chooses the item of that text.
  code += "   List1 = \"FIRST\"\r\n   say(\"chosen \" & List1.ListIndex & \" \" & List1)\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1"}, output), 0) << output;
  EXPECT_EQ(output, expected + "chosen 0 first\n-- end\n");

  const std::string roads[] = {"v = %",          "s = %",          "say(\"at \" & %)", "say(Trim(%))", "If % = 1 Then say(\"one\")",
                               "Debug.Print %", "say(%)",         "s = CStr(%)",      "MsgBox %"};
  for (const auto& k : kinds) {
    if (k.value) continue;
    const std::string kind = std::string(k.type).substr(3);
    for (std::string road : roads) {
      road.replace(road.find('%'), 1, k.name);
      SCOPED_TRACE(road);
      EXPECT_FALSE(build(head + "   " + road + "\r\nEnd Sub\r\n", control(k.type, k.name, box(5, 30, 150, 20)))) << road;
      EXPECT_NE(log.find("A " + kind + " has no default property"), std::string::npos) << log;
    }
  }
}

// A control held by a Variant, an Object, an untyped local or a Java list (handed out as an object), where
// the build cannot see it is one, is read as its default property written out and held by a Variant is read
// (classic reads an object's default property so, late), on every road of the operator table: the
// comparisons beside each kind, arithmetic, the logical operators, joins, the conversion functions, stores
// into each type, a Case, an argument, VarType and the Is functions. The kinds are the designer's, each
// kind's default property the compiler's table; a kind without one is error 438 on every road that reads a
// value, and an object for VarType and the Is functions.
TEST_F(FormBuild, aControlHeldByAVariantOrAnObjectReadsAsItsDefaultPropertyOnEveryRoad) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  // Designed values that make the roads tell values apart (a number text reads as a number on some roads).
  const std::map<std::string, std::string> designed = {
      {"Label", param("Caption", "12")},      {"TextBox", param("Text", "2.5")},
      {"PasswordField", param("Text", "x")},  {"ComboBox", param("Text", "12")},
      {"RichTextBox", param("Text", "1/2/2003")}, {"Frame", param("Caption", "frame")},
      {"CheckBox", param("Value", "1")},      {"OptionButton", param("Value", "True")},
      {"ToggleButton", param("Value", "True")}, {"ProgressBar", param("Value", "40")},
      {"Slider", param("Value", "3")},        {"ScrollBar", param("Value", "7")},
      {"Spinner", param("Value", "4")},       {"Shape", param("Shape", "3")},
      {"Timer", param("Interval", "0") + param("Enabled", "False")},
  };
  // Each road as a statement of `%`, the value read, which leaves its result in res.
  const std::vector<std::string> expressions = {
      "% = True", "True = %", "% = 1", "% = \"12\"", "% <> \"\"", "% < 5", "% >= 0.5", "% = t", "% > l",
      "% = s0", "% + 1", "1 - %", "% * 2", "% / 2", "% \\ 2", "% Mod 2", "% ^ 2", "-%", "Not %", "% And 3",
      "% Or 2", "% & \"x\"", "% + \"1\"", "% + d0", "% - c0", "CBool(%)", "CByte(%)", "CInt(%)", "CLng(%)",
      "CSng(%)", "CDbl(%)", "CCur(%)", "CDate(%)", "CStr(%)", "Abs(%)", "Int(%)", "VarType(%)", "IsNumeric(%)",
      "IsDate(%)", "IsEmpty(%)", "IsArray(%)", "half(%)"};
  std::vector<std::string> roads;
  for (const std::string& e : expressions) roads.push_back("x = " + e + ": res = TypeName(x) & \" \" & x");
  for (const char* store : {"by", "n", "l", "sg", "d", "c", "b", "s", "dt"})
    roads.push_back(std::string(store) + " = %: res = TypeName(" + store + ") & \" \" & " + store);
  roads.push_back("Select Case %\r\n      Case True: res = \"True\"\r\n      Case 1 To 20: res = \"1 To 20\"\r\n"
                  "      Case \"frame\": res = \"frame\"\r\n      Case Else: res = \"else\"\r\n      End Select");
  // The roads of VarType and the Is functions, which an object without a default property answers as an object.
  const std::map<std::string, std::string> asObject = {
      {"VarType(%)", "Integer 9"}, {"IsNumeric(%)", "Boolean False"}, {"IsDate(%)", "Boolean False"},
      {"IsEmpty(%)", "Boolean False"}, {"IsArray(%)", "Boolean False"}};

  struct Kind {
    std::string kind, name, property;  // property: empty for a kind without a default property
  };
  std::vector<Kind> kinds;
  std::string objects = control("VB/CommandButton", "Go", param("Caption", "Go") + box(5, 5, 60, 20));
  int top = 30;
  for (int i = 0; i <= kLastBuiltInType; ++i) {
    const TObject row = getTypeByIndex(i);
    if (row.OBaseObject) continue;
    Kind k{row.OJavaID.substr(3), row.OName + "1", ""};
    for (const ControlDefaultProperty& p : kControlDefaultProperties)
      if (p.kind == k.kind) k.property = p.property;
    const auto values = designed.find(k.kind);
    objects += control(row.OJavaID, k.name, (values == designed.end() ? "" : values->second) + box(5, top, 100, 5));
    top += 6;
    kinds.push_back(k);
  }
  ASSERT_GE(kinds.size(), 20u);

  // One function per kind and holder: the Variant, the Object, and the property written out.
  const char* holders[] = {"Variant", "Object", "untyped", "Java", "written"};
  std::string code =
      "Import VBA#VBRuntimeError\r\nImport java#util#ArrayList\r\n\r\nPrivate Function half(ByVal n As Double) As Double\r\n   half = n / 2\r\n"
      "End Function\r\n\r\n";
  for (const Kind& k : kinds) {
    for (const char* holder : holders) {
      const std::string h = holder;
      if (h == "written" && k.property.empty()) continue;
      // (a CommandButton's Value written out is refused, as setting it clicks in classic; named bare, the
      // control is read as it)
      const std::string written = k.kind == "CommandButton" ? k.name : k.name + "." + k.property;
      const std::string read = h == "Variant" ? "v" : h == "Object" ? "o" : h == "untyped" ? "u" : h == "Java" ? "jl.get(0)" : "w";
      code += "Private Function read" + k.name + h + "(ByVal road As Integer) As String\r\n"
              "   Dim v As Variant, o As Object, x As Variant, res As String, e As VBRuntimeError\r\n"
              "   Dim by As Byte, n As Integer, l As Long, sg As Single, d As Double, c As Currency, b As Boolean\r\n"
              "   Dim s As String, dt As Date, t As Boolean, s0 As String, d0 As Double, c0 As Currency, w As Variant, u\r\n"
              "   Dim jl As New ArrayList\r\n   jl.add(" + k.name + ")\r\n"
              "   Set v = " + k.name + "\r\n   Set o = " + k.name + "\r\n   Set u = " + k.name + "\r\n" +
              (k.property.empty() ? "" : "   w = " + written + "\r\n") +
              "   t = True: l = 2: s0 = \"12\": d0 = 0.5: c0 = 1.5\r\n   On Error GoTo failed\r\n   Select Case road\r\n";
      for (size_t r = 0; r < roads.size(); ++r) {
        std::string road = roads[r];
        for (size_t at; (at = road.find('%')) != std::string::npos;) road.replace(at, 1, read);
        code += "   Case " + std::to_string(r) + "\r\n      " + road + "\r\n";
      }
      code += "   End Select\r\n   read" + k.name + h + " = res\r\n   Exit Function\r\nfailed:\r\n   Set e = Err\r\n"
              "   read" + k.name + h + " = \"error \" & e.getNumber() & \" \" & Err.getMessage()\r\nEnd Function\r\n\r\n";
    }
  }
  code += "Private Sub Go_Click()\r\n   Dim road As Integer\r\n   For road = 0 To " + std::to_string(roads.size() - 1) +
          "\r\n";
  for (const Kind& k : kinds) {
    for (const char* holder : holders) {
      if (std::string(holder) == "written" && k.property.empty()) continue;
      code += "      say(\"" + k.name + " " + holder + " \" & road & \": \" & read" + k.name + holder + "(road))\r\n";
    }
  }
  code += "   Next\r\nEnd Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Go"}, output, 300), 0) << output;

  std::map<std::string, std::string> seen;  // "Name holder road" -> result
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) seen[line.substr(0, colon)] = line.substr(colon + 2);
  }
  size_t cells = 0;
  for (const Kind& k : kinds) {
    for (size_t r = 0; r < roads.size(); ++r) {
      const std::string road = r < expressions.size() ? expressions[r] : roads[r].substr(0, roads[r].find('\r'));
      for (const char* holder : {"Variant", "Object", "untyped", "Java"}) {
        SCOPED_TRACE(k.name + " held by " + holder + ": " + road);
        const std::string key = k.name + " " + holder + " " + std::to_string(r);
        ASSERT_EQ(seen.count(key), 1u) << output;
        const std::string& got = seen[key];
        if (!k.property.empty()) {
          EXPECT_EQ(got, seen[k.name + " written " + std::to_string(r)]);
        } else if (const auto object = asObject.find(road); object != asObject.end()) {
          EXPECT_EQ(got, object->second);
        } else {
          EXPECT_EQ(got, "error 438 Object doesn't support this property or method: a " + k.kind +
                             " has no default property to give as a value");
        }
        ++cells;
      }
    }
  }
  EXPECT_EQ(cells, kinds.size() * roads.size() * 4);
  // The cases a person meets first, as classic Visual Basic gives them.
  const auto cell = [&](const std::string& name, const std::string& holder, const std::string& expression) {
    const size_t r = std::find(expressions.begin(), expressions.end(), expression) - expressions.begin();
    return seen[name + " " + holder + " " + std::to_string(r)];
  };
  EXPECT_EQ(cell("OptionBox1", "Variant", "% = True"), "Boolean True");
  EXPECT_EQ(cell("ToggleButton1", "Object", "% = True"), "Boolean True");
  EXPECT_EQ(cell("Timer1", "Variant", "% = True"), "Boolean False");
  EXPECT_EQ(cell("OptionBox1", "Variant", "% + 1"), "Integer 0");
  EXPECT_EQ(cell("Slider1", "Object", "CLng(%)"), "Long 3");
  EXPECT_EQ(cell("OptionBox1", "Variant", "VarType(%)"), "Integer 11");
  EXPECT_EQ(cell("Text1", "Object", "VarType(%)"), "Integer 8");
  EXPECT_EQ(cell("ProgressBar1", "Variant", "IsNumeric(%)"), "Boolean True");
  EXPECT_EQ(cell("Text1", "Variant", "% * 2"), "Double 5");
}

// Every property a control or the form lets the program set, the program reads back: the setters of each
// kind of the framework's controls (listed from the framework with javap) each have a Property Get, and the
// ones classic programs read most give what was set, in the designer or in code.
TEST_F(FormBuild, everyPropertyAControlSetsItAlsoReads) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const struct {
    const char* type;
    const char* name;
  } kinds[] = {
      {"Label", "Label1"},         {"TextBox", "Text1"},       {"PasswordField", "Password1"}, {"ComboBox", "Combo1"},
      {"ListBox", "List1"},        {"Timer", "Timer1"},        {"CheckBox", "Check1"},        {"OptionButton", "Option1"},
      {"ToggleButton", "Toggle1"}, {"ProgressBar", "Bar1"},    {"Slider", "Slider1"},         {"ScrollBar", "Scroll1"},
      {"Frame", "Frame1"},         {"CommandButton", "Go"},    {"Spinner", "Spinner1"},       {"RichTextBox", "Rich1"},
      {"Shape", "Shape1"},         {"PictureBox", "Picture1"}, {"TabStrip", "Tab1"},          {"TreeView", "Tree1"},
      {"SplitPane", "Split1"},     {"ZTGrid", "Grid1"},        {"Winsock", "Sock1"},          {"CommonDialog", "Dialog1"},
      {"Database", "Data1"},       {"Form", "Me"},
  };
  // The public members of every kind, by class.
  std::string classes;
  for (const auto& k : kinds) classes += std::string(" VB.") + k.type;
  ASSERT_EQ(runCommandTo("javap -public -cp " + shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") + classes,
                         work / "javap.txt"),
            0);
  std::map<std::string, std::vector<std::string>> setters, getters;
  std::istringstream members(readFile(work / "javap.txt"));
  std::string owner;
  for (std::string line; std::getline(members, line);) {
    if (const size_t at = line.find("class VB."); at != std::string::npos) {
      owner = line.substr(at + 9, line.find(' ', at + 9) - at - 9);
      continue;
    }
    const size_t at = line.find(" $");
    const size_t open = line.find('(', at);
    if (at == std::string::npos || open == std::string::npos || line.find(" static ") != std::string::npos) continue;
    const std::string name = line.substr(at + 2, open - at - 2);
    const std::string params = line.substr(open + 1, line.find(')', open) - open - 1);
    const bool setter = line.find(" void $") != std::string::npos;
    if (setter && !params.empty() && params.find(',') == std::string::npos) setters[owner].push_back(name);
    if (!setter && params.empty()) getters[owner].push_back(name);
  }
  std::string objects = control("VB/Label", "Label1", param("Alignment", "2") + box(5, 5, 60, 20)) +
                        control("VB/TextBox", "Text1", param("MaxLength", "5") + box(5, 30, 60, 20)) +
                        control("VB/ListBox", "List1", param("MultiSelect", "1") + box(5, 55, 60, 60));
  std::string reads;
  int top = 120, properties = 0;
  for (const auto& k : kinds) {
    const std::string type = k.type;
    if (type != "Form" && type != "Label" && type != "TextBox" && type != "ListBox")
      objects += control("VB/" + type, k.name, box(5, top += 5, 40, 5));
    EXPECT_FALSE(setters[type].empty()) << type;
    for (const std::string& property : setters[type]) {
      const std::vector<std::string>& read = getters[type];
      EXPECT_NE(std::find(read.begin(), read.end(), property), read.end()) << type << "." << property;
      reads += "   s = TypeName(" + std::string(k.name) + "." + property + ")\r\n";
      ++properties;
    }
  }
  EXPECT_GT(properties, 200);
  const std::string code =
      "Private Sub Command1_Click()\r\n   Dim s As String\r\n" + reads +
      "   List1.AddItem(\"a\")\r\n   List1.AddItem(\"b\")\r\n   List1.AddItem(\"c\")\r\n   List1.Selected(0) = True\r\n"
      "   List1.Selected(2) = True\r\n   Label1.BorderStyle = 1\r\n   Spinner1.Max = 9\r\n   Scroll1.LargeChange = 4\r\n"
      "   Shape1.FillColor = 255\r\n   Password1.PasswordChar = \"#\"\r\n   Me.Resizable = False\r\n"
      "   say(Text1.MaxLength & \" \" & Label1.Alignment & \" \" & List1.SelCount & \" \" & List1.MultiSelect & \" \" & "
      "Label1.BorderStyle & \" \" & Spinner1.Max & \" \" & Scroll1.LargeChange & \" \" & Shape1.FillColor & \" \" & "
      "Password1.PasswordChar & \" \" & Me.BorderStyle & \" \" & Me.WindowState)\r\nEnd Sub\r\n";
  objects += control("VB/CommandButton", "Command1", param("Caption", "Read") + box(100, 5, 60, 20));
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1"}, output), 0) << output;
  EXPECT_EQ(output, "5 2 2 1 1 9 4 255 # 1 0\n-- end\n");
}

// A program's thread that changes a shown window (fonts, the window's font and size, captions) does not
// wait for the window's event thread: it goes on while the event thread is busy, reads back what it set,
// and the window shows it all once the event thread comes to it.
TEST_F(FormBuild, theProgramsThreadChangesAShownWindowWithoutWaitingForItsEventThread) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  const std::string main =
      "Import java#lang#System\r\nImport java#util#concurrent#CountDownLatch\r\nImport java#util#concurrent#TimeUnit\r\n"
      "Public Form1 as New Form1\r\nPublic started As New CountDownLatch(1)\r\nPublic finished As New CountDownLatch(1)\r\n\r\n"
      "Public Sub main(ByJava args() as String)\r\n   Form1.Show()\r\n"
      "   If Not started.await(60, TimeUnit.SECONDS) Then say(\"never activated\")\r\n   Dim i As Integer\r\n"
      "   For i = 1 To 50\r\n      Form1.Box.FontSize = 8 + i Mod 5\r\n      Form1.Box.FontBold = i Mod 2 = 1\r\n"
      "      Form1.FontSize = 9 + i Mod 4\r\n      Form1.Width = 300 + i\r\n      Form1.Label1.Caption = \"step \" & i\r\n"
      "   Next\r\n   say(\"main read \" & Form1.Box.FontSize & \" \" & Form1.Box.FontBold & \" \" & Form1.FontSize & \" \" & "
      "Form1.Width & \" \" & Form1.Label1.Caption)\r\n   finished.countDown()\r\n"
      // A size that follows a font is read once the font is in place.
      "   Dim before As Integer\r\n   before = Form1.Label2.Width\r\n   Form1.Label2.FontSize = 24\r\n"
      "   say(\"wider \" & (Form1.Label2.Width > before))\r\nEnd Sub\r\n"
      "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";
  const std::string code =
      "Import java#util#concurrent#TimeUnit\r\n"
      "Private Sub Form_Activate()\r\n   Module1.started.countDown()\r\n"
      "   If Module1.finished.await(30, TimeUnit.SECONDS) Then\r\n      say(\"main went on while the window was busy\")\r\n"
      "   Else\r\n      say(\"main waited for the window\")\r\n   End If\r\nEnd Sub\r\n\r\n"
      "Private Sub Command1_Click()\r\n   say(\"shown \" & Box.FontSize & \" \" & Box.FontBold & \" \" & Me.FontSize & \" \" & "
      "Me.Width & \" \" & Label1.Caption)\r\nEnd Sub\r\n";
  const std::string objects = control("VB/TextBox", "Box", param("Text", "box") + box(5, 5, 150, 30)) +
                              control("VB/Label", "Label1", param("Caption", "label") + box(5, 40, 150, 20)) +
                              control("VB/Label", "Label2", param("AutoSize", "True") + param("Caption", "auto") +
                                                                box(170, 40, 20, 20)) +
                              control("VB/CommandButton", "Command1", param("Caption", "Show") + box(5, 70, 80, 25));
  ASSERT_TRUE(build(code, objects, {}, main)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Command1"}, output), 0) << output;
  EXPECT_EQ(output, "main read 8 False 11 350 step 50\nmain went on while the window was busy\nwider True\n"
                    "shown 8 False 11 350 step 50\n-- end\n");
}

// The methods classic gives every control kind it shows (Move with one to four of the left edge, top,
// width and height, Refresh, and SetFocus, which the framework gives each kind) build and run on every kind
// the designer places, typed, through an Object and by CallByName; Move places the control as asked. (ZOrder
// and the dragging methods are classic's too, which this language leaves out in words.)
TEST_F(FormBuild, everyControlKindTakesClassicsMethodsOnEveryRoad) {
  if (!canBuild()) GTEST_SKIP() << "the program is not built";
  if (!hasDisplayServer()) GTEST_SKIP() << "no virtual display to run the window on";
  struct Call {
    const char* method;
    const char* arguments;
    int left, top, width, height;  // where the control stands after it, from 5, 6, 100, 20 (-1: as it was)
  };
  const Call calls[] = {{"Refresh", "", -1, -1, -1, -1},    {"SetFocus", "", -1, -1, -1, -1},
                        {"Move", "7", 7, -1, -1, -1},       {"Move", "7, 8", 7, 8, -1, -1},
                        {"Move", "7, 8, 90", 7, 8, 90, -1}, {"Move", "7, 8, 90, 30", 7, 8, 90, 30}};
  const char* roads[] = {"typed", "Object", "CallByName"};
  std::string objects = control("VB/CommandButton", "Go", param("Caption", "Go") + box(200, 5, 60, 20));
  std::string code = "Private Sub place(ByVal c As Object)\r\n   c.Left = 5\r\n   c.Top = 6\r\n   c.Width = 100\r\n"
                     "   c.Height = 20\r\nEnd Sub\r\n\r\nPrivate Sub Go_Click()\r\n   Dim o As Object\r\n";
  std::string expected;
  size_t kinds = 0;
  for (int i = 0; i <= kLastBuiltInType; ++i) {
    const TObject row = getTypeByIndex(i);
    // the windows, and the kinds that show nothing while the program runs (a timer), which classic gives none
    if (row.OBaseObject || row.OPaintID == INV_CONTROL) continue;
    const std::string n = row.OName + "1";
    objects += control(row.OJavaID, n, box(5, 6, 100, 20));
    ++kinds;
    code += "   Set o = " + n + "\r\n";
    for (const Call& c : calls) {
      for (const std::string road : roads) {
        const std::string args = c.arguments;
        code += "   place " + n + "\r\n";
        if (road == "typed") code += "   " + n + "." + c.method + (args.empty() ? "" : " " + args) + "\r\n";
        if (road == "Object") code += "   o." + std::string(c.method) + (args.empty() ? "" : " " + args) + "\r\n";
        if (road == "CallByName")
          code += "   CallByName o, \"" + std::string(c.method) + "\", vbMethod" + (args.empty() ? "" : ", " + args) + "\r\n";
        const std::string tag = n + " " + road + " " + c.method + " " + args;
        code += "   say(\"" + tag + ": \" & " + n + ".Left & \" \" & " + n + ".Top & \" \" & " + n + ".Width & \" \" & " + n +
                ".Height)\r\n";
        const auto at = [](int moved, int was) { return std::to_string(moved < 0 ? was : moved); };
        expected += tag + ": " + at(c.left, 5) + " " + at(c.top, 6) + " " + at(c.width, 100) + " " + at(c.height, 20) + "\n";
      }
    }
  }
  ASSERT_GE(kinds, 20u);
  code += "End Sub\r\n";
  ASSERT_TRUE(build(code, objects)) << log;
  std::string output;
  ASSERT_EQ(runDriving({"click:Go"}, output, 300), 0) << output;
  EXPECT_EQ(output, expected + "-- end\n");
}

}  // namespace
}  // namespace zantro
