// The code view inside a real main window on small fixture projects: document binding, the caption,
// view states, bookmarks across files, breakpoints and the debugger, the debug line, block endings,
// comments, error selection and the documentation template.
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QPainter>
#include <QPixmap>
// The component's header spells Qt's keywords plainly; the window library is built without them.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QTest>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "compiler/driver/compiler.h"
#include "designer/guimaster.h"
#include "designer/guiobject.h"
#include "designer/controltypes.h"
#include "designer/views/designerhost.h"
#include "designer/views/surface.h"
#include "designer/views/propertygrid.h"
#include "designer/views/toolbox.h"
#include "editor/codeedit.h"
#include "editor/gotodefinition.h"
#include "editor/objectbar.h"
#include "ide/window/designerview.h"
#include "editor/procedures.h"
#include "editor/scinheader.h"
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::editor {
namespace {

using editorcontrol::Scin;
using ide::test::WindowTest;
using ide::test::waitFor;
using ide::test::writeFile;
using ide::test::projectXml;
using ide::test::sourceXml;

// A debugger that is connected and answers as told, recording what it was asked.
class ScriptedDebugger : public IDebuggerLink {
 public:
  bool isConnected() override { return true; }
  bool addBreakpoint(const std::string& className, int line) override {
    calls.push_back("add " + className + " " + std::to_string(line));
    return accept;
  }
  bool removeBreakpoint(const std::string& className, int line) override {
    calls.push_back("remove " + className + " " + std::to_string(line));
    return accept;
  }
  int jvmState() override { return state; }
  std::string lastDebugClassName() override { return {}; }
  int lastDebugLine() override { return 0; }
  std::optional<std::string> valueOf(const std::string& expression) override {
    asked.push_back(expression);
    if (expression != "a5") return std::nullopt;
    return value;
  }
  int state = 0;
  bool accept = true;
  std::string value = "a5 = 5";
  std::vector<std::string> calls;
  std::vector<std::string> asked;
};

namespace fs = std::filesystem;

std::string runJavap(const fs::path& classFile) {
  std::string out;
  FILE* pipe = popen(("javap -p -cp '" + classFile.parent_path().string() + "' " + classFile.stem().string() + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string numberedLines(const std::string& prefix, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
  return text;
}

class CodeEditTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    code_ = std::make_unique<CodeEdit>(*window_);
    window_->setViews(code_.get(), nullptr, nullptr);
    code_->setUserName("dev1");
  }
  void TearDown() override {
    closeProject();
    // The window's page holds the view; it goes back to the test, which owns it.
    code_->setParent(nullptr);
    WindowTest::TearDown();
    code_.reset();
  }

  // A project "Demo" with a form Form1 and a module B.
  void openDemo(const std::string& formSource, const std::string& moduleSource) {
    writeFile(folder_ / "demo" / "Demo.zan", projectXml("Demo", {"Form1.jsrc", "B.jsrc"}));
    writeFile(folder_ / "demo" / "Form1.jsrc", sourceXml("Form1", "Module", formSource));
    writeFile(folder_ / "demo" / "B.jsrc", sourceXml("B", "Module", moduleSource));
    ASSERT_TRUE(openProject(folder_ / "demo" / "Demo.zan"));
    a_ = getProject()->getSourceFile("Form1");
    b_ = getProject()->getSourceFile("B");
    ASSERT_TRUE(a_ && b_);
  }
  void show(jSourceFile* file) {
    window_->explorer()->setSourceFile(file);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == file; }, 2000));
  }
  Scin& scin() { return code_->scintilla(); }
  void typeText(const char* text) {
    QTest::keyClicks(scin().hWndSCI()->viewport(), text);
  }

  std::unique_ptr<CodeEdit> code_;
  jSourceFile* a_ = nullptr;
  jSourceFile* b_ = nullptr;
};

TEST_F(CodeEditTest, captionNamesProjectAndFileAndSwitchingBackRestoresCaretAndFirstLine) {
  openDemo(numberedLines("a", 200), numberedLines("b", 20));
  show(a_);
  EXPECT_EQ(window_->windowTitle().toStdString(), "Zantro - Demo [Form1]");
  EXPECT_FALSE(code_->canUndo());  // loading a file is no edit
  scin().setFirstVisibileLine(120);
  scin().setSel(scin().getPosFromLine(130) + 2, 3);
  show(b_);
  EXPECT_EQ(window_->windowTitle().toStdString(), "Zantro - Demo [B]");
  EXPECT_EQ(scin().getText().toStdString(), b_->Source);
  show(a_);
  EXPECT_EQ(scin().getSelStart(), scin().getPosFromLine(130) + 2);
  EXPECT_EQ(scin().getSelEnd(), scin().getPosFromLine(130) + 5);
  EXPECT_EQ(scin().getFirstVisibileLine(), 120);
}

TEST_F(CodeEditTest, editsReachTheSourceFileAtOnceAndMarkItChanged) {
  openDemo("x = 1\r\n", "y = 2\r\n");
  show(a_);
  scin().addText("z = 3\r\n", 0);
  EXPECT_EQ(a_->Source, "z = 3\r\nx = 1\r\n");
  EXPECT_TRUE(a_->InternalChanged());
  scin().removeChars(0, 2);
  EXPECT_EQ(a_->Source, "= 3\r\nx = 1\r\n");
  // Another file shown and this one again: its text is still the document's.
  show(b_);
  show(a_);
  scin().addText("!", 1);
  EXPECT_EQ(a_->Source, "=! 3\r\nx = 1\r\n");
}

TEST_F(CodeEditTest, nextBookmarkVisitsTheRestOfTheFileThenTheNextFileThenWrapsAround) {
  openDemo(numberedLines("a", 20), numberedLines("b", 20));
  show(b_);
  scin().gotoLine(1);
  EXPECT_EQ(code_->toggleFlagCount(), 1);
  show(a_);
  scin().gotoLine(2);
  EXPECT_EQ(code_->addFlagCount(), 2);
  EXPECT_EQ(code_->addFlagCount(), 0);  // a second bookmark on the same line adds nothing
  scin().gotoLine(9);
  EXPECT_EQ(code_->addFlagCount(), 3);
  scin().gotoLine(4);

  struct Stop { jSourceFile* file; int line; };
  for (Stop expected : {Stop{a_, 9}, Stop{b_, 1}, Stop{a_, 2}}) {
    code_->gotoNextFlag();
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == expected.file; }, 2000));
    EXPECT_EQ(scin().getCurrentLine(), expected.line);
  }
  // Toggling twice leaves neither marker nor record.
  EXPECT_EQ(code_->toggleFlagCount(), -1);
  EXPECT_FALSE(scin().isFlagLine(2));
  EXPECT_EQ(getProject()->FlagListCollection().size(), 2u);
}

TEST_F(CodeEditTest, readingMarkersOfAnotherDocumentLeavesTheShownOneAlone) {
  openDemo(numberedLines("a", 40), numberedLines("b", 40));
  show(b_);
  code_->marginClick(5);
  show(a_);
  scin().setFirstVisibileLine(10);
  scin().setSel(scin().getPosFromLine(12), 4);
  code_->setCurrentDebugLine(14);
  const int firstLine = scin().getFirstVisibileLine();
  int documentChanges = 0;
  QObject::connect(&scin(), &Scin::ChangeDocument, [&](const QString&) { ++documentChanges; });

  EXPECT_EQ(b_->getBreakpoints(), std::vector<int32_t>{6});

  EXPECT_EQ(documentChanges, 0);
  EXPECT_EQ(code_->currentSourceFile(), a_);
  EXPECT_EQ(scin().getCurrentDocumentName().toStdString(), a_->NameInternal());
  EXPECT_EQ(scin().getSelStart(), scin().getPosFromLine(12));
  EXPECT_EQ(scin().getSelEnd(), scin().getPosFromLine(12) + 4);
  EXPECT_EQ(scin().getFirstVisibileLine(), firstLine);
  EXPECT_EQ(scin().getCurrentDebugLine(), 13);
}

TEST_F(CodeEditTest, aTextForAMissingDocumentLeavesTheSourceUnchanged) {
  openDemo("x = 1\r\n", "y = 2\r\n");
  show(a_);
  code_->removeDocument(b_);
  b_->setInternalChanged(false);
  EXPECT_EQ(code_->textOf(b_->NameInternal()), std::nullopt);
  b_->syncWithScintilla();
  EXPECT_EQ(b_->Source, "y = 2\r\n");
  EXPECT_FALSE(b_->InternalChanged());
}

TEST_F(CodeEditTest, reloadingADocumentEmptiesItsUndoHistory) {
  openDemo("x = 1\r\n", "y = 2\r\n");
  show(a_);
  scin().addText("changed\r\n", 0);
  ASSERT_TRUE(code_->canUndo());
  a_->Source = "reloaded\r\n";
  code_->refreshSourceFileText(a_);
  EXPECT_FALSE(code_->canUndo());
  code_->undo();
  EXPECT_EQ(scin().getText().toStdString(), "reloaded\r\n");
}

TEST_F(CodeEditTest, closingTheProjectWhileASyncIsPendingWritesIntoNoFile) {
  openDemo("x = 1\r\n", "y = 2\r\n");
  show(a_);
  scin().addText("z = 3\r\n", 0);  // arms the 15 ms synchronisation
  closeProject();
  EXPECT_EQ(code_->currentSourceFile(), nullptr);
  QTest::qWait(40);  // the synchronisation would now run; under ASan this is a use after free
  // A new project shows its first file as usual.
  openDemo("a = 1\r\n", "b = 2\r\n");
  show(b_);
  EXPECT_EQ(scin().getText().toStdString(), "b = 2\r\n");
}

TEST_F(CodeEditTest, marginClicksListBreakpointsAndTellAConnectedDebugger) {
  openDemo(numberedLines("a", 10), "y = 2\r\n");
  show(a_);
  // Not connected: the marker and the list only.
  code_->marginClick(3);
  EXPECT_TRUE(scin().isMarkLine(3));
  EXPECT_EQ(a_->getBreakpoints(), std::vector<int32_t>{4});

  ScriptedDebugger debugger;
  code_->setDebugger(&debugger);
  code_->marginClick(6);
  code_->marginClick(3);
  EXPECT_EQ(debugger.calls, (std::vector<std::string>{"add Form1 7", "remove Form1 4"}));
  EXPECT_EQ(a_->getBreakpoints(), std::vector<int32_t>{7});
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, aRefusedBreakpointChangeRevertsMarkerAndListTogether) {
  openDemo(numberedLines("a", 10), "y = 2\r\n");
  show(a_);
  code_->marginClick(2);  // set while no program runs
  ScriptedDebugger debugger;
  debugger.accept = false;
  code_->setDebugger(&debugger);

  code_->marginClick(5);  // refused add
  EXPECT_FALSE(scin().isMarkLine(5));
  EXPECT_EQ(a_->getBreakpoints(), std::vector<int32_t>{3});

  code_->marginClick(2);  // refused removal
  EXPECT_TRUE(scin().isMarkLine(2));
  EXPECT_EQ(a_->getBreakpoints(), std::vector<int32_t>{3});
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, toggleBreakpointCommandSetsARealBreakpoint) {
  openDemo(numberedLines("a", 10), "y = 2\r\n");
  show(a_);
  ScriptedDebugger debugger;
  code_->setDebugger(&debugger);
  scin().gotoLine(4);
  window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  EXPECT_TRUE(scin().isMarkLine(4));
  EXPECT_EQ(a_->getBreakpoints(), std::vector<int32_t>{5});
  EXPECT_EQ(debugger.calls, std::vector<std::string>{"add Form1 5"});
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, hoverShowsTheDebuggersValueOnlyWhileTheProgramIsSuspended) {
  openDemo(numberedLines("a", 10), "y = 2\r\n");
  show(a_);
  ScriptedDebugger debugger;
  code_->setDebugger(&debugger);
  const int pos = scin().getPosFromLine(4) + 1;  // inside "a5"
  Q_EMIT scin().DWellEvent(true, pos);
  EXPECT_FALSE(scin().isTooltipActive());  // running: no values
  debugger.state = ide::VMSuspend;
  Q_EMIT scin().DWellEvent(true, pos);
  EXPECT_TRUE(scin().isTooltipActive());
  EXPECT_EQ(scin().shownToolTipText().toStdString(), "a5 = 5");
  // Stopped again with another value: the shown tip follows.
  debugger.value = "a5 = 6";
  code_->refreshToolTip();
  EXPECT_EQ(scin().shownToolTipText().toStdString(), "a5 = 6");
  // The rest ends on the word itself: the tip stays.
  Q_EMIT scin().DWellEvent(false, pos);
  QTest::qWait(30);
  EXPECT_TRUE(scin().isTooltipActive());
  // The mouse leaves the text: hidden a few milliseconds later, not at once.
  Q_EMIT scin().DWellEvent(false, -1);
  EXPECT_TRUE(scin().isTooltipActive());
  EXPECT_TRUE(waitFor([&] { return !scin().isTooltipActive(); }, 1000));
  // Without a shown tip nothing is asked or shown.
  debugger.asked.clear();
  debugger.value = "a5 = 7";
  code_->refreshToolTip();
  EXPECT_FALSE(scin().isTooltipActive());
  EXPECT_TRUE(debugger.asked.empty());
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, hoverTipHidesAfterMovingAwayButStaysForAnUnchangedValue) {
  openDemo(numberedLines("a", 10), "y = 2\r\n");
  show(a_);
  ScriptedDebugger debugger;
  debugger.state = ide::VMSuspend;
  debugger.value = "a5: #5#";
  code_->setDebugger(&debugger);
  const int a5 = scin().getPosFromLine(4) + 1;
  Q_EMIT scin().DWellEvent(true, a5);
  ASSERT_TRUE(scin().isTooltipActive());
  ASSERT_EQ(scin().shownToolTipHighlight().WordStart, 4);  // a short value: its marked part highlighted
  // Moving on to another word starts the hide; resting on the same word with the same value (its
  // marks aside) before the tick cancels it, so the tip never flickers.
  Q_EMIT scin().DWellEvent(false, a5 + 4);  // the "5" after "="
  debugger.value = "a5: 5";
  Q_EMIT scin().DWellEvent(true, a5);
  QTest::qWait(30);
  EXPECT_TRUE(scin().isTooltipActive());
  // Kept, not shown again: the highlight of the first showing's marked part is still there.
  EXPECT_EQ(scin().shownToolTipHighlight().WordStart, 4);
  // Another line: hidden shortly after, and the same word shows again at the next rest.
  Q_EMIT scin().DWellEvent(true, scin().getPosFromLine(6) + 1);
  EXPECT_TRUE(waitFor([&] { return !scin().isTooltipActive(); }, 1000));
  Q_EMIT scin().DWellEvent(true, a5);
  EXPECT_TRUE(scin().isTooltipActive());
  // An empty answer hides the tip too.
  debugger.value = "";
  Q_EMIT scin().DWellEvent(true, a5);
  EXPECT_TRUE(waitFor([&] { return !scin().isTooltipActive(); }, 1000));
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, hoverAsksOnlyForNamesAndTakesADottedAccessAsAWhole) {
  const std::string text = "a5 = a5 + 12\r\nIf obj.a5 = \"text\" Then y = (a5*2)\r\n";
  openDemo(text, "y = 2\r\n");
  show(a_);
  ScriptedDebugger debugger;
  debugger.state = ide::VMSuspend;
  code_->setDebugger(&debugger);
  const int second = scin().getPosFromLine(1);
  struct Case {
    int pos;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {6, {"a5"}},                                                      // second "a5" of line 1
      {int(text.find("12")), {}},                                       // a number
      {second, {}},                                                     // the keyword "If"
      {second + 4, {"obj"}},                                            // "obj" of "obj.a5": the object
      {second + 7, {"obj.a5"}},                                         // "a5" of "obj.a5": the access
      {second + int(std::string("If obj.a5 = \"te").size()), {}},     // inside a string
      {second + int(std::string("If obj.a5 = \"text\" Then y = (a").size()), {"a5"}},  // bounded by "(" and "*"
  };
  for (const Case& c : cases) {
    debugger.asked.clear();
    Q_EMIT scin().DWellEvent(true, c.pos);
    EXPECT_EQ(debugger.asked, c.asked) << "at " << c.pos;
  }
  code_->setDebugger(nullptr);
}

TEST_F(CodeEditTest, debugLineScrollsAnOffscreenStopTenLinesDownAndFollowsTheRememberedLine) {
  openDemo(numberedLines("a", 300), "y = 2\r\n");
  show(a_);
  code_->setCurrentDebugLine(250);
  EXPECT_EQ(scin().getFirstVisibileLine(), 240);
  EXPECT_EQ(scin().getCurrentDebugLine(), 249);
  code_->setCurrentDebugLine(-1);
  EXPECT_EQ(scin().getCurrentDebugLine(), -1);
  EXPECT_EQ(code_->rememberedDebugLine(), -1);
}

TEST_F(CodeEditTest, enterAfterAProcedureHeaderInsertsItsEndOnlyWhenMissing) {
  struct Case {
    const char* before;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"x = 1\r\n", "Sub Foo()\r", "x = 1\r\nSub Foo()\r\n\r\nEnd Sub"},
      {"", "Function F() As Long\r", "Function F() As Long\r\n\r\nEnd Function"},
      {"", "' a sub here\r", "' a sub here\r\n"},
      {"", "WinAPI Function Beep Lib \"k\" ()\r", "WinAPI Function Beep Lib \"k\" ()\r\n"},
  };
  openDemo("", "");
  show(a_);
  for (const Case& c : cases) {
    code_->refreshSourceFileText(a_);
    scin().setText(c.before);
    scin().setCurrentPos(scin().getText().size());
    typeText(c.typed);
    QTest::qWait(40);
    EXPECT_EQ(scin().getText().toStdString(), c.expected) << c.typed;
    if (std::string(c.expected).find("End") != std::string::npos) EXPECT_EQ(scin().getCurrentLine(), scin().getLineCount() - 2);
  }
  // A header that has its end already gets nothing.
  scin().setText("Sub A()\r\nEnd Sub\r\n");
  scin().setCurrentPos(7);
  typeText("\r");
  QTest::qWait(40);
  EXPECT_EQ(scin().getText().toStdString(), "Sub A()\r\n\r\nEnd Sub\r\n");
}

TEST_F(CodeEditTest, commentMarksEveryLineAsOneUndoStepAndUncommentRemovesTheFirstMark) {
  openDemo("a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n", "");
  show(a_);
  const int s = scin().getPosFromLine(1) + 2;
  const int e = scin().getPosFromLine(3) + 3;
  scin().setSel(s, e - s);
  code_->comment();
  EXPECT_EQ(scin().getText().toStdString(), "a = 1\r\n'b = 2\r\n'c = 3\r\n'd = 4\r\n");
  EXPECT_EQ(code_->wordBySelection(), "= 2\r\n'c = 3\r\n'd =");
  code_->undo();
  EXPECT_EQ(scin().getText().toStdString(), "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n");
  scin().setText("x = 1 ' note\r\n");
  scin().setSel(0, 0);
  code_->unComment();
  EXPECT_EQ(scin().getText().toStdString(), "x = 1  note\r\n");
}

TEST_F(CodeEditTest, compileErrorWithoutPositionSelectsTheWholeLine) {
  openDemo(numberedLines("a", 10), "");
  show(a_);
  code_->setLineErr(3, 0, 0);
  EXPECT_EQ(scin().getSelStart(), scin().getPosFromLine(2));
  EXPECT_EQ(scin().getSelEnd(), scin().getPosFromLine(3));
  code_->setLineErr(0, scin().getPosFromLine(5) + 1, 2);
  EXPECT_EQ(scin().getSelStart(), scin().getPosFromLine(5) + 1);
  EXPECT_EQ(scin().getSelEnd(), scin().getPosFromLine(5) + 3);
}

TEST_F(CodeEditTest, addDocumentationWritesTheSixLinesAboveTheFunction) {
  openDemo("x = 1\r\n\r\nPublic Function Add(a As Integer, b As Integer) As Integer\r\n   Add = a + b\r\nEnd Function\r\n", "");
  show(a_);
  scin().gotoLine(1);
  code_->addDocumentation();
  const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  EXPECT_EQ(scin().getText().toStdString(),
            "x = 1\r\n\r\n' {Description}\r\n' @param a description\r\n' @param b description\r\n"
            "' @return {Description}\r\n' @since " + date + "\r\n' @author dev1\r\n"
            "Public Function Add(a As Integer, b As Integer) As Integer\r\n   Add = a + b\r\nEnd Function\r\n");
  EXPECT_EQ(code_->wordBySelection(), "{Description}");
}

TEST_F(CodeEditTest, addMethodDefinitionAppendsOnceAndFindsTheExistingHeadOtherwise) {
  openDemo("Private Sub Form_Load()\r\nEnd Sub\r\n", "");
  show(a_);
  EXPECT_TRUE(code_->addMethodDefinition("Command1", "_Click()", "Sub"));
  EXPECT_EQ(a_->Source, "Private Sub Form_Load()\r\nEnd Sub\r\n\r\nPublic Sub Command1_Click()\r\n   \r\nEnd Sub\r\n");
  EXPECT_FALSE(code_->addMethodDefinition("Command1", "_Click( )", "Sub"));
  EXPECT_FALSE(code_->addMethodDefinition("Form", "_Load()", "Sub"));
  EXPECT_EQ(scin().getCurrentLine(), 1);
}

// A window project: Form1 (a form with the command button Command1) and the module that shows it.
class ObjectBarTest : public CodeEditTest {
 protected:
  static std::string param(const std::string& name, const std::string& value) {
    return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
  }
  void openForm(const std::string& formCode) {
    const fs::path dir = folder_ / "form";
    writeFile(dir / "Designed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Designed") +
                                        param("Startup", "Window") + param("Compile", "Debug") +
                                        "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
    writeFile(dir / "Module1.jsrc",
              sourceXml("Module1", "Module",
                        "Public Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n   Form1.Show()\r\nEnd Sub\r\n"));
    writeFile(dir / "Form1.jsrc",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + formCode + "]]></Source>" +
                  param("(Name)", "Form1") + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") +
                  param("(Type)", "Form") + param("(Access)", "Public") + param("Caption", "Designed") + param("Index", "") +
                  param("Width", "320") + param("Height", "240") + param("Top", "0") + param("Left", "0") +
                  "<Object Type=\"VB/CommandButton\">" + param("(Name)", "Command1") + param("Caption", "Press") +
                  param("Width", "100") + param("Height", "30") + param("Top", "20") + param("Left", "10") +
                  "</Object></SourceFile>\n");
    ASSERT_TRUE(openProject(dir / "Designed.zan"));
    form_ = getProject()->getSourceFile("Form1");
    ASSERT_TRUE(form_);
    show(form_);
  }
  CodeEditCombo& bar() { return code_->objectBar(); }
  QStringList entries(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
  }
  // Chooses an entry as the user does (the bar's reselection timer has run first).
  void choose(QComboBox* box, const QString& text) {
    QTest::qWait(80);
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString() << " in " << entries(box).join(", ").toStdString();
    if (box->currentIndex() == i) box->setCurrentIndex(-1);
    box->setCurrentIndex(i);
    // A user's choice is also an activation (the combo box sends both).
    Q_EMIT box->activated(i);
    QApplication::processEvents();
  }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  jSourceFile* form_ = nullptr;
};

TEST_F(ObjectBarTest, theBarListsTheFormsButtonAndChoosingItsClickCreatesTheProcedureOnce) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n");
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Form");
  choose(bar().objects(), "Command1");
  const QStringList events = entries(bar().methods());
  ASSERT_TRUE(events.contains("Click()")) << events.join(", ").toStdString();
  EXPECT_EQ(bar().methods()->itemData(bar().methods()->findText("Click()"), Qt::UserRole).toInt(), CodeEditCombo::kMissing);

  choose(bar().methods(), "Click()");
  EXPECT_EQ(count(form_->Source, "Public Sub Command1_Click()\r\n"), 1u) << form_->Source;
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine()).toStdString(), "   \r\n");
  // The class model knows the procedure now: its entry is bold and goes there.
  ASSERT_TRUE(waitFor([&] {
    const int i = bar().methods()->findText("Click()");
    return i >= 0 && bar().methods()->itemData(i, Qt::UserRole).toInt() != CodeEditCombo::kMissing;
  }, 2000));
  scin().setSel(0, 0);
  choose(bar().objects(), "(General)");
  choose(bar().objects(), "Command1");
  choose(bar().methods(), "Click()");
  EXPECT_EQ(count(form_->Source, "Command1_Click"), 1u) << form_->Source;
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine() - 1).toStdString(), "Public Sub Command1_Click()\r\n");

  // Saved and built by the command-line program, the form class has exactly one such method.
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  ASSERT_TRUE(getProject()->saveProject(false));
  const fs::path out = folder_ / "out";
  const std::string command = "'" + program.string() + "' '-projectpath=" + (folder_ / "form" / "Designed.zan").string() +
                              "' '-d=" + out.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string listing = runJavap(out / "Form1.class");
  EXPECT_EQ(count(listing, "Command1_Click("), 1u) << listing;
}

// The list shows the object's first event once the object is chosen; picking that very entry (the combo
// box then reports no change of entry) makes its procedure, and the keys typed next go into its body.
TEST_F(ObjectBarTest, pickingTheEventTheListAlreadyShowsMakesItsProcedureAndTheKeysGoIntoItsBody) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n");
  window_->SwitchView(EDITMODE_TEXT, true);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  choose(bar().objects(), "Command1");
  QTest::qWait(80);
  QComboBox* methods = bar().methods();
  const int shown = methods->currentIndex();
  ASSERT_GE(shown, 0);
  const std::string entry = methods->itemText(shown).toStdString();
  ASSERT_EQ(methods->itemData(shown, Qt::UserRole).toInt(), CodeEditCombo::kMissing) << entry;
  // Opened with the keyboard and taken with Return, as a user does without the mouse.
  methods->setFocus();
  QTest::keyClick(methods, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(waitFor([&] { return methods->view()->isVisible(); }, 2000));
  QTest::keyClick(methods->view(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000))
      << "active " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
      << " popup " << (QApplication::activePopupWidget() ? "yes" : "no") << " visible " << methods->view()->isVisible();
  const std::string head = "Public Sub Command1_" + entry.substr(0, entry.find('(')) + "(";
  EXPECT_EQ(count(form_->Source, head), 1u) << form_->Source;
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, "Label1 = 2");
  ASSERT_TRUE(waitFor([&] { return form_->Source.find("Label1 = 2") != std::string::npos; }, 2000)) << form_->Source;
  const size_t at = form_->Source.find(head);
  EXPECT_NE(form_->Source.find(")\r\n   Label1 = 2\r\nEnd Sub", at), std::string::npos) << form_->Source;
  EXPECT_EQ(count(form_->Source, "Public Sub Command1_"), 1u) << form_->Source;
}

TEST_F(ObjectBarTest, caretInAnEventProcedureSelectsItsObjectAndEvent) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n\r\nPrivate Sub Command1_Click()\r\n   \r\nEnd Sub\r\n");
  // A form opens in the designer; the caret moves in the shown code.
  window_->SwitchView(EDITMODE_TEXT, true);
  QTest::qWait(80);
  scin().setSel(scin().getPosFromLine(4), 0);
  ASSERT_TRUE(waitFor([&] { return bar().objects()->currentText() == "Command1"; }, 2000));
  EXPECT_EQ(bar().objects()->currentText().toStdString(), "Command1");
  EXPECT_EQ(bar().methods()->currentText().toStdString(), "Click()");
}

TEST_F(ObjectBarTest, doubleClickOnTheButtonInTheDesignerOpensItsClickProcedureMadeOnce) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n");
  auto& designer = static_cast<ide::DesignerView&>(window_->designer());
  cGUIMaster* master = designer.host()->designerOf(form_);
  ASSERT_NE(master, nullptr);
  cGUIObject* button = nullptr;
  for (int i = 1; i <= master->getObjCount(); ++i)
    if (master->getObjByID(i) && master->getObjByID(i)->Name() == "Command1") button = master->getObjByID(i);
  ASSERT_NE(button, nullptr);
  for (int twice = 0; twice < 2; ++twice) {
    Q_EMIT designer.host()->DblKlick(button);
    QApplication::processEvents();
  }
  EXPECT_EQ(code_->currentSourceFile(), form_);
  EXPECT_EQ(count(form_->Source, "Public Sub Command1_Click()\r\n"), 1u) << form_->Source;
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine() - 1).toStdString(), "Public Sub Command1_Click()\r\n");
}

TEST_F(ObjectBarTest, aClassListsItsInitializeAndChoosingItTwiceMakesOneProcedure) {
  writeFile(folder_ / "c" / "Demo.zan", projectXml("Demo", {"C.jsrc"}));
  writeFile(folder_ / "c" / "C.jsrc", sourceXml("C", "Class", "Public Sub Foo()\r\nEnd Sub\r\n\r\nPublic Sub Do_It()\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "c" / "Demo.zan"));
  jSourceFile* c = getProject()->getSourceFile("C");
  ASSERT_TRUE(c);
  show(c);
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Class");
  // Under "(General)" procedures with "_" are left to their objects.
  const std::string general = entries(bar().methods()).join(", ").toStdString();
  EXPECT_EQ(general.rfind("(Declarations), Foo", 0), 0u) << general;
  EXPECT_EQ(general.find("Do_It"), std::string::npos) << general;
  choose(bar().objects(), "Class");
  EXPECT_EQ(entries(bar().methods()).join(", ").toStdString(), "Initialize");
  choose(bar().methods(), "Initialize");
  choose(bar().objects(), "(General)");
  choose(bar().objects(), "Class");
  choose(bar().methods(), "Initialize");
  EXPECT_EQ(count(c->Source, "Public Sub Class_Initialize()\r\n"), 1u) << c->Source;
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine() - 1).toStdString(), "Public Sub Class_Initialize()\r\n");
}

TEST_F(ObjectBarTest, aProcedureTypedByHandIsListedInBoldAfterTheNextDeclarationPass) {
  writeFile(folder_ / "h" / "Demo.zan", projectXml("Demo", {"M.jsrc"}));
  writeFile(folder_ / "h" / "M.jsrc", sourceXml("M", "Module", "Public Sub main()\r\n   \r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "h" / "Demo.zan"));
  show(getProject()->getSourceFile("M"));
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General)");  // a module has no own object
  ASSERT_FALSE(entries(bar().methods()).contains("Foo()"));
  scin().setCurrentPos(scin().getText().toUtf8().size());
  typeText("\rPublic Sub Foo()\r");
  QTest::qWait(80);
  // Typing a call in main makes the lookup behind the call tip run the declaration pass.
  scin().setCurrentPos(scin().getPosFromLine(1) + 3);
  typeText("Foo(");
  ASSERT_TRUE(waitFor([&] { return bar().methods()->findText("Foo()") >= 0; }, 3000)) << entries(bar().methods()).join(", ").toStdString();
  const int i = bar().methods()->findText("Foo()");
  EXPECT_TRUE(bar().methods()->itemData(i, Qt::FontRole).value<QFont>().bold());
  // Chosen, it goes to the head typed by hand.
  choose(bar().methods(), "Foo()");
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine() - 1).toStdString(), "Public Sub Foo()\r\n");
}

TEST_F(ObjectBarTest, aControlPlacedInTheDesignerIsListedWithItsEvents) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n");
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Form");
  auto& designer = static_cast<ide::DesignerView&>(window_->designer());
  window_->SwitchView(EDITMODE_OBJECTS, true);
  designer::DesignerHost* host = designer.host();
  ASSERT_EQ(host->globalGUIMaster(), host->designerOf(form_));
  host->setPin(findTypeIndexByJavaID("VB/CommandButton"));
  designer::DesignSurface* surface = host->getGUI();
  surface->onMouseDown(1, 0, 150, 120);
  surface->onMouseMove(1, 0, 200, 140);
  surface->onMouseUp(1, 0, 230, 150);
  // The placement runs the declaration pass, which refills the bar of the form's code.
  ASSERT_TRUE(waitFor([&] { return entries(bar().objects()).contains("Command2"); }, 3000))
      << entries(bar().objects()).join(", ").toStdString();
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Command2, Form");
  choose(bar().objects(), "Command2");
  EXPECT_TRUE(entries(bar().methods()).contains("Click()")) << entries(bar().methods()).join(", ").toStdString();
}

TEST_F(ObjectBarTest, aControlArrayListsItsEventsWithTheIndexAndKnowsTheirProceduresByIt) {
  // Two buttons named Command1 with indexes 0 and 1 form one control array.
  const fs::path dir = folder_ / "arr";
  auto button = [&](const char* index, const char* left) {
    return "<Object Type=\"VB/CommandButton\">" + param("(Name)", "Command1") + param("Index", index) +
           param("Caption", "Press") + param("Width", "100") + param("Height", "30") + param("Top", "20") +
           param("Left", left) + "</Object>";
  };
  writeFile(dir / "Demo.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Demo") +
                                  param("Startup", "Window") + "<File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(dir / "Form1.jsrc",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA["
            "Private Sub Command1_Click(Index As Integer)\r\nEnd Sub\r\n]]></Source>" +
                param("(Name)", "Form1") + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") +
                param("(Type)", "Form") + param("(Access)", "Public") + param("Caption", "Arr") + param("Index", "") +
                param("Width", "320") + param("Height", "240") + param("Top", "0") + param("Left", "0") +
                button("0", "10") + button("1", "120") + "</SourceFile>\n");
  ASSERT_TRUE(openProject(dir / "Demo.zan"));
  form_ = getProject()->getSourceFile("Form1");
  show(form_);
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Form");
  choose(bar().objects(), "Command1");
  const QStringList events = entries(bar().methods());
  const int click = bar().methods()->findText("Click(Index As Integer)");
  ASSERT_GE(click, 0) << events.join(", ").toStdString();
  // The existing procedure is found by the descriptor with the int in front: bold, at its line.
  EXPECT_EQ(bar().methods()->itemData(click, Qt::UserRole).toInt(), 0);
  EXPECT_TRUE(bar().methods()->itemData(click, Qt::FontRole).value<QFont>().bold());
  for (const QString& e : events) EXPECT_TRUE(e.startsWith("N/A") || e.contains("(Index As Integer")) << e.toStdString();
  const int other = bar().methods()->findText("GotFocus(Index As Integer)");
  ASSERT_GE(other, 0) << events.join(", ").toStdString();
  EXPECT_EQ(bar().methods()->itemData(other, Qt::UserRole).toInt(), CodeEditCombo::kMissing);
  choose(bar().methods(), "GotFocus(Index As Integer)");
  EXPECT_EQ(count(form_->Source, "Public Sub Command1_GotFocus(Index As Integer)\r\n"), 1u) << form_->Source;
}

TEST_F(ObjectBarTest, theFormObjectListsTheWindowEventsTheRuntimeRaisesNeverTheFormsOwnProcedures) {
  // The runtime raises Load, Unload and the others on a window by name; the form's own Form_Load is
  // the procedure of its entry, never an entry of "(General)".
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n\r\nPublic Sub Helper()\r\nEnd Sub\r\n");
  const std::string general = entries(bar().methods()).join(", ").toStdString();
  EXPECT_EQ(general.find("Form_Load"), std::string::npos) << general;
  EXPECT_NE(general.find("Helper()"), std::string::npos) << general;
  choose(bar().objects(), "Form");
  ASSERT_TRUE(waitFor([&] { return entries(bar().methods()).contains("Unload(Cancel As Integer)"); }, 3000))
      << entries(bar().methods()).join(", ").toStdString();
  const int load = bar().methods()->findText("Load()");
  ASSERT_GE(load, 0);
  EXPECT_TRUE(bar().methods()->itemData(load, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(bar().methods()->itemData(load, Qt::UserRole).toInt(), 0);
  for (const char* event : {"Resize()", "Click()", "KeyPress(KeyAscii As Integer)"})
    EXPECT_TRUE(entries(bar().methods()).contains(event)) << event;
  // Every entry shows its picture.
  EXPECT_FALSE(bar().methods()->itemIcon(load).isNull());
  choose(bar().methods(), "Unload(Cancel As Integer)");
  EXPECT_EQ(count(form_->Source, "Public Sub Form_Unload(Cancel As Integer)\r\n"), 1u) << form_->Source;
  EXPECT_EQ(count(form_->Source, "Sub Form_Load"), 1u) << form_->Source;
}

// Beside Load the form's entry offers the other events the running window raises: Initialize, QueryUnload
// and Paint. Each picked makes its procedure, and the built program runs them: Initialize and Load as the
// form is made, Paint as it is drawn, QueryUnload before Unload as it closes.
TEST_F(ObjectBarTest, theFormsEntryOffersInitializeQueryUnloadAndPaintWhichTheRunningFormRaises) {
  openForm("Private Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n"
           "Private Sub Form_Load()\r\n   say(\"Load\")\r\nEnd Sub\r\n");
  choose(bar().objects(), "Form");
  const QString queryUnload = "QueryUnload(Cancel As Integer, UnloadMode As Integer)";
  ASSERT_TRUE(waitFor([&] { return entries(bar().methods()).contains(queryUnload); }, 3000))
      << entries(bar().methods()).join(", ").toStdString();
  const struct {
    QString entry;
    const char* head;
    const char* body;
  } events[] = {
      {"Initialize()", "Public Sub Form_Initialize()\r\n", "say(\"Initialize\")"},
      {queryUnload, "Public Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n",
       "say(\"QueryUnload \" & UnloadMode)"},
      {"Paint()", "Public Sub Form_Paint()\r\n", "say(\"Paint\"): Me.Unload"},
      {"Unload(Cancel As Integer)", "Public Sub Form_Unload(Cancel As Integer)\r\n", "say(\"Unload\")"},
  };
  for (const auto& e : events) {
    SCOPED_TRACE(e.entry.toStdString());
    choose(bar().objects(), "Form");
    const int at = bar().methods()->findText(e.entry);
    ASSERT_GE(at, 0) << entries(bar().methods()).join(", ").toStdString();
    EXPECT_EQ(bar().methods()->itemData(at, Qt::UserRole).toInt(), CodeEditCombo::kMissing);
    EXPECT_FALSE(bar().methods()->itemIcon(at).isNull());
    choose(bar().methods(), e.entry);
    EXPECT_EQ(count(form_->Source, e.head), 1u) << form_->Source;
    typeText(e.body);
    ASSERT_TRUE(waitFor([&] { return form_->Source.find(e.body) != std::string::npos; }, 2000)) << form_->Source;
  }

  // Built by the command-line program and run: the window raises each as it is made, drawn and closed.
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  ASSERT_TRUE(getProject()->saveProject(false));
  const fs::path out = folder_ / "out";
  const std::string build = "'" + program.string() + "' '-projectpath=" + (folder_ / "form" / "Designed.zan").string() +
                            "' '-d=" + out.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << form_->Source;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const fs::path said = folder_ / "ran.txt";
  const std::string run = "timeout 120 xvfb-run -a java -Xverify:all -cp '" + out.string() + ":" + ZANTRO_PROGRAM_DIR +
                          "/Zantro.jar' Module1 >'" + said.string() + "' 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0);
  std::ifstream in(said);
  const std::string ran((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ran.find("Initialize\nLoad\nPaint\nQueryUnload 1\nUnload\n"), std::string::npos) << ran;
}

TEST_F(ObjectBarTest, theProcedureListShowsAPictureForProceduresPropertiesAndEvents) {
  openForm("Public Sub Helper()\r\nEnd Sub\r\n\r\nPublic Property Get Size() As Integer\r\nEnd Property\r\n");
  QComboBox* list = bar().methods();
  ASSERT_TRUE(waitFor([&] { return list->findText("Helper()") >= 0; }, 3000));
  const int helper = list->findText("Helper()");
  int size = -1;
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith("Size")) size = i;
  ASSERT_GE(size, 0) << entries(list).join(", ").toStdString();
  EXPECT_TRUE(list->itemIcon(0).isNull());  // (Declarations)
  EXPECT_FALSE(list->itemIcon(helper).isNull());
  EXPECT_FALSE(list->itemIcon(size).isNull());
  EXPECT_NE(list->itemIcon(helper).pixmap(16, 16).toImage(), list->itemIcon(size).pixmap(16, 16).toImage());
  choose(bar().objects(), "Command1");
  EXPECT_FALSE(list->itemIcon(list->findText("Click()")).isNull());
}

TEST_F(ObjectBarTest, modulesAndInterfacesHaveNoOwnObjectAndAClassListsItsWithEventsFields) {
  // WithEvents fields are allowed in classes only; a class lists them before its own object.
  writeFile(folder_ / "mod" / "Demo.zan", projectXml("Demo", {"M.jsrc", "I.jsrc", "C.jsrc"}));
  writeFile(folder_ / "mod" / "M.jsrc", sourceXml("M", "Module",
      "Public Sub main()\r\nEnd Sub\r\n\r\nPublic Function Twice(a As Integer) As Integer\r\n   Twice = 2 * a\r\nEnd Function\r\n"));
  writeFile(folder_ / "mod" / "I.jsrc", sourceXml("I", "Interface", "Public Sub Work()\r\nEnd Sub\r\n"));
  writeFile(folder_ / "mod" / "C.jsrc", sourceXml("C", "Class",
      "Private WithEvents tock As Timer\r\n\r\nPrivate Sub tock_Timer()\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "mod" / "Demo.zan"));
  struct Case { const char* file; const char* objects; const char* general; };
  const Case cases[] = {
      {"M", "(General)", "(Declarations), main(), Twice(a As Integer) As Integer"},
      {"I", "(General)", "(Declarations), Work()"},
      {"C", "(General), tock, Class", "(Declarations)"},
  };
  for (const Case& c : cases) {
    show(getProject()->getSourceFile(c.file));
    EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), c.objects) << c.file;
    EXPECT_EQ(entries(bar().methods()).join(", ").toStdString(), c.general) << c.file;
  }
  choose(bar().objects(), "tock");
  const int timer = bar().methods()->findText("Timer()");
  ASSERT_GE(timer, 0) << entries(bar().methods()).join(", ").toStdString();
  EXPECT_EQ(bar().methods()->itemData(timer, Qt::UserRole).toInt(), 2);
  EXPECT_TRUE(bar().methods()->itemData(timer, Qt::FontRole).value<QFont>().bold());
}

TEST_F(ObjectBarTest, followingTheCaretAndRefillingKeepTheChosenEntries) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n\r\nPublic Sub DoWork(a As Integer)\r\nEnd Sub\r\n");
  // A head with other blanks and parameter names selects the procedure entry under "(General)".
  // The bar follows on its own timer: each step waits for it (a loaded machine runs it late).
  const auto shows = [&](const char* object, const char* method) {
    return waitFor([&] { return bar().objects()->currentText() == object && bar().methods()->currentText() == method; },
                   3000);
  };
  bar().setSelection("DoWork( x   As Integer)");
  EXPECT_TRUE(shows("(General)", "DoWork(a As Integer)"));
  EXPECT_EQ(bar().objects()->currentText().toStdString(), "(General)");
  EXPECT_EQ(bar().methods()->currentText().toStdString(), "DoWork(a As Integer)");
  // An empty head (caret above every procedure) leaves the procedure entry as it was.
  bar().setSelection("");
  EXPECT_EQ(bar().methods()->currentText().toStdString(), "DoWork(a As Integer)");
  // The object part is matched without regard to case.
  bar().setSelection("COMMAND1_Click()");
  EXPECT_TRUE(shows("Command1", "Click()"));
  EXPECT_EQ(bar().objects()->currentText().toStdString(), "Command1");
  EXPECT_EQ(bar().methods()->currentText().toStdString(), "Click()");
  // A refill after a declaration pass with the same objects keeps object and procedure.
  theCompiler().PreCompile(false, 0, 3);
  QTest::qWait(80);
  EXPECT_TRUE(shows("Command1", "Click()"));
  EXPECT_EQ(bar().objects()->currentText().toStdString(), "Command1");
  EXPECT_EQ(bar().methods()->currentText().toStdString(), "Click()");
}

class GeneratedCodeTest : public ObjectBarTest {
 protected:
  // An interface IShape (a Sub, a Function, a property with Get and Let), a class Square that
  // implements it with the given code, and a module whose main prints what Square answers.
  void openShapes(const std::string& squareCode) {
    const fs::path dir = folder_ / "shapes";
    writeFile(dir / "Demo.zan", projectXml("Demo", {"IShape.jsrc", "Square.jsrc", "Main.jsrc"}));
    writeFile(dir / "IShape.jsrc", sourceXml("IShape", "Interface",
        "Public Sub Draw()\r\nEnd Sub\r\n\r\nPublic Function Area(w As Integer) As Double\r\nEnd Function\r\n\r\n"
        "Public Property Get Title() As String\r\nEnd Property\r\n\r\nPublic Property Let Title(v As String)\r\nEnd Property\r\n"));
    writeFile(dir / "Square.jsrc", sourceXml("Square", "Class", squareCode));
    writeFile(dir / "Main.jsrc", sourceXml("Main", "Module",
        "Public Sub main(ByJava args() as String)\r\n   Dim s As IShape\r\n   s = New Square\r\n   s.Draw()\r\n"
        "   System.out.println(s.Area(3))\r\nEnd Sub\r\n"));
    ASSERT_TRUE(openProject(dir / "Demo.zan"));
    square_ = getProject()->getSourceFile("Square");
    ASSERT_TRUE(square_);
  }
  // Saves the project and builds it with the command-line program into folder_/out.
  bool buildFromCommandLine() {
    const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
    if (!getProject()->saveProject(false)) return false;
    const std::string command = "'" + program.string() + "' '-projectpath=" + (folder_ / "shapes" / "Demo.zan").string() +
                                "' '-d=" + (folder_ / "out").string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  static std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
  }

  jSourceFile* square_ = nullptr;
};

TEST_F(GeneratedCodeTest, theInterfaceCheckWritesTheMissingStubsOnceAndTheProjectThenBuildsAndRuns) {
  openShapes("Implements IShape\r\n\r\nPublic Sub Draw()\r\n   System.out.println(\"draw\")\r\nEnd Sub\r\n");
  show(getProject()->getSourceFile("Main"));
  // The build asks whether the missing methods shall be written; the user agrees.
  std::vector<std::string> asked;
  classfileEnvironment().showMessage = [&](const std::string& text, int) {
    asked.push_back(text);
    return kMsgAnswerYes;
  };
  const fs::path inProcess = folder_ / "first";
  fs::create_directories(inProcess);
  EXPECT_FALSE(theCompiler().compile(*getProject(), inProcess.string() + "/", FW_WRITE_CLASS, false));
  classfileEnvironment().showMessage = nullptr;
  ASSERT_EQ(asked.size(), 1u);
  // The class's source was shown and received the three missing procedures behind the existing one.
  EXPECT_EQ(code_->currentSourceFile(), square_);
  const std::string& text = square_->Source;
  EXPECT_EQ(count(text, "Sub Draw("), 1u) << text;
  EXPECT_EQ(count(text, "Public Function Area(w As Integer) As Double\r\n   \r\nEnd Function\r\n"), 1u) << text;
  EXPECT_EQ(count(text, "Public Property Get Title() As String\r\n   \r\nEnd Property\r\n"), 1u) << text;
  EXPECT_EQ(count(text, "Public Property Let Title(v As String)\r\n   \r\nEnd Property\r\n"), 1u) << text;
  EXPECT_LT(text.find("Sub Draw("), text.find("Function Area"));
  EXPECT_LT(text.find("Function Area"), text.find("Property Get Title"));

  // Asked again, every method is there: nothing is appended.
  jClassPtr iface = getProject()->registry()->getClassByName("IShape", false, true, true, true);
  ASSERT_TRUE(iface);
  const std::string before = scin().getText().toStdString();
  EXPECT_TRUE(code_->createInterfaceMethods(iface->getMethodHive().items(), *iface));
  EXPECT_EQ(scin().getText().toStdString(), before);
  EXPECT_FALSE(code_->createInterfaceMethods({}, *iface));

  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  ASSERT_TRUE(buildFromCommandLine());
  const std::string listing = runJavap(folder_ / "out" / "Square.class");
  for (const char* member : {"public void Draw()", "public double Area(int)", "public java.lang.String Title()",
                             "public void Title(java.lang.String)"}) {
    EXPECT_EQ(count(listing, member), 1u) << member << " in " << listing;
  }
  EXPECT_NE(listing.find("implements IShape"), std::string::npos) << listing;
  const std::string output = run("java -Xverify:all -cp '" + (folder_ / "out").string() + "' Main 2>&1");
  EXPECT_EQ(output, "draw\n0.0\n");
}

TEST_F(GeneratedCodeTest, aNameWrittenInOtherCaseIsCorrectedWhileTyping) {
  writeFile(folder_ / "rs" / "Demo.zan", projectXml("Demo", {"M.jsrc"}));
  writeFile(folder_ / "rs" / "M.jsrc", sourceXml("M", "Module",
      "Public Sub DoWork(a As Integer)\r\nEnd Sub\r\n\r\nPublic Sub main()\r\n   Dim isDone As Boolean\r\n   \r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "rs" / "Demo.zan"));
  show(getProject()->getSourceFile("M"));
  struct Case { const char* typed; const char* line; };
  // A call's lookup behind the call tip, and a variable's behind the value list after "= ".
  const Case cases[] = {{"dowork(", "   DoWork(\r\n"}, {"1)\rISDONE = ", "   isDone = \r\n"}};
  scin().setCurrentPos(scin().getPosFromLine(5) + 3);
  for (const Case& c : cases) {
    typeText(c.typed);
    ASSERT_TRUE(waitFor([&] { return scin().getLineText(scin().getCurrentLine()).toStdString() == c.line; }, 3000))
        << c.typed << " gave " << scin().getLineText(scin().getCurrentLine()).toStdString();
  }
  // Direct calls: a leading "$" of a property's name is not written; offset 0 and other words stay.
  scin().setText("x = title + Titles\r\n");
  code_->replaceSense("$Title", 4);
  code_->replaceSense("Title", 0);
  code_->replaceSense("Title", 12);
  EXPECT_EQ(scin().getText().toStdString(), "x = Title + Titles\r\n");
  code_->replaceSense("Titles", 12);
  EXPECT_EQ(scin().getText().toStdString(), "x = Title + Titles\r\n");
}

TEST_F(ObjectBarTest, aWordTypedInAFormKeepsItsCaseWhenItOnlyMatchesAJavaMemberOfTheWindow) {
  // The window's Java superclasses have print(Graphics): "Print" typed capitalised is the user's word and
  // keeps its case; names of the framework are still written as declared ("me.show" becomes "Me.Show").
  openForm("Private Sub Form_Load()\r\n   \r\nEnd Sub\r\n");
  struct Case {
    const char* typed;
    const char* line;
  } cases[] = {{"Print ", "   Print \r\n"}, {"me.show(", "   Me.Show(\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int from = scin().getPosFromLine(1);
    scin().removeChars(from, from + scin().getLineTextLen(1) - 2);
    scin().addText("   ", from);
    scin().setSel(from + 3, 0);
    code_->syncText();
    QTest::keyClicks(scin().hWndSCI()->viewport(), c.typed);
    QTest::qWait(400);
    EXPECT_EQ(scin().getLineText(1).toStdString(), c.line);
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  }
}

TEST_F(ObjectBarTest, thePinShowsOnlyTheProcedureAtTheCaretUntilReleased) {
  std::string text = "Dim counter As Integer\r\n\r\nPublic Sub First()\r\n   counter = 1\r\nEnd Sub\r\n\r\n"
                     "Public Function Second(a As Integer) As Integer\r\n   counter = counter + a\r\n   Second = counter\r\n"
                     "End Function\r\n\r\nPublic Sub Third()\r\n   counter = 3\r\nEnd Sub\r\n";
  writeFile(folder_ / "pin" / "Demo.zan", projectXml("Demo", {"M.jsrc"}));
  writeFile(folder_ / "pin" / "M.jsrc", sourceXml("M", "Module", text));
  ASSERT_TRUE(openProject(folder_ / "pin" / "Demo.zan"));
  show(getProject()->getSourceFile("M"));
  window_->resize(900, 420);
  // Whether the component shows a line at all (not hidden).
  auto shown = [&](int line) { return scin().SendMsg(2228, line, 0) != 0; };
  // The caret in Second: the bar follows it, and the pin shows lines 6 to 9 only.
  scin().setSel(scin().getPosFromLine(7) + 3, 0);
  ASSERT_TRUE(waitFor([&] { return bar().methods()->currentText().startsWith("Second("); }, 2000))
      << bar().methods()->currentText().toStdString();
  EXPECT_FALSE(bar().pinned());
  bar().pinButton()->click();
  EXPECT_TRUE(bar().pinned());
  // The component never hides line 0: it is scrolled out of sight above the procedure instead.
  for (int line = 1; line < scin().getLineCount(); ++line)
    EXPECT_EQ(shown(line), line >= 6 && line <= 9) << "line " << line;
  EXPECT_FALSE(scin().isLineVisible(0));
  QTest::qWait(50);
  const QString path = QString(ZANTRO_BINARY_DIR) + "/editor-pinned-procedure.png";
  ASSERT_TRUE(window_->grab().save(path));
  // Released, everything is shown again.
  bar().pinButton()->click();
  EXPECT_FALSE(bar().pinned());
  for (int line = 0; line < scin().getLineCount(); ++line) EXPECT_TRUE(shown(line)) << "line " << line;
  // "(Declarations)" pins nothing.
  choose(bar().methods(), "(Declarations)");
  bar().pinButton()->click();
  EXPECT_FALSE(bar().pinned());
}

TEST_F(ObjectBarTest, redrawResumedRefillsTheListsAndTheLanguageKeepsTheirEntries) {
  openForm("Private Sub Form_Load()\r\nEnd Sub\r\n");
  bar().setRedraw(false);
  EXPECT_FALSE(bar().updatesEnabled());
  bar().objects()->clear();
  bar().setRedraw(true);
  EXPECT_TRUE(bar().updatesEnabled());
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Form");
  code_->setLanguage();
  EXPECT_EQ(entries(bar().objects()).join(", ").toStdString(), "(General), Command1, Form");
}

TEST(DefaultEvent, followsTheObjectsTypeAndControlArrays) {
  struct Case { const char* type; bool base; bool index; bool found; const char* object; const char* desc; };
  const Case cases[] = {
      {"CommandButton", false, false, true, "Command1", "_Click()"},
      {"CommandButton", false, true, true, "Command1", "_Click(Index As Integer)"},
      {"Timer", false, false, true, "Command1", "_Timer()"},
      {"Slider", false, false, true, "Command1", "_Change()"},
      {"Winsock", false, false, true, "Command1", "_Connect()"},
      {"CommonDialog", false, false, false, "", ""},
      {"Database", false, false, false, "", ""},
      {"Form", true, false, true, "Form", "_Load()"},
      {"MDIChild", true, false, true, "Form", "_Load()"},
      {"Applet", true, false, true, "Applet", "_Initialize()"},
      {"Usercontrol", true, false, true, "Usercontrol", "_Initialize()"},
  };
  for (const Case& c : cases) {
    const DefaultEvent e = defaultEventOf(c.type, c.base, "Command1", c.index);
    EXPECT_EQ(e.found, c.found) << c.type;
    EXPECT_EQ(e.objectName, c.object) << c.type;
    EXPECT_EQ(e.methodAndDesc, c.desc) << c.type;
  }
  // Class names of a description are written with "#" in the code.
  EXPECT_EQ(cleanMethodDesc("Fill(#r As java/awt/Rectangle#)"), "Fill(r As java#awt#Rectangle)");
}

class CompletionTest : public CodeEditTest {
 protected:
  // A class C with a public method, a public and a private field, and a module whose procedure declares
  // x As C and b As Boolean, the caret on the empty line inside it.
  void openClassProject() {
    writeFile(folder_ / "c" / "Demo.zan", projectXml("Demo", {"C.jsrc", "M.jsrc"}));
    writeFile(folder_ / "c" / "C.jsrc", sourceXml("C", "Class",
        "Public q As Integer\r\nPrivate p As Integer\r\n\r\nPublic Sub Foo()\r\nEnd Sub\r\n"));
    writeFile(folder_ / "c" / "M.jsrc", sourceXml("M", "Module",
        "Public Sub main()\r\n   Dim x As C\r\n   Dim b As Boolean\r\n   \r\nEnd Sub\r\n"));
    ASSERT_TRUE(openProject(folder_ / "c" / "Demo.zan"));
    jSourceFile* m = getProject()->getSourceFile("M");
    ASSERT_TRUE(m);
    show(m);
    scin().setCurrentPos(scin().getPosFromLine(3) + 3);
  }
  std::string typeAndWaitForList(const char* text) {
    QString shown;
    auto connection = QObject::connect(code_.get(), &CodeEdit::listShown, [&](const QString& list) { shown = list; });
    typeText(text);
    waitFor([&] { return !shown.isEmpty(); }, 3000);
    QObject::disconnect(connection);
    return shown.toStdString();
  }
};

TEST_F(CompletionTest, aDotAfterAnObjectListsItsPublicMembersWithTheirPictures) {
  openClassProject();
  const std::string list = typeAndWaitForList("x.");
  for (const char* wanted : {"Foo?2", "q?1"}) {
    EXPECT_NE((" " + list + " ").find(std::string(" ") + wanted + " "), std::string::npos) << wanted << " in " << list;
  }
  EXPECT_EQ((" " + list).find(" p?"), std::string::npos) << list;  // private fields never show
  // The class is the program's own: what every Java object has is not offered.
  for (const char* object : {"class", "equals", "getClass", "hashCode", "toString", "wait"}) {
    EXPECT_EQ((" " + list).find(std::string(" ") + object + "?"), std::string::npos) << object << " in " << list;
  }
  EXPECT_TRUE(waitFor([&] { return scin().isAutolistActive(); }, 2000));
}

TEST_F(CompletionTest, anEqualsSignAfterABooleanOffersFalseAndTrue) {
  openClassProject();
  EXPECT_EQ(typeAndWaitForList("b = "), "False?3 True?3");
}

TEST_F(CompletionTest, asAndNewOfferTypes) {
  openClassProject();
  const std::string afterAs = typeAndWaitForList("Dim y As ");
  EXPECT_EQ(afterAs.substr(0, 4), "#?7 ");
  EXPECT_NE(afterAs.find("Boolean?3"), std::string::npos);
  EXPECT_NE(afterAs.find("C?4"), std::string::npos);
  EXPECT_EQ(afterAs.find("M?"), std::string::npos);  // modules are never offered
  EXPECT_NE(afterAs.find(" java?7"), std::string::npos);  // and the packages of the class path
  typeText("C\r   y = ");
  const std::string afterNew = typeAndWaitForList("New ");
  EXPECT_NE(afterNew.find("C?4"), std::string::npos);
  EXPECT_EQ(afterNew.find("Boolean?3"), std::string::npos);
  EXPECT_NE(afterNew.find(" java?7"), std::string::npos);
}

TEST_F(CompletionTest, anOpeningParenthesisShowsOnePagePerOverloadWithTheFirstParameterHighlighted) {
  writeFile(folder_ / "t" / "Demo.zan", projectXml("Demo", {"M.jsrc"}));
  writeFile(folder_ / "t" / "M.jsrc", sourceXml("M", "Module",
      "Public Sub Foo(a As Integer)\r\nEnd Sub\r\n\r\nPublic Sub Foo(a As Integer, b As String)\r\nEnd Sub\r\n\r\n"
      "Public Sub main()\r\n   \r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "t" / "Demo.zan"));
  show(getProject()->getSourceFile("M"));
  scin().setCurrentPos(scin().getPosFromLine(7) + 3);
  typeText("Foo(");
  ASSERT_TRUE(waitFor([&] { return scin().isTooltipActive(); }, 3000));
  ASSERT_EQ(code_->lastTipPages().size(), 2);
  EXPECT_TRUE(code_->lastTipPages()[0].contains("#a As Integer#")) << code_->lastTipPages()[0].toStdString();
  EXPECT_TRUE(code_->lastTipPages()[1].contains("#b As String#")) << code_->lastTipPages()[1].toStdString();
  // The highlighted range of the shown tip is the first parameter.
  const editorcontrol::WordBounds lit = scin().shownToolTipHighlight();
  const QByteArray shown = scin().shownToolTipText().toUtf8();
  EXPECT_EQ(shown.mid(lit.WordStart, lit.WordEnd - lit.WordStart).toStdString(), "a As Integer");
}

TEST_F(CompletionTest, goToDefinitionShowsTheCalledProcedureInItsFile) {
  writeFile(folder_ / "g" / "Demo.zan", projectXml("Demo", {"C.jsrc", "M.jsrc"}));
  writeFile(folder_ / "g" / "C.jsrc", sourceXml("C", "Module", "Public x As Integer\r\n\r\nPublic Sub Work(a As Integer)\r\nEnd Sub\r\n"));
  writeFile(folder_ / "g" / "M.jsrc", sourceXml("M", "Module", "Public Sub main()\r\n   Work(1)\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "g" / "Demo.zan"));
  jSourceFile* c = getProject()->getSourceFile("C");
  show(getProject()->getSourceFile("M"));
  scin().setCurrentPos(scin().getPosFromLine(1) + 5);  // inside "Work"
  window_->execute(ide::CMD_DEFINITION);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == c; }, 3000));
  EXPECT_EQ(scin().getCurrentLine(), 2);
}

// Catches the addresses the desktop would open in a browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QStringList urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls << url.toString(QUrl::FullyEncoded); }
};

TEST_F(CompletionTest, goToDefinitionOfVariablesFieldsAndLibraryMethods) {
  writeFile(folder_ / "v" / "Demo.zan", projectXml("Demo", {"C.jsrc", "M.jsrc"}));
  writeFile(folder_ / "v" / "C.jsrc", sourceXml("C", "Class", "Public quantity As Integer\r\n\r\nPublic Sub Foo()\r\nEnd Sub\r\n"));
  writeFile(folder_ / "v" / "M.jsrc", sourceXml("M", "Module",
      "Import java#lang#StringBuilder\r\n\r\nPublic Sub main()\r\n   Dim total As Integer\r\n   Dim x As C\r\n"
      "   Dim sb As StringBuilder\r\n"
      "   total = 1\r\n   x.quantity = total\r\n   sb.setLength(2)\r\n   x.Foo\r\n   MsgBox \"hi\"\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "v" / "Demo.zan"));
  jSourceFile* m = getProject()->getSourceFile("M");
  jSourceFile* c = getProject()->getSourceFile("C");
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  struct Case {
    int line, column;        // the caret, in M
    jSourceFile* file;       // the file shown afterwards
    const char* selected;    // the selected text there ("" for a caret without selection)
    int caretLine;           // the caret line there, -1 when not checked
    const char* url;         // the documentation opened (its end for a page of the program's), "" for none
  } cases[] = {
      {6, 5, m, "total", 3, ""},     // a local variable: its declaration, name selected
      {7, 7, c, "quantity", 0, ""},  // a field of another class: that file, name selected
      {9, 6, c, "", 2, ""},          // a method of another class: the start of its first line
      {8, 8, m, "", -1,              // a method of a library class: its documentation page
       "https://docs.oracle.com/javase/8/docs/api/java/lang/StringBuilder.html#setLength-int-"},
      {10, 4, m, "", -1,             // a framework procedure: the page the build wrote for it
       "/doc/VBA/Interaction(MsgBox).html"},
      {6, 1, m, "", 6, ""},          // blanks name nothing: nothing happens
  };
  for (const Case& k : cases) {
    show(m);
    scin().setSel(scin().getPosFromLine(k.line) + k.column, 0);
    catcher.urls.clear();
    window_->execute(ide::CMD_DEFINITION);
    QTest::qWait(20);
    SCOPED_TRACE(k.line);
    EXPECT_TRUE(waitFor([&] { return code_->currentSourceFile() == k.file; }, 3000));
    const int s = scin().getSelStart(), e = scin().getSelEnd();
    EXPECT_EQ(scin().getCharsFrom(s, e - s - 1).toStdString(), e > s ? k.selected : "");
    if (k.caretLine >= 0) EXPECT_EQ(scin().getCurrentLine(), k.caretLine);
    if (*k.url == 'h') {
      EXPECT_EQ(catcher.urls, QStringList{k.url});
    } else if (*k.url) {
      ASSERT_EQ(catcher.urls.size(), 1);
      EXPECT_TRUE(catcher.urls[0].startsWith("file:///") && catcher.urls[0].endsWith(k.url)) << catcher.urls[0].toStdString();
      EXPECT_TRUE(QFileInfo::exists(QUrl(catcher.urls[0]).toLocalFile())) << catcher.urls[0].toStdString();
    } else {
      EXPECT_TRUE(catcher.urls.isEmpty()) << catcher.urls.join(" ").toStdString();
    }
  }
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("file");
}

// A project with a class raising two events, a class without events, an interface and a module with
// two overloads of Foo; every case types into a fresh line of one of them.
class ContextTest : public CompletionTest {
 protected:
  void SetUp() override {
    CompletionTest::SetUp();
    writeFile(folder_ / "x" / "Demo.zan", projectXml("Demo", {"C.jsrc", "E.jsrc", "I.jsrc", "M.jsrc"}));
    writeFile(folder_ / "x" / "C.jsrc", sourceXml("C", "Class",
        "Public Event Tick(ByVal n As Integer)\r\nPublic Event Done()\r\n\r\nPublic Sub Go()\r\n   \r\nEnd Sub\r\n"));
    writeFile(folder_ / "x" / "E.jsrc", sourceXml("E", "Class", "Public Sub Go()\r\n   \r\nEnd Sub\r\n"));
    writeFile(folder_ / "x" / "I.jsrc", sourceXml("I", "Interface", "Public Sub Run()\r\nEnd Sub\r\n"));
    writeFile(folder_ / "x" / "M.jsrc", sourceXml("M", "Module",
        "Public Sub Foo(a As Integer)\r\nEnd Sub\r\n\r\nPublic Sub Foo(a As Integer, b As String)\r\nEnd Sub\r\n\r\n"
        "Public Sub main()\r\n   \r\nEnd Sub\r\n"));
    ASSERT_TRUE(openProject(folder_ / "x" / "Demo.zan"));
  }
  // Types the text on the empty line of the file; the list the typing shows, nullopt for none.
  std::optional<std::string> listAfterTyping(const char* file, const char* text) {
    jSourceFile* f = getProject()->getSourceFile(file);
    show(f);
    const int line = std::string(file) == "M" ? 7 : std::string(file) == "C" ? 4 : 1;
    scin().setSel(scin().getPosFromLine(line) + 3, 0);
    std::optional<std::string> shown;
    auto connection = QObject::connect(code_.get(), &CodeEdit::listShown,
                                       [&](const QString& list) { shown = list.toStdString(); });
    typeText(text);
    waitFor([&] { return shown.has_value(); }, 1500);
    QObject::disconnect(connection);
    scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
    return shown;
  }
};

bool listHas(const std::string& list, const char* item) {
  return (" " + list + " ").find(std::string(" ") + item + " ") != std::string::npos;
}

TEST_F(ContextTest, classPathEventAndInterfaceListsOfTheirContexts) {
  struct Case {
    const char* file;
    const char* typed;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"M", "import ", {"java?7", "javax?7"}, {"META-INF?7", "C?4"}},       // top-level packages
      {"M", "Dim y As java#", {"lang?7", "util?7"}, {"java?7"}},           // the package before "#"
      {"M", "Dim z As java#util#", {"ArrayList?4", "concurrent?7"}, {"lang?7"}},
      {"M", "Import #", {"C?4", "E?4", "I?4", "M?4"}, {"java?7"}},          // after a blank: every class
      {"C", "RaiseEvent ", {"Tick?2", "Done?2"}, {"Go?2"}},                 // the class's events
      {"C", "Implements ", {"I?5", "java?7", "META-INF?7"}, {"C?5", "E?5"}},  // interfaces and packages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> list = listAfterTyping(c.file, c.typed);
    ASSERT_TRUE(list.has_value());
    for (const char* item : c.present) EXPECT_TRUE(listHas(*list, item)) << item << " in " << *list;
    for (const char* item : c.absent) EXPECT_FALSE(listHas(*list, item)) << item << " in " << *list;
    EXPECT_EQ(list->find('$'), std::string::npos) << *list;
  }
  // The "java" path lists every package of java once, whichever entries hold it.
  const std::string java = *listAfterTyping("M", "Dim v As java#");
  EXPECT_EQ(java.find("lang?7"), java.rfind("lang?7"));
  // A class without events still gets its (empty) list; inside a string "#" opens nothing.
  EXPECT_EQ(listAfterTyping("E", "RaiseEvent "), std::optional<std::string>(""));
  EXPECT_EQ(listAfterTyping("M", "Dim t = \"a#"), std::nullopt);
}

// Typing each key as a person does: the key's analysis runs and a list it asks for opens before the
// next key, which then meets that list.
TEST_F(ContextTest, typingLeavesTheTypedTextAsItIsUnlessAListItemWasChosen) {
  show(getProject()->getSourceFile("M"));
  struct Case {
    const char* typed;  // on the empty line of main
    const char* text;   // what the line then holds
  } cases[] = {
      {"Open \"a.txt\" For Output As #f", "Open \"a.txt\" For Output As #f"},  // no list after "As " takes "#"
      {"Print #f, \"x\"", "Print #f, \"x\""},                                  // no class list after " #"
      {"d = #1/2/2000#", "d = #1/2/2000#"},                                      // a date literal
      {"w = (#12:30:00 AM#)", "w = (#12:30:00 AM#)"},
      {"x = 1.5# * 2#", "x = 1.5# * 2#"},                                        // numbers' types
      {"Dim w As Date = #", "Dim w As Date = #"},
      {"Dim y As java#ut#", "Dim y As java#util#"},  // a list the user typed into still completes
      {"Dim z As Stri,", "Dim z As String,"},
  };
  const QString original = scin().getText();
  QWidget* keys = scin().hWndSCI()->viewport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scin().setText(original);
    code_->syncText();
    scin().setSel(scin().getPosFromLine(7) + 3, 0);
    for (const char* k = c.typed; *k; ++k) {
      QTest::keyClicks(keys, QString(QChar(*k)));
      QTest::qWait(70);
    }
    EXPECT_EQ(scin().getLineText(7).toStdString(), std::string("   ") + c.text + "\r\n");
    scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
  }
  scin().setText(original);
  code_->syncText();
}

TEST_F(ContextTest, anExplicitRequestListsMembersAfterADotElsePackagesAndStatics) {
  show(getProject()->getSourceFile("M"));
  struct Case {
    const char* line;  // the empty line of main becomes this, the caret at its end
    const char* present;
    const char* absent;
  } cases[] = {
      {"   Dim c As New C\r\n   c.G", "Go?2", "java?7"},  // members of c, whatever is typed of the name
      {"   Go", "java?7", "Go?2"},                       // no object: packages and global statics
      {"   abcdefghijklmnopq", "java?7", "Go?2"},        // a word of 15 or more: never a member list
  };
  const QString original = scin().getText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const int from = scin().getPosFromLine(7);
    scin().removeChars(from, from + scin().getLineTextLen(7) - 2);
    scin().addText(c.line, from);
    scin().setSel(from + static_cast<int>(std::string(c.line).size()), 0);
    code_->syncText();
    std::optional<std::string> shown;
    auto connection = QObject::connect(code_.get(), &CodeEdit::listShown,
                                       [&](const QString& list) { shown = list.toStdString(); });
    scin().requestAutoCompletion();
    waitFor([&] { return shown.has_value(); }, 1500);
    QObject::disconnect(connection);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(listHas(*shown, c.present)) << *shown;
    EXPECT_FALSE(listHas(*shown, c.absent)) << *shown;
    scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
    scin().setText(original);
    code_->syncText();
  }
}

TEST_F(ContextTest, tipsAfterACommaAndAfterABlankFollowTheArgument) {
  struct Case {
    const char* typed;
    int page;                // the overload shown
    const char* highlighted; // its highlighted parameter
  } cases[] = {
      {"Foo(1,", 1, "b As String"},   // the second argument: the overload with two parameters
      {"Foo ", 0, "a As Integer"},    // a call without parentheses: its first parameter
      {"Foo(", 0, "a As Integer"},
      {"Foo(Foo(1,", 1, "b As String"},  // the innermost call holds the caret
      {"Foo 1,", 1, "b As String"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    show(getProject()->getSourceFile("M"));
    scin().setSel(scin().getPosFromLine(7) + 3, 0);
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    typeText(c.typed);
    ASSERT_TRUE(waitFor([&] { return scin().isTooltipActive(); }, 3000));
    const QByteArray shown = scin().shownToolTipText().toUtf8();
    const editorcontrol::WordBounds lit = scin().shownToolTipHighlight();
    EXPECT_EQ(shown.mid(lit.WordStart, lit.WordEnd - lit.WordStart).toStdString(), c.highlighted) << shown.toStdString();
    ASSERT_EQ(code_->lastTipPages().size(), 2);
    EXPECT_TRUE(shown.contains(code_->lastTipPages()[c.page].split('#').first().toUtf8()));
    EXPECT_EQ(shown.contains("b As String"), c.page == 1) << shown.toStdString();
    // The line goes back to empty for the next case.
    const int from = scin().getPosFromLine(7);
    scin().removeChars(from, from + scin().getLineTextLen(7) - 2);
    scin().addText("   ", from);
    code_->syncText();
  }
}

TEST_F(ContextTest, insideAnArrayIndexListTheTipNamesTheIndexesUpToTheCurrentOne) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* highlighted;
  } cases[] = {
      {"g(", "g (Index)", "Index"},                       // an opening parenthesis: one generic index
      {"g(1,", "g (Index1, Index2)", "Index2"},           // the second dimension
      {"g(1, 2,", "g (Index1, Index2, Index3)", "Index3"},
  };
  show(getProject()->getSourceFile("M"));
  const QString original = scin().getText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int from = scin().getPosFromLine(7);
    scin().removeChars(from, from + scin().getLineTextLen(7) - 2);
    scin().addText("   Dim g(3, 4, 5) As Integer\r\n   ", from);
    scin().setSel(scin().getPosFromLine(8) + 3, 0);
    code_->syncText();
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    typeText(c.typed);
    ASSERT_TRUE(waitFor([&] { return scin().isTooltipActive(); }, 3000));
    // One page (the control puts its page counter in front of it).
    const QByteArray shown = scin().shownToolTipText().toUtf8();
    EXPECT_TRUE(shown.endsWith(QByteArray(" ") + c.shown)) << shown.toStdString();
    const editorcontrol::WordBounds lit = scin().shownToolTipHighlight();
    EXPECT_EQ(shown.mid(lit.WordStart, lit.WordEnd - lit.WordStart).toStdString(), c.highlighted);
    EXPECT_EQ(code_->lastTipPages().size(), 1);
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    scin().setText(original);
    code_->syncText();
  }
}

TEST_F(CompletionTest, theAnalysisWritesNoClassFileAndTheBuildAfterItStillRuns) {
  openClassProject();
  typeAndWaitForList("x.");
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) EXPECT_NE(entry.path().extension(), ".class");
  scin().addText("Foo\r\n", scin().getCurrentPos());
  code_->syncText();
  const fs::path out = folder_ / "out";
  fs::create_directories(out);
  ASSERT_TRUE(theCompiler().compile(*getProject(), out.string() + "/", FW_WRITE_CLASS, false));
  const std::string listing = runJavap(out / "C.class");
  EXPECT_NE(listing.find("public void Foo()"), std::string::npos) << listing;
}

TEST_F(CompletionTest, pictureOfTheCodeViewWithTheMemberListOpen) {
  openClassProject();
  window_->resize(900, 560);
  typeAndWaitForList("x.");
  ASSERT_TRUE(waitFor([&] { return scin().isAutolistActive(); }, 2000));
  QTest::qWait(100);
  // The list is a window of its own: it is painted onto the picture of the main window where it stands.
  QPixmap picture = window_->grab();
  QPainter painter(&picture);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window_.get() || !top->isVisible()) continue;
    painter.drawPixmap(window_->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), top->grab());
  }
  painter.end();
  const QString path = QString(ZANTRO_BINARY_DIR) + "/editor-completion.png";
  ASSERT_TRUE(picture.save(path));
  EXPECT_GT(picture.width(), 0);
}

TEST(ProcedureHeadKey, dropsAccessWordsBlanksParameterNamesAndQualifiers) {
  struct Case { const char* line; const char* key; };
  const Case cases[] = {
      {"Public Sub Form_Load()", "subform_load()"},
      {"Private Sub Form_Load( )\r\n", "subform_load()"},
      {"Sub Command1_Click(Index As Integer)", "subcommand1_click(asinteger)"},
      {"Friend Function Sum(a As java#lang#Long) As Long", "functionsum(aslong)aslong"},
      {"x = 1", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(procedureHeadKey(c.line), c.key) << c.line;
  EXPECT_EQ(procedureHeaderOf("Private Sub Command1_Click() ' the button"), "Command1_Click()");
  EXPECT_EQ(procedureHeaderOf("Public Property Get Caption() As String"), "[PROPERTY] Caption() As String");
  EXPECT_EQ(procedureHeaderOf("Friend Function Sum(a As Long) As Long ' adds"), "Sum(a As Long) As Long");
}

}  // namespace
}  // namespace zantro::editor

#include "codeedit_test.moc"
