// The declaration pass: the classes of every source, their members and class-level statements, before any body is compiled.
#include "compiler/driver/compiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classfile/code.h"
#include "classfile/environment.h"
#include "classfile/filequeue.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/keywords.h"
#include "compiler/context/opcodes.h"
#include "compiler/context/source.h"
#include "compiler/driver/constantcycles.h"
#include "compiler/driver/eventdispatch.h"
#include "compiler/driver/formcode.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/framework.h"
#include "compiler/translator/classicstatements.h"
#include "compiler/translator/events.h"
#include "compiler/driver/package.h"
#include "compiler/driver/resourceenum.h"
#include "compiler/driver/workerprocesses.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"
#include "project/project.h"
#include "project/safe_names.h"
#include "project/services.h"

#include "compiler/driver/driverinternal.h"

namespace zantro {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------------
// The declaration pass
// ---------------------------------------------------------------------------------------------------

void jCompiler::releaseLink(SourceFileLink& link) {
  // The file's context refers back to the link: cut that cycle, so the old context, its reader and its
  // tokens go as soon as the classes of the old declaration go.
  if (link.context) {
    link.context->SourceFile.reset();
    link.context->src.reset();
  }
  link.context.reset();
}

bool jCompiler::giveTextBack(SourceFileLink& link, jSourceFile& file) {
  if (!link.textInReader) return true;
  link.textInReader = false;
  if (link.context && link.context->src) {
    file.Source = link.context->src->sourceText();
    return true;
  }
  // The reader went after its bodies were compiled: the build that ended the process was over.
  bCompileError = true;
  showMessage("Internal Error: the source '" + file.getFilename() + "' was declared again after its build.",
              MB_ICONCRITICAL);
  return false;
}

void jCompiler::forgetRemovedSources(jProject& project) {
  std::set<jSourceFile*> present;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) present.insert(project.getSourceFileIDX(i));
  for (auto it = links_.begin(); it != links_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    releaseLink(*it->second);
    it = links_.erase(it);
  }
}

namespace {

// A package ("a/b/") the Java class library holds classes in belongs to one of the runtime's modules:
// the JVM looks for its classes in that module only, so a class of the project there is never found
// ("javax.swing", "org.w3c.dom"). The JVM tells packages apart by letter case; the tree does not.
bool isClassLibraryPackage(const std::string& package) {
  jProject* project = getProject();
  if (!project || package.empty()) return false;
  zClassPathHandler& classPath = project->ClassPathHandler();
  zClasspath* library = classPath.getClasspath(classPath.runtimeLibraryPath());
  zClassPathItem* root = library ? library->getFirstItem() : nullptr;
  zClassPathItem* folder = root ? root->getHiveItemByName(package, false) : nullptr;
  if (folder && folder->getFileCount() > 0 && folder->getFilePath(1).starts_with(package)) return true;
  // The JDK's other modules ("sun.misc" of jdk.unsupported, "jdk.jfr") are in the JVM's boot layer as
  // well, but their classes are not part of the library the build reads.
  static std::string listedFor;
  static std::unordered_set<std::string> others;
  if (listedFor != classPath.runtimeLibraryPath()) {
    listedFor = classPath.runtimeLibraryPath();
    const std::vector<std::string> listed = platform::otherModulePackages(listedFor);
    others = std::unordered_set<std::string>(listed.begin(), listed.end());
  }
  return others.count(package) != 0;
}

// A class the build cannot make: the name of the generated class of resources, a value or keyword of the
// language (a class Nothing or a module Empty could never be named), or a class in a package of the Java
// class library (the JVM refuses to define any class in "java" or below it).
bool reportReservedClassName(jSourceFile& file, cSrc& src) {
  const std::string package = file.PackageName();
  if (package.empty() && equalsNoCase(file.Name(), jProject::ResourceDeployEnum)) {
    src.pushErr("GLOBAL::RESERVED_CLASS_NAME", file.Name());
    return true;
  }
  const std::string& name = file.Name();
  const VBKeywords code = keywordCode(name);
  if (const ReservedName reserved = reservedName(code == BK_UNDEFINED ? -1 : code, name); reserved != ReservedName::None) {
    src.pushErr(reserved == ReservedName::Value ? "GLOBAL::RESERVED_NAME" : "GLOBAL::RESERVED_KEYWORD", name);
    return true;
  }
  if (equalsNoCase(package.substr(0, 5), "java/") || isClassLibraryPackage(package)) {
    src.pushErr("GLOBAL::RESERVED_PACKAGE", replaceAll(package.substr(0, package.size() - 1), "/", "."));
    return true;
  }
  return false;
}

// Every level of base classes gives a class one more inherited set of field initialisers, named one
// letter longer than the level above: a chain of thousands of classes took minutes and gigabytes to
// declare. The JVM's class loader, which loads a class's base classes first, one inside the other, runs
// out of stack at about 170 levels with its default settings. Class hierarchies that people write are a
// few levels deep.
constexpr int kMaxBaseClassLevels = 100;

bool baseClassesTooDeep(jClass& cls) {
  int levels = 0;
  for (jClassPtr level = cls.SuperClass(); level; level = level->SuperClass()) {
    if (++levels > kMaxBaseClassLevels) return true;
  }
  return false;
}

// The record a member of a record holds by value (made by the record's constructor), also as the
// elements of an array declared with its bounds (each element is made with it): none for arrays without
// bounds, other objects and static members.
jClass* heldRecord(const jVariablePtr& member) {
  if (!member || member->bStatic || (member->iAryDim() >= 0 && !member->bFixedBounds) || member->Typ() != JObject)
    return nullptr;
  jClassPtr held = member->objRefClass();
  return held && held->bTypeClass ? held.get() : nullptr;
}

// The package part of an internal class name ("java/lang" of "java/lang/String").
std::string packageOf(const std::string& className) {
  const size_t slash = className.rfind('/');
  return slash == std::string::npos ? std::string() : className.substr(0, slash);
}

}  // namespace

void jCompiler::declareSourceClass(jSourceFile& SourceFile, int32_t SetWatchPos, int32_t SetWatchTolerance) {
  auto link = std::make_shared<SourceFileLink>(SourceFile);
  link->context = std::make_shared<cSrcHandler>();
  if (auto old = links_.find(&SourceFile); old != links_.end()) {
    // (A link of a file that is gone may be found under the address of a new one: the file names its own.)
    if (SourceFile.Handler == old->second.get() && !giveTextBack(*old->second, SourceFile)) return;
    releaseLink(*old->second);
  }
  links_[&SourceFile] = link;
  SourceFile.Handler = link.get();
  jClassPtr cls = link->context->setHandler_SourceFile(link);
  cSrc& src = *link->context->src;
  if (readersTakeTexts_ && !SourceFile.Source.empty()) {
    // Nothing edits or saves the file in a build that ends the process: the reader keeps the text
    // itself, so the text is held once, and goes with the reader once the bodies are compiled.
    src.takeSource(std::move(SourceFile.Source), SourceFile.getFilename(), SetWatchPos, SetWatchTolerance);
    SourceFile.Source.clear();
    link->textInReader = true;
  } else {
    src.setSource(SourceFile.Source, SourceFile.getFilename(), SetWatchPos, SetWatchTolerance);
  }
  if (!cls) {
    showMessage("Internal Error: Handler.Class == NULL", MB_ICONCRITICAL);
    return;
  }
  cls->bStatic = SourceFile.Typ() == StaticClassFile;
  cls->bInterface = SourceFile.Typ() == InterfaceClass;
  src.getNextLine(true);
  if (reportReservedClassName(SourceFile, src)) return;
  jClassPtr super = cls->SuperClass();
  if (!super) {
    src.pushErr("GLOBAL::MISSING_BASECLASS_UNKNOWN");
  } else if (super->bInterface) {
    src.pushErr("GLOBAL::UNEXPECTED_BASECLASS_INTERFACE");
  } else if (super == cls) {
    src.pushErr("GLOBAL::UNEXPECTED_BASECLASS_ITSELF");
  } else if (baseClassesTooDeep(*cls)) {
    src.pushErr("GLOBAL::BASECLASS_TOO_DEEP", std::to_string(kMaxBaseClassLevels));
  } else if (super->bFinal) {
    src.pushErr("GLOBAL::UNEXPECTED_BASECLASS_FINAL", super->CPName());
  } else if (!super->bPublic && packageOf(super->CPName()) != packageOf(cls->CPName())) {
    src.pushErr("GLOBAL::UNEXPECTED_BASECLASS_HIDDEN", super->CPName());
  }
}

void jCompiler::scanClassLines(jSourceFile& SourceFile) {
  cSrcHandler* context = contextOf(SourceFile);
  if (!context || !context->src) return;
  int64_t start = nowMs();
  cSrc& src = *context->src;
  while (!src.eof()) {
    stepClassLine(*context);
    src.getNextLine(true);
  }
  buildTimings().ParseSourceTime += nowMs() - start;
}

void jCompiler::createResourceEnum(bool WithoutCaching) {
  jClassRegistry* registry = currentRegistry();
  if (!registry) return;
  if (!WithoutCaching && resourceEnum_ && resourceEnum_->Compiled) {
    registry->addClass(resourceEnum_, false, true);
    resourceEnum_->ResetFrameworkClass();
    return;
  }
  resourceEnum_ = creator_->createEnumClass(JPublic, jProject::ResourceDeployEnum);
  addResourceMembers(resourceEnum_);
  jMethodPtr clinit = resourceEnum_->getInitStaticVarsMethod();
  cSrcHandler* init = clinit ? zantro::contextOf(*clinit) : nullptr;
  if (!init) return;
  jProject* project = getProject();
  if (project) {
    for (const auto& resource : project->getResources()) {
      if (!resource) continue;
      init->addHandler();
      auto field = std::make_shared<jVariable>();
      field->setCPName(resource->Key());
      field->bConst = true;
      field->setTyp(JObject);
      field->setRefClass(resourceEnum_->hash());
      field->myAttribute = JPublic;
      field->setOwner(resourceEnum_->hash());
      field->bStatic = true;
      resourceEnum_->addVariable(field);
      JVarType pathType = expression_->myPush.pushString(*init, resource->DeployPath());
      MethodParam arg{init->getAsm(), pathType};
      init->removeHandler();
      expression_->myMetCall.createInstance(*init, {arg}, resourceEnum_, true);
      expression_->myAssign.assignToStaticField(*init, field);
    }
  }
  init->addOpCode(RETURNJ);
}

namespace {

// Whether the class-level line declares constants ("Const", "Private Const", "Public Const" ...).
bool declaresConstant(cSrc& src, const std::string& lineIndex) {
  src.setLineIndex(std::stoi(lineIndex));
  src.getNextLine(false);
  const int32_t first = src.getKeyWord();
  if (first == BK_CONST) return true;
  const bool access = first == BK_PRIVATE || first == BK_PUBLIC || first == BK_GLOBAL || first == BK_FRIEND;
  return access && src.getKeyWordByOffset(1) == BK_CONST;
}

}  // namespace

// An interface holds only procedures for its classes to give (its class file has no fields nor the code
// that would set them): a variable or constant of one is refused saying what to write. Classic's interface
// class holds Public variables, which its classes give as a pair of property procedures.
void jCompiler::refuseInterfaceField(cSrcHandler& context, bool isConst) {
  cSrc& src = *context.src;
  jClassPtr cls = context.Class();
  if (!cls || src.getWordEOW()) return;
  const std::string name(src.getWrittenWord());
  if (isConst) {
    src.pushErr("GLOBAL::CONSTANT_IN_INTERFACE", cls->CPNameSimple(), name);
    return;
  }
  std::string type = "Variant";
  for (int32_t at = 1; !src.getWordEOWByOffset(at); ++at) {
    if (src.getKeyWordByOffset(at) == BK_V_COMMA) break;
    if (src.getKeyWordByOffset(at) != BK_AS) continue;
    if (src.getKeyWordByOffset(at + 1) == BK_NEW) ++at;
    if (!src.getWordEOWByOffset(at + 1)) type = std::string(src.getWrittenWord(at + 1));
    break;
  }
  src.pushErr("GLOBAL::VARIABLE_IN_INTERFACE", cls->CPNameSimple(), name, type);
}

void jCompiler::declareClassLine(cSrcHandler& context, const std::string& lineIndex) {
  cSrc& src = *context.src;
  src.setLineIndex(std::stoi(lineIndex));
  src.getNextLine(false);
  jAttributeTypes attribute = JNothing;
  bool isStatic = false;
  bool isConst = false;
  switch (src.getKeyWord()) {
    case BK_PRIVATE:
    case BK_DIM:
      attribute = JPrivate;
      break;
    case BK_PUBLIC:
    case BK_GLOBAL:
      attribute = JPublic;
      break;
    case BK_STATIC:
      attribute = JPrivate;
      isStatic = true;
      break;
    case BK_CONST:
      attribute = JPrivate;
      isConst = true;
      break;
    case BK_IMPELENTS:
      src.reduceWord();
      creator_->createInterfaces(context);
      return;
    default:
      return;
  }
  // The first word was the access word (or Static/Const itself): Static and Const may follow it.
  if (src.getKeyWord() != BK_STATIC && src.getKeyWord() != BK_CONST) src.reduceWord();
  else src.reduceWord();
  if (src.getKeyWord() == BK_STATIC) {
    isStatic = true;
    src.reduceWord();
  }
  if (src.getKeyWord() == BK_CONST) {
    isConst = true;
    src.reduceWord();
  }
  if (jClassPtr cls = context.Class(); cls && cls->bInterface) {
    refuseInterfaceField(context, isConst);
    return;
  }
  creator_->createVariable(context, attribute, isStatic, isConst, false);
  if (src.getWordEOW()) return;
  const classic::StatementEndRefusal classicWords = classic::statementEndRefusalAt(src);
  if (!classicWords.key.empty()) src.pushErr(classicWords.key, classicWords.param);
  else src.pushErr("GLOBAL::EXPECTED_INSTRUCTIONEND");
}

jSourceFile* jCompiler::sourceOfClass(const jClassPtr& cls) const {
  if (!cls) return nullptr;
  const jClassSource* owner = cls->Owner.get();
  if (!owner) {
    if (auto* context = dynamic_cast<cSrcHandler*>(cls->Handler.get())) owner = context->SourceFile.get();
  }
  auto* link = dynamic_cast<const SourceFileLink*>(owner);
  if (!link) return nullptr;
  // Only the file's current declaration counts: a class of an older one belongs to no source any more.
  auto it = links_.find(link->filePointer());
  return it != links_.end() && it->second.get() == link ? it->first : nullptr;
}

std::vector<jSourceFile*> jCompiler::sourcesToDeclare(jProject& project, bool WithoutCaching) {
  const int count = project.getSourceFileCount();
  std::set<jSourceFile*> changed;
  for (int i = 1; i <= count; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (!file) continue;
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    // A class declared for the editor's analysis holds no constant-pool entries: a build declares it anew.
    const bool analysed = !DebugMode && analysisDeclared_.count(file) != 0;
    if (WithoutCaching || file->NotInCache() || !cls || cls->NotInCache || analysed) changed.insert(file);
  }
  jClassRegistry* registry = currentRegistry();
  std::vector<jClassPtr> classes = registry ? registry->getProjectClasses().items() : std::vector<jClassPtr>{};
  if (changed.size() >= static_cast<size_t>(count)) {
    std::vector<jSourceFile*> all;
    for (int i = 1; i <= count; ++i) {
      if (jSourceFile* file = project.getSourceFileIDX(i)) all.push_back(file);
    }
    return all;
  }
  // A subclass holds the methods of its superclass objects: the subclasses of every class declared again
  // are declared again too, to the last one. (The users of a changed class are marked by the build,
  // which compiles them again; a declaration pass alone leaves their classes in place.)
  std::set<const jClass*> renewed;
  bool grew = true;
  while (grew) {
    grew = false;
    for (const jClassPtr& cls : classes) {
      jSourceFile* file = sourceOfClass(cls);
      if (file ? changed.count(file) != 0 : cls != resourceEnum_) renewed.insert(cls.get());
    }
    for (const jClassPtr& cls : classes) {
      jSourceFile* file = sourceOfClass(cls);
      if (!file || changed.count(file)) continue;
      jClassPtr super = registry->getClassByName(cls->SuperClassName(), false, false, true);
      if (super && renewed.count(super.get())) {
        changed.insert(file);
        grew = true;
      }
    }
  }
  std::vector<jSourceFile*> ordered;
  for (int i = 1; i <= count; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (file && changed.count(file)) ordered.push_back(file);
  }
  return ordered;
}

void jCompiler::keepUnchangedClasses(jClassRegistry& registry, const std::vector<jSourceFile*>& changed) {
  // The registry is the only strong hold on a project class: take the kept ones in hand before it is
  // emptied, then enter them again in their old order with the static members they bring.
  std::set<jSourceFile*> renewed(changed.begin(), changed.end());
  std::vector<jClassPtr> kept;
  for (const jClassPtr& cls : registry.getProjectClasses().items()) {
    jSourceFile* file = sourceOfClass(cls);
    // Every class of an unchanged source stays (its Type and Enum classes and event connectors too).
    if (file && !renewed.count(file)) kept.push_back(cls);
  }
  registry.clearProjectClasses();
  for (const jClassPtr& cls : kept) {
    registry.addClass(cls, false, !cls->bEventConnecterClass);
    for (const jMethodPtr& method : cls->getMethodHiveSimple()) {
      if (method && method->bStatic) registry.addStaticMethod(method, false);
    }
    for (const jVariablePtr& field : cls->getFieldHiveInternal().items()) {
      if (field && field->myAttribute == JPublic && field->bStatic) registry.addStaticField(field, false);
    }
  }
}

namespace {

// The project's resources as the declaration sees them (each key with its deployed path).
std::vector<std::string> resourceKeys(jProject& project) {
  std::vector<std::string> keys;
  for (const auto& resource : project.getResources()) {
    if (resource) keys.push_back(resource->Key() + "\n" + resource->DeployPath());
  }
  return keys;
}

}  // namespace

bool jCompiler::declarationStillFresh(jProject& project) {
  if (!freshDeclaration_) return false;
  const int count = project.getSourceFileCount();
  if (static_cast<size_t>(count) != declaredFiles_.size()) return false;
  for (int i = 1; i <= count; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (!file || file != declaredFiles_[i - 1] || file->NotInCache()) return false;
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || cls->NotInCache || cls->Compiled) return false;
  }
  if (resourceKeys(project) != declaredResources_) return false;
  // Classes the pass imported are made known by their simple names only by the next class-path
  // synchronisation: when the pass imported any, the build declares again after that, as it always did.
  return classPathKnown_ && project.classPathEntries() == classPathSeen_ &&
         project.implementsEntries() == implementsSeen_;
}

// Imports during a pass only append Implements entries; any other change of the class path or of the
// Implements list was made by the user and changes what the names of every source mean.
bool jCompiler::classPathStillSame(jProject& project) {
  if (!classPathKnown_) return false;
  if (project.classPathEntries() != classPathSeen_) return false;
  std::vector<std::string> implemented = project.implementsEntries();
  if (implemented.size() < implementsSeen_.size()) return false;
  return std::equal(implementsSeen_.begin(), implementsSeen_.end(), implemented.begin());
}

void jCompiler::rememberClassPath(jProject& project) {
  classPathKnown_ = true;
  classPathSeen_ = project.classPathEntries();
  implementsSeen_ = project.implementsEntries();
}

void jCompiler::declareProject(bool WithoutCaching, int32_t SetWatchPos, int32_t SetWatchTolerance) {
  // Only a whole declaration asked for (the end of loading, the build's own pass) hands texts to the
  // readers: a project that is still being put together (an import adding sources one by one) edits
  // the texts of files declared a moment before.
  readersTakeTexts_ = oneShotBuild_ && WithoutCaching;
  creator_->DeferErrHandlers = oneShotBuild_;
  bCompileError = false;
  ErrorRaised = false;
  freshDeclaration_ = false;
  DeclaredSourceCount = 0;
  jProject* project = getProject();
  if (!project) return;
  jClassRegistry* registry = currentRegistry();
  if (!registry) return;
  declarationCut_ = true;  // until every class has its fields
  events::installConnectorBuilder(*expression_);

  forgetRemovedSources(*project);
  if (!classPathStillSame(*project)) WithoutCaching = true;
  if (!DebugMode) project->syncClassPath();
  rememberClassPath(*project);
  const int count = project->getSourceFileCount();
  std::vector<jSourceFile*> changed = sourcesToDeclare(*project, WithoutCaching);
  // Declaring every source again is a full pass, whatever the caller asked.
  if (changed.size() == static_cast<size_t>(count)) WithoutCaching = true;
  if (WithoutCaching) registry->clearProjectClasses();
  else keepUnchangedClasses(*registry, changed);
  DeclaredSourceCount = static_cast<int>(changed.size());
  if (!DebugMode) declaredIdeMode_ = creator_->IdeMode ? 1 : 0;
  for (jSourceFile* file : changed) {
    if (DebugMode) analysisDeclared_.insert(file);
    else analysisDeclared_.erase(file);
  }
  cacheFrameworkClasses(*registry);
  createResourceEnum(WithoutCaching);

  for (jSourceFile* file : changed) declareSourceClass(*file, SetWatchPos, SetWatchTolerance);
  for (jSourceFile* file : changed) scanClassLines(*file);

  // Record classes: their members, from the line after the Type head. Every record's constructor is
  // made before any members: a member may be a record declared further down or in another source.
  std::vector<jClassPtr> classes = registry->getProjectClasses().items();
  std::vector<std::pair<jClassPtr, std::shared_ptr<cSrcHandler>>> records;
  for (const jClassPtr& cls : classes) {
    if (!cls || !cls->bTypeClass || !(cls->NotInCache || WithoutCaching)) continue;
    auto context = std::dynamic_pointer_cast<cSrcHandler>(cls->Handler);
    if (!context || !context->src) continue;
    context->src->setLineIndex(cls->iStartType);
    expression_->myConstructor.init(*context);
    records.emplace_back(cls, std::move(context));
  }

  // Signatures, then the default constructor of every class that declares none.
  creator_->dropOptionalDefaults();
  for (jSourceFile* file : changed) {
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls) continue;
    const std::vector<jMethodPtr> methods = cls->getMethodHiveSimple();
    for (const jMethodPtr& method : methods) {
      if (bCompileError && !DebugMode) return;
      cSrcHandler* own = method ? zantro::contextOf(*method) : nullptr;
      if (!own || method->isOptionalChild) continue;
      if (method->isProperty) {
        creator_->createPropertyParams(*own);
      } else if (method->isEvent) {
        creator_->createEventParams(*own);
      } else if (method->bNative || method->isWINAPI || (method->EndSrcLine > 0 && !method->isImported)) {
        creator_->createMethodParams(*own);
      }
    }
    settleClass(*cls);
  }
  for (int i = 1; i <= count; ++i) {
    // A declaration error ends the pass here as it does above: classes whose lines were not read after
    // the error have no methods to stop at, and looking for their constructors imports what each
    // inherits.
    if (bCompileError && !DebugMode) return;
    jSourceFile* file = project->getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || cls->bInterface) continue;
    if (defersDefaultConstructor(*file, *cls)) {
      cls->deferDefaultConstructor();
      continue;
    }
    if (!cls->getMetPoolByHash(getHash("<init>"))) expression_->myConstructor.init(*context, oneShotBuild_);
    settleClass(*cls);
  }

  // Constants, then the members of the records: a member array may take its bounds from a constant of
  // the module that declares its Type (a constant's value names only other constants).
  std::set<std::pair<jClass*, std::string>> constantLines;
  // Constants made from each other have no value to give: found before any is given one.
  std::vector<ConstantSource> constantSources;
  for (jSourceFile* file : changed) {
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || !context->src) continue;
    ConstantSource source{context->src.get(), cls.get(), {}};
    for (const std::string& line : cls->myClassFieldLines) {
      if (declaresConstant(*context->src, line)) source.lines.push_back(std::stoi(line));
    }
    if (!source.lines.empty()) constantSources.push_back(std::move(source));
  }
  if (reportConstantCircle(constantSources) && !DebugMode) return;
  // Each constant is made after those its value names, wherever they are written: its value's type, and
  // the value itself when the module starts, come of theirs.
  std::map<jClass*, cSrcHandler*> contexts;
  std::map<std::pair<jClass*, int32_t>, std::string> lineTexts;
  for (jSourceFile* file : changed) {
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || !context->src) continue;
    contexts[cls.get()] = context;
    for (const std::string& line : cls->myClassFieldLines) {
      if (declaresConstant(*context->src, line)) lineTexts[{cls.get(), std::stoi(line)}] = line;
    }
  }
  for (const std::pair<jClass*, int32_t>& at : constantLinesInOrder(constantSources)) {
    const auto text = lineTexts.find(at);
    const auto context = contexts.find(at.first);
    if (text == lineTexts.end() || context == contexts.end()) continue;
    declareClassLine(*context->second, text->second);
    constantLines.emplace(at.first, text->second);
  }
  // A line that declares no constant it could read (a line in error) is declared where it is written.
  for (const auto& [at, text] : lineTexts) {
    if (constantLines.emplace(at.first, text).second) declareClassLine(*contexts[at.first], text);
  }
  // The Optional parameters' defaults, which may name the constants, and the overloads that give them.
  creator_->createOptionalDefaults();
  for (const auto& [cls, context] : records) {
    context->src->setLineIndex(cls->iStartType);
    stepType(*context);
    if (!bCompileError || DebugMode) cls->NotInCache = false;
  }
  if (!records.empty()) reportRecordHoldingItself();

  // Fields and Implements lines.
  for (jSourceFile* file : changed) {
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls) return;
    const std::vector<std::string> lines = cls->myClassFieldLines;
    for (const std::string& line : lines) {
      if (!constantLines.count({cls.get(), line})) declareClassLine(*context, line);
    }
    if (isDesignedKind(file->Typ())) createDesignedFormCode(*expression_, *context, *file, DebugMode);
    settleClass(*cls);
  }

  declarationCut_ = false;
  projectServices().editor->refreshCodeEditCombo();
  project->BlockRefresh = true;
  if (DebugMode || !bCompileError) {
    std::vector<jSourceFile*> failed;
    for (int i = 1; i <= count; ++i) {
      jSourceFile* file = project->getSourceFileIDX(i);
      cSrcHandler* context = file ? contextOf(*file) : nullptr;
      jClassPtr cls = context ? context->Class() : nullptr;
      if (!cls || !context->src) continue;
      bool hasError = !context->src->sFirstErr.empty();
      cls->NotInCache = hasError;
      if (hasError) failed.push_back(file);
      else file->setNotInCache(false);
    }
    for (jSourceFile* file : failed) file->setNotInCache(true);
  }
  project->BlockRefresh = false;
  project->refreshGUI(true);
  if (!DebugMode && !bCompileError && WithoutCaching) {
    freshDeclaration_ = true;
    declaredFiles_ = changed;
    declaredResources_ = resourceKeys(*project);
  }
}

bool jCompiler::defersDefaultConstructor(jSourceFile& file, jClass& cls) {
  // Only where making it later gives the same class file: a module (nothing extends or makes one) of a
  // build that ends the process, whose constant pool gets nothing more before its body pass (no
  // module-level lines, nothing designed), and whose constructor calls Object's, which is always there.
  if (!oneShotBuild_ || DebugMode || !cls.bStatic || cls.bInterface || !cls.myClassFieldLines.empty() ||
      isDesignedKind(file.Typ()) || cls.SuperClassName() != "java/lang/Object") {
    return false;
  }
  // (The compiler that declared the class makes it.)
  classfileEnvironment().makeDefaultConstructor = [this](jClass& pending) {
    auto context = std::dynamic_pointer_cast<cSrcHandler>(pending.Handler);
    if (context && !pending.getMetPoolByHash(getHash("<init>"))) expression_->myConstructor.init(*context, true);
  };
  return true;
}

void jCompiler::settleClass(jClass& cls) {
  if (!oneShotBuild_) return;
  for (const jMethodPtr& method : cls.getMethodHiveSimple()) {
    if (method && !method->isImported) parkMethodContext(*method);
  }
  // A small pool's reference table and spare room would wait side by side with those of tens of thousands
  // of classes; the next step that adds to it fills it again from its few entries. A large pool keeps its
  // tables (filing it again would cost more than its room).
  if (cls.ConstantPool && cls.ConstantPool->searchedAlongEntries()) cls.ConstantPool->compact();
}

void jCompiler::stepType(cSrcHandler& context) {
  cSrc& src = *context.src;
  jClassPtr cls = context.Class();
  if (!cls) return;
  while (src.LineIndex() < cls->iEndType - 1 && !src.eof()) {
    src.getNextLine(true);
    // Blank and remark lines are passed over: after the last member they leave the reader on End Type.
    if (src.LineIndex() >= cls->iEndType) break;
    creator_->createVariable(context, JPublic, false, false, false);
    // A member of fixed length (s As String * 4) is refused as the same declaration of a variable is:
    // a member of the language's String would hold any length.
    if (src.getWordEOW()) continue;
    const classic::StatementEndRefusal classicWords = classic::statementEndRefusalAt(src);
    if (!classicWords.key.empty()) src.pushErr(classicWords.key, classicWords.param);
    else src.pushErr("GLOBAL::EXPECTED_INSTRUCTIONEND");
  }
  if (jMethodPtr ctor = cls->getConstructorMethod()) {
    if (cSrcHandler* own = zantro::contextOf(*ctor)) own->addOpCode(RETURNJ);
  }
}

// A record that holds itself, directly or through the records it holds, would make records without end
// when the program declares one (a stack overflow): a compile error at that record's Type line. One
// walk over all records, each member followed once.
void jCompiler::reportRecordHoldingItself() {
  jClassRegistry* registry = currentRegistry();
  if (!registry) return;
  enum Mark { kUnseen, kOnPath, kDone };
  std::unordered_map<jClass*, Mark> marks;
  struct Step {
    jClass* record;
    size_t next;  // the member looked at next
  };
  for (const jClassPtr& root : registry->getProjectClasses().items()) {
    if (!root || !root->bTypeClass || marks[root.get()] != kUnseen) continue;
    std::vector<Step> path{{root.get(), 0}};
    marks[root.get()] = kOnPath;
    while (!path.empty()) {
      Step& step = path.back();
      const std::vector<jVariablePtr>& members = step.record->getFieldHiveInternal().items();
      if (step.next >= members.size()) {
        marks[step.record] = kDone;
        path.pop_back();
        continue;
      }
      jClass* held = heldRecord(members[step.next++]);
      if (!held) continue;
      Mark& mark = marks[held];
      if (mark == kUnseen) {
        mark = kOnPath;
        path.push_back({held, 0});
        continue;
      }
      if (mark != kOnPath) continue;
      // The record met again on the path holds itself through the member it was left by.
      auto again = std::find_if(path.begin(), path.end(), [held](const Step& s) { return s.record == held; });
      auto context = std::dynamic_pointer_cast<cSrcHandler>(held->Handler);
      if (!context || !context->src) return;
      context->src->setLineIndex(held->iStartType);
      context->src->pushErr("GLOBAL::RECORD_HOLDS_ITSELF", held->CPName(),
                            held->getFieldHiveInternal().items()[again->next - 1]->CPName());
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Class-level statements
// ---------------------------------------------------------------------------------------------------

void jCompiler::stepClassLine(cSrcHandler& context) {
  cSrc& src = *context.src;
  if (!DebugMode && bCompileError) return;
  jClassPtr cls = context.Class();
  if (!cls) return;
  if (const std::string classicStatement = classic::declarationAt(src); !classicStatement.empty()) {
    src.pushErr("GLOBAL::UNSUPPORTED_STATEMENT", classicStatement);
    return;
  }
  if (const classic::LibraryDeclare declared = classic::libraryDeclareAt(src); declared.found) {
    src.pushErr("GLOBAL::UNSUPPORTED_DECLARE", declared.name, declared.kind, declared.library);
    return;
  }
  int32_t first = src.getKeyWord();
  auto record = [&]() { cls->myClassFieldLines.push_back(std::to_string(src.LineIndex())); };
  switch (first) {
    case BK_IMPORT:
      src.reduceWord();
      stepImport(context);
      return;
    case BK_PRIVATE:
    case BK_PUBLIC:
    case BK_GLOBAL:
    case BK_FRIEND: {
      jAttributeTypes attribute = first == BK_PRIVATE ? JPrivate : first == BK_FRIEND ? JFriend : JPublic;
      src.reduceWord();
      if (!stepClassAttributeIdentifier(context, attribute)) src.pushErr("GLOBAL::EXPECTED_IDENTIFIER");
      return;
    }
    case BK_OPTION: {
      src.reduceWord();
      int32_t what = src.getKeyWord();
      if (what == BK_EXPLICIT) {
        src.reduceWord();
        cls->bOptionExplicit = true;
      } else if (what == BK_STRICT) {
        src.reduceWord();
        int32_t word = getHash(src.getWord());
        if (word == getHash("on")) cls->bOptionStrict = true;
        else if (word == getHash("off")) cls->bOptionStrict = false;
        else src.pushErr("GLOBAL::UNEXPECTED_INSTRUCTION");
        src.reduceWord();
      } else if (getHash(src.getWord()) == getHash("Base")) {
        src.reduceWord();
        if (!src.isNummeric()) {
          src.pushErr("GLOBAL::EXPECTED_NUMBER");
        } else if (src.getWordDouble() == 0) {
          cls->bOptionBaseOne = false;
        } else if (src.getWordDouble() == 1) {
          cls->bOptionBaseOne = true;
        } else {
          src.pushErr("GLOBAL::UNEXPECTED_INSTRUCTION");
        }
        src.reduceWord();
      } else if (what == BK_COMPARE) {
        src.reduceWord();
        int32_t word = getHash(src.getWord());
        if (word == getHash("binary")) cls->bOptionTextCompare = false;
        else if (word == getHash("text")) cls->bOptionTextCompare = true;
        else src.pushErr("GLOBAL::UNEXPECTED_INSTRUCTION");
        src.reduceWord();
      } else {
        src.pushErr("GLOBAL::EXPECTED_IDENTIFIER");
      }
      return;
    }
    case BK_IMPELENTS:
      src.reduceWord();
      creator_->createInterfaces(context);
      return;
    case BK_DIM: {
      tSrcWord next = src.getToken(1);
      // A word the language keeps for itself is refused as such when the line is declared.
      if (next.isKeyWord != BK_WITHEVENTS && !next.isPossibleVar &&
          reservedName(next.isKeyWord, next.Name) == ReservedName::None) {
        src.pushErr("GLOBAL::EXPECTED_SYMBOL");
      }
      record();
      return;
    }
    case BK_CONST:
      record();
      return;
    default:
      break;
  }
  if (stepClassAttributeIdentifier(context, JNothing)) return;
  src.pushErr("GLOBAL::EXPECTED_FUNCTION_OR_VAR");
}

bool jCompiler::stepClassAttributeIdentifier(cSrcHandler& context, jAttributeTypes attribute) {
  cSrc& src = *context.src;
  jClassPtr cls = context.Class();
  auto record = [&]() { cls->myClassFieldLines.push_back(std::to_string(src.LineIndex())); };
  if (src.getKeyWord() == BK_CONST) src.reduceWord();
  // "Private WithEvents name As Class" declares a field like "Dim WithEvents".
  if (src.getKeyWord() == BK_WITHEVENTS && attribute != JNothing) {
    record();
    return true;
  }
  if (src.getKeyWord() == -1) {
    if (attribute == JNothing) return false;
    if (!src.isPossibleVar()) return false;
    record();
    return true;
  }
  bool sync = false, native = false, isStatic = false;
  if (src.getKeyWord() == BK_SYNCHRONIZED) {
    src.reduceWord();
    sync = true;
  }
  if (src.getKeyWord() == BK_NATIVE) {
    src.reduceWord();
    native = true;
  }
  if (src.getKeyWord() == BK_STATIC) {
    src.reduceWord();
    isStatic = true;
    if (src.getKeyWord() == -1 && src.isPossibleVar()) {
      record();
      return true;
    }
  }
  switch (src.getKeyWord()) {
    case BK_DECLARE:
      src.reduceWord();
      if (src.getKeyWord() == BK_SUB) creator_->createMethod(context, false, attribute, sync, native, isStatic, true);
      else if (src.getKeyWord() == BK_FUNCTION) creator_->createMethod(context, true, attribute, sync, native, isStatic, true);
      else return false;
      return true;
    case BK_EVENT:
      if (cls->bStatic) src.pushErr("GLOBAL::UNSUPPORTED_OUTSIDE_CLASSMODULES");
      else creator_->createEvent(context, attribute);
      return true;
    case BK_PROPERTY:
      creator_->createProperty(context, attribute);
      return true;
    case BK_SUB:
      creator_->createMethod(context, false, attribute, sync, native, isStatic, false);
      return true;
    case BK_FUNCTION:
      creator_->createMethod(context, true, attribute, sync, native, isStatic, false);
      return true;
    case BK_TYPE:
      creator_->createType(context, attribute);
      return true;
    case BK_ENUM:
      creator_->createEnum(context, attribute);
      return true;
    default:
      break;
  }
  // "Public Next As Integer": a word the language keeps for itself where the field's name belongs is
  // refused as such when the line is declared.
  if (attribute == JNothing || reservedName(src.getKeyWord(), src.getWordView()) == ReservedName::None) return false;
  record();
  return true;
}

void jCompiler::stepImport(cSrcHandler& context) {
  cSrc& src = *context.src;
  // The reader gives the path in pieces ("java", "#", "lang", ...): join them up to "*" or the line's end.
  // A dot is an operator to the reader and keeps no text: "java.lang.Math" is joined with its dots.
  std::string path;
  while (!src.getWordEOW() && src.getKeyWord() != BK_V_TIMES) {
    // A keyword keeps no name of its own: a package may be named by one (java.util.function).
    std::string_view word = src.getWordView();
    if (word.empty()) word = src.getWrittenWord();
    path += src.getKeyWord() == BK_V_DOT ? std::string(".") : std::string(word);
    src.reduceWord();
  }
  if (src.getKeyWord() == BK_V_TIMES) src.reduceWord();
  const std::string written = path;
  for (char& c : path) {
    if (c == '#' || c == '.') c = '/';
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  jProject* project = getProject();
  if (path.empty() || !project || !project->registry()) return;
  jClassRegistry& registry = *project->registry();
  zClassPathHandler& classPath = project->ClassPathHandler();

  // The parts of the path, last part first, as the class trees walk them.
  std::vector<std::string> reversed;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) reversed.insert(reversed.begin(), path.substr(start, slash - start));
    start = slash + 1;
  }
  // Each class is read through the registry, which also makes it known by its simple name.
  jClassPtr importer = context.Class();
  auto importClass = [&registry, &importer](std::string name, bool byName) {
    for (char& c : name) {
      if (c == '#') c = '/';
    }
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0) name.resize(name.size() - 6);
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    jClassPtr cls = registry.getClassByName(name, false, true, true, true);
    if (cls && byName && importer) importer->importedByName.push_back(cls->hash());
    return cls != nullptr;
  };
  bool imported = false;
  bool named = false;  // a class or package of that path exists, imported or not
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    zClassPathItem* root = entry ? entry->getFirstItem() : nullptr;
    if (!root) continue;
    NamespaceOrClass found = root->getClassPathItemOrFile(reversed, static_cast<int32_t>(reversed.size()));
    if (!found.Found) continue;
    named = true;
    if (!found.ClassDir && !found.ClassName.empty()) {
      imported |= importClass(found.ClassName, true);
    } else if (found.ClassDir) {
      for (const std::string& cls : found.ClassDir->getClassListFromNode(path)) {
        if (cls.find('$') != std::string::npos) continue;  // inner classes come with their outer class
        imported |= importClass(cls, false);
      }
    }
  }
  // A class the trees do not list by that spelling is still looked up by name.
  if (!imported) named |= importClass(path, true);
  // An Import that names nothing would leave every name it was meant to bring to fail far from it.
  if (named) return;
  // java.util.Map.Entry: a class nested in another, which has no name of the language's.
  if (const size_t last = path.rfind('/'); last != std::string::npos) {
    std::string nested = path;
    nested[last] = '$';
    if (registry.getClassByName(nested, false, true, true, true)) {
      src.pushErr("GLOBAL::IMPORT_NESTED_CLASS", written);
      return;
    }
  }
  src.pushErr("GLOBAL::IMPORT_NOT_FOUND", written);
}

}  // namespace zantro
