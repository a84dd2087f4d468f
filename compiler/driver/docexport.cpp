#include "compiler/driver/docexport.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "classfile/method.h"
#include "classfile/registry.h"
#include "classfile/variable.h"
#include "compiler/context/context.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/outputchecks.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "project/project.h"

namespace zantro {

namespace {

// One row per basic type: its display name, and the framework array class of an array of it.
struct DocTypeRow {
  JVariableTypes type;
  const char* scalar;
  const char* array;
};

constexpr DocTypeRow kDocTypes[] = {
    {JChar, "char", "VBA.VBArrayChar"},
    {JInteger, "int", "VBA.VBArrayInteger"},
    {JBoolean, "bool", "VBA.VBArrayBoolean"},
    {JSingle, "float", "VBA.VBArraySingle"},
    {JLong, "long", "VBA.VBArrayLong"},
    {JCurrency, "long", "VBA.VBArrayLong"},
    {JByte, "byte", "VBA.VBArrayByte"},
    {JDouble, "double", "VBA.VBArrayDouble"},
    {JString, "java.lang.String", "VBA.VBArrayString"},
    {JDate, "java.util.Date", "VBA.VBArrayDate"},
    {JVariant, "VBA.VBVariant", "VBA.VBArrayVariant"},
    {JVOID, "void", "void"},
};

std::string dotted(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '.';
  }
  return name;
}

const char* attributeText(jAttributeTypes attribute) {
  switch (attribute) {
    case JPublic:
      return "public";
    case JPrivate:
      return "private";
    case JFriend:
      return "friend";
    case JFinal:
      return "final";
    default:
      return "unknown";
  }
}

const char* boolText(bool value) { return value ? "true" : "false"; }

// The source file a project class was declared from; nullptr for a class without one.
jSourceFile* sourceFileOf(jClass& cls) {
  jProject* project = getProject();
  if (!cls.Owner || !project) return nullptr;
  return project->getSourceFile(cls.Owner->Name());
}

const char* classVisibility(jClass& cls) {
  if (!cls.Owner) return "public";
  jSourceFile* file = sourceFileOf(cls);
  if (!file) return "unknown";
  switch (file->Access()) {
    case PublicClass:
      return "public";
    case PrivateClass:
      return "private";
    case FriendClass:
      return "friend";
  }
  return "unknown";
}

}  // namespace

std::string getDocTypeName(jVariable& variable, bool full) {
  JVariableTypes type = variable.Typ();
  if (type == JObject) {
    jClassPtr ref = variable.objRefClass();
    if (!ref) return "";
    return full ? dotted(ref->CPName()) : ref->CPNameSimple();
  }
  bool isArray = variable.iAryDim() >= 0;
  for (const DocTypeRow& row : kDocTypes) {
    if (row.type == type) return isArray ? row.array : row.scalar;
  }
  return "";
}

pugi::xml_node writeDocParam(pugi::xml_node params, jVariable& variable) {
  pugi::xml_node param = params.append_child("param");
  param.append_attribute("name") = variable.CPName().c_str();
  param.append_attribute("fulltype") = getDocTypeName(variable, true).c_str();
  param.append_attribute("type") = getDocTypeName(variable, false).c_str();
  return param;
}

pugi::xml_node writeDocField(pugi::xml_node fields, jVariable& variable, jClass& documented) {
  jClassPtr owner = variable.OwnerClass();
  // An inherited field belongs to another class: its declared access is that class's business.
  const char* visibility = !owner || owner.get() != &documented ? "unknown" : attributeText(variable.myAttribute);
  pugi::xml_node field = fields.append_child("field");
  field.append_attribute("static") = boolText(variable.bStatic);
  field.append_attribute("visibility") = visibility;
  field.append_attribute("fulltype") = getDocTypeName(variable, true).c_str();
  field.append_attribute("type") = getDocTypeName(variable, false).c_str();
  field.append_attribute("name") = variable.CPName().c_str();
  return field;
}

pugi::xml_node writeDocMethod(pugi::xml_node methods, jMethod& method, jClass& documented) {
  // Event handlers and similar plumbing (Form_Load, Command1_Click) are not part of the public face.
  if (method.CPName().find('_') != std::string::npos) return {};
  jClassPtr owner = method.OwnerClass();
  bool ownerIsControl = owner && owner->isZantroControl();
  std::string ownerName = owner ? owner->CPName() : std::string();
  if (!isListedMethod(documented.isZantroControl(), ownerIsControl, ownerName, method.CPName(), method.CPDesc()))
    return {};
  const char* visibility = owner ? attributeText(method.myAttribute) : "unknown";
  pugi::xml_node element;
  if (method.isConstructor) {
    element = methods.append_child("constructor");
    element.append_attribute("visibility") = visibility;
    element.append_attribute("name") = method.CPName().c_str();
  } else {
    jVariablePtr result = method.myReturnValue();
    element = methods.append_child("method");
    element.append_attribute("static") = boolText(method.bStatic);
    element.append_attribute("visibility") = visibility;
    element.append_attribute("name") = method.CPName().c_str();
    element.append_attribute("type") = result ? getDocTypeName(*result, false).c_str() : "";
    element.append_attribute("fulltype") = result ? getDocTypeName(*result, true).c_str() : "";
  }
  pugi::xml_node params = element.append_child("params");
  // Slot 1 of an instance method is the object itself.
  for (size_t i = method.bStatic ? 1 : 2; i <= method.getVarCount(); ++i) {
    jVariablePtr var = method.getVar(i);
    if (var && !var->bHilfsVariable) writeDocParam(params, *var);
  }
  return element;
}

pugi::xml_node writeDocClass(pugi::xml_node root, jClass& cls, std::string& error) {
  // Only classes in a namespace are documented: those are the ones other programs can import.
  if (cls.PackageName(true).empty()) return {};
  jClassPtr super = cls.SuperClass();
  if (!super) {
    error = "The super class of '" + cls.CPName() + "' is unknown: " + cls.SuperClassName();
    return {};
  }
  pugi::xml_node element = root.append_child("class");
  element.append_attribute("superclass") = super->CPNameSimple().c_str();
  element.append_attribute("visibility") = classVisibility(cls);
  element.append_attribute("superclassfulltype") = dotted(super->CPName()).c_str();
  element.append_attribute("fulltype") = dotted(cls.CPName()).c_str();
  element.append_attribute("type") = cls.CPNameSimple().c_str();
  element.append_attribute("package") = cls.PackageName(false).c_str();

  pugi::xml_node fields = element.append_child("fields");
  cls.ImportSuperFields();  // inherited public fields are part of the class's face
  for (const jVariablePtr& field : cls.getFieldHive().items()) {
    if (field && !field->bHilfsVariable && field->myAttribute == JPublic) writeDocField(fields, *field, cls);
  }
  pugi::xml_node methods = element.append_child("methods");
  for (const jMethodPtr& method : cls.getMethodHiveSimple()) {
    if (method && method->myAttribute == JPublic) writeDocMethod(methods, *method, cls);
  }
  return element;
}

bool compileToDocumentationExt(jCompiler& compiler, const std::string& sPath, std::string& error,
                               bool* compileError, bool* refused) {
  error.clear();
  if (compileError) *compileError = false;
  if (refused) *refused = false;
  if (sPath.empty()) {
    error = "No documentation file given.";
    return false;
  }
  // The output is claimed as every build claims its own, unless the caller claimed it first.
  struct OwnClaim {
    jCompiler& compiler;
    bool own = false;
    ~OwnClaim() {
      if (own) compiler.releaseOutput();
    }
  } claim{compiler};
  if (!compiler.outputClaimed(sPath, FW_WRITE_DOC)) {
    error = compiler.claimOutput(sPath, FW_WRITE_DOC);
    if (refused) *refused = compiler.outputRefused();
    if (!error.empty()) return false;
    claim.own = true;
  }
  if (jProject* project = getProject()) {
    error = outputFilesRefusal(*project, sPath, FW_WRITE_DOC);
    if (refused) *refused = !error.empty();
    if (!error.empty()) return false;
  }
  // As for a jar: a name that ends in a slash or names a folder is no file to write the pages into.
  const std::string target = toDiskPath(sPath);
  std::error_code ec;
  if (target.back() == '/' || std::filesystem::is_directory(target, ec)) {
    error = "The output '" + sPath + "' is no file name.";
    return false;
  }
  // Every source is declared afresh: the documentation must not depend on what an earlier pass kept.
  compiler.PreCompile(true);
  // Declarations that do not compile (a missing End Sub, an unknown parameter type) would be documented
  // half or wrong: the first error is the answer instead.
  if (jProject* project = getProject()) {
    for (int i = 1; i <= project->getSourceFileCount(); ++i) {
      jSourceFile* file = project->getSourceFileIDX(i);
      cSrcHandler* context = file ? compiler.contextOf(*file) : nullptr;
      if (!context || !context->src || context->src->sFirstErr.empty()) continue;
      error = context->src->sFirstErr;
      if (compileError) *compileError = true;
      return false;
    }
  }
  jClassRegistry* registry = currentRegistry();
  if (!registry) {
    error = "No project is open.";
    return false;
  }
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("zantro");
  for (const jClassPtr& cls : registry->getProjectClasses().items()) {
    if (!cls || cls->bEventConnecterClass) continue;
    writeDocClass(root, *cls, error);
    if (!error.empty()) return false;
  }
  std::ostringstream text;
  doc.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string written = text.str();
  std::string why;
  if (!writeFileText(target, written, &why)) {
    error = "The documentation '" + sPath + "' could not be written" + (why.empty() ? "." : ": " + why);
    return false;
  }
  return true;
}

}  // namespace zantro
