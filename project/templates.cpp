// New source files with free names, and the five project templates.
#include <string>
#include <vector>

#include "project/project.h"

namespace zantro {
namespace {

// Each line is followed by CR LF; every text starts with an empty line.
std::string joinLines(const std::vector<std::string>& lines) {
  // An empty string in the list gives a blank line: {"a", ""} becomes CR LF, "a", CR LF, CR LF.
  std::string text = "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string consoleText() {
  return joinLines({"Public Sub main(ByJava args() as String)", "   Dim myArgs() As String", "   myArgs = args",
                    "   ' [Your Source]", "", "End Sub"});
}

}  // namespace

// The name serves as both variable and class in the generated text ("Public Form1 as New Form1"),
// so it must be the name the form really got, not the base it was asked for. Unlike the other text
// builders here it has external linkage.
std::string formStarterSource(const std::string& form) {
  return joinLines({"Public " + form + " as New " + form, "", "Public Sub main(ByJava args() as String)",
                    "   Dim myArgs() As String", "   myArgs = args", "   " + form + ".SetDefaultClose()",
                    "   " + form + ".Show()", "End Sub"});
}

namespace {

// Both windows are declared as module variables, but main shows only the MDI form.
std::string mdiMainText(const std::string& mdi, const std::string& child) {
  return joinLines({"Public " + mdi + " as New " + mdi, "Public " + child + " as New " + child, "",
                    "Public Sub main(ByJava args() as String)", "   Dim myArgs() As String", "   myArgs = args",
                    "   " + mdi + ".SetDefaultClose()", "   " + mdi + ".Show()", "End Sub"});
}

// The applet viewer's size and visibility lines name Applet1 whatever the applet is called.
std::string appletMainText(const std::string& applet) {
  return joinLines({"Public " + applet + " as New " + applet,
                    "Public AppletViewer as New JFrame(\"AppletViewer\")", "",
                    "Public Sub main(ByJava args() as String)", "   Dim myArgs() As String", "   myArgs = args",
                    "   Call AppletViewer.add(" + applet + ")", "   Call Applet1.setVisible(True)",
                    "   Call AppletViewer.setSize(Applet1.Width + 100, Applet1.Height + 150)",
                    "   Call AppletViewer.setLocation(300, 150)", "   AppletViewer.Show()",
                    "   AppletViewer.setDefaultCloseOperation( AppletViewer.EXIT_ON_CLOSE )",
                    "   " + applet + ".init()", "End Sub"});
}

std::string componentText() {
  return joinLines({"Private Sub Class_Initialize()", "   ' [Your Source] ...", "", "End Sub"});
}

// The highest number tried for a free name before giving up.
constexpr int kMaxNameNumber = 32767;

}  // namespace

// Tries base followed by n, n + 1 and so on, and returns an empty string when nothing up to
// kMaxNameNumber is free. With base "Form" and n = 1 the candidates are Form1, Form2, Form3.
std::string jProject::findFreeName(const std::string& base, int n, bool checkWithoutNumber) {
  if (checkWithoutNumber && isNameFree(base)) return base;
  if (n < 1) n = 1;
  // The bare name counts as the first, so numbering goes on from 2: Form, Form2, Form3.
  if (checkWithoutNumber && n < 2) n = 2;
  for (; n <= kMaxNameNumber; ++n) {
    std::string candidate = base + std::to_string(n);
    if (isNameFree(candidate)) return candidate;
  }
  return {};
}

// The common path of every create method below. The file is built completely before addSourceFile,
// so both nullptr returns leave the project's list of files as it was and simply drop the new
// object. Callers have to check for nullptr before using the name.
std::shared_ptr<jSourceFile> jProject::createItem(SourceFileTypes type, const std::string& base,
                                                  const std::string& source, bool checkWithoutNumber) {
  auto file = std::make_shared<jSourceFile>(this);
  file->setTyp(type);
  std::string name = findFreeName(base, 1, checkWithoutNumber);
  if (name.empty()) return nullptr;
  file->setName(name);
  // setName returns nothing, so reading the name back is how a refusal is noticed.
  if (file->Name() != name) return nullptr;  // refused: not an identifier
  file->Source = source;
  file->finalSourceFile();
  // A new file has nothing on disk yet: it must be written on the next save.
  file->setInternalChanged(true);
  addSourceFile(file, true);
  const SourceFileKind* kind = sourceFileKind(type);
  // Creating a window type such as a form switches the project's Startup to "Window". An MDI child
  // or a component leaves the property as it is. The kind is tested first because sourceFileKind
  // gives nullptr for a value outside its table.
  if (kind && kind->window && type != GUIClassFileMDIChild && type != GUIClassFileComponent) {
    props_.setValue("Startup", "Window");
  }
  refreshGUI(true);
  projectServices().window->showSourceFile(file.get());
  return file;
}

// The create methods take source before base, while createItem takes base before source. Both are
// strings, so a swapped pair would still compile.
std::shared_ptr<jSourceFile> jProject::createModule(const std::string& source, const std::string& base, bool check) {
  return createItem(StaticClassFile, base, source, check);
}
std::shared_ptr<jSourceFile> jProject::createClass(const std::string& source, const std::string& base, bool check) {
  return createItem(ClassFile, base, source, check);
}
// The bare name is not tried here, so the first interface is IClass1 if that is free.
std::shared_ptr<jSourceFile> jProject::createInterface() { return createItem(InterfaceClass, "IClass", "", false); }
std::shared_ptr<jSourceFile> jProject::createForm(const std::string& source, const std::string& base, bool check) {
  return createItem(GUIClassFile, base, source, check);
}
std::shared_ptr<jSourceFile> jProject::createDialog(const std::string& source, const std::string& base, bool check) {
  return createItem(GUIClassFileDialog, base, source, check);
}
// A project gets at most one MDI form through this method: a second request returns nullptr and
// creates nothing.
std::shared_ptr<jSourceFile> jProject::createMDIForm(const std::string& source, const std::string& base, bool check) {
  if (isMDIFormInProject()) return nullptr;
  return createItem(GUIClassFileMDI, base, source, check);
}
std::shared_ptr<jSourceFile> jProject::createMDIChild(const std::string& source, const std::string& base,
                                                      bool check) {
  return createItem(GUIClassFileMDIChild, base, source, check);
}
std::shared_ptr<jSourceFile> jProject::createApplet() { return createItem(GUIClassFileApplet, "Applet", "", false); }
std::shared_ptr<jSourceFile> jProject::createComponent(const std::string& source, const std::string& base,
                                                       bool check) {
  return createItem(GUIClassFileComponent, base, source, check);
}

// Goes by each file's type, not its name.
bool jProject::isMDIFormInProject() {
  for (const auto& file : sourceFiles_) {
    if (file->Typ() == GUIClassFileMDI) return true;
  }
  return false;
}

// The result is nullptr when the module could not be created; finishProjectLoad runs either way,
// after the item is in place.
std::shared_ptr<jSourceFile> jProject::createConsole() {
  auto module = createModule(consoleText(), "Module", false);
  finishProjectLoad();
  return module;
}

void jProject::createFormProject() {
  auto form = createForm("", "Form", false);
  if (form) createModule(formStarterSource(form->Name()), "Module", false);
  // createItem showed the module last, so the form is shown again to end up in front.
  if (form) projectServices().window->showSourceFile(form.get());
  finishProjectLoad();
}

void jProject::createMDIProject() {
  auto mdi = createMDIForm("", "MDIForm", false);
  auto child = createMDIChild("", "MDIChild", false);
  // The main module names both windows, so it is written only when both exist.
  if (mdi && child) createModule(mdiMainText(mdi->Name(), child->Name()), "Module", false);
  if (child) projectServices().window->showSourceFile(child.get());
  finishProjectLoad();
}

void jProject::createAppletProject() {
  auto applet = createApplet();
  if (applet) {
    createModule(appletMainText(applet->Name()), "Module", false);
    // Takes the name the applet was really given, which depends on what was free.
    MainApplet = applet->Name();
    projectServices().window->showSourceFile(applet.get());
  }
  finishProjectLoad();
}

void jProject::createComponentProject() {
  // The starting item is a plain class, not a GUIClassFileComponent, and no main module is added.
  auto component = createClass(componentText(), "Class", false);
  if (component) projectServices().window->showSourceFile(component.get());
  finishProjectLoad();
}

}  // namespace zantro
