#pragma once
// Code for designed windows (forms, dialogs, MDI forms and children, applets, user controls): one
// private field per control (one per control array) and, in the class's field initialiser initVars,
// the code that constructs every control, sets its designed properties, puts it into its container,
// fills control arrays and finally calls the framework's "fireLoaded" (a form of thousands of controls
// continues in private methods initVars2, initVars3, ..., each called from initVars in turn, so that no
// method outgrows the 64 KB of code a method holds). Per object, in designer order with timers last:
//   new + constructor + store; non-deferred setters; "add" to the container; Left/Top/Visible.
// Events reach the form's handler procedures ("Command1_Click") through the framework, which binds
// every control field to its form when fireLoaded runs (a timer as it is made, so that it holds its
// events until the window's Load has ended).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/class.h"
#include "classfile/method.h"
#include "compiler/translator/translator.h"

namespace zantro {

class cGUIMaster;
class cGUIObject;
class jSourceFile;

// Properties set only once the control is in its container ("Left", "Top", "Visible"; exact case).
bool isDeferredGUIProperty(std::string_view name);

// The objects in generation order: the designer's order, every "Timer" moved behind the others.
std::vector<cGUIObject*> collectTimerObjects(const std::vector<std::shared_ptr<cGUIObject>>& objects);

class jFormCodeGenerator {
 public:
  explicit jFormCodeGenerator(jExpression& ex) : ex_(ex) {}

  // Declares the fields of every designed object of the form and, unless codeAssist, emits their
  // construction into initVars followed by fireLoaded. Diagnostics go to the class's source reader.
  void createAllGUIObject(cSrcHandler& Handler, cGUIMaster& GuiMaster, bool codeAssist);

 private:
  void declareGUIObject(cSrcHandler& Handler, cGUIObject& object, jMethod& initVars, cGUIMaster& master,
                        bool codeAssist);
  void emitGUIPropertyValue(cSrcHandler& H, jClass& objClass, const std::string& propName, cGUIObject& object);
  void emitSetOwner(cSrcHandler& H, jClass& connector, const ReturnFindVar& ref);
  void emitBind(cSrcHandler& H, jClass& cls, const ReturnFindVar& ref, const std::string& name, int32_t index);
  void emitAdd(cSrcHandler& Handler, cSrcHandler& H, cGUIObject& object, const ReturnFindVar& ref);

  jExpression& ex_;
};

// A designed property's text as the build gives it to a setter that takes neither a text nor an object: a
// Boolean as -1 or 0, a number as a decimal or the grid's hexadecimal "&H…&" (a colour of 32 bits is the
// negative Integer the designer reads it as); 0 for an empty text (never set). The fault says why the text
// is no value of a Boolean or a number ("no number", "neither True nor False"); "" when it is one. The one
// reading of such a value, for the build and for the check of a project as it opens.
struct DesignedValue {
  double number = 0;
  std::string fault;
};
DesignedValue readDesignedValue(const std::string& text, JVariableTypes type);
// The designed properties of a window-kind file whose values are no values of their kind, each as
// `Object.Property holds "text", which is no number`.
std::vector<std::string> designedValuesOfNoKind(jSourceFile& file);

// The declaration pass's entry for one window-kind source file: reads its designed objects from the
// file's document and generates them into the file's class.
void createDesignedFormCode(jExpression& ex, cSrcHandler& Handler, jSourceFile& SourceFile, bool codeAssist);

}  // namespace zantro
