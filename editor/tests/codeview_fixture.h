#pragma once
// The code view inside a real main window on a small form project: Form1 with Label1, Text1 and
// Command1, a class C and a module Module1. Typing goes through QTest into the editor's viewport.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QTest>

#include <optional>
#include <string>

#include "editor/codeedit.h"
#include "editor/objectbar.h"
#include "editor/scinheader.h"
#include "ide/window/explorer.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::editor::test {

using ide::test::projectXml;
using ide::test::sourceXml;
using ide::test::waitFor;
using ide::test::writeFile;

inline std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

inline std::string control(const std::string& type, const std::string& name, const std::string& props, int top) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + props + param("Width", "100") +
         param("Height", "24") + param("Top", std::to_string(top)) + param("Left", "10") + "</Object>";
}

// A form source file with a label, a text box and a button.
inline std::string formXml(const std::string& code) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", "Form1") + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") +
         param("(Type)", "Form") + param("(Access)", "Public") + param("Caption", "Form1") + param("Index", "") +
         param("Width", "320") + param("Height", "240") + param("Top", "0") + param("Left", "0") +
         control("VB/Label", "Label1", param("Caption", "Name"), 10) +
         control("VB/TextBox", "Text1", param("Text", "Ann"), 40) +
         control("VB/CommandButton", "Command1", param("Caption", "Press"), 80) + "</SourceFile>\n";
}

class CodeViewTest : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    code_ = std::make_unique<CodeEdit>(*window_);
    window_->setViews(code_.get(), nullptr, nullptr);
  }
  void TearDown() override {
    closeProject();
    code_->setParent(nullptr);
    WindowTest::TearDown();
    code_.reset();
  }

  // Writes the form project (the class and the module get the given code) and opens it.
  void openFormProject(const std::string& formCode, const std::string& classCode, const std::string& moduleCode) {
    const auto dir = folder_ / "p";
    writeFile(dir / "Demo.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Demo") +
                                    param("Startup", "Window") + param("Compile", "Debug") +
                                    "<File Name=\"Form1.jsrc\"/><File Name=\"C.jsrc\"/><File Name=\"Module1.jsrc\"/>"
                                    "</Project>\n");
    writeFile(dir / "Form1.jsrc", formXml(formCode));
    writeFile(dir / "C.jsrc", sourceXml("C", "Class", classCode));
    writeFile(dir / "Module1.jsrc", sourceXml("Module1", "Module", moduleCode));
    ASSERT_TRUE(openProject(dir / "Demo.zan"));
  }
  jSourceFile* file(const char* name) { return getProject()->getSourceFile(name); }
  void show(jSourceFile* f) {
    window_->explorer()->setSourceFile(f);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == f; }, 2000));
    window_->SwitchView(EDITMODE_TEXT, true);
  }
  editorcontrol::Scin& scin() { return code_->scintilla(); }
  QWidget* keys() { return scin().hWndSCI()->viewport(); }
  void typeText(const char* text) { QTest::keyClicks(keys(), text); }
  // Shows the file's code in the active window with the caret at the end of its text, ready for keys.
  void showAtTheEnd(jSourceFile* f) {
    show(f);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    scin().setFocus();
    QTest::keyClick(keys(), Qt::Key_End, Qt::ControlModifier);
  }
  // Replaces the text of a line (without its line break) and puts the caret at its end.
  void setLine(int line, const std::string& text) {
    const int from = scin().getPosFromLine(line);
    scin().removeChars(from, from + scin().getLineTextLen(line) - 2);
    scin().addText(QString::fromStdString(text), from);
    scin().setSel(from + static_cast<int>(text.size()), 0);
    code_->syncText();
  }
  // Types the text and answers the list it opened (nullopt for none).
  std::optional<std::string> typeForList(const char* text) {
    std::optional<std::string> shown;
    auto connection = QObject::connect(code_.get(), &CodeEdit::listShown,
                                       [&](const QString& list) { shown = list.toStdString(); });
    typeText(text);
    waitFor([&] { return shown.has_value(); }, 3000);
    QObject::disconnect(connection);
    return shown;
  }
  // Types the text and answers the call tip it shows ("" for none).
  std::string typeForTip(const char* text) {
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    typeText(text);
    if (!waitFor([&] { return scin().isTooltipActive(); }, 3000)) return {};
    return scin().shownToolTipText().toStdString();
  }
  static bool listHas(const std::string& list, const std::string& item) {
    return (" " + list + " ").find(" " + item + " ") != std::string::npos;
  }

  std::unique_ptr<CodeEdit> code_;
};

}  // namespace zantro::editor::test
