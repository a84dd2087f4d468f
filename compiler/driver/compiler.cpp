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
#include "compiler/driver/eventdispatch.h"
#include "compiler/driver/formcode.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/framework.h"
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

namespace zantro {

namespace fs = std::filesystem;

// The source file as the class model and the compilation context see it, and the compiler's hold on it.
class SourceFileLink : public jClassSource, public SourceCompileLink {
 public:
  explicit SourceFileLink(jSourceFile& file) : file_(file) {}

  std::string PackageName() const override { return file_.PackageName(); }
  std::string Name() const override { return const_cast<jSourceFile&>(file_).Name(); }
  std::string SuperClass() const override { return file_.SuperClass(); }
  std::string SourceFileName() const override { return const_cast<jSourceFile&>(file_).getFilename(); }

  bool hasClass() const override { return cls() != nullptr; }
  bool classCompiled() const override { return cls() && cls()->Compiled; }
  void setClassNotInCache(bool value) override {
    if (jClassPtr c = cls()) c->NotInCache = value;
  }
  void setClassCompiled(bool value) override {
    if (jClassPtr c = cls()) c->Compiled = value;
  }

  jClassPtr cls() const { return context ? context->Class() : nullptr; }
  jSourceFile& file() { return file_; }
  // The file's address, for lookups only: the file may be gone while an old class still names the link.
  jSourceFile* filePointer() const { return &file_; }

  cSrcHandlerPtr context;
  // The reader keeps the file's own text, taken from it (one-shot builds).
  bool textInReader = false;

 private:
  jSourceFile& file_;
};

namespace {

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isDesignedKind(SourceFileTypes type) { return type >= GUIClassFile && type <= GUIClassFileComponent; }

// The project model's view of the compiler.
class DriverCompilerService : public CompilerService {
 public:
  void preCompile(bool withoutCaching, int watchPos, int watchTolerance) override {
    theCompiler().PreCompile(withoutCaching, watchPos, watchTolerance);
  }
  bool isCompiling() override { return theCompiler().CompileProcess; }
  void cacheFrameworkClasses() override {
    jProject* project = getProject();
    if (!project || !project->registry()) {
      clearFrameworkClasses();
      return;
    }
    zantro::cacheFrameworkClasses(*project->registry());
    project->setInternalChanged(false);
  }
};

}  // namespace

BuildTimings& buildTimings() {
  static BuildTimings timings;
  return timings;
}

jCompiler::jCompiler()
    : expression_(std::make_unique<jExpression>()), creator_(std::make_unique<jExpression_Creator>(*expression_)) {
  expression_->myCreator = creator_.get();
  // The Stop statements' offsets go to their source files, where the debugger collects them at start.
  setStopPointSink([](const jClassSource* source, int32_t bytecode, int32_t srcOffset, const std::string& methodName) {
    if (const auto* link = dynamic_cast<const SourceFileLink*>(source))
      link->filePointer()->setStopPoint(bytecode, srcOffset, methodName);
  });
}

jCompiler& theCompiler() {
  static jCompiler compiler;
  return compiler;
}

void installCompiler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  installCompilationContext();
  installTranslatorHooks(theCompiler().Expression());
  loadHashKeys();
  // Only the shown document holds this source's text: the offsets of another source mean nothing there.
  classfileEnvironment().correctNameCase = [](const jClassSource& source, const std::string& name, int32_t offset) {
    const auto* link = dynamic_cast<const SourceFileLink*>(&source);
    CodeEditorService* editor = projectServices().editor;
    if (link && editor->currentSourceFile() == link->filePointer()) editor->replaceSense(name, offset);
  };
  static DriverCompilerService service;
  ProjectServices services = projectServices();
  services.compiler = &service;
  setProjectServices(services);
}

cSrcHandler* jCompiler::contextOf(jSourceFile& SourceFile) {
  auto it = links_.find(&SourceFile);
  if (it == links_.end()) return nullptr;
  return it->second->context.get();
}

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

// A class the build cannot make: the name of the generated class of resources, or a class in a package
// of the Java class library (the JVM refuses to define any class in "java" or below it).
bool reportReservedClassName(jSourceFile& file, cSrc& src) {
  const std::string package = file.PackageName();
  if (package.empty() && equalsNoCase(file.Name(), jProject::ResourceDeployEnum)) {
    src.pushErr("GLOBAL::RESERVED_CLASS_NAME", file.Name());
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

// The local slots the parameters of a descriptor take (long and double two each), and "this".
int parameterSlots(const std::string& descriptor, bool isStatic) {
  int slots = isStatic ? 0 : 1;
  size_t i = descriptor.find('(');
  if (i == std::string::npos) return slots;
  for (++i; i < descriptor.size() && descriptor[i] != ')'; ++i) {
    char c = descriptor[i];
    if (c == '[') {
      while (i < descriptor.size() && descriptor[i] == '[') ++i;
      if (i < descriptor.size() && descriptor[i] == 'L') i = descriptor.find(';', i);
      ++slots;
    } else if (c == 'L') {
      i = descriptor.find(';', i);
      ++slots;
    } else {
      slots += (c == 'J' || c == 'D') ? 2 : 1;
    }
    if (i == std::string::npos) break;
  }
  return slots;
}

// A class-file limit broken by a method: reported at the method's first line.
void reportAtMethod(jMethod& method, cSrc& src, const std::string& key, const std::string& param1,
                    const std::string& param2) {
  src.setLineIndex(method.StartSrcLine);
  src.pushErr(key, param1, param2);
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
  creator_->createVariable(context, attribute, isStatic, isConst, false);
  if (!src.getWordEOW()) src.pushErr("GLOBAL::EXPECTED_INSTRUCTIONEND");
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
  for (const auto& [cls, context] : records) {
    context->src->setLineIndex(cls->iStartType);
    stepType(*context);
    if (!bCompileError || DebugMode) cls->NotInCache = false;
  }
  if (!records.empty()) reportRecordHoldingItself();

  // Signatures, then the default constructor of every class that declares none.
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

  // Fields and Implements lines.
  for (jSourceFile* file : changed) {
    cSrcHandler* context = contextOf(*file);
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls) return;
    const std::vector<std::string> lines = cls->myClassFieldLines;
    for (const std::string& line : lines) declareClassLine(*context, line);
    if (isDesignedKind(file->Typ())) createDesignedFormCode(*expression_, *context, *file, DebugMode);
    settleClass(*cls);
  }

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
    creator_->createVariable(context, JPublic, false, false, false);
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
      if (next.isKeyWord != BK_WITHEVENTS && !next.isPossibleVar) src.pushErr("GLOBAL::EXPECTED_SYMBOL");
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
      return false;
  }
}

void jCompiler::stepImport(cSrcHandler& context) {
  cSrc& src = *context.src;
  // The reader gives the path in pieces ("java", "#", "lang", ...): join them up to "*" or the line's end.
  std::string path;
  while (!src.getWordEOW() && src.getKeyWord() != BK_V_TIMES) {
    path += src.getWord();
    src.reduceWord();
  }
  if (src.getKeyWord() == BK_V_TIMES) src.reduceWord();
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
  auto importClass = [&registry](std::string name) {
    for (char& c : name) {
      if (c == '#') c = '/';
    }
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0) name.resize(name.size() - 6);
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    return registry.getClassByName(name, false, true, true, true) != nullptr;
  };
  bool imported = false;
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    zClassPathItem* root = entry ? entry->getFirstItem() : nullptr;
    if (!root) continue;
    NamespaceOrClass found = root->getClassPathItemOrFile(reversed, static_cast<int32_t>(reversed.size()));
      if (!found.Found) continue;
    if (!found.ClassDir && !found.ClassName.empty()) {
      imported |= importClass(found.ClassName);
    } else if (found.ClassDir) {
      for (const std::string& cls : found.ClassDir->getClassListFromNode(path)) {
        if (cls.find('$') != std::string::npos) continue;  // inner classes come with their outer class
        imported |= importClass(cls);
      }
    }
  }
  // A class the trees do not list by that spelling is still looked up by name.
  if (!imported) registry.getClassByName(path, false, true, true, true);
}

// ---------------------------------------------------------------------------------------------------
// The build
// ---------------------------------------------------------------------------------------------------

void jCompiler::PreCompile(bool WithoutCaching, int32_t SetWatchPos, int32_t SetWatchTolerance) {
  DebugMode = SetWatchPos >= 1;
  MemDebugMode = DebugMode;
  classfileEnvironment().editorAnalysis = DebugMode;
  declareProject(WithoutCaching, SetWatchPos, SetWatchTolerance);
}

bool jCompiler::compileSourceFile(jSourceFile& SourceFile) {
  cSrcHandler* context = contextOf(SourceFile);
  jClassPtr cls = context ? context->Class() : nullptr;
  if (!cls) return false;
  if (cls->Compiled) return true;
  // Before anything of the body pass adds to the class's constant pool, as if made with the declarations.
  cls->makePendingDefaultConstructor();
  SourceFile.clearStopPoint();
  context->src->StartCompiler = true;
  creator_->makePendingLocals(*cls);
  cls->checkInterfaces();
  if (SourceFile.SuperClass() == "VB/Applet") {
    if (jProject* project = getProject()) project->MainApplet = SourceFile.Name();
  }
  expression_->stepAllMethods(*context);
  return !bCompileError;
}

// What the JVM would refuse to load is a compile error now, with the file and line, instead of a class
// file that fails later: each method is assembled while its source is still at hand, and the limits of the
// class file (code length, local slots, parameter slots, text length) are checked. The methods of the
// classes are assembled first (on the build's threads when there is enough work); the results are then
// stored and checked one by one in order, so that the first error is the one a build on one thread meets.
bool jCompiler::checkClassFileLimits(const std::vector<jClassPtr>& classes) {
  auto sourceOf = [](const jClassPtr& cls) -> cSrc* {
    if (!cls || cls->bEventConnecterClass) return nullptr;  // their dispatch methods are made after the sweep
    auto* own = dynamic_cast<cSrcHandler*>(cls->Handler.get());
    return own ? own->src.get() : nullptr;
  };
  MethodAssemblies assemblies;
  size_t methods = 0;
  for (const jClassPtr& cls : classes) methods += sourceOf(cls) ? cls->getMethodHiveSimple().size() : 0;
  assemblies.reserve(methods);
  for (const jClassPtr& cls : classes) {
    if (!sourceOf(cls)) continue;
    for (const jMethodPtr& method : cls->getMethodHiveSimple())
      if (method && !method->isImported) assemblies.add(*method);
  }
  assemblies.assemble();
  for (const jClassPtr& cls : classes) {
    cSrc* src = sourceOf(cls);
    if (!src) continue;
    for (const jMethodPtr& method : cls->getMethodHiveSimple()) {
      if (!method || method->isImported) continue;
      assemblies.store(*method);
      if (bCompileError) return false;
      if (parameterSlots(method->CPDesc(), method->bStatic) > kMaxParameterSlots) {
        reportAtMethod(*method, *src, "CLASSFILE::TOO_MANY_PARAMETERS", method->CPName(),
                       std::to_string(kMaxParameterSlots));
      } else if (method->VarCount > kMaxLocals) {
        reportAtMethod(*method, *src, "CLASSFILE::TOO_MANY_LOCALS", method->CPName(), cls->CPName());
      }
      if (bCompileError) return false;
    }
    if (cls->ConstantPool && cls->ConstantPool->longestTextBytes() > kMaxClassFileTextBytes) {
      src->setLineIndex(0);
      src->pushErr("CLASSFILE::CONSTANT_TOO_LONG", cls->CPName(), std::to_string(kMaxClassFileTextBytes));
      return false;
    }
  }
  return true;
}

void jCompiler::reportFirstError(jProject& project) {
  bool first = true;
  // The first error in project order; a source whose class never reached the registry (its name was
  // refused) is found this way too.
  for (int i = 1; i <= project.getSourceFileCount() && first; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    if (!context || !context->src || context->src->sFirstErr.empty()) continue;
    firstErrorText_ = context->src->sFirstErr;
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    file->setNotInCache(true);
    first = false;
  }
  std::vector<jClassPtr> classes = currentRegistry() ? currentRegistry()->getProjectClasses().items()
                                                     : std::vector<jClassPtr>{};
  for (const jClassPtr& cls : classes) {
    auto context = cls ? std::dynamic_pointer_cast<cSrcHandler>(cls->Handler) : nullptr;
    if (!context || !context->src) continue;
    if (!context->src->sFirstErr.empty()) {
      if (first) {
        firstErrorText_ = context->src->sFirstErr;
        showMessage(firstErrorText_, MB_ICONCRITICAL);
        first = false;
      }
      for (int i = 1; i <= project.getSourceFileCount(); ++i) {
        jSourceFile* file = project.getSourceFileIDX(i);
        if (file && contextOf(*file) && contextOf(*file)->src == context->src) file->setNotInCache(true);
      }
      cls->NotInCache = true;
      cls->Compiled = false;
    }
    // A class without an error is not marked compiled here: nothing was written, and a later build must
    // still write it (else an older class file of it would stay in the output).
  }
  // An error recorded outside every class's reader still fails the build with a message.
  if (first) {
    firstErrorText_ = "The build failed with a compile error.";
    showMessage(firstErrorText_, MB_ICONCRITICAL);
  }
}

namespace {

// The list a build writes into its staging folder once every class is staged: from then on the new set
// is complete, and a build that is killed while it moves the classes in is finished by the next one.
constexpr char kPublishList[] = ".publish";

// Finishes the moves of builds into the folder that were killed after their list was written.
void finishInterruptedPublishing(const fs::path& output) {
  std::error_code ec;
  std::vector<fs::path> staged;
  for (fs::directory_iterator it(output, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryName(name) || !fs::is_regular_file(it->path() / kPublishList, ec)) continue;
    const long pid = std::strtol(name.c_str() + 3, nullptr, 10);
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    staged.push_back(it->path());
  }
  for (const fs::path& staging : staged) {
    std::string list;
    if (!readRegularFile((staging / kPublishList).string(), list)) continue;
    size_t start = 0;
    for (size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string relative = list.substr(start, end - start);
      if (relative.empty() || !fs::exists(staging / relative, ec)) continue;
      fs::create_directories((output / relative).parent_path(), ec);
      fs::rename(staging / relative, output / relative, ec);
    }
    fs::remove_all(staging, ec);
  }
}

// The names in the output folder and its sub-folders, each folder read once when first asked about:
// one listing instead of a look at the disk per class.
class OutputFolderListing {
 public:
  explicit OutputFolderListing(const fs::path& output) : output_(output) { names(output_); }

  bool hasTemporaries() const {
    auto it = folders_.find(output_);
    if (it == folders_.end()) return false;
    for (const std::string& name : it->second) {
      if (isTemporaryName(name)) return true;
    }
    return false;
  }
  bool holds(const fs::path& file) { return names(file.parent_path()).count(file.filename().string()) != 0; }

 private:
  const std::set<std::string>& names(const fs::path& folder) {
    auto [it, fresh] = folders_.try_emplace(folder);
    if (fresh) {
      std::error_code ec;
      for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        it->second.insert(entry->path().filename().string());
      }
    }
    return it->second;
  }

  fs::path output_;
  std::map<fs::path, std::set<std::string>> folders_;
};

// While it lives, the messages of the routine go into the list (when one is given) instead of out.
class HeldMessages {
 public:
  explicit HeldMessages(std::vector<std::string>* held) : outer_(messageCapture()), held_(held) {
    if (held_) setMessageCapture(held_);
  }
  ~HeldMessages() {
    if (held_) setMessageCapture(outer_);
  }
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

 private:
  std::vector<std::string>* outer_;
  std::vector<std::string>* held_;
};

// A writing thread pays off from a few dozen classes on, and only with a processor to spare. One keeps up
// with the making of the bytes; a second one only added wake-ups (measured on the large bench project).
int writingThreadsFor(int asked, size_t classes) {
  if (asked >= 0) return asked;
  constexpr size_t kClassesForThreads = 16;
  return classes >= kClassesForThreads && std::thread::hardware_concurrency() > 1 ? 1 : 0;
}

// Makes the output folder ready for a new set of classes (what killed builds left there is finished or
// removed) and a fresh staging folder in it. Empty, with the reason, when the folder cannot be written.
fs::path openStaging(const fs::path& output, std::optional<OutputFolderListing>& present, std::string& why) {
  std::error_code ec;
  fs::create_directories(output, ec);
  present.emplace(output);
  // Leftovers of killed builds carry temporary names; only then is there anything to finish or remove.
  if (present->hasTemporaries()) {
    finishInterruptedPublishing(output);
    removeStaleTemporaries(output.string());
    present.emplace(output);
  }
  fs::path staging = temporaryNameIn(output.string());
  fs::create_directories(staging, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  return staging;
}

bool writeListFile(const fs::path& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

namespace {

// Code that needs a newer runtime raises the project's minimum, and every later class is compiled and
// written for it: runs compiled apart match one after the other only while nobody raised it.
std::string minimumRuntime() {
  const ClassfileEnvironment& env = classfileEnvironment();
  return env.projectProperty ? env.projectProperty("JRE (minimum)") : std::string();
}

}  // namespace

// The classes of a build staged so far: the staging folder in the output folder, the writer with its
// queue of files, and the classes staged while the bodies were still being compiled.
struct jCompiler::ClassStage {
  fs::path output;
  bool outputMade = false;  // the output folder was made for this build
  fs::path staging;
  std::optional<OutputFolderListing> present;
  cFileWriter writer;
  std::optional<cFileQueue> queue;
  std::vector<jClassPtr> queued;  // by the queue's file numbers
  // Staged before the last body was compiled, with the runtime their files were made for: code compiled
  // later may still raise the project's minimum runtime, which every class file of the build names.
  // (The class and the major version its file was made for: a path for every class of a large project
  // would wait with the rest until the end, and few files need the change.)
  std::unordered_set<const jClass*> early;
  std::vector<std::pair<jClassPtr, int>> earlyFiles;
};

jCompiler::~jCompiler() { classfileEnvironment().makeDefaultConstructor = nullptr; }

bool jCompiler::openClassStage(const std::string& folder, size_t classCount, bool quiet) {
  auto stage = std::make_unique<ClassStage>();
  stage->output = fs::path(folder);
  // The workers of the build may have staged the classes of the sources already.
  stage->staging = fs::path(std::exchange(workerStaging_, std::string()));
  if (stage->staging.empty()) {
    std::error_code ec;
    stage->outputMade = !fs::exists(stage->output, ec);
    std::string why;
    stage->staging = openStaging(stage->output, stage->present, why);
    if (stage->staging.empty()) {
      if (!quiet) showMessage("The output folder '" + folder + "' cannot be written: " + why, MB_ICONCRITICAL);
      return false;
    }
  } else {
    stage->present.emplace(stage->output);
  }
  stage->writer.setMode(FW_WRITE_CLASS, stage->staging.string() + "/");
  // The bytes of a class are made on the build's thread (they read the class model, which fills itself
  // on first use); the queue's threads only put them into files.
  const int threads = writingThreadsFor(WritingThreads, classCount);
  try {
    if (threads > 0) stage->queue.emplace(threads);
  } catch (const std::system_error&) {
    stage->queue.reset();  // the build's thread writes the files itself
  }
  stage->writer.setQueue(stage->queue ? &*stage->queue : nullptr);
  stage_ = std::move(stage);
  return true;
}

void jCompiler::dropClassStage() {
  if (!stage_) return;
  std::error_code ec;
  fs::remove_all(stage_->staging, ec);
  // A failed build leaves no output folder where there was none (it is staged into before the bodies).
  if (stage_->outputMade) fs::remove(stage_->output, ec);
  stage_.reset();
}

bool jCompiler::failClassStage(const std::string& text) {
  showMessage(text, MB_ICONCRITICAL);
  dropClassStage();
  return false;
}

std::optional<std::string> jCompiler::queuedFailure() {
  ClassStage& stage = *stage_;
  std::optional<cFileQueue::Failure> failure = stage.queue->waitAll();
  if (!failure) return std::nullopt;
  reportQueuedFileFailure(failure->path, failure->error);
  return stage.queued[failure->number]->CPName();
}

// A build stops at its first failure, so what the making of a class says is held until the files before
// it are known to be written.
bool jCompiler::stageClass(const jClassPtr& cls) {
  ClassStage& stage = *stage_;
  std::vector<std::string> said;
  bool made = false;
  {
    HeldMessages holding(stage.queue ? &said : nullptr);
    made = cls->WriteFile(stage.writer);
  }
  if (stage.queue) {
    if (made && stage.queue->added() > stage.queued.size()) stage.queued.push_back(cls);
    if (!made || !said.empty()) {
      if (std::optional<std::string> earlier = queuedFailure()) {
        return failClassStage("The class '" + *earlier + "' could not be written.");
      }
      for (const std::string& text : said) showMessage(text, MB_ICONCRITICAL);
    }
  }
  if (!made) return failClassStage("The class '" + cls->CPName() + "' could not be written.");
  if (oneShotBuild_) cls->releaseWrittenState();
  else if (session().bBuildMode && cls->ConstantPool) cls->ConstantPool->compact();
  return true;
}

bool jCompiler::stagedEarly(const jClass& cls) const {
  // The dispatch methods of event connectors are made after every body.
  return stage_ && !cls.bEventConnecterClass && !cls.Compiled && stage_->early.count(&cls) == 0;
}

bool jCompiler::stageEarly(const std::vector<jClassPtr>& classes) {
  for (const jClassPtr& cls : classes) {
    if (!cls || !stagedEarly(*cls)) continue;
    if (!stageClass(cls)) return false;
    stage_->early.insert(cls.get());
    stage_->earlyFiles.emplace_back(cls, classFileMajorVersion(minimumRuntime()));
  }
  return true;
}

// A class staged before code of a later class raised the minimum runtime gets the version the build
// ends with: only the version number in its head depends on it.
bool jCompiler::settleEarlyVersions() {
  const std::string runtime = minimumRuntime();
  const int major = classFileMajorVersion(runtime);
  for (const auto& [cls, writtenFor] : stage_->earlyFiles) {
    if (writtenFor == major) continue;
    const fs::path path = stage_->staging / (cls->CPName() + ".class");
    const uint8_t bytes[2] = {static_cast<uint8_t>(major >> 8), static_cast<uint8_t>(major & 0xff)};
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pwrite(fd, bytes, 2, 6) == 2;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) {
      return failClassStage("The class file '" + path.string() + "' could not be written: " + std::strerror(error));
    }
  }
  return true;
}

// Every class is written into a staging folder first; only when all of them were written are they
// moved into the output folder, so a failed build leaves the previous output as it was. Before the moves
// the list of the new set is written: a build killed during the moves is completed by the next build into
// the folder, so the folder then holds the new set whole.
bool jCompiler::writeClasses(jProject& project, const std::string& folder) {
  std::error_code ec;
  const std::unordered_set<const jClass*> staged = std::exchange(stagedByWorkers_, {});
  std::vector<jClassPtr> classes = currentRegistry()->getProjectClasses().items();
  if (!stage_ && !openClassStage(folder, classes.size())) return false;
  ClassStage& stage = *stage_;
  const fs::path output = stage.output;
  const fs::path staging = stage.staging;
  std::vector<jClassPtr> written;
  for (const jClassPtr& cls : classes) {
    if (!cls) continue;
    if (staged.count(cls.get()) != 0 || stage.early.count(cls.get()) != 0) {
      written.push_back(cls);
      continue;
    }
    fs::path target = output / (cls->CPName() + ".class");
    if (cls->Compiled && stage.present->holds(target)) continue;
    if (!stageClass(cls)) return false;
    written.push_back(cls);
    projectServices().window->stepProgress(1);
  }
  if (stage.queue) {
    if (std::optional<std::string> failedClass = queuedFailure()) {
      return failClassStage("The class '" + *failedClass + "' could not be written.");
    }
    stage.queue->stop();
  }
  if (!settleEarlyVersions()) return false;
  // Every target folder must exist before the first file moves, and nothing a rename cannot replace may
  // stand where a class goes (a folder of its name, a folder on another file system): such a build fails
  // without touching the output, which keeps the old set instead of half of the new one.
  std::string list;
  std::set<fs::path> targetFolders;
  struct stat stagingState {};
  const bool stagingKnown = ::stat(staging.c_str(), &stagingState) == 0;
  for (const jClassPtr& cls : written) {
    fs::path to = output / (cls->CPName() + ".class");
    if (targetFolders.insert(to.parent_path()).second) {
      fs::create_directories(to.parent_path(), ec);
      if (!fs::is_directory(to.parent_path(), ec)) {
        return failClassStage("The folder '" + to.parent_path().string() + "' cannot be made for the class '" +
                              cls->CPName() + "'.");
      }
      struct stat folderState {};
      if (stagingKnown && ::stat(to.parent_path().c_str(), &folderState) == 0 &&
          folderState.st_dev != stagingState.st_dev) {
        return failClassStage("The class file '" + to.string() + "' could not be written: its folder lies on another file system than '" +
                      output.string() + "'.");
      }
    }
    if (stage.present->holds(to) && fs::is_directory(fs::symlink_status(to, ec))) {
      return failClassStage("The class file '" + to.string() + "' could not be written: a folder of that name is in the way.");
    }
    list += cls->CPName() + ".class\n";
  }
  // The list marks the staged set complete. Nothing waits for the disk here: a killed build leaves its
  // files in the system's cache, where the next build finds them, and class files are made again by every
  // command-line build. (A sync of the file system waited for every file any program had written, tens
  // of milliseconds on a quiet machine and seconds on a busy disk.)
  if (!writeListFile(staging / kPublishList, list)) {
    return failClassStage("The list of classes in '" + staging.string() + "' could not be written: " +
                          std::strerror(errno));
  }
  // Moved by names relative to the two folders: the system walks the folders' paths once, not twice per
  // class.
  const int fromFolder = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int toFolder = fromFolder < 0 ? -1 : ::open(output.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool byFolder = fromFolder >= 0 && toFolder >= 0;
  std::string relative;
  for (const jClassPtr& cls : written) {
    relative = cls->CPName() + ".class";
    ec.clear();
    if (byFolder) {
      if (::renameat(fromFolder, relative.c_str(), toFolder, relative.c_str()) != 0) ec.assign(errno, std::generic_category());
    } else {
      fs::rename(staging / relative, output / relative, ec);
    }
    if (ec) break;
    cls->Compiled = true;
  }
  if (fromFolder >= 0) ::close(fromFolder);
  if (toFolder >= 0) ::close(toFolder);
  if (ec) {
    return failClassStage("The class file '" + (output / relative).string() + "' could not be written: " + ec.message());
  }
  fs::remove_all(staging, ec);
  stage_.reset();
  (void)project;
  return true;
}

namespace {


// A worker's answer, a line each: the classes it wrote, the minimum runtime, then its import journal
// (static names provided and asked as hashes, class names provided and asked as hash=name).
template <typename T>
void sortUnique(std::vector<T>& items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

std::string workerAnswerText(size_t classes, const std::string& runtime, ImportJournal& journal) {
  sortUnique(journal.staticsProvided);
  sortUnique(journal.staticsAsked);
  sortUnique(journal.classesAsked);
  std::string text = std::to_string(classes) + "\n" + runtime + "\n";
  for (const auto* hashes : {&journal.staticsProvided, &journal.staticsAsked}) {
    for (int32_t hash : *hashes) text += std::to_string(hash) + " ";
    text += "\n";
  }
  // Provided class names keep their order: the first to file a name is the one found by it.
  for (const auto* names : {&journal.classesProvided, &journal.classesAsked}) {
    for (const auto& [hash, name] : *names) text += std::to_string(hash) + "=" + name + " ";
    text += "\n";
  }
  return text;
}

// Keeps the registry's import journal while it lives (and not after: the journal goes with the scope).
class JournalScope {
 public:
  JournalScope(ImportJournal& journal, bool on) : registry_(on ? currentRegistry() : nullptr) {
    if (registry_) registry_->setImportJournal(&journal);
  }
  ~JournalScope() { end(); }
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;
  void end() {
    if (registry_) registry_->setImportJournal(nullptr);
    registry_ = nullptr;
  }

 private:
  jClassRegistry* registry_;
};

struct WorkerAnswer {
  std::string classes;
  std::string runtime;
  ImportJournal journal;
};

std::optional<WorkerAnswer> parseWorkerAnswer(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (lines.size() != 6) return std::nullopt;
  WorkerAnswer answer{lines[0], lines[1], {}};
  auto words = [](const std::string& line, const std::function<void(const std::string&)>& each) {
    for (size_t at = 0, blank; at < line.size(); at = blank + 1) {
      blank = line.find(' ', at);
      if (blank == std::string::npos) blank = line.size();
      if (blank > at) each(line.substr(at, blank - at));
    }
  };
  auto hashes = [&](const std::string& line, std::vector<int32_t>& into) {
    words(line, [&](const std::string& word) { into.push_back(static_cast<int32_t>(std::stol(word))); });
  };
  auto names = [&](const std::string& line, std::vector<std::pair<int32_t, std::string>>& into) {
    words(line, [&](const std::string& word) {
      const size_t eq = word.find('=');
      into.emplace_back(static_cast<int32_t>(std::stol(word.substr(0, eq))), word.substr(eq + 1));
    });
  };
  try {
    hashes(lines[2], answer.journal.staticsProvided);
    hashes(lines[3], answer.journal.staticsAsked);
    names(lines[4], answer.journal.classesProvided);
    names(lines[5], answer.journal.classesAsked);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return answer;
}

}  // namespace

bool jCompiler::startWorkers(int processes, const std::string& folder, const std::function<void()>& build) {
  stopWorkers();
  if (processes < 2) return false;
  std::optional<OutputFolderListing> present;
  std::string why;
  const fs::path staging = openStaging(fs::path(folder), present, why);
  if (staging.empty()) return false;  // the build in one process says why when it writes
  workerStaging_ = staging.string();
  shareCount_ = processes;
  shareIndex_ = 0;
  workers_ = std::make_unique<WorkerProcesses>();
  const bool started = workers_->start(processes - 1, [&](int index) -> std::optional<std::string> {
    // A worker says nothing itself: the build says it all, in order, when it does that part again.
    std::vector<std::string> messages;
    setMessageCapture(&messages);
    shareIndex_ = index + 1;
    // The copy of the build's list of workers is no worker's to end.
    (void)workers_.release();
    workerAnswer_.reset();
    build();
    if (!messages.empty()) return std::nullopt;
    return workerAnswer_;
  });
  if (!started) stopWorkers();
  return started;
}

void jCompiler::stopWorkers() {
  // A worker leaves the build's workers and staging alone: they are the build's.
  if (shareIndex_ > 0) return;
  if (workers_) workers_->stop();
  workers_.reset();
  shareCount_ = 0;
  shareIndex_ = 0;
  stagedByWorkers_.clear();
  if (!workerStaging_.empty()) {
    std::error_code ec;
    fs::remove_all(workerStaging_, ec);
    workerStaging_.clear();
  }
}

// Runs of about equal lines, in project order: every process declared the same project, so each finds
// the same runs.
std::vector<jCompiler::SourceRun> jCompiler::sourceRuns(jProject& project, const ClassesByReader& classesByReader) {
  const int sourceCount = project.getSourceFileCount();
  std::vector<int64_t> lines(static_cast<size_t>(sourceCount) + 1, 0);
  int64_t total = 0;
  for (int i = 1; i <= sourceCount; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    if (!context || !context->src || !context->Class() || context->Class()->Compiled) return {};
    lines[i] = std::max<int64_t>(context->src->SrcLineCount(), 0) + 1;
    total += lines[i];
  }
  std::vector<SourceRun> runs(static_cast<size_t>(shareCount_));
  int next = 1;
  int64_t done = 0;
  for (int r = 0; r < shareCount_; ++r) {
    SourceRun& run = runs[r];
    run.first = next;
    const int64_t upTo = total * (r + 1) / shareCount_;
    while (next <= sourceCount && (r == shareCount_ - 1 || done + lines[next] <= upTo || next == run.first)) {
      done += lines[next++];
    }
    run.end = next;
    for (int i = run.first; i < run.end; ++i) {
      for (const jClassPtr& cls : classesOfReader(*project.getSourceFileIDX(i), classesByReader)) {
        if (cls && !cls->bEventConnecterClass) run.classes.push_back(cls);
      }
    }
  }
  return runs;
}

std::optional<std::string> jCompiler::compileWorkerRun(jProject& project, const SourceRun& run,
                                                       const ClassesByReader& classesByReader) {
  jClassRegistry* registry = currentRegistry();
  if (!registry) return std::nullopt;
  const size_t classesBefore = registry->getProjectClasses().size();
  const std::string runtime = minimumRuntime();
  ImportJournal journal;
  JournalScope noting(journal, true);
  for (int i = run.first; i < run.end; ++i) {
    jSourceFile& file = *project.getSourceFileIDX(i);
    if (!compileSourceFile(file) || !checkClassFileLimits(classesOfReader(file, classesByReader))) return std::nullopt;
    releaseReader(file, classesByReader);
  }
  noting.end();
  // A class made by a body would be unknown to the build, and a raised minimum runtime would have changed
  // the code of the runs after this one: such a build is done in one process.
  if (bCompileError || registry->getProjectClasses().size() != classesBefore || minimumRuntime() != runtime) {
    return std::nullopt;
  }
  cFileWriter writer;
  writer.setMode(FW_WRITE_CLASS, workerStaging_ + "/");
  for (const jClassPtr& cls : run.classes) {
    if (!cls->WriteFile(writer)) return std::nullopt;
  }
  return workerAnswerText(run.classes.size(), runtime, journal);
}

bool jCompiler::collectWorkers(jProject& project, const std::vector<SourceRun>& runs, const std::string& runtime,
                               const ImportJournal& ownJournal) {
  std::optional<std::vector<std::string>> answers = workers_ ? workers_->wait() : std::nullopt;
  bool ok = answers && answers->size() + 1 == runs.size() && minimumRuntime() == runtime;
  // Every run must have been compiled as it would have been after the runs before it.
  ImportsBefore before;
  before.add(ownJournal);
  for (size_t r = 1; ok && r < runs.size(); ++r) {
    std::optional<WorkerAnswer> answer = parseWorkerAnswer((*answers)[r - 1]);
    ok = answer && answer->classes == std::to_string(runs[r].classes.size()) && answer->runtime == runtime &&
         before.unchangedFor(answer->journal);
    if (ok) before.add(answer->journal);
  }
  if (!ok) {
    // What the workers staged goes; this process compiles their runs itself.
    std::error_code ec;
    fs::remove_all(workerStaging_, ec);
    workerStaging_.clear();
    return false;
  }
  for (size_t r = 1; r < runs.size(); ++r) {
    for (int i = runs[r].first; i < runs[r].end; ++i) {
      // The body pass names the project's applet (the last source that is one), for the page of a package.
      jSourceFile* file = project.getSourceFileIDX(i);
      if (file->SuperClass() == "VB/Applet") project.MainApplet = file->Name();
    }
    for (const jClassPtr& cls : runs[r].classes) stagedByWorkers_.insert(cls.get());
  }
  sharedProcesses_ = static_cast<int>(runs.size());
  return true;
}

// A source whose class is not compiled is compiled again, and so is a source whose pool names a project
// class that was not compiled when the sweep began.
void jCompiler::markDependants(jProject& RefProject) {
  // The classes that must be compiled again because of their own source come first; a source that uses
  // one of them follows it. Only sources that use such a class directly are marked: a source marked only
  // because it uses a changed class keeps its signatures, so its own users need not be compiled again.
  std::set<const jClass*> notCompiled;
  if (jClassRegistry* registry = currentRegistry()) {
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
      if (cls && !cls->Compiled) notCompiled.insert(cls.get());
    }
  }
  std::vector<jSourceFile*> marked;
  for (int i = 1; i <= RefProject.getSourceFileCount(); ++i) {
    jSourceFile* file = RefProject.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || file->NotInCache() || !cls->Compiled || !cls->ConstantPool) continue;
    for (const jClassPtr& used : cls->ConstantPool->getReferedLocalClassFiles()) {
      if (used && used.get() != cls.get() && notCompiled.count(used.get())) {
        marked.push_back(file);
        break;
      }
    }
  }
  for (int i = 1; i <= RefProject.getSourceFileCount(); ++i) {
    jSourceFile* file = RefProject.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    jClassPtr cls = context ? context->Class() : nullptr;
    if (cls && !cls->Compiled) file->setNotInCache(true);
  }
  for (jSourceFile* file : marked) file->setNotInCache(true);
}

// A command-line build ends with this build: once a source's bodies are compiled its tokens are not read
// again (the classes are assembled without them), so they go at once and the build's peak stays lower.
// `classesByReader` holds the project classes by the reader of their own context (made once per build).
void jCompiler::releaseReader(jSourceFile& file, const ClassesByReader& classesByReader, bool writtenNext) {
  cSrcHandler* context = contextOf(file);
  if (!context || !context->src || !context->src->sFirstErr.empty()) return;
  std::shared_ptr<cSrc> reader = context->src;
  if (const std::vector<jClassPtr> classes = classesByReader.of(reader.get()); !classes.empty()) {
    for (const jClassPtr& cls : classes) {
      static_cast<cSrcHandler*>(cls->Handler.get())->src.reset();
      for (const jMethodPtr& method : cls->getMethodHiveSimple()) {
        if (cSrcHandler* m = method ? zantro::contextOf(*method) : nullptr; m && m->src == reader) m->src.reset();
        // Their code is assembled (the limits were checked with it) and nothing adds to it any more;
        // the dispatch methods of event connectors are made after the sweep and keep their state.
        if (method && !method->isImported && !cls->bEventConnecterClass) method->releaseCompileState();
      }
      // The pool stays (its class is written at the end), without its lookup table and spare room. A
      // class written right away keeps its table: the writing adds to the pool, which would otherwise
      // file every entry again, and the pool is given back once the file is written.
      if (cls->ConstantPool && !(writtenNext && stagedEarly(*cls))) cls->ConstantPool->compact();
      cls->releaseMethodIndex();
    }
  }
  context->src.reset();
  reader.reset();
  forgetReaderOfSourceFile(context->SourceFile.get());
}

std::vector<jClassPtr> jCompiler::classesOfReader(jSourceFile& file, const ClassesByReader& classesByReader) {
  cSrcHandler* context = contextOf(file);
  if (!context || !context->src) return {};
  return classesByReader.of(context->src.get());
}

namespace {

bool readerBefore(const cSrc* a, const cSrc* b) { return std::less<const cSrc*>()(a, b); }

}  // namespace

void jCompiler::ClassesByReader::sort() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const auto& a, const auto& b) { return readerBefore(a.first, b.first); });
}

std::vector<jClassPtr> jCompiler::ClassesByReader::of(const cSrc* reader) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), reader,
                             [](const auto& row, const cSrc* key) { return readerBefore(row.first, key); });
  std::vector<jClassPtr> classes;
  for (; it != rows_.end() && it->first == reader; ++it) classes.push_back(it->second);
  return classes;
}

jCompiler::ClassesByReader jCompiler::projectClassesByReader() const {
  ClassesByReader byReader;
  if (jClassRegistry* registry = currentRegistry()) {
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
      auto* own = cls ? dynamic_cast<cSrcHandler*>(cls->Handler.get()) : nullptr;
      if (own && own->src) byReader.add(own->src.get(), cls);
    }
  }
  byReader.sort();
  return byReader;
}

// Each resource key becomes a field of the generated class of resources: it must be a name the JVM
// takes, and no key may come twice.
bool jCompiler::checkResourceKeys(jProject& project) {
  std::set<std::string> seen;
  for (const auto& resource : project.getResources()) {
    if (!resource) continue;
    const std::string key = resource->Key();
    const char* problem = !isValidIdentifier(key) ? "GLOBAL::RESOURCE_KEY_NAME"
                          : !seen.insert(key).second ? "GLOBAL::RESOURCE_KEY_TWICE"
                                                     : nullptr;
    if (!problem) continue;
    std::string text = replaceAll(compileMessageSource().compilerMessage(problem), "%1", key);
    firstErrorText_ = compileMessageSource().compilerErrorFrame(getFileName(project.getSourcePath()), "1", text);
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    return false;
  }
  return true;
}

// The generated class of resources has no source whose methods are checked against the class-file
// limits: its static initialiser, one object per key, is assembled here, so that too many keys are a
// compile error against the project file instead of a class written without code.
bool jCompiler::checkResourceClass(jProject& project) {
  if (!resourceEnum_) return true;
  for (const jMethodPtr& method : resourceEnum_->getMethodHiveSimple()) {
    if (!method || method->isImported) continue;
    method->getAssembledCode();
    if (!bCompileError) continue;
    std::string text = replaceAll(compileMessageSource().compilerMessage("GLOBAL::RESOURCES_TOO_MANY"), "%1",
                                  std::to_string(project.getResources().size()));
    firstErrorText_ = compileMessageSource().compilerErrorFrame(getFileName(project.getSourcePath()), "1", text);
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    return false;
  }
  return true;
}

bool jCompiler::compile(jProject& RefProject, const std::string& Filename, FWWriteType writeType, bool WithoutCaching,
                        bool RefIdeMode) {
  projectServices().window->mousePointerWait(true);
  CompileProcess = true;
  lastError_.clear();
  firstErrorText_.clear();
  outputFailed_ = false;
  // Every road to a build passes the same checks of its output (the command line has asked them first).
  lastError_ = outputRefusal(RefProject, Filename, writeType);
  if (!lastError_.empty()) showMessage(lastError_, MB_ICONCRITICAL);
  if (!lastError_.empty() || !checkResourceKeys(RefProject)) {
    CompileProcess = false;
    projectServices().window->mousePointerWait(false);
    return false;
  }
  projectServices().window->stepProgress(0);
  MemDebugMode = false;
  DebugMode = false;
  IdeMode = RefIdeMode;
  creator_->IdeMode = RefIdeMode;
  classfileEnvironment().editorAnalysis = false;
  classfileEnvironment().ideMode = RefIdeMode;
  int64_t start = nowMs();

  // The declaration made just before (when the project was opened, say) serves this build as long as
  // nothing changed since: the body pass goes straight on from it.
  // Classes declared for the other kind of build have (or lack) the methods' own error handlers: all
  // are declared again.
  if (declaredIdeMode_ != -1 && declaredIdeMode_ != (RefIdeMode ? 1 : 0)) {
    WithoutCaching = true;
    freshDeclaration_ = false;
  }
  ReusedDeclaration = declarationStillFresh(RefProject);
  freshDeclaration_ = false;
  if (ReusedDeclaration) {
    bCompileError = false;
    ErrorRaised = false;
    DeclaredSourceCount = 0;
  } else {
    if (!WithoutCaching) markDependants(RefProject);
    declareProject(WithoutCaching, 0, 3);
    // A command-line build holds every declared class until the end; each pool is filed again for
    // lookups only while its class is compiled and written.
    if (oneShotBuild_ && currentRegistry()) {
      for (const jClassPtr& cls : currentRegistry()->getProjectClasses().items()) {
        if (!cls) continue;
        if (cls->ConstantPool) cls->ConstantPool->compact();
        cls->releaseMethodIndex();
      }
    }
  }
  buildTimings().DissolveSourceTime += nowMs() - start;
  start = nowMs();

  bool ok = true;
  bool earlyFailed = false;  // a class staged early could not be written
  sharedProcesses_ = 0;
  if (!bCompileError) {
    // Only a build that ends its process (alone or shared out) lets go of what it compiled: the
    // automation service logs as a command-line build does, but builds again in the same process.
    const bool release = oneShotBuild_ || shareCount_ > 1;
    const ClassesByReader classesByReader = projectClassesByReader();
    // A build shared out over processes: this one compiles the first run of sources, each worker one of
    // the others.
    std::vector<SourceRun> runs;
    if (shareCount_ > 1 && release && writeType == FW_WRITE_CLASS) runs = sourceRuns(RefProject, classesByReader);
    if (shareIndex_ > 0) {
      // A worker's build ends with its run: the build writes everything else.
      if (static_cast<size_t>(shareIndex_) < runs.size()) {
        workerAnswer_ = compileWorkerRun(RefProject, runs[shareIndex_], classesByReader);
      }
      CompileProcess = false;
      return false;
    }
    if (runs.empty() && shareCount_ > 1) stopWorkers();
    int from = 1;
    int to = runs.empty() ? RefProject.getSourceFileCount() : runs[0].end - 1;
    bool collected = runs.empty();
    const std::string runtime = minimumRuntime();
    ImportJournal journal;
    JournalScope noting(journal, !collected);
    // A one-shot build into class files stages each class as soon as its bodies are done. A folder that
    // cannot be written is named by the writing at the end, once, as in every other build: compile
    // errors come first.
    const bool early = oneShotBuild_ && release && writeType == FW_WRITE_CLASS && runs.empty() &&
                       openClassStage(Filename, currentRegistry()->getProjectClasses().size(), true);
    while (true) {
      for (int i = from; i <= to; ++i) {
        jSourceFile* file = RefProject.getSourceFileIDX(i);
        // A class compiled by an earlier build passed the limits then, and kept its methods since.
        cSrcHandler* context = file ? contextOf(*file) : nullptr;
        const bool compiledBefore = context && context->Class() && context->Class()->Compiled;
        if (file && compileSourceFile(*file)) {
          projectServices().window->stepProgress(1);
          const std::vector<jClassPtr> own = classesOfReader(*file, classesByReader);
          if (compiledBefore || checkClassFileLimits(own)) {
            if (release) releaseReader(*file, classesByReader, early);
            if (early && !stageEarly(own)) {
              earlyFailed = true;
              break;
            }
            continue;
          }
        }
        if (!file) continue;
        // A source without a class would leave later classes without bodies: fail the build instead.
        bCompileError = true;
        break;
      }
      noting.end();
      if (bCompileError || collected || earlyFailed) break;
      collected = true;
      if (collectWorkers(RefProject, runs, runtime, journal)) break;
      // A worker did not finish its run cleanly: this process goes on with the sources after its own, as
      // if it had been alone from the start.
      from = to + 1;
      to = RefProject.getSourceFileCount();
    }
  }
  if (!bCompileError && !earlyFailed) createAllEventDispatchMethods(*expression_);
  buildTimings().ProcessMethodsTime += nowMs() - start;

  // The last-error text tells an automation client why the build failed.
  if (!bCompileError && !checkResourceClass(RefProject)) {
    lastError_ = firstErrorText_;
    ok = false;
  } else if (bCompileError) {
    reportFirstError(RefProject);
    lastError_ = firstErrorText_;
    ok = false;
  } else if (writeType == FW_WRITE_CLASS) {
    std::string resourceError;
    if (earlyFailed || !writeClasses(RefProject, Filename)) {
      outputFailed_ = true;
      lastError_ = "The class files could not be written to '" + Filename + "'.";
      ok = false;
    } else if (!RefIdeMode && !writeResourcesToFolder(RefProject, Filename, resourceError)) {
      // (The IDE's own run folder gets the resources before the build, with the files it keeps.)
      outputFailed_ = true;
      lastError_ = resourceError;
      showMessage(resourceError, MB_ICONCRITICAL);
      ok = false;
    }
  } else if (writeType == FW_WRITE_JAR || writeType == FW_WRITE_EXE) {
    std::string packageError;
    if (!writePackage(RefProject, Filename, writeType, packageError)) {
      outputFailed_ = true;
      lastError_ = packageError.empty() ? "The package '" + Filename + "' could not be written." : packageError;
      ok = false;
    }
  }
  // What was staged for a build that failed goes.
  dropClassStage();
  if (ok) RefProject.SomeFilesNotInCache = false;
  stopWorkers();

  CompileProcess = false;
  RefProject.refreshGUI(true);
  RefProject.LastCompileTimeStamp = static_cast<int32_t>(nowMs() & 0x7fffffff);
  projectServices().window->stepProgress(-1);
  projectServices().window->mousePointerWait(false);
  return ok;
}

}  // namespace zantro
