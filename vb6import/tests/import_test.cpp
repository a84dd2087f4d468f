// Whole Visual Basic 6 projects converted: the hand-made sample project (a form with its controls, a
// list and a picture in the side file, a control array, a menu, a module, a class and a user control),
// and projects that name files outside their folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "compiler/driver/refusals.h"
#include "compiler/driver/tests/compiler_session.h"
#include "designer/guimaster.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/temporaries.h"
#include "project/project.h"
#include "vb6import/vb6import.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

class VB6Import : public ::testing::Test {
 protected:
  void SetUp() override {
    jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    if (!fs::exists(jar)) GTEST_SKIP() << "the framework jar is not built";
    char pattern[] = "/tmp/zantro-vb6-test-XXXXXX";
    dir = mkdtemp(pattern);
    dir += "/";
    saved = session();
    compilertest::startCompilerSession();
    session().sBuildLogPath = dir + "build.log";
    // As the program installs it: the report names the lines the build refuses by building.
    installVB6Import([](jProject& project, const std::vector<RefusedSourceLine>& known) {
      std::vector<KnownRefusal> knownLines;
      if (knownLinesGiven()) {
        for (const RefusedSourceLine& k : known) knownLines.push_back({k.file, k.line});
      }
      std::vector<RefusedSourceLine> lines;
      for (BuildRefusal& r : findBuildRefusals(project, knownLines)) lines.push_back({r.file, r.line, std::move(r.message)});
      return lines;
    });
  }
  void TearDown() override {
    if (dir.empty()) return;
    jProject* project = getProject();
    if (project) {
      for (const auto& r : project->getResources()) {
        // The private picture folder of the import goes with the test.
        std::string folder = fs::path(r->FullPathName()).parent_path().string();
        if (folder.find("zantro-vb6-") != std::string::npos && folder != dir) fs::remove_all(folder);
      }
    }
    dropProject();
    knownLinesGiven() = true;
    session() = saved;
    fs::remove_all(dir);
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string log() { return readText(dir + "build.log"); }
  // The report's entries for Form1, each with the Visual Basic line it names.
  static std::vector<std::pair<int, std::string>> form1Entries(const std::string& report) {
    std::vector<std::pair<int, std::string>> entries;
    for (size_t at = report.find(" => - Form1 (line "); at != std::string::npos;
         at = report.find(" => - Form1 (line ", at + 1)) {
      const std::string entry = report.substr(at + 6, report.find(" => ", at + 6) - at - 6);
      const size_t vbLine = entry.find(", Form1.frm line ");
      EXPECT_NE(vbLine, std::string::npos) << entry;
      if (vbLine != std::string::npos) entries.emplace_back(std::atoi(entry.c_str() + vbLine + 17), entry);
    }
    return entries;
  }
  void buildMendingEachRefusedLine(const std::string& report, size_t most,
                                   const std::function<std::string(const std::string&)>& mend, std::set<int>& refused);
  // Whether the finder is given the lines the report names itself (as the program gives them); without
  // them it finds every refused line by building.
  static bool& knownLinesGiven() {
    static bool given = true;
    return given;
  }

  // The designed object of the form with that name (and index), nullptr when there is none.
  static cGUIObject* object(cGUIMaster& master, const std::string& name, const std::string& index = "") {
    for (const auto& o : master.getAllObjects()) {
      if (o->Name() == name && o->Index() == index) return o.get();
    }
    return nullptr;
  }

  // A copy of the sample project in the test's folder: opening a project writes its import report beside it.
  std::string sampleCopy() {
    const std::string copy = dir + "sample/";
    if (!fs::exists(copy)) fs::copy(std::string(ZANTRO_FIXTURE_DIR) + "/sample/", copy, fs::copy_options::recursive);
    return copy;
  }

  std::string jar;
  std::string dir;
  Session saved;
};

const std::string kSample = std::string(ZANTRO_FIXTURE_DIR) + "/sample/";

std::string value(cGUIObject* o, const std::string& name) {
  return o ? o->getProperties()->Value(name) : "(no object)";
}

TEST_F(VB6Import, theSampleBecomesSourceFilesDesignedObjectsResourcesAndMenuCode) {
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(sampleCopy() + "Sample.vbp"));
  EXPECT_TRUE(project->bLoaded);
  EXPECT_EQ(project->Name(), "Sample");
  // The user control comes first although the form is listed before it; the loader comes last.
  std::vector<std::pair<std::string, SourceFileTypes>> files;
  for (int i = 1; i <= project->getSourceFileCount(); ++i) {
    files.emplace_back(project->getSourceFileIDX(i)->Name(), project->getSourceFileIDX(i)->Typ());
  }
  EXPECT_EQ(files, (std::vector<std::pair<std::string, SourceFileTypes>>{{"Badge", GUIClassFileComponent},
                                                                        {"frmMain", GUIClassFile},
                                                                        {"Helpers", StaticClassFile},
                                                                        {"Counter", ClassFile},
                                                                        {"VBLoader", StaticClassFile}}));
  EXPECT_EQ(project->getSourceFile("VBLoader")->Source, makeVBLoaderSource("frmMain"));
  for (int i = 1; i <= project->getSourceFileCount(); ++i) {
    const std::string& source = project->getSourceFileIDX(i)->Source;
    for (size_t at = source.find('\n'); at != std::string::npos; at = source.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && source[at - 1] == '\r') << "a line break without CR in " << source;
    }
    EXPECT_FALSE(project->getSourceFileIDX(i)->InternalChanged());  // converted, not edited
  }
  EXPECT_FALSE(project->isChanged());

  jSourceFile* form = project->getSourceFile("frmMain");
  cGUIMaster master;
  master.LoadClassProperties = false;
  master.setSourceFile(form);
  master.refreshXML();
  cGUIObject* frm = master.getObjByID(1);
  // Texts in Windows-1252 arrive as UTF-8; sizes in twips become pixels (twips / 15).
  EXPECT_EQ(value(frm, "Caption"), "Caf\xC3\xA9 Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(value(frm, "Width"), "312");
  EXPECT_EQ(value(frm, "Height"), "240");
  EXPECT_EQ(value(frm, "Enabled"), "True");
  EXPECT_EQ(value(frm, "FontName"), "Tahoma");  // the form's own font block
  EXPECT_EQ(value(frm, "FontSize"), "9.75");
  cGUIObject* go = object(master, "cmdGo");
  EXPECT_EQ(go ? go->GetTObject().OJavaID : "", "VB/CommandButton");
  EXPECT_EQ(value(go, "Left") + "," + value(go, "Top") + "," + value(go, "Width") + "," + value(go, "Height"),
            "8,16,80,25");
  EXPECT_EQ(value(go, "Caption"), "Go");
  EXPECT_EQ(value(go, "FontName"), "Tahoma");  // the form's font, for a control without its own
  EXPECT_EQ(value(go, "FontSize"), "9.75");
  // A text ending in "true" stays a text: only Boolean properties become True or False.
  EXPECT_EQ(value(object(master, "txtName"), "Text"), "This is true");
  cGUIObject* title = object(master, "lblTitle");
  EXPECT_EQ(value(title, "Caption"), "Total: 0 \xE2\x82\xAC");
  EXPECT_EQ(value(title, "FontName"), "Arial");
  EXPECT_EQ(value(title, "FontSize"), "12");
  EXPECT_EQ(value(title, "FontBold"), "True");  // weight 700
  EXPECT_EQ(value(title, "FontItalic"), "True");
  // A control array: one name, two indexes.
  EXPECT_EQ(value(object(master, "cmdNum", "0"), "Caption"), "1");
  EXPECT_EQ(value(object(master, "cmdNum", "1"), "Caption"), "2");
  EXPECT_EQ(value(object(master, "cmdNum", "1"), "Left"), "48");
  cGUIObject* badge = object(master, "badge1");
  EXPECT_EQ(badge ? badge->typeName() : "", "Badge");
  EXPECT_EQ(value(badge, "Left"), "184");

  // The picture of the side file is a resource of the project, written into a private folder.
  cGUIObject* logo = object(master, "picLogo");
  EXPECT_EQ(value(logo, "Picture"), "Main0029rGif");
  jResource* picture = project->getResourceFileByKey("Main0029rGif");
  ASSERT_NE(picture, nullptr);
  const std::string frx = readText(kSample + "Main.frx");
  EXPECT_EQ(readText(picture->FullPathName()), frx.substr(0x29 + 12));
  struct stat st {};
  const std::string folder = fs::path(picture->FullPathName()).parent_path().string();
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(fs::path(folder).parent_path(), fs::path(picture->FullPathName()).root_path());

  // The code is carried over; after the form's block it is code, not design ("Caption = "Busy"").
  const std::string& code = form->Source;
  EXPECT_NE(code.find("\r\nPrivate Sub cmdGo_Click()\r\n   Caption = \"Busy\"\r\n"), std::string::npos);
  EXPECT_NE(code.find("total = AddUp(2,       3)"), std::string::npos);
  // The list of the side file is filled when the form has loaded.
  EXPECT_NE(code.find("Private Sub Form_Load()\r\n   Call FillVBLists()\r\nEnd Sub"), std::string::npos);
  EXPECT_NE(code.find("Private Sub FillVBLists() ' Convert VB6-List to Zantro-List\r\n"
                      "   lstItems.AddItem \"\xC3\x84pfel\"\r\n   lstItems.AddItem \"Birnen\"\r\n"
                      "   lstItems.AddItem \"Kirschen\"\r\nEnd Sub\r\n"),
            std::string::npos);
  // The menus are variables of the form, made by code: a group per menu with entries, indented by level.
  EXPECT_EQ(code.rfind("Public mnuFile As VBMenuGroup\r\nPublic mnuFileOpen As VBMenuItem\r\n"
                       "Public mnuRecent As VBMenuGroup\r\nPublic mnuRecentFirst As VBMenuItem\r\n"
                       "Public mnuFileExit As VBMenuItem\r\nPublic mnuPopup As VBMenuGroup\r\n"
                       "Public mnuPopupCopy As VBMenuItem\r\n"
                       "Dim bVBMenu As Boolean = CreateVBMenu() ' Convert VB6-Menu to Zantro-Menu\r\n\r\n", 0),
            0u)
      << code;
  EXPECT_NE(code.find(
                "Private Function CreateVBMenu() As Boolean\r\n"
                "   Set mnuFile = Me.MenuBar.createMenuGroup(Nothing, \"mnuFile\", \"&File\")\r\n"
                "      Set mnuFileOpen = Me.MenuBar.createMenu(mnuFile, \"mnuFileOpen\", \"&Open...\", True)\r\n"
                "      Call mnuFileOpen.SetShortcut(\"^O\")\r\n"
                "      Set mnuRecent = Me.MenuBar.createMenuGroup(mnuFile, \"mnuRecent\", \"&Recent\")\r\n"
                "         Set mnuRecentFirst = Me.MenuBar.createMenu(mnuRecent, \"mnuRecentFirst\", \"First\", True)\r\n"
                "      Call Me.MenuBar.AddSeperator(mnuFile)\r\n"
                "      Set mnuFileExit = Me.MenuBar.createMenu(mnuFile, \"mnuFileExit\", \"E&xit\", True)\r\n"
                "   Set mnuPopup = Me.MenuBar.createMenuGroup(Nothing, \"mnuPopup\", \"Popup\")\r\n"
                "   mnuPopup.Visible = False\r\n"
                "      Set mnuPopupCopy = Me.MenuBar.createMenu(mnuPopup, \"mnuPopupCopy\", \"&Copy\", False)\r\n"
                "\r\nEnd Function\r\n\r\n"
                "Public Sub Form_MenuClick(MenuItem As IMenuItem)\r\n"
                "   Select Case MenuItem.ControlID\r\n"
                "      Case \"Sample\": 'Call Sample_Click()\r\n"
                "      Case \"mnuFileOpen\": Call mnuFileOpen_Click()\r\n"
                "      Case \"mnuFileExit\": Call mnuFileExit_Click()\r\n"
                "   End Select\r\nEnd Sub\r\n"),
            std::string::npos)
      << code;
  // Attributes of the class are no code.
  EXPECT_EQ(project->getSourceFile("Counter")->Source.find("Attribute"), std::string::npos);
  // What has no counterpart is reported.
  EXPECT_NE(log().find("frmMain.lstItems: ItemData has no counterpart"), std::string::npos) << log();
}

TEST_F(VB6Import, theSampleBuildsFromTheCommandLineAndRunsUnderAVirtualDisplay) {
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  const std::string out = dir + "out";
  std::string built = compilertest::run(zantro + " -d=" + out + " -projectpath=" + kSample + "Sample.vbp; echo exit=$?");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  for (const char* cls : {"frmMain", "Helpers", "Counter", "Badge", "VBLoader"}) {
    EXPECT_TRUE(fs::exists(out + "/" + cls + ".class")) << cls;
  }
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  // The framework clicks the button once the form has loaded, then ends the program.
  std::string ran = compilertest::run("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=cmdGo "
                                      "-Dzantro.test.exit=1 -cp " + out + ":" + jar + " VBLoader; echo exit=$?");
  EXPECT_NE(ran.find("clicked 5 3 \xC3\x84pfel This is true\n"), std::string::npos) << ran;
  EXPECT_NE(ran.find("exit=0"), std::string::npos) << ran;
}

// A picture of a form's side file is packed as a resource and handed to the control as a picture: the
// running window shows it, from a jar and from a folder of classes alike, whatever the side file is
// called. The bitmap's left half is pure red, its right half pure blue; a screenshot of the virtual
// display must hold both halves whole.
TEST_F(VB6Import, aPictureOfTheSideFileShowsInTheRunningWindowBuiltAsJarOrFolder) {
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  constexpr int kSide = 24;
  // A 24-bit bitmap: rows bottom-up, blue-green-red order, rows of 72 bytes (already a multiple of 4).
  std::string bmp;
  auto put = [&bmp](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t pixels = kSide * kSide * 3;
  bmp += "BM";
  put(54 + pixels, 4), put(0, 4), put(54, 4);
  put(40, 4), put(kSide, 4), put(kSide, 4), put(1, 2), put(24, 2), put(0, 4), put(pixels, 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) put(x < kSide / 2 ? 0xFF0000 : 0x0000FF, 3);  // red, then blue
  }
  std::string frx;
  auto put32 = [&frx](uint32_t v) {
    for (int i = 0; i < 4; ++i) frx += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(static_cast<uint32_t>(bmp.size()));
  frx += std::string("lt\0\0", 4);
  put32(static_cast<uint32_t>(bmp.size()));
  frx += bmp;
  writeText(dir + "p/Shown Pic.frx", frx);
  writeText(dir + "p/Shown Pic.frm",
            "VERSION 5.00\r\nBegin VB.Form frmShown \r\n   Caption         =   \"Shown\"\r\n"
            "   ClientHeight    =   1500\r\n   ClientLeft      =   60\r\n   ClientTop       =   345\r\n"
            "   ClientWidth     =   2400\r\n   ScaleHeight     =   1500\r\n   ScaleWidth      =   2400\r\n"
            "   Begin VB.PictureBox picShown \r\n      Height          =   600\r\n      Left            =   300\r\n"
            "      Picture         =   \"Shown Pic.frx\":0000\r\n      Top             =   300\r\n"
            "      Width           =   600\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmShown\"\r\n");
  writeText(dir + "p/Shown.vbp", "Type=Exe\r\nForm=Shown Pic.frm\r\nStartup=\"frmShown\"\r\nName=\"Shown\"\r\n");
  const std::string jarOut = dir + "shown.jar", folderOut = dir + "shown";
  for (const std::string& output : {"-jar=" + jarOut, "-d=" + folderOut}) {
    std::string built = compilertest::run(zantro + " " + output + " -projectpath=" + dir + "p/Shown.vbp; echo exit=$?");
    ASSERT_NE(built.find("exit=0"), std::string::npos) << output << "\n" << built;
  }
  // Beside the classes as in the jar: res/ and the picture's own name.
  EXPECT_EQ(readText(folderOut + "/res/Shown Pic0000.bmp"), bmp);
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string half = std::to_string(kSide * kSide / 2);
  for (const std::string& classes : {jarOut, folderOut}) {
    // A display of its own: the server picks a free number itself and says which (xvfb-run's guess of one
    // can meet another test's server taking the same number). The window is shot until the shot holds
    // what is checked below, both halves of the picture whole (a loaded machine opens and paints windows
    // slowly); then the program and the display are ended. The time limit only ends a run that hangs.
    const std::string shot = dir + "shown.png", number = dir + "display";
    fs::remove(shot);
    fs::remove(number);
    const std::string pixels = "$(convert \"$shot\" txt:- | grep -c ";
    const std::string script =
        "Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>\"$number\" >/dev/null 2>&1 & x=$!\n"
        "until grep -q \"^[0-9]\" \"$number\" 2>/dev/null; do kill -0 $x || exit 3; sleep 0.1; done\n"
        "export DISPLAY=:$(head -n 1 \"$number\")\n"
        "java -Xverify:all -cp \"$classes\" VBLoader & pid=$!\n"
        "until import -window root \"$shot\" 2>/dev/null && [ " + pixels + "\"#FF0000\") -ge " + half + " ] && [ " +
        pixels + "\"#0000FF\") -ge " + half + " ]; do kill -0 $pid || break; sleep 0.5; done\n"
        "kill $pid; wait $pid; kill $x; wait $x\n";
    writeText(dir + "shoot.sh", script);
    std::string ran = compilertest::run("shot='" + shot + "' number='" + number + "' classes='" + classes + ":" + jar +
                                        "' timeout -k 5 600 sh " + dir + "shoot.sh 2>&1; echo exit=$?");
    ASSERT_TRUE(fs::exists(shot)) << classes << "\n" << ran;
    auto count = [&shot](const std::string& colour) {
      return std::atoi(compilertest::run("(convert '" + shot + "' txt:- | grep -c '" + colour + "')").c_str());
    };
    const int red = count("#FF0000"), blue = count("#0000FF");
    EXPECT_GE(red, kSide * kSide / 2) << classes << "\n" << ran;
    EXPECT_GE(blue, kSide * kSide / 2) << classes << "\n" << ran;
  }
}

TEST_F(VB6Import, aSubMainProjectHandsOverToTheModulesMainAndAProjectWithoutStartUpGetsNoLoader) {
  writeText(dir + "p/Main.vbp", "Type=Exe\r\nModule=Boot; Boot.bas\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
  writeText(dir + "p/Boot.bas", "Attribute VB_Name = \"Boot\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p/Main.vbp"));
  ASSERT_NE(project->getSourceFile("VBLoader"), nullptr);
  EXPECT_EQ(project->getSourceFile("VBLoader")->Source, makeVBMainLoaderSource("Boot"));

  writeText(dir + "q/Main.vbp", "Type=Exe\r\nModule=Boot; Boot.bas\r\nName=\"Q\"\r\n");
  writeText(dir + "q/Boot.bas", "Attribute VB_Name = \"Boot\"\r\nPublic Sub Work()\r\nEnd Sub\r\n");
  dropProject();
  project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "q/Main.vbp"));
  EXPECT_EQ(project->getSourceFile("VBLoader"), nullptr);
  EXPECT_EQ(project->getSourceFileCount(), 1);
}

TEST_F(VB6Import, filesOutsideTheProjectAreRefusedUnreadAndEveryFailedFileIsNamed) {
  const std::string root = dir + "a/b/";
  writeText(dir + "outside.bas", "Attribute VB_Name = \"Outside\"\r\nSub X()\r\nEnd Sub\r\n");
  writeText(root + "Ok.bas", "Attribute VB_Name = \"Ok\"\r\n");
  writeText(root + "NoName.bas", "Sub X()\r\nEnd Sub\r\n");
  writeText(root + "P.vbp",
            "Type=Exe\r\nModule=Outside; ..\\..\\outside.bas\r\nModule=Abs; " + dir + "outside.bas\r\n"
            "Class=Win; C:\\Projects\\Win.cls\r\nModule=Gone; Gone.bas\r\nModule=NoName; NoName.bas\r\n"
            "PropertyPage=Page.pag\r\nModule=Ok; OK.BAS\r\nName=\"P\"\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(root + "P.vbp"));
  EXPECT_EQ(project->getSourceFileCount(), 1);
  EXPECT_NE(project->getSourceFile("Ok"), nullptr);
  EXPECT_EQ(project->getSourceFile("Outside"), nullptr);
  const std::string report = log();
  for (const std::string& named :
       {std::string("\"..\\..\\outside.bas\" lies outside the project's folder"),
        "\"" + dir + "outside.bas\" is given with an absolute path", std::string("\"C:\\Projects\\Win.cls\" is given"),
        "\"" + root + "Gone.bas\" cannot be read", std::string("\"NoName.bas\" has no \"Attribute VB_\" line"),
        std::string("PropertyPage=Page.pag: this kind of file has no counterpart")}) {
    EXPECT_NE(report.find(named), std::string::npos) << named << "\n" << report;
  }
}

// What real projects commonly hold and the build refuses is kept as written, and the report names each
// such line with what to write instead, so that a user learns it before the build. Lines that only look
// alike (a text, a remark, a control of its own class, a scalar As New) are not named.
TEST_F(VB6Import, theReportNamesEachLineTheBuildWillRefuseWithWhatToWrite) {
  writeText(dir + "r/Tools.bas",
            "Attribute VB_Name = \"Tools\"\r\n"
            "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
            "Public Colour As OLE_COLOR\r\n"
            "Public Books() As New CPlayBook\r\n"
            "Public One As New CPlayBook\r\n"
            "Public Sub Save(rs As ADODB.Recordset)\r\n"
            "   Dim c As Control, s As String\r\n"
            "   Open \"f.txt\" For Output As #1\r\n"
            "   Print #1, \"Declare Function X Lib\": Close #1 ' Dim c As Control\r\n"
            "   s = \"Open a For Input As #2\"\r\n"
            "End Sub\r\n");
  writeText(dir + "r/CPlayBook.cls",
            "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\nAttribute VB_Name = \"CPlayBook\"\r\n"
            "Private m As Variant\r\n"
            "Public Property Let Item(ByVal v As Variant)\r\n   m = v\r\nEnd Property\r\n"
            "Public Property Set Item(ByVal v As Variant)\r\n   Set m = v\r\nEnd Property\r\n"
            "Public Property Let Other(ByVal v As Variant)\r\nEnd Property\r\n"
            "Public Property Set Other(ByVal v As Object)\r\nEnd Property\r\n");
  writeText(dir + "r/Main.frm",
            "VERSION 5.00\r\nBegin VB.Form frmMain\r\n   Caption = \"Main\"\r\n"
            "   Begin VB.CommandButton cmdGo\r\n      Caption = \"Go\"\r\n   End\r\nEnd\r\n"
            "Attribute VB_Name = \"frmMain\"\r\n"
            "Private Sub Form_Load()\r\n   Dim b As CommandButton\r\n   cmdGo.Value = True\r\nEnd Sub\r\n"
            "Private Sub cmdGo_Click()\r\nEnd Sub\r\n");
  writeText(dir + "r/R.vbp",
            "Type=Exe\r\nForm=Main.frm\r\nModule=Tools; Tools.bas\r\nClass=CPlayBook; CPlayBook.cls\r\n"
            "Startup=\"frmMain\"\r\nName=\"R\"\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "r/R.vbp"));
  const std::string report = log();
  const std::string kept = " is kept as written, and the build refuses it: ";
  for (const std::string& named : {
           "Tools (line 2, Tools.bas line 2): Declare (a procedure of a Windows library)" + kept +
               "the language writes WinApi in its place, but Windows libraries are not on Linux; do its work "
               "with Java's library",
           "Tools (line 3, Tools.bas line 3): OLE_COLOR" + kept + "write Long",
           "Tools (line 4, Tools.bas line 4): an array declared As New CPlayBook" + kept +
               "declare it As CPlayBook and give each element its object (Set a(i) = New CPlayBook)",
           "Tools (line 6, Tools.bas line 6): the database object ADODB.Recordset" + kept +
               "reach a database through Java's java.sql (Import java.sql.DriverManager)",
           "Tools (line 7, Tools.bas line 7): the generic type Control" + kept +
               "declare the control's own class (Dim c As CommandButton)",
           "Tools (line 8, Tools.bas line 8): the file statement Open" + kept + "use Java's java.io and java.nio.file through Import",
           "Tools (line 9, Tools.bas line 9): the file statement Print #" + kept, "Tools (line 9, Tools.bas line 9): the file statement Close" + kept,
           "CPlayBook (line 6, CPlayBook.cls line 10): a Property Set of a Variant beside a Property Let of the same name" + kept +
               "leave the Set out; the Let takes objects too (tell one by IsObject)",
           "frmMain (line 4, Main.frm line 11): cmdGo.Value of a CommandButton" + kept + "call its Click procedure (cmdGo_Click) instead",
       }) {
    EXPECT_NE(report.find(named), std::string::npos) << named << "\n" << report;
  }
  for (const char* unnamed : {"Tools (line 5,", "Tools (line 10,", "CPlayBook (line 10,", "frmMain (line 3,"}) {
    EXPECT_EQ(report.find(unnamed), std::string::npos) << unnamed << "\n" << report;
  }
  // The lines are those of the converted sources, which the build names, and of the Visual Basic files.
  EXPECT_EQ(splitVB6Lines(project->getSourceFile("CPlayBook")->Source).at(5),
            "Public Property Set Item(ByVal v As Variant)");
  EXPECT_EQ(splitVB6Lines(project->getSourceFile("frmMain")->Source).at(3), "   cmdGo.Value = True");
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  const std::string built =
      compilertest::run(zantro + " -d=" + dir + "out -projectpath=" + dir + "r/R.vbp 2>&1; echo exit=$?");
  EXPECT_NE(built.find("Tools.jsrc (line 2): Declare is how"), std::string::npos) << built;
  EXPECT_NE(built.find("exit=1"), std::string::npos) << built;
}

TEST_F(VB6Import, aProjectThatCannotBeReadFailsWithItsNameAndTheReason) {
  const std::string vbp = dir + "Huge.vbp";
  { std::ofstream(vbp) << "Type=Exe\r\n"; }
  fs::resize_file(vbp, 65ull * 1024 * 1024);  // sparse: no disk used
  jProject* project = getProject();
  EXPECT_FALSE(project->loadProjectBySource(vbp));
  EXPECT_EQ(project->getSourceFileCount(), 0);
  EXPECT_NE(log().find("The Visual Basic 6 project was not converted. The file \"" + vbp + "\" is larger than 64 MiB."),
            std::string::npos)
      << log();
  EXPECT_FALSE(project->loadProjectBySource(dir + "Missing.vbp"));
}

TEST_F(VB6Import, formDetailsScalesImagesScrollBarsTextsMenuArraysAndUnknownControls) {
  std::string frx;
  auto put32 = [&frx](uint32_t n) {
    for (int i = 0; i < 4; ++i) frx += static_cast<char>(n >> (8 * i));
  };
  put32(13);
  frx += "Line 1\r\nL\xE4ne";
  writeText(dir + "f/Forms/Pix.frx", frx);
  writeText(dir + "f/P.vbp", "Type=Exe\r\nForm=Forms\\Pix.frm\r\nName=\"P\"\r\n");
  writeText(dir + "f/Forms/Pix.frm",
            "VERSION 5.00\r\nObject = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
            "Begin VB.Form Pix \r\n   ClientWidth = 3000\r\n   ScaleMode = 3  'Pixel\r\n"
            "   Begin VB.Image imgA \r\n      Left = 10\r\n      Top = 20\r\n   End\r\n"
            "   Begin VB.VScrollBar vs \r\n      Left = 30\r\n   End\r\n"
            "   Begin VB.Frame fra \r\n      Caption = \"Frame\"\r\n      Left = 40\r\n"
            "      Begin VB.Label lblIn \r\n         Caption = $\"Pix.frx\":0000\r\n         Left = 5\r\n      End\r\n"
            "   End\r\n"
            "   Begin MSComctlLib.StatusBar sb \r\n      Left = 1\r\n      Begin VB.CommandButton inner \r\n"
            "         Left = 7\r\n      End\r\n   End\r\n"
            "   Begin VB.Menu mnuItem \r\n      Caption = \"One\"\r\n      Index = 0\r\n   End\r\n"
            "   Begin VB.Menu mnuItem \r\n      Caption = \"Two\"\r\n      Index = 1\r\n   End\r\n"
            "End\r\nAttribute VB_Name = \"Pix\"\r\nPrivate Sub Form_Load()\r\n   Caption = \"Busy\"\r\nEnd Sub\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "f/P.vbp"));
  jSourceFile* form = project->getSourceFile("Pix");
  ASSERT_NE(form, nullptr);
  cGUIMaster master;
  master.LoadClassProperties = false;
  master.setSourceFile(form);
  master.refreshXML();
  EXPECT_EQ(value(master.getObjByID(1), "Width"), "200");  // the window's size is always in twips
  EXPECT_EQ(value(master.getObjByID(1), "Caption"), "");     // "Busy" is code
  cGUIObject* image = object(master, "imgA");
  EXPECT_EQ(image ? image->GetTObject().OJavaID : "", "VB/PictureBox");
  EXPECT_EQ(value(image, "Left") + "," + value(image, "Top"), "10,20");  // pixels stay pixels
  cGUIObject* vs = object(master, "vs");
  EXPECT_EQ(vs ? vs->GetTObject().OJavaID : "", "VB/ScrollBar");
  EXPECT_EQ(value(vs, "Left"), "30");
  EXPECT_EQ(value(vs, "Orientation"), "1");  // upright at run time as in the designer
  cGUIObject* inFrame = object(master, "lblIn");
  ASSERT_NE(inFrame, nullptr);
  EXPECT_EQ(inFrame->ObjParent, object(master, "fra"));
  EXPECT_EQ(value(inFrame, "Left"), "5");  // a frame measures as its form does
  EXPECT_EQ(value(inFrame, "Caption"), "Line 1\r\nL\xC3\xA4ne");  // a "$" text of the side file beside the form
  EXPECT_NE(object(master, "inner"), nullptr);                    // made on the form, its container unknown
  EXPECT_EQ(object(master, "sb"), nullptr);
  EXPECT_NE(log().find("Pix: sb of class MSComctlLib.StatusBar has no counterpart"), std::string::npos) << log();
  // Members of a menu array are the elements of an array of the form, each told by its Index.
  EXPECT_EQ(form->Source.rfind("Public mnuItem(0 To 1) As VBMenuItem\r\nDim bVBMenu", 0), 0u) << form->Source;
  EXPECT_NE(form->Source.find("   Set mnuItem(0) = Me.MenuBar.createMenu(Nothing, \"mnuItem(0)\", \"One\", True)\r\n"
                              "   Set mnuItem(1) = Me.MenuBar.createMenu(Nothing, \"mnuItem(1)\", \"Two\", True)\r\n"),
            std::string::npos)
      << form->Source;
}

TEST_F(VB6Import, picturesOfTwoSideFilesOfOneNameStayApartAndOneRecordIsOneResource) {
  std::string frx;
  for (uint32_t n : {3u, 0x746Cu, 3u}) {
    for (int i = 0; i < 4; ++i) frx += static_cast<char>(n >> (8 * i));
  }
  const std::string form = "VERSION 5.00\r\nBegin VB.Form F%\r\n"
                           "   Begin VB.PictureBox p\r\n      Picture = \"F.frx\":0000\r\n      Index = 0\r\n   End\r\n"
                           "   Begin VB.PictureBox p\r\n      Picture = \"F.frx\":0000\r\n      Index = 1\r\n   End\r\n"
                           "End\r\nAttribute VB_Name = \"F%\"\r\n";
  for (const char* folder : {"One", "Two"}) {
    writeText(dir + "g/" + folder + "/F.frx", frx + (std::string(folder) == "One" ? "BMa" : "BMb"));
    std::string text = form;
    text = text.replace(text.find('%'), 1, folder);
    text = text.replace(text.find('%'), 1, folder);
    writeText(dir + "g/" + folder + "/F.frm", text);
  }
  writeText(dir + "g/P.vbp", "Type=Exe\r\nForm=One\\F.frm\r\nForm=Two\\F.frm\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "g/P.vbp"));
  ASSERT_EQ(project->getResources().size(), 2u);
  jResource* first = project->getResourceFileByKey("F0000rBmp");
  jResource* second = project->getResourceFileByKey("F0000_2rBmp");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(readText(first->FullPathName()), "BMa");
  EXPECT_EQ(readText(second->FullPathName()), "BMb");
}

// A converted project nothing was edited in has nothing to lose: another project opens without a
// question. Its first save writes every file all the same.
TEST_F(VB6Import, theOpenRoadOfTheIdeConvertsAProjectThatIsNotChangedUntilEdited) {
  std::vector<std::string> asked;
  setMessageCapture(&asked);
  const std::string sample = sampleCopy();
  ASSERT_TRUE(openProjectDialog(false, sample + "Sample.vbp"));
  ASSERT_TRUE(isProjectLoaded());
  EXPECT_EQ(getProject()->getSourceFileCount(), 5);
  EXPECT_FALSE(getProject()->isChanged());
  writeText(dir + "other/Other.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n"
                                     "  <Param Name=\"(Name)\" Value=\"Other\"/>\n</Project>\n");
  asked.clear();
  ASSERT_TRUE(openProjectDialog(false, dir + "other/Other.zan"));
  EXPECT_TRUE(asked.empty()) << asked.front();
  EXPECT_EQ(getProject()->Name(), "Other");

  ASSERT_TRUE(openProjectDialog(false, sample + "Sample.vbp"));
  ASSERT_TRUE(getProject()->saveProject(false, dir + "saved/Sample.zan"));
  setMessageCapture(nullptr);
  for (const char* name : {"Badge", "frmMain", "Helpers", "Counter", "VBLoader"}) {
    EXPECT_TRUE(fs::exists(dir + "saved/" + getProject()->getSourceFile(name)->getFilename())) << name;
  }
  // Edited, it is changed.
  getProject()->getSourceFile("Helpers")->setInternalChanged(true);
  EXPECT_TRUE(getProject()->isChanged());
}

// The IDE's first save of an imported project keeps its pictures: every picture the saved project names
// lies in its Res folder under that name, so the saved project builds, and opened again its picture box
// shows the picture. The form's own Picture, which has no counterpart, is named in the report.
TEST_F(VB6Import, theFirstSaveKeepsThePicturesTheSavedProjectNamesAndTheFormsOwnPictureIsReported) {
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  // A 2 x 2 bitmap of 24 bits, twice in the side file: the form's own picture, then the picture box's.
  std::string bmp;
  auto put = [&bmp](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bmp += "BM";
  put(54 + 16, 4), put(0, 4), put(54, 4);
  put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(0, 4), put(16, 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = 0; y < 2; ++y) put(0xFF0000, 3), put(0xFF0000, 3), put(0, 2);
  std::string frx;
  auto record = [&frx, &bmp] {
    for (uint32_t v : {static_cast<uint32_t>(bmp.size()), 0x0000746Cu, static_cast<uint32_t>(bmp.size())})
      for (int i = 0; i < 4; ++i) frx += static_cast<char>((v >> (8 * i)) & 0xFF);
    frx += bmp;
  };
  record();
  const size_t second = frx.size();
  record();
  char offset[8];
  std::snprintf(offset, sizeof offset, "%04zX", second);
  writeText(dir + "v/PicForm.frx", frx);
  writeText(dir + "v/PicForm.frm",
            "VERSION 5.00\r\nBegin VB.Form frmPics \r\n   Caption         =   \"Pictures\"\r\n"
            "   ClientHeight    =   1500\r\n   ClientWidth     =   2400\r\n   Picture         =   \"PicForm.frx\":0000\r\n"
            "   Begin VB.PictureBox picBox \r\n      Height          =   600\r\n      Left            =   300\r\n"
            "      Picture         =   \"PicForm.frx\":" + std::string(offset) + "\r\n      Top             =   300\r\n"
            "      Width           =   600\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmPics\"\r\n");
  writeText(dir + "v/Pics.vbp", "Type=Exe\r\nForm=PicForm.frm\r\nStartup=\"frmPics\"\r\nName=\"Pics\"\r\n");
  std::vector<std::string> asked;
  setMessageCapture(&asked);
  ASSERT_TRUE(openProjectDialog(false, dir + "v/Pics.vbp"));
  std::string report;
  for (const std::string& said : asked) report += said + "\n";
  EXPECT_NE(report.find("frmPics: the form's own Picture (\"PicForm.frx\":0000) has no counterpart"), std::string::npos)
      << report;
  ASSERT_TRUE(getProject()->saveProject(false, dir + "saved/Pics.zan"));
  setMessageCapture(nullptr);

  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file((dir + "saved/Pics.zan").c_str()));
  int pictures = 0;
  for (pugi::xml_node r = saved.child("Project").child("Resource"); r; r = r.next_sibling("Resource")) {
    ++pictures;
    EXPECT_TRUE(fs::is_regular_file(dir + "saved/Res/" + r.attribute("Name").value())) << r.attribute("Name").value();
  }
  EXPECT_EQ(pictures, 1);
  std::string built = compilertest::run(zantro + " -d=" + dir + "out -projectpath=" + dir + "saved/Pics.zan; echo exit=$?");
  EXPECT_NE(built.find("exit=0"), std::string::npos) << built << log();

  // Opened again, the picture box's picture is a file of the project.
  ASSERT_TRUE(openProjectDialog(false, dir + "saved/Pics.zan"));
  jProject* project = getProject();
  jSourceFile* form = project->getSourceFile("frmPics");
  ASSERT_NE(form, nullptr);
  cGUIMaster master;
  master.LoadClassProperties = false;
  master.setSourceFile(form);
  master.refreshXML();
  jResource* picture = project->getResourceFileByKey(value(object(master, "picBox"), "Picture"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(readText(picture->FullPathName()), bmp);
}

// Lists of the side file as Visual Basic writes them (the longest item's length before the items; an
// empty list is its count alone, at the very end of the file) are filled when the form loads.
TEST_F(VB6Import, listsOfTheSideFileAreReadAsVisualBasicWritesThem) {
  const std::string frx = std::string("\x02\0\x07\0\x05\0ADMIN\x07\0LIMITED", 20) + std::string("\0\0", 2);
  writeText(dir + "l/Users.frx", frx);
  writeText(dir + "l/Users.frm",
            "VERSION 5.00\r\nBegin VB.Form frmUsers \r\n   ClientWidth = 3000\r\n"
            "   Begin VB.ComboBox cboLevel \r\n      Left = 120\r\n      List = \"Users.frx\":0000\r\n   End\r\n"
            "   Begin VB.ListBox lstNone \r\n      Left = 120\r\n      List = \"Users.frx\":0014\r\n   End\r\n"
            "End\r\nAttribute VB_Name = \"frmUsers\"\r\n");
  writeText(dir + "l/Users.vbp", "Type=Exe\r\nForm=Users.frm\r\nName=\"Users\"\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "l/Users.vbp"));
  jSourceFile* form = project->getSourceFile("frmUsers");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->Source.find("Private Sub FillVBLists() ' Convert VB6-List to Zantro-List\r\n"
                              "   cboLevel.AddItem \"ADMIN\"\r\n   cboLevel.AddItem \"LIMITED\"\r\nEnd Sub\r\n"),
            std::string::npos)
      << form->Source;
  EXPECT_EQ(log().find("was not read"), std::string::npos) << log();
}

TEST_F(VB6Import, blocksNestedTooDeeplyAreSkippedAndReported) {
  std::string frm = "VERSION 5.00\r\nBegin VB.Form Deep\r\n";
  for (int i = 0; i < 5000; ++i) frm += "Begin VB.Frame f" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 5000; ++i) frm += "End\r\n";
  frm += "End\r\nAttribute VB_Name = \"Deep\"\r\n";
  writeText(dir + "d/Deep.frm", frm);
  writeText(dir + "d/P.vbp", "Type=Exe\r\nForm=Deep.frm\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "d/P.vbp"));
  EXPECT_NE(project->getSourceFile("Deep"), nullptr);
  EXPECT_NE(log().find("Deep: blocks nested deeper than 100 levels were not converted"), std::string::npos);
}

// The program's build of a converted project into the folder out (or a jar), with its exit status.
std::string buildVB6(const std::string& vbp, const std::string& output) {
  return compilertest::run("(" + std::string(ZANTRO_PROGRAM_DIR) + "/zantro " + output + " -projectpath=" + vbp +
                           " 2>&1; echo exit=$?)");
}

// Builds the project of one form, r/P.vbp, on the command line again and again until the build
// takes it, each time mending the line it refuses as a user would (`mend` gives the line's new text); the
// Visual Basic lines it refused, found through the report's entries, go into `refused` (at most `most`).
void VB6Import::buildMendingEachRefusedLine(const std::string& report, size_t most,
                                            const std::function<std::string(const std::string&)>& mend,
                                            std::set<int>& refused) {
  for (std::string built; (built = buildVB6(dir + "r/P.vbp", "-d=" + dir + "out")).find("exit=0") ==
                          std::string::npos;) {
    ASSERT_LT(refused.size(), most) << built;
    const size_t at = built.find("Compile error in Form1.jsrc (line ");
    ASSERT_NE(at, std::string::npos) << built;
    const int line = std::atoi(built.c_str() + at + 34);
    const size_t entry = report.find("- Form1 (line " + std::to_string(line) + ", Form1.frm line ");
    ASSERT_NE(entry, std::string::npos) << built;
    const int vb6 = std::atoi(report.c_str() + report.find("Form1.frm line ", entry) + 15);
    ASSERT_TRUE(refused.insert(vb6).second) << built;
    std::vector<std::string> lines = splitVB6Lines(readText(dir + "r/Form1.frm"));
    lines.at(vb6 - 1) = mend(lines.at(vb6 - 1));
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    writeText(dir + "r/Form1.frm", text);
  }
}

bool hasVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A form of one command button "cmd" whose click prints the text; the name is the form's.
std::string clickForm(const std::string& name, const std::string& code) {
  return "VERSION 5.00\r\nBegin VB.Form " + name + "\r\n   ClientHeight = 1500\r\n   ClientWidth = 2400\r\n"
         "   Begin VB.CommandButton cmd\r\n      Caption = \"Go\"\r\n      Height = 375\r\n      Left = 120\r\n"
         "      Top = 120\r\n      Width = 975\r\n   End\r\nEnd\r\nAttribute VB_Name = \"" + name + "\"\r\n" + code;
}

// The start-up form is built, its Load code run, before the loader's variable of its name holds it: its
// own code names it as itself.
TEST_F(VB6Import, aPrivateSubMainAndAStartUpFormNamedMainBothStart) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  writeText(dir + "m/P.vbp", "Type=Exe\r\nModule=Boot; Boot.bas\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
  writeText(dir + "m/Boot.bas", "Attribute VB_Name = \"Boot\"\r\nPrivate Sub Main()\r\n"
                                "   System.out.println(\"started\")\r\nEnd Sub\r\n");
  std::string built = buildVB6(dir + "m/P.vbp", "-d=" + dir + "m-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  std::string ran = compilertest::run("java -Xverify:all -cp " + dir + "m-out:" + jar + " VBLoader; echo exit=$?");
  EXPECT_EQ(ran, "started\nexit=0\n");

  writeText(dir + "f/P.vbp", "Type=Exe\r\nForm=Main.frm\r\nStartup=\"Main\"\r\nName=\"P\"\r\n");
  writeText(dir + "f/Main.frm", clickForm("Main", "Private Sub cmd_Click()\r\n   System.out.println(\"clicked \" & "
                                                  "Me.Caption)\r\nEnd Sub\r\nPrivate Sub Form_Load()\r\n"
                                                  "   Main.Caption = \"main form\"\r\nEnd Sub\r\n"));
  built = buildVB6(dir + "f/P.vbp", "-d=" + dir + "f-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  if (!hasVirtualDisplay()) GTEST_SKIP() << "no virtual display";
  ran = compilertest::run("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=cmd -Dzantro.test.exit=1 -cp " +
                          dir + "f-out:" + jar + " VBLoader; echo exit=$?");
  EXPECT_NE(ran.find("clicked main form\n"), std::string::npos) << ran;
  EXPECT_NE(ran.find("exit=0"), std::string::npos) << ran;
}

// Visual Basic keeps blank lines and remarks inside a Type block as it keeps them anywhere: the converted
// module builds and runs, and the report names none of its lines.
TEST_F(VB6Import, aTypeWithBlankAndCommentLinesInsideBuildsAndRuns) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  writeText(dir + "t/P.vbp", "Type=Exe\r\nModule=Boot; Boot.bas\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
  writeText(dir + "t/Boot.bas", "Attribute VB_Name = \"Boot\"\r\nOption Explicit\r\n"
                                "Private Type Account\r\n"
                                "    ' the key\r\n"
                                "    Code As String\r\n"
                                "\r\n"
                                "    Balance As Double\r\n"
                                "    ' a remark before the end\r\n"
                                "\r\n"
                                "End Type\r\n"
                                "Private Sub Main()\r\n"
                                "    Dim a As Account\r\n"
                                "    a.Code = \"K1\": a.Balance = 2.5\r\n"
                                "    System.out.println(a.Code & \" \" & a.Balance)\r\n"
                                "End Sub\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "t/P.vbp"));
  EXPECT_EQ(log().find("the build refuses"), std::string::npos) << log();
  const std::string built = buildVB6(dir + "t/P.vbp", "-d=" + dir + "t-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  const std::string ran = compilertest::run("java -Xverify:all -cp " + dir + "t-out:" + jar + " VBLoader; echo exit=$?");
  EXPECT_EQ(ran, "K1 2.5\nexit=0\n");
}

TEST_F(VB6Import, aUserControlsMenusBecomeCodeAndJoinTheMenuBarOfItsForm) {
  writeText(dir + "u/P.vbp", "Type=Exe\r\nForm=F.frm\r\nUserControl=Tool.ctl\r\nStartup=\"F\"\r\nName=\"P\"\r\n");
  writeText(dir + "u/Tool.ctl",
            "VERSION 5.00\r\nBegin VB.UserControl Tool\r\n   ClientHeight = 495\r\n   ClientWidth = 1215\r\n"
            "   Begin VB.Menu mnuTool\r\n      Caption = \"&Tool\"\r\n      Begin VB.Menu mnuToolRun\r\n"
            "         Caption = \"&Run\"\r\n      End\r\n   End\r\nEnd\r\nAttribute VB_Name = \"Tool\"\r\n"
            "Private Sub mnuToolRun_Click()\r\nEnd Sub\r\n");
  std::string form = clickForm("F", "Private Sub cmd_Click()\r\n   System.out.println(\"menus \" & "
                                    "Me.MenuBar.getComponentCount())\r\nEnd Sub\r\n");
  form.insert(form.find("End\r\nAttribute"), "   Begin P.Tool tool1\r\n      Left = 1200\r\n   End\r\n");
  writeText(dir + "u/F.frm", form);
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "u/P.vbp"));
  const std::string& code = project->getSourceFile("Tool")->Source;
  EXPECT_EQ(code.rfind("Public mnuTool As VBMenuGroup\r\nPublic mnuToolRun As VBMenuItem\r\n"
                       "Dim bVBMenu As Boolean = CreateVBMenu() ' Convert VB6-Menu to Zantro-Menu\r\n", 0),
            0u)
      << code;
  EXPECT_NE(code.find("   Set mnuTool = Me.MenuBar.createMenuGroup(Nothing, \"mnuTool\", \"&Tool\")\r\n"
                      "      Set mnuToolRun = Me.MenuBar.createMenu(mnuTool, \"mnuToolRun\", \"&Run\", True)\r\n"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("Public Sub Usercontrol_MenuClick(MenuItem As IMenuItem)\r\n   Select Case MenuItem.ControlID\r\n"
                      "      Case \"Sample\": 'Call Sample_Click()\r\n      Case \"mnuToolRun\": Call mnuToolRun_Click()\r\n"),
            std::string::npos)
      << code;
  EXPECT_EQ(log().find("menus of a user control"), std::string::npos) << log();

  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  std::string built = buildVB6(dir + "u/P.vbp", "-d=" + dir + "u-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  if (!hasVirtualDisplay()) GTEST_SKIP() << "no virtual display";
  // The form has no menus of its own: the one on its bar is the control's.
  std::string ran = compilertest::run("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=cmd "
                                      "-Dzantro.test.exit=1 -cp " + dir + "u-out:" + jar + " VBLoader; echo exit=$?");
  EXPECT_NE(ran.find("menus 1\n"), std::string::npos) << ran;
  EXPECT_NE(ran.find("exit=0"), std::string::npos) << ran;
}

// Visual Basic reaches a form's controls and shows a form through the form's name; the converted module
// is told that they belong to an object of the form's class, and how to make and use one.
TEST_F(VB6Import, aModuleNamingAnotherFormsControlOrShowingItIsToldToUseAnObjectOfTheForm) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  struct Case {
    const char* statement;
    const char* message;
  } cases[] = {
      {"Form2.cmd.Caption = \"hello\"",
       "'cmd' belongs to each object of the class 'Form2', not to the class: use it through an object (Dim f As "
       "New Form2 ... f.cmd)."},
      {"Form2.Show",
       "'Show' belongs to each object of the class 'Form2', not to the class: use it through an object (Dim f As "
       "New Form2 ... f.Show)."},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir + "o" + std::to_string(++n) + "/";
    writeText(folder + "Form2.frm", clickForm("Form2", ""));
    writeText(folder + "Boot.bas", "Attribute VB_Name = \"Boot\"\r\nSub Main()\r\n   " + std::string(c.statement) +
                                       "\r\nEnd Sub\r\n");
    writeText(folder + "P.vbp", "Type=Exe\r\nForm=Form2.frm\r\nModule=Boot; Boot.bas\r\nStartup=\"Sub Main\"\r\n"
                                "Name=\"P\"\r\n");
    std::string built = buildVB6(folder + "P.vbp", "-d=" + folder + "out");
    EXPECT_NE(built.find("exit=1"), std::string::npos) << c.statement << "\n" << built;
    EXPECT_NE(built.find("Boot.jsrc (line 3): " + std::string(c.message)), std::string::npos) << built;
  }
}

TEST_F(VB6Import, aFileListedAgainIsConvertedOnce) {
  writeText(dir + "r/F.frm", clickForm("F", ""));
  writeText(dir + "r/M.bas", "Attribute VB_Name = \"M\"\r\n");
  writeText(dir + "r/P.vbp", "Type=Exe\r\nForm=F.frm\r\nForm=f.FRM\r\nModule=M; M.bas\r\nForm=.\\F.frm\r\n"
                             "Module=M; M.bas\r\nStartup=\"F\"\r\nName=\"P\"\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "r/P.vbp"));
  std::vector<std::string> names;
  for (int i = 1; i <= project->getSourceFileCount(); ++i) names.push_back(project->getSourceFileIDX(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"F", "M", "VBLoader"}));
}

// Visual Basic numbers a control array up to 32,767: one of 1,200 buttons is more code than one method
// holds, and still builds, verifies and runs.
TEST_F(VB6Import, aControlArrayOfOverAThousandElementsBuildsAndRuns) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  constexpr int kElements = 1200;
  std::string form = "VERSION 5.00\r\nBegin VB.Form Big\r\n   ClientHeight = 6000\r\n   ClientWidth = 6000\r\n";
  for (int i = 0; i < kElements; ++i) {
    form += "   Begin VB.CommandButton cmd\r\n      Caption = \"" + std::to_string(i) + "\"\r\n      Height = 300\r\n"
            "      Index = " + std::to_string(i) + "\r\n      Left = " + std::to_string(120 + 15 * (i % 300)) +
            "\r\n      TabIndex = " + std::to_string(i) + "\r\n      Top = " + std::to_string(120 + 300 * (i / 300)) +
            "\r\n      Width = 600\r\n   End\r\n";
  }
  form += "End\r\nAttribute VB_Name = \"Big\"\r\nPrivate Sub cmd_Click(Index As Integer)\r\n"
          "   System.out.println(\"clicked \" & Index & \" \" & cmd(Index).Caption & \" \" & cmd(0).Caption)\r\nEnd Sub\r\n";
  writeText(dir + "b/Big.frm", form);
  writeText(dir + "b/P.vbp", "Type=Exe\r\nForm=Big.frm\r\nStartup=\"Big\"\r\nName=\"P\"\r\n");
  std::string built = buildVB6(dir + "b/P.vbp", "-d=" + dir + "b-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  // The controls' code is shared out over more than one method.
  std::string methods = compilertest::run("javap -p -cp " + dir + "b-out Big");
  EXPECT_NE(methods.find("private void initVars2()"), std::string::npos) << methods;
  if (!hasVirtualDisplay()) GTEST_SKIP() << "no virtual display";
  std::string ran = compilertest::run("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click='cmd(1199)' "
                                      "-Dzantro.test.exit=1 -cp " + dir + "b-out:" + jar + " VBLoader; echo exit=$?");
  EXPECT_NE(ran.find("clicked 1199 1199 0\n"), std::string::npos) << ran;
  EXPECT_NE(ran.find("exit=0"), std::string::npos) << ran;
}

// A program that cannot start is no build that succeeded: the start-up form could not be converted, or a
// user control holds itself (each instance would make the next without end).
TEST_F(VB6Import, aProjectWhoseProgramCannotStartIsABuildError) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  std::string utf16 = "\xFF\xFE";
  for (char c : clickForm("F", "")) utf16 += std::string(1, c) + '\0';
  struct Case {
    const char* what;
    std::string form;
    std::string control;
    std::string message;
  } cases[] = {
      {"UTF-16", utf16, "", "the start-up form \"F\" was not converted"},
      {"NUL bytes", std::string(64, '\0'), "", "the start-up form \"F\" was not converted"},
      {"self-containing control", clickForm("F", ""),
       "VERSION 5.00\r\nBegin VB.UserControl U\r\n   Begin P.U inner\r\n      Left = 10\r\n   End\r\nEnd\r\n"
       "Attribute VB_Name = \"U\"\r\n",
       "U: the user control contains itself (inner)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir + "c" + std::to_string(++n) + "/";
    writeText(folder + "F.frm", c.form);
    std::string vbp = "Type=Exe\r\nForm=F.frm\r\nStartup=\"F\"\r\nName=\"P\"\r\n";
    if (!c.control.empty()) {
      writeText(folder + "U.ctl", c.control);
      vbp += "UserControl=U.ctl\r\n";
    }
    writeText(folder + "P.vbp", vbp);
    for (const std::string& output : {"-d=" + folder + "out", "-jar=" + folder + "p.jar"}) {
      std::string built = buildVB6(folder + "P.vbp", output);
      EXPECT_NE(built.find("exit=2"), std::string::npos) << c.what << " " << output << "\n" << built;
      EXPECT_NE(built.find("was not built: " + c.message), std::string::npos) << c.what << "\n" << built;
    }
    EXPECT_FALSE(fs::exists(folder + "p.jar")) << c.what;
    EXPECT_FALSE(fs::exists(folder + "out/VBLoader.class")) << c.what;
  }
}

// Visual Basic writes Startup="(None)" for a project that starts nothing of its own, such as a library
// of user controls: it names no start-up form, so it gets no loader and builds into classes, or a jar
// without a main class. It was refused as a program whose start-up form "(None)" was not converted.
TEST_F(VB6Import, aControlProjectWithoutAStartUpFormBuildsWithoutALoader) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  writeText(dir + "c/Dials.vbp", "Type=Control\r\nUserControl=Dial.ctl\r\nStartup=\"(None)\"\r\nName=\"Dials\"\r\n");
  writeText(dir + "c/Dial.ctl", "VERSION 5.00\r\nBegin VB.UserControl Dial\r\n   ClientHeight = 495\r\n"
                                "   ClientWidth = 1215\r\nEnd\r\nAttribute VB_Name = \"Dial\"\r\n"
                                "Public Function Turns() As Integer\r\n   Turns = 7\r\nEnd Function\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "c/Dials.vbp"));
  EXPECT_EQ(project->getSourceFile("VBLoader"), nullptr);
  EXPECT_NE(project->getSourceFile("Dial"), nullptr);
  EXPECT_TRUE(project->conversion().failures.empty()) << project->conversion().failures.front();

  std::string built = buildVB6(dir + "c/Dials.vbp", "-d=" + dir + "c-out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  EXPECT_TRUE(fs::exists(dir + "c-out/Dial.class"));
  EXPECT_FALSE(fs::exists(dir + "c-out/VBLoader.class"));
  EXPECT_EQ(compilertest::run("javap -cp " + dir + "c-out:" + jar + " Dial >/dev/null 2>&1; echo exit=$?"), "exit=0\n");

  built = buildVB6(dir + "c/Dials.vbp", "-jar=" + dir + "Dials.jar");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  EXPECT_EQ(compilertest::run("unzip -tq " + dir + "Dials.jar >/dev/null 2>&1; echo exit=$?"), "exit=0\n");
  const std::string manifest = compilertest::run("unzip -p " + dir + "Dials.jar META-INF/MANIFEST.MF");
  EXPECT_NE(manifest.find("Manifest-Version"), std::string::npos) << manifest;
  EXPECT_EQ(manifest.find("Main-Class"), std::string::npos) << manifest;
}

// A file the project lists that is missing or lies outside the project's folder leaves the program
// without its code: the build went on without it and said it was built. It stops and names the file.
TEST_F(VB6Import, aListedFileMissingOrOutsideTheFolderStopsTheBuildAndIsNamed) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  writeText(dir + "Outside.bas", "Attribute VB_Name = \"Outside\"\r\nPublic Sub Work()\r\nEnd Sub\r\n");
  struct Case {
    const char* what;
    std::string line;
    std::string saying;
  };
  const Case cases[] = {
      {"missing", "Module=Gone; Gone.bas", "The file \"" + dir + "m1/Gone.bas\" cannot be read: No such file or directory"},
      {"outside", "Module=Outside; ..\\Outside.bas", "The file \"..\\Outside.bas\" lies outside the project's folder; it was not read"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir + "m" + std::to_string(++n) + "/";
    writeText(folder + "Boot.bas", "Attribute VB_Name = \"Boot\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
    writeText(folder + "P.vbp", "Type=Exe\r\nModule=Boot; Boot.bas\r\n" + c.line + "\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
    for (const std::string& output : {"-d=" + folder + "out", "-jar=" + folder + "p.jar"}) {
      const std::string built = buildVB6(folder + "P.vbp", output);
      EXPECT_NE(built.find("exit=2"), std::string::npos) << c.what << " " << output << "\n" << built;
      EXPECT_NE(built.find("The Visual Basic 6 project '" + folder + "P.vbp' was not built: " + c.saying + "."),
                std::string::npos)
          << c.what << "\n" << built;
    }
    EXPECT_FALSE(fs::exists(folder + "out/Boot.class")) << c.what;
    EXPECT_FALSE(fs::exists(folder + "p.jar")) << c.what;
  }
}

// A listed file that is there but cannot be converted was left out with a line in the report, and the
// build said it was built, a program without that file's code. It stops and names the file, as a missing
// one does; opening the project still reports it.
TEST_F(VB6Import, aListedFileThatCannotBeConvertedStopsTheBuildAndIsNamed) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("Attribute VB_Name = \"Wide\"\r\nPublic Sub Work()\r\nEnd Sub\r\n")) {
    utf16 += std::string(1, c) + '\0';
  }
  struct Case {
    const char* what;
    std::string line;  // the project's line of the file
    std::string file;  // its name and text; none for the project file itself
    std::string text;
    std::string saying;
  };
  const Case cases[] = {
      {"UTF-16 module", "Module=Wide; Wide.bas", "Wide.bas", utf16, "\"Wide.bas\" holds NUL bytes (UTF-16 text"},
      {"cut-off form", "Form=Cut.frm", "Cut.frm", "VERSION 5.00\r\nBegin VB.Form Cut\r\n   Caption = \"Cu",
       "\"Cut.frm\" has no \"Attribute VB_\" line"},
      {"the project as its own module", "Module=Self; P.vbp", "", "", "\"P.vbp\" has no \"Attribute VB_\" line"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir + "x" + std::to_string(++n) + "/";
    writeText(folder + "Boot.bas", "Attribute VB_Name = \"Boot\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
    if (!c.file.empty()) writeText(folder + c.file, c.text);
    writeText(folder + "P.vbp",
              "Type=Exe\r\nModule=Boot; Boot.bas\r\n" + c.line + "\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
    for (const std::string& output : {"-d=" + folder + "out", "-jar=" + folder + "p.jar"}) {
      const std::string built = buildVB6(folder + "P.vbp", output);
      EXPECT_NE(built.find("exit=2"), std::string::npos) << c.what << " " << output << "\n" << built;
      EXPECT_NE(built.find("The Visual Basic 6 project '" + folder + "P.vbp' was not built: " + c.saying),
                std::string::npos)
          << c.what << "\n" << built;
    }
    EXPECT_FALSE(fs::exists(folder + "out/Boot.class")) << c.what;
    EXPECT_FALSE(fs::exists(folder + "p.jar")) << c.what;
    // Opened as the IDE opens it, the project is there without the file, and the report names it.
    jProject* project = getProject();
    ASSERT_TRUE(project->loadProjectBySource(folder + "P.vbp")) << c.what;
    EXPECT_NE(project->getSourceFile("Boot"), nullptr) << c.what;
    EXPECT_EQ(project->conversion().failures.size(), 1u) << c.what;
    EXPECT_NE(log().find(c.saying), std::string::npos) << c.what << "\n" << log();
  }
}

// A project file that lists nothing to convert (empty, bytes of no text, or lines ended by a lone carriage
// return, which were read as one line) built a program of no code with exit status 0. A file that yields
// no project stops the build and says why; one saved with carriage returns alone is read line by line, and
// its program builds and runs.
TEST_F(VB6Import, aProjectFileThatYieldsNoProjectStopsTheBuildAndOneWithCarriageReturnsBuilds) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  std::string noise;
  for (unsigned n = 1; noise.size() < 300; n = n * 1103515245u + 12345u) noise += static_cast<char>(n >> 16);
  noise[100] = '\0';
  struct Case {
    const char* what;
    std::string vbp;
    std::string saying;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"random bytes", noise, "it holds NUL bytes"},
      {"text without files", "Type=Exe\r\nName=\"P\"\r\nVersionComments=\"none\"\r\n",
       "it lists no form, module, class or user control"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir + "n" + std::to_string(++n) + "/";
    writeText(folder + "P.vbp", c.vbp);
    for (const std::string& output : {"-d=" + folder + "out", "-jar=" + folder + "p.jar"}) {
      const std::string built = buildVB6(folder + "P.vbp", output);
      EXPECT_NE(built.find("exit=2"), std::string::npos) << c.what << " " << output << "\n" << built;
      EXPECT_NE(built.find("The Visual Basic 6 project '" + folder + "P.vbp' was not built: " + c.saying),
                std::string::npos)
          << c.what << "\n" << built;
    }
    EXPECT_FALSE(fs::exists(folder + "out/Resources.class")) << c.what;
    EXPECT_FALSE(fs::exists(folder + "p.jar")) << c.what;
  }
  const std::string folder = dir + "cr/";
  writeText(folder + "P.vbp", "Type=Exe\rModule=Boot; Boot.bas\rStartup=\"Sub Main\"\rName=\"P\"\r");
  writeText(folder + "Boot.bas", "Attribute VB_Name = \"Boot\"\rPublic Sub Main()\r"
                                 "   System.out.println(\"read line by line\")\rEnd Sub\r");
  const std::string built = buildVB6(folder + "P.vbp", "-d=" + folder + "out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  EXPECT_EQ(compilertest::run("java -Xverify:all -cp " + folder + "out:" + jar + " VBLoader; echo exit=$?"),
            "read line by line\nexit=0\n");
}

TEST_F(VB6Import, aConversionToldToStopTakesItsPictureFolderAlong) {
  const std::string sample = sampleCopy();
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    removeTemporariesOnStopSignals();
    jProject* project = getProject();
    jResource* picture = project && project->loadProjectBySource(sample + "Sample.vbp")
                             ? project->getResourceFileByKey("Main0029rGif")
                             : nullptr;
    std::string folder = picture ? fs::path(picture->FullPathName()).parent_path().string() : "";
    folder += "\n";
    if (::write(channel[1], folder.data(), folder.size()) != static_cast<ssize_t>(folder.size())) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(channel[1]);
  std::string folder;
  char c = 0;
  while (::read(channel[0], &c, 1) == 1 && c != '\n') folder += c;
  ::close(channel[0]);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(folder));
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_FALSE(fs::exists(folder)) << folder;
}

const std::string kCalculator = std::string(ZANTRO_FIXTURE_DIR) + "/calculator/";

// The form's code reaches its menus by their names, as in Visual Basic: it turns one off, unchecks one the
// form description checked, renames a member of a menu array and a menu group, and clicks a member of the
// array; the running program reads them back.
TEST_F(VB6Import, theFormsCodeReachesItsMenusByTheirNames) {
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(kCalculator + "Calculator.vbp"));
  const std::string& code = project->getSourceFile("frmCalc")->Source;
  EXPECT_EQ(code.rfind("Public mnuFile As VBMenuGroup\r\nPublic mnuSave As VBMenuItem\r\n"
                       "Public mnuRecent(0 To 1) As VBMenuItem\r\nPublic mnuExit As VBMenuItem\r\n"
                       "Public mnuView As VBMenuGroup\r\nPublic mnuDigits As VBMenuItem\r\nDim bVBMenu",
                       0),
            0u)
      << code;
  EXPECT_NE(code.find("      Set mnuDigits = Me.MenuBar.createMenu(mnuView, \"mnuDigits\", \"&Digit grouping\", True)\r\n"
                      "      mnuDigits.Checked = True\r\n"),
            std::string::npos)
      << code;
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  const std::string built = buildVB6(kCalculator + "Calculator.vbp", "-d=" + dir + "out");
  ASSERT_NE(built.find("exit=0"), std::string::npos) << built;
  if (!hasVirtualDisplay()) GTEST_SKIP() << "no virtual display";
  const std::string ran = compilertest::run("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=cmdShow "
                                            "-Dzantro.test.exit=1 -cp " + dir + "out:" + jar + " VBLoader; echo exit=$?");
  // A click on an element of a menu array raises the array's Click with the element's Index.
  EXPECT_NE(ran.find("save False, digits False, recent First Third, view Look, 42, clicked 1\n"), std::string::npos)
      << ran;
  EXPECT_NE(ran.find("exit=0"), std::string::npos) << ran;
}

// Every line the build of a converted project refuses is named in the import's report, with its file and
// line and what to write instead.
TEST_F(VB6Import, theReportNamesEveryLineTheBuildRefuses) {
  fs::copy(kCalculator, dir + "c");
  std::string vbp = readText(dir + "c/Calculator.vbp");
  vbp.insert(vbp.find("Startup="), "Module=Global; Global.bas\r\n");
  writeText(dir + "c/Calculator.vbp", vbp);
  writeText(dir + "c/frmCalc.frm", readText(dir + "c/frmCalc.frm") +
                                       "\r\nPrivate Sub cmdNum_DblClick(Index As Integer)\r\n"
                                       "   Dim I As Integer\r\n"
                                       "   cmdNum(I).Value = True\r\n"
                                       "   Unload Me\r\n"
                                       "End Sub\r\n");
  writeText(dir + "c/Global.bas", "Attribute VB_Name = \"Global\"\r\n"
                                  "Option Explicit\r\n"                                     // 2
                                  "Public Function Load(ByVal name As String) As String\r\n"  // 3
                                  "   Dim s As String * 255\r\n"                            // 4
                                  "   Dim f As Integer\r\n"                                 // 5
                                  "   f = FreeFile\r\n"                                     // 6
                                  "   Open name For Input As #f\r\n"                        // 7
                                  "   Load = Input(LOF(f), f)\r\n"                          // 8
                                  "   If EOF(f) Then Load = Load & \" \" & Date & \" \" & Time\r\n"  // 9
                                  "   Load = App.Path & Load\r\n"                           // 10
                                  "   frmAbout.Visible = True\r\n"                          // 11
                                  "End Function\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "c/Calculator.vbp"));
  const std::string report = log();
  const std::string kept = " is kept as written, and the build refuses it: ";
  const std::string javaFiles = "use Java's java.io and java.nio.file through Import";
  // The module's name is a word of the language; the lines are those of the converted sources, which
  // begin with the line break after the name.
  for (const std::string& named : {
           std::string("\"Global.bas\": \"Global\" is a word of the language and names no module, form or class; "
                       "it became \"modGlobal\""),
           "frmCalc (line 36, frmCalc.frm line 111): cmdNum(I).Value of a CommandButton" + kept +
               "call its Click procedure (cmdNum_Click(I)) instead",
           "frmCalc (line 37, frmCalc.frm line 112): Unload Me" + kept + "close the form with Me.Unload",
           "modGlobal (line 4, Global.bas line 4): a String of fixed length (String * 255)" + kept +
               "declare it As String, which holds any length, and pad it where the length matters "
               "(Left$(s & Space$(255), 255))",
           "modGlobal (line 6, Global.bas line 6): the file function FreeFile" + kept + javaFiles,
           "modGlobal (line 8, Global.bas line 8): the file function Input" + kept + javaFiles,
           "modGlobal (line 8, Global.bas line 8): the file function LOF" + kept + javaFiles,
           "modGlobal (line 9, Global.bas line 9): the file function EOF" + kept + javaFiles,
           "modGlobal (line 9, Global.bas line 9): the function Date" + kept + "write Today (the date and time of the moment)",
           "modGlobal (line 10, Global.bas line 10): App.Path (the App object)" + kept,
           "modGlobal (line 11, Global.bas line 11): frmAbout.Visible, a member of the form frmAbout named by its class" + kept +
               "the form's controls and properties belong to an object of the form: make one and use it (Dim f "
               "As New frmAbout ... f.Visible)",
       }) {
    EXPECT_NE(report.find(named), std::string::npos) << named << "\n" << report;
  }
  // Time is classic's time of day, which the build takes.
  EXPECT_EQ(report.find("the function Time"), std::string::npos) << report;
  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  // The build names a refused line; it is in the report. The line is made a remark in the Visual Basic
  // file, and the next build names the next, until the project builds.
  int refused = 0;
  for (std::string built; (built = buildVB6(dir + "c/Calculator.vbp", "-d=" + dir + "out")).find("exit=0") ==
                          std::string::npos;) {
    ASSERT_LT(++refused, 30) << built;
    const size_t at = built.find(".jsrc (line ");
    ASSERT_NE(at, std::string::npos) << built;
    const size_t name = built.rfind(' ', at) + 1;
    const std::string file = built.substr(name, at - name);
    const int line = std::atoi(built.c_str() + at + 12);
    EXPECT_NE(report.find(file + " (line " + std::to_string(line) + ", "), std::string::npos)
        << built << "\n" << report;
    const std::string text = splitVB6Lines(project->getSourceFile(file)->Source).at(line - 1);
    bool remarked = false;
    for (const char* vb6 : {"c/frmCalc.frm", "c/Global.bas"}) {
      std::string code = readText(dir + vb6);
      const size_t found = code.find("\r\n" + text + "\r\n");
      if (found == std::string::npos) continue;
      code.insert(found + 2, "'");
      writeText(dir + vb6, code);
      remarked = true;
    }
    ASSERT_TRUE(remarked) << text;
  }
  EXPECT_GE(refused, 9);
}

// A project with one construct of classic Visual Basic that the build refuses in each procedure: the
// report names each line by the converted file and line (which the build names) and by the Visual Basic
// file and line, in the build's words and with what to write; it lies beside the project as a text file.
// Built again and again, each refused line made a remark in the Visual Basic file, every line the build
// refuses is one the report named.
TEST_F(VB6Import, theReportNamesEveryLineTheBuildRefusesInTheBuildsWordsWithWhatToWrite) {
  struct Construct {
    const char* code;
    const char* advice;  // part of what to write
  };
  const Construct constructs[] = {
      {"   End", "System.exit(0)"},
      {"   Close 1", "java.io"},
      {"   Debug.Print Err.Number", "Err.getMessage()"},
      {"   Me.BackColor = RGB(1, 2, 3)", "&H00BBGGRR&"},
      {"   Me.Line (0, 0)-(10, 10)", "Shape control"},
      {"   Me.Circle (10, 10), 5", "Shape control"},
      {"   Me.Print \"x\"", "Shape control"},
      {"   Debug.Print ScaleWidth", "Me.Width"},
      {"   MousePointer = 11", "Me.setCursor"},
      {"   Screen.MousePointer = 0", "getScreenSize()"},
      {"   Debug.Print Forms.Count", "the program keeps its forms itself"},
      {"   Load Form1", "Dim f As New Form2"},
      {"   SaveSetting \"a\", \"b\", \"c\", \"d\"", "Preferences"},
      {"   PopupMenu mnuFile", "JPopupMenu"},
      {"   Select Case n\r\n   Case 1, Is > 5\r\n      Debug.Print n\r\n   End Select", "Case Is > 5"},
      {"#If Win32 Then\r\n   Debug.Print 1\r\n#End If", "take out the #If"},
      {"   Dim [My Name] As Integer", "without blanks or brackets"},
  };
  std::string form = "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"Classic\"\r\n"
                     "   Begin VB.Menu mnuFile\r\n      Caption = \"&File\"\r\n      Begin VB.Menu mnuOpen\r\n"
                     "         Caption = \"&Open\"\r\n      End\r\n   End\r\nEnd\r\n"
                     "Attribute VB_Name = \"Form1\"\r\nOption Explicit\r\n";
  std::vector<int> lines;  // the line of the Visual Basic file each construct's refused line is on
  for (size_t i = 0; i < std::size(constructs); ++i) {
    form += "Private Sub Classic" + std::to_string(i) + "(ByVal n As Integer)\r\n";
    const std::string code = constructs[i].code;
    int line = static_cast<int>(splitVB6Lines(form).size());
    // The refused line of a block is its Case or its #If.
    if (code.find("Case 1") != std::string::npos) ++line;
    lines.push_back(line);
    form += code + "\r\nEnd Sub\r\n";
  }
  writeText(dir + "k/Form1.frm", form);
  writeText(dir + "k/Classic.vbp", "Type=Exe\r\nForm=Form1.frm\r\nStartup=\"Form1\"\r\nName=\"Classic\"\r\n");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "k/Classic.vbp"));
  const std::string report = log();
  const std::vector<int> converted = [&] {
    // The converted line of each construct: the Visual Basic line's text, found in the converted source.
    std::vector<int> out;
    const std::vector<std::string> vb = splitVB6Lines(form);
    const std::vector<std::string> zan = splitVB6Lines(project->getSourceFile("Form1")->Source);
    size_t from = 0;
    for (int line : lines) {
      for (size_t k = from; k < zan.size(); ++k) {
        if (zan[k] == vb[line - 1]) {
          out.push_back(static_cast<int>(k) + 1);
          from = k + 1;
          break;
        }
      }
    }
    return out;
  }();
  ASSERT_EQ(converted.size(), lines.size()) << project->getSourceFile("Form1")->Source;
  for (size_t i = 0; i < std::size(constructs); ++i) {
    SCOPED_TRACE(constructs[i].code);
    const std::string place = "- Form1 (line " + std::to_string(converted[i]) + ", Form1.frm line " +
                              std::to_string(lines[i]) + "): the build refuses it: ";
    const size_t at = report.find(place);
    ASSERT_NE(at, std::string::npos) << place << "\n" << report;
    const std::string entry = report.substr(at, report.find(" => ", at) - at);
    EXPECT_NE(entry.find(std::string(" What to write: ")), std::string::npos) << entry;
    EXPECT_NE(entry.find(constructs[i].advice), std::string::npos) << entry;
  }
  // The report beside the project holds the same lines.
  const std::string written = readText(dir + "k/Classic.import.txt");
  EXPECT_NE(written.find("Visual Basic 6 import of \"" + dir + "k/Classic.vbp\""), std::string::npos) << written;
  for (size_t i = 0; i < std::size(constructs); ++i) {
    EXPECT_NE(written.find("\r\n- Form1 (line " + std::to_string(converted[i]) + ", Form1.frm line " +
                           std::to_string(lines[i]) + "): "),
              std::string::npos)
        << written;
  }
  EXPECT_NE(report.find("This report is also in \"" + dir + "k/Classic.import.txt\"."), std::string::npos) << report;

  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  int refused = 0;
  for (std::string built; (built = buildVB6(dir + "k/Classic.vbp", "-d=" + dir + "out")).find("exit=0") ==
                          std::string::npos;) {
    ASSERT_LT(++refused, 40) << built;
    const size_t at = built.find("Compile error in Form1.jsrc (line ");
    ASSERT_NE(at, std::string::npos) << built;
    const int line = std::atoi(built.c_str() + at + 34);
    const size_t named = report.find("- Form1 (line " + std::to_string(line) + ", Form1.frm line ");
    ASSERT_NE(named, std::string::npos) << built << "\n" << report;
    // The Visual Basic line the report names is made a remark (an #If takes its #End If along; a Case
    // gets one condition).
    const int vb6 = std::atoi(report.c_str() + report.find("Form1.frm line ", named) + 15);
    std::vector<std::string> code = splitVB6Lines(readText(dir + "k/Form1.frm"));
    ASSERT_GE(vb6, 1);
    if (code[vb6 - 1].rfind("#If", 0) == 0) code[vb6 + 1] = "'" + code[vb6 + 1];
    code[vb6 - 1] = code[vb6 - 1].rfind("   Case ", 0) == 0 ? "   Case 1" : "'" + code[vb6 - 1];
    std::string text;
    for (const std::string& l : code) text += l + "\r\n";
    writeText(dir + "k/Form1.frm", text);
  }
  EXPECT_EQ(refused, static_cast<int>(std::size(constructs)));
}

// The lines the report names by what they hold are taken out before the first build of the sweep, which
// then builds only for the others: the report is the same as when the sweep finds them all by building,
// each line named once. Among them: Declares (one continued on the next line), a block opened by a line
// the report names (its end goes unnamed), a procedure header with a refused type, a line of two
// statements, a Property Set beside its Let, and lines only the build names before and after them.
TEST_F(VB6Import, theReportNamesTheSameLinesWhetherTheSweepBuildsForTheLinesItKnowsOrNot) {
  const std::string module =
      "Attribute VB_Name = \"Api\"\r\n"
      "Option Explicit\r\n"
      "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
      "Private Declare Sub Sleep Lib \"kernel32\" _\r\n"
      "   (ByVal ms As Long)\r\n"
      "Public Declare Function GetAsyncKeyState Lib \"user32\" (ByVal k As Long) As Integer\r\n"
      "Public Sub Main()\r\n"
      "   Debug.Print ReadAll(\"x\")\r\n"
      "   End\r\n"
      "End Sub\r\n"
      "Public Function ReadAll(ByVal name As String) As String\r\n"
      "   Dim f As Integer, s As String, i As Long\r\n"
      "   Debug.Print Err.Number\r\n"
      "   f = FreeFile\r\n"
      "   Open name For Input As #f\r\n"
      "   Do While Not EOF(f)\r\n"
      "      Line Input #f, s\r\n"
      "      ReadAll = ReadAll & s & RGB(1, 2, 3)\r\n"
      "   Loop\r\n"
      "   If LOF(f) > 0 Then\r\n"
      "      Debug.Print Err.Description\r\n"
      "   End If\r\n"
      "   For i = 1 To LOF(f)\r\n"
      "      SaveSetting \"a\", \"b\", \"c\", \"d\"\r\n"
      "   Next\r\n"
      "   Close #f: Debug.Print Err.Source\r\n"
      "End Function\r\n"
      "Public Function Pick(c As Control) As Long\r\n"
      "   Pick = c.Left\r\n"
      "   Debug.Print Screen.Width\r\n"
      "End Function\r\n"
      "Public Sub Later()\r\n"
      "   Dim w As String * 4\r\n"
      "   Debug.Print Forms.Count\r\n"
      "   Dim colour As OLE_COLOR, db As Database\r\n"
      "   Dim items(3) As New Collection\r\n"
      "   Debug.Print Date\r\n"
      "   Time = Now\r\n"
      "End Sub\r\n";
  const std::string holder =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Holder\"\r\n"
      "Option Explicit\r\n"
      "Private m As Variant\r\n"
      "Public Property Let Item(ByVal v As Variant)\r\n"
      "   m = v\r\n"
      "End Property\r\n"
      "Public Property Set Item(ByVal v As Variant)\r\n"
      "   Set m = v\r\n"
      "End Property\r\n"
      "Public Property Get Item() As Variant\r\n"
      "   Item = m\r\n"
      "End Property\r\n"
      "Public Sub Clear()\r\n"
      "   Unload Me\r\n"
      "   Debug.Print App.Path\r\n"
      "   End\r\n"
      "End Sub\r\n";
  // The entries of the report of the project converted in the folder, the folder's name taken out.
  const auto entries = [&](const std::string& folder, bool given) {
    writeText(dir + folder + "/P.vbp",
              "Type=Exe\r\nModule=Api; Api.bas\r\nClass=Holder; Holder.cls\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
    writeText(dir + folder + "/Api.bas", module);
    writeText(dir + folder + "/Holder.cls", holder);
    fs::remove(dir + "build.log");
    knownLinesGiven() = given;
    EXPECT_TRUE(getProject()->loadProjectBySource(dir + folder + "/P.vbp"));
    std::vector<std::string> found;
    const std::string report = log();
    for (size_t at = report.find(" => - "); at != std::string::npos; at = report.find(" => - ", at + 1)) {
      found.push_back(report.substr(at + 6, report.find(" => ", at + 6) - at - 6));
    }
    return found;
  };
  const std::vector<std::string> built = entries("built", false);
  // What the report says the build refuses, the build does refuse.
  std::set<int> refused;
  for (const BuildRefusal& r : findBuildRefusals(*getProject())) {
    if (r.file == getProject()->getSourceFile("Api")) refused.insert(r.line);
  }
  for (const std::string& entry : built) {
    if (entry.rfind("Api (line ", 0) != 0 || entry.find(std::string(kBuildRefusesIt)) == std::string::npos) continue;
    EXPECT_TRUE(refused.count(std::atoi(entry.c_str() + 10))) << entry;
  }
  const std::vector<std::string> known = entries("known", true);
  std::string all;
  for (const std::string& entry : known) all += entry + "\n";
  SCOPED_TRACE(all);
  EXPECT_EQ(known, built);
  // Each line is named once: a line the build names is named by nothing else (what the report names
  // by what it holds may be two things of one line).
  std::map<std::string, int> entriesAt, buildsAt;
  for (const std::string& entry : known) {
    const std::string place = entry.substr(0, entry.find("): "));
    ++entriesAt[place];
    if (entry.find("): the build refuses it: ") != std::string::npos) ++buildsAt[place];
  }
  for (const auto& at : buildsAt) EXPECT_EQ(entriesAt[at.first], 1) << at.first;
  EXPECT_EQ(std::set<std::string>(known.begin(), known.end()).size(), known.size());
  // The converted module holds the continued Declare on one line.
  for (const char* named :
       {"Api (line 3, Api.bas line 3): Declare", "Api (line 4, Api.bas line 4): Declare",
        "Api (line 5, Api.bas line 6): Declare", "Api (line 8, Api.bas line 9): the build refuses it: End",
        "Api (line 12, Api.bas line 13): the build refuses it:", "Api (line 15, Api.bas line 16): the file function EOF",
        "Api (line 16, Api.bas line 17): the file statement Line Input #",
        "Api (line 17, Api.bas line 18): the build refuses it:", "Api (line 19, Api.bas line 20): the file function LOF",
        "Api (line 20, Api.bas line 21): the build refuses it:", "Api (line 23, Api.bas line 24): the build refuses it:",
        "Api (line 25, Api.bas line 26): the file statement Close", "Api (line 27, Api.bas line 28): the generic type Control",
        "Api (line 29, Api.bas line 30): the build refuses it:", "Api (line 32, Api.bas line 33): a String of fixed length",
        "Api (line 33, Api.bas line 34): the build refuses it:", "Holder (line 7, Holder.cls line 11): a Property Set",
        "Holder (line 14, Holder.cls line 18): Unload Me", "Holder (line 16, Holder.cls line 20): the build refuses it: End"}) {
    EXPECT_TRUE(std::any_of(known.begin(), known.end(), [&](const std::string& e) { return e.rfind(named, 0) == 0; }))
        << named;
  }
}

// A procedure that holds many lines the build refuses, among them lines the report names by what they hold
// (a loop's condition, a loop's bound), lines only the build names and a block If with a text that holds
// an apostrophe, and whose label On Error goes to is also a label of the next procedure, which holds a
// refused Set of a number before other refused lines: the report names each refused line once and no
// other line (no label as defined twice, no loop's end as missing). Built again and again, each refused
// line made a remark in the Visual Basic file (a loop's or an If's line loses its condition or bound
// instead), the build refuses exactly the lines the report named.
TEST_F(VB6Import, theReportNamesEachRefusedLineOfAProcedureOnceAndNoOtherLine) {
  // The lines that end in "'!" are those the build refuses.
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"Many\"\r\nEnd\r\n"
      "Attribute VB_Name = \"Form1\"\r\n"
      "Option Explicit\r\n"
      "Private Sub Form_Load()\r\n"
      "   Dim s As String, a As Integer, b As Integer, i As Integer\r\n"
      "   On Error GoTo Failed\r\n"
      "   MousePointer = 11 '!\r\n"
      "   Debug.Print ScaleWidth '!\r\n"
      "   a = 2\r\n"
      "   CurrentX = 10 '!\r\n"
      "   Debug.Print a; b '!\r\n"
      "   MsgBox s, , \"t\" '!\r\n"
      "   SaveSetting \"a\", \"b\", \"c\", \"d\" '!\r\n"
      "   s = GetSetting(\"a\", \"b\", \"c\") '!\r\n"
      "   b = Shell(\"ls\") '!\r\n"
      "   Screen.MousePointer = 0 '!\r\n"
      "   Debug.Print Forms.Count '!\r\n"
      "   Do While Not EOF(1) '!\r\n"
      "      Line Input #1, s '!\r\n"
      "      If s = \"\" Then Exit Do\r\n"
      "   Loop\r\n"
      "   For i = 1 To LOF(1) '!\r\n"
      "      If i > 2 Then Exit For\r\n"
      "      Print #1, s '!\r\n"
      "   Next\r\n"
      "   Do\r\n"
      "      Close 1 '!\r\n"
      "   Loop Until EOF(1) '!\r\n"
      "   If Screen.Width > 0 Or s = \"can't\" Then '!\r\n"
      "      s = \"a\"\r\n"
      "   Else\r\n"
      "      Close 3 '!\r\n"
      "   End If\r\n"
      "   Debug.Print Err.Number '!\r\n"
      "   If a > 1 Then\r\n"
      "      End '!\r\n"
      "   End If\r\n"
      "   Exit Sub\r\n"
      "Failed:\r\n"
      "   Debug.Print Err.Description '!\r\n"
      "End Sub\r\n"
      "Private Sub Form_Click()\r\n"
      "   Dim n As Integer\r\n"
      "   On Error GoTo Failed\r\n"
      "   Debug.Print Err.Number '!\r\n"
      "   Set n = 5 '!\r\n"
      "   Close 2 '!\r\n"
      "   Exit Sub\r\n"
      "Failed:\r\n"
      "   MsgBox \"no\"\r\n"
      "End Sub\r\n";
  std::set<int> refusedLines;  // of the Visual Basic file
  const std::vector<std::string> vb = splitVB6Lines(form);
  for (size_t n = 0; n < vb.size(); ++n) {
    if (vb[n].size() > 2 && vb[n].compare(vb[n].size() - 2, 2, "'!") == 0) refusedLines.insert(static_cast<int>(n) + 1);
  }
  ASSERT_EQ(refusedLines.size(), 24u);
  writeText(dir + "r/Form1.frm", form);
  writeText(dir + "r/P.vbp", "Type=Exe\r\nForm=Form1.frm\r\nStartup=\"Form1\"\r\nName=\"P\"\r\n");
  ASSERT_TRUE(getProject()->loadProjectBySource(dir + "r/P.vbp"));
  const std::string report = log();
  // The Visual Basic lines the report names: in the build's words, and by what they hold (which may be
  // two things of one line, but then never the build's words too).
  std::map<int, int> byTheBuild, byWhatItHolds;
  std::string entries;
  for (const auto& [line, entry] : form1Entries(report)) {
    entries += entry + "\n";
    ++(entry.find("): the build refuses it: ") != std::string::npos ? byTheBuild : byWhatItHolds)[line];
  }
  SCOPED_TRACE(entries);
  std::set<int> namedLines;
  for (const auto& [line, count] : byTheBuild) {
    namedLines.insert(line);
    EXPECT_EQ(count, 1) << "Form1.frm line " << line;
    EXPECT_FALSE(byWhatItHolds.count(line)) << "Form1.frm line " << line;
  }
  for (const auto& entry : byWhatItHolds) namedLines.insert(entry.first);
  EXPECT_EQ(namedLines, refusedLines);

  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  std::set<int> builtRefused;
  buildMendingEachRefusedLine(report, 30, [](const std::string& refused) -> std::string {
    const std::string code = refused.substr(refused.find_first_not_of(' '));
    if (code.rfind("Do ", 0) == 0 || code.rfind("Loop ", 0) == 0) return code.substr(0, code.find(' '));
    if (code.rfind("For ", 0) == 0) return "For i = 1 To 2";
    if (code.rfind("If ", 0) == 0) return "If True Then";
    return "'" + refused;
  }, builtRefused);
  EXPECT_EQ(builtRefused, refusedLines);
}

// A line may begin with a label or a line number, which the build reads past to the statement behind it:
// a procedure's End, a block's start or a refused statement behind one is read as such, and the report
// names every refused line of the procedure after it. Taken out, such a line keeps its label for the GoTo
// that names it. Each form is built again and again, each refused line mended as a user would (the
// procedure renamed, the block's condition made plain, the statement made a remark behind its label),
// until the build takes it: the build refuses just the lines the report names.
TEST_F(VB6Import, theReportReadsPastALineLabelOrNumberToTheStatementBehindIt) {
  for (const std::vector<std::string> labels : {std::vector<std::string>{"Fine1: ", "Fine2: ", "Fine3: ", "Fine4: ", "Fine5: ", "Fine6: "},
                                               std::vector<std::string>{"10 ", "20 ", "30 ", "40 ", "50 ", "60 "}}) {
    const auto label = [&](size_t i) { return labels[i - 1]; };
    const auto named = [&](size_t i) {
      std::string l = labels[i - 1];
      while (l.back() == ' ' || l.back() == ':') l.pop_back();
      return l;
    };
    SCOPED_TRACE(label(1));
    // The lines that end in "'!" are those the build refuses.
    const std::string form =
        "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"Labels\"\r\nEnd\r\n"
        "Attribute VB_Name = \"Form1\"\r\n"
        "Option Explicit\r\n"
        "Public Sub Refresh() '!\r\n"
        "   Debug.Print \"r\"\r\n" +
        label(1) + "End Sub\r\n"
        "Private Sub Form_Unload(Cancel As Integer)\r\n"
        "   Dim i As Integer\r\n"
        "   On Error GoTo " + named(5) + "\r\n" +
        label(2) + "If Screen.Width > 0 Then '!\r\n"
        "      i = 1\r\n"
        "   End If\r\n" +
        label(3) + "For i = 1 To LOF(1) '!\r\n"
        "   Next\r\n" +
        label(4) + "Do While Not EOF(1) '!\r\n"
        "   Loop\r\n" +
        label(5) + "Debug.Print Me.Name '!\r\n"
        "   End '!\r\n" +
        label(6) + "End Sub\r\n";
    std::set<int> refusedLines;  // of the Visual Basic file
    const std::vector<std::string> vb = splitVB6Lines(form);
    for (size_t n = 0; n < vb.size(); ++n) {
      if (vb[n].size() > 2 && vb[n].compare(vb[n].size() - 2, 2, "'!") == 0) refusedLines.insert(static_cast<int>(n) + 1);
    }
    ASSERT_EQ(refusedLines.size(), 6u);
    fs::remove_all(dir + "r");
    fs::remove(dir + "build.log");
    writeText(dir + "r/Form1.frm", form);
    writeText(dir + "r/P.vbp", "Type=Exe\r\nForm=Form1.frm\r\nStartup=\"Form1\"\r\nName=\"P\"\r\n");
    ASSERT_TRUE(getProject()->loadProjectBySource(dir + "r/P.vbp"));
    const std::string report = log();
    std::set<int> namedLines;
    std::string entries;
    for (const auto& [line, entry] : form1Entries(report)) {
      entries += entry + "\n";
      EXPECT_TRUE(namedLines.insert(line).second) << entry;
    }
    SCOPED_TRACE(entries);
    EXPECT_EQ(namedLines, refusedLines);

    const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
    if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
    std::set<int> builtRefused;
    buildMendingEachRefusedLine(report, 10, [&](std::string refused) {
      size_t code = refused.find_first_not_of(' ');
      for (const std::string& l : labels) {
        if (refused.compare(code, l.size(), l) == 0) code += l.size();
      }
      const std::string statement = refused.substr(code);
      refused.resize(code);
      if (statement.rfind("Public Sub Refresh", 0) == 0) return refused + "Public Sub Refreshed()";
      if (statement.rfind("If ", 0) == 0) return refused + "If True Then";
      if (statement.rfind("For ", 0) == 0) return refused + "For i = 1 To 2";
      if (statement.rfind("Do ", 0) == 0) return refused + "Do While i < 0";
      return refused + "' " + statement;
    }, builtRefused);
    if (HasFatalFailure()) return;
    EXPECT_EQ(builtRefused, refusedLines);
  }
}

// Lines the report once named that the build takes, beside lines it left unnamed, in a project of several
// files: a Database variable, a member of the start-up form named by its class (the loader's variable of
// that name), a Variant Property Set declared before its Let (the build refuses the Let), and a form whose
// Unload procedure calls a procedure with its argument in brackets and ends with End beside an Unload Me;
// a fixed-length String member of a Type, which the build refuses as it refuses the variable, is named. The report names exactly the lines the build refuses: built again and
// again, each refused line (a refused procedure whole) made a remark, the build refuses just the named ones.
TEST_F(VB6Import, theReportOfAProjectOfSeveralFilesNamesExactlyTheLinesTheBuildRefuses) {
  // The lines that end in "'!" are those the build refuses.
  const std::map<std::string, std::string> files = {
      {"Util.bas",
       "Attribute VB_Name = \"Util\"\r\nOption Explicit\r\n"
       "Public Type NOTIFYICONDATA\r\n   cbSize As Long\r\n   szTip As String * 64 '!\r\nEnd Type\r\n"
       "Public Sub Start()\r\n"
       "   Dim BDD As Database\r\n"
       "   Dim nid As NOTIFYICONDATA\r\n"
       "   Dim rs As Recordset '!\r\n"
       "   nid.cbSize = 4\r\n"
       "   nid.szTip = \"tip\" '!\r\n"
       "   frmSplash.Visible = True\r\n"
       "   frmSplash.Caption = \"x\"\r\n"
       "   fIntervallo.Show '!\r\n"
       "End Sub\r\n"
       "Public Sub UnloadAllForms(Optional FormToIgnore As String = \"\")\r\n"
       "   Debug.Print FormToIgnore\r\n"
       "End Sub\r\n"},
      {"Holder.cls",
       "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Holder\"\r\n"
       "Option Explicit\r\nPrivate m As Variant\r\n"
       "Public Property Set Item(ByVal v As Variant)\r\n   Set m = v\r\nEnd Property\r\n"
       "Public Property Let Item(ByVal v As Variant) '!\r\n   m = v\r\nEnd Property\r\n"
       "Public Property Get Item() As Variant\r\n   Item = m\r\nEnd Property\r\n"},
      {"frmSplash.frm",
       "VERSION 5.00\r\nBegin VB.Form frmSplash\r\n   Caption = \"Splash\"\r\nEnd\r\n"
       "Attribute VB_Name = \"frmSplash\"\r\nOption Explicit\r\n"
       "Private Sub Form_Load()\r\n   Me.Caption = \"s\"\r\nEnd Sub\r\n"},
      {"fIntervallo.frm",
       "VERSION 5.00\r\nBegin VB.Form fIntervallo\r\n   Caption = \"Intervallo\"\r\n"
       "   Begin VB.CommandButton cmdOk\r\n      Caption = \"OK\"\r\n   End\r\nEnd\r\n"
       "Attribute VB_Name = \"fIntervallo\"\r\nOption Explicit\r\n"
       "Private Sub cmdOk_Click()\r\n   Unload Me '!\r\nEnd Sub\r\n"
       "Private Sub Form_Unload(Cancel As Integer)\r\n   UnloadAllForms (Me.Name) '!\r\n   Unload Me '!\r\n"
       "   Set fIntervallo = Nothing '!\r\n   End '!\r\nEnd Sub\r\n"},
  };
  std::set<std::pair<std::string, int>> refusedLines;  // Visual Basic file and line
  for (const auto& [name, text] : files) {
    writeText(dir + "r/" + name, text);
    const std::vector<std::string> vb = splitVB6Lines(text);
    for (size_t n = 0; n < vb.size(); ++n) {
      if (vb[n].size() > 2 && vb[n].compare(vb[n].size() - 2, 2, "'!") == 0) refusedLines.insert({name, static_cast<int>(n) + 1});
    }
  }
  ASSERT_EQ(refusedLines.size(), 10u);
  writeText(dir + "r/P.vbp", "Type=Exe\r\nModule=Util; Util.bas\r\nClass=Holder; Holder.cls\r\nForm=frmSplash.frm\r\n"
                             "Form=fIntervallo.frm\r\nStartup=\"frmSplash\"\r\nName=\"P\"\r\n");
  ASSERT_TRUE(getProject()->loadProjectBySource(dir + "r/P.vbp"));
  const std::string report = log();
  // The Visual Basic lines the report names, each once.
  std::set<std::pair<std::string, int>> namedLines;
  std::string entries;
  for (size_t at = report.find(" => - "); at != std::string::npos; at = report.find(" => - ", at + 1)) {
    const std::string entry = report.substr(at + 6, report.find(" => ", at + 6) - at - 6);
    entries += entry + "\n";
    const size_t open = entry.find(" (line "), comma = entry.find(", "), line = entry.find(" line ", comma);
    if (open == std::string::npos || comma == std::string::npos || line == std::string::npos) continue;
    const std::string vbFile = entry.substr(comma + 2, line - comma - 2);
    EXPECT_TRUE(namedLines.insert({vbFile, std::atoi(entry.c_str() + line + 6)}).second) << entry;
  }
  SCOPED_TRACE(entries);
  EXPECT_EQ(namedLines, refusedLines);

  const std::string zantro = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  if (!fs::exists(zantro)) GTEST_SKIP() << "the program is not built";
  std::set<std::pair<std::string, int>> builtRefused;
  for (std::string built; (built = buildVB6(dir + "r/P.vbp", "-d=" + dir + "out")).find("exit=0") ==
                          std::string::npos;) {
    ASSERT_LT(builtRefused.size(), 10u) << built;
    const size_t at = built.find("Compile error in ");
    ASSERT_NE(at, std::string::npos) << built;
    const size_t dot = built.find(".jsrc (line ", at);
    ASSERT_NE(dot, std::string::npos) << built;
    const std::string file = built.substr(at + 17, dot - at - 17);
    const int line = std::atoi(built.c_str() + dot + 12);
    const size_t entry = report.find("- " + file + " (line " + std::to_string(line) + ", ");
    ASSERT_NE(entry, std::string::npos) << built;
    const size_t vbFileAt = report.find(", ", entry) + 2;
    const size_t vbLineAt = report.find(" line ", vbFileAt);
    const std::string vbFile = report.substr(vbFileAt, vbLineAt - vbFileAt);
    const int vb6 = std::atoi(report.c_str() + vbLineAt + 6);
    ASSERT_TRUE(builtRefused.insert({vbFile, vb6}).second) << built;
    std::vector<std::string> lines = splitVB6Lines(readText(dir + "r/" + vbFile));
    // A refused procedure's header goes with the procedure; any other line becomes a remark.
    const bool header = lines.at(vb6 - 1).find("Property ") != std::string::npos;
    for (size_t n = vb6 - 1; n < lines.size(); ++n) {
      const bool last = !header || lines[n].rfind("End Property", 0) == 0;
      lines[n] = "'" + lines[n];
      if (last) break;
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    writeText(dir + "r/" + vbFile, text);
  }
  EXPECT_EQ(builtRefused, refusedLines);
}

}  // namespace
}  // namespace zantro
