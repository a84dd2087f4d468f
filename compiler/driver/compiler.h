#pragma once
// jCompiler, the build driver: runs the declaration pass over the project's changed sources, has every
// method body translated, and writes the classes as class files. One compiler object serves the process.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "classfile/class.h"
#include "classfile/filewriter.h"
#include "compiler/driver/creator.h"
#include "compiler/translator/translator.h"

namespace zantro {

class cSrc;
class cSrcHandler;
class jClassRegistry;
class jProject;
class jSourceFile;
class OutputClaim;
class WorkerProcesses;
struct ImportJournal;

// Elapsed milliseconds of the phases of builds; they only grow until someone sets them to 0.
struct BuildTimings {
  int64_t DissolveSourceTime = 0;
  int64_t ProcessMethodsTime = 0;
  int64_t SearchMethodsTime = 0;
  int64_t ParseSourceTime = 0;
};
BuildTimings& buildTimings();

// The compiler's hold on one source file: the file as the class model sees it, and the compilation
// context of its class.
class SourceFileLink;

class jCompiler {
 public:
  jCompiler();
  ~jCompiler();
  jCompiler(const jCompiler&) = delete;
  jCompiler& operator=(const jCompiler&) = delete;

  jExpression& Expression() { return *expression_; }
  jExpression_Creator& Creator() { return *creator_; }

  bool ErrorRaised = false;
  bool DebugMode = false;
  bool MemDebugMode = false;
  bool IdeMode = false;
  bool CompileProcess = false;
  // Threads that write the class files of a build into their folder while the next class is made: -1
  // chooses by the machine and the number of classes, 0 writes each file at once on the build's thread.
  // The files are the same either way.
  int WritingThreads = -1;

  // A whole build: declaration pass, body pass, and the writing of every class into the output (class
  // files in the folder Filename). True when the project compiled and every class was written; a failed
  // build writes nothing and leaves earlier output as it was.
  bool compile(jProject& RefProject, const std::string& Filename, FWWriteType writeType, bool WithoutCaching = true,
               bool RefIdeMode = false);
  // The declaration pass alone (with a watch position it serves the editor's analysis).
  void PreCompile(bool WithoutCaching = false, int32_t SetWatchPos = 0, int32_t SetWatchTolerance = 3);
  // The body pass of one source file; false when it has no class or a compile error arose.
  bool compileSourceFile(jSourceFile& SourceFile);
  std::string getLastError() const { return lastError_; }
  // True from the first to the last step of compile. CompileProcess says the same, but an automation
  // client may write that flag; this one only the build sets.
  bool buildUnderWay() const { return buildUnderWay_; }

  // --- a command-line build into class files shared out over processes ---
  // Called before the project is loaded: starts processes - 1 worker processes. Each runs `build` (the
  // loading and the build of the project, as this process will) and so declares the whole project, then
  // compiles the method bodies of its own run of sources and writes their classes into a staging folder
  // of the output folder. This process compiles the first run and writes the rest. False when no worker
  // could be started (the build then runs in this process alone).
  bool startWorkers(int processes, const std::string& folder, const std::function<void()>& build);
  // Ends the workers still running and removes what they staged, unless a build took it over.
  void stopWorkers();
  // How many processes shared the last build (0: it ran in this one alone).
  int sharedProcesses() const { return sharedProcesses_; }

  // --- the output of a build ---
  // Claims the output of the builds that follow (OutputClaim: its place checked, a class folder made and
  // held for this process alone), letting go of an earlier claim. A build claims its own output unless it
  // is claimed already, and lets go of it when it ends; a caller claims first when what it does before the
  // build belongs inside the hold (the command line's build log and worker processes), and keeps it until
  // releaseOutput or its end. With `waiting`, a class folder another build holds is waited for (`waiting`
  // is called once); without, it is refused at once. "" when claimed, else why not: outputRefused() then
  // tells an output no build may write from one that cannot be written now.
  std::string claimOutput(const std::string& path, FWWriteType kind, const std::function<void()>& waiting = {});
  void releaseOutput();
  // Whether the output is claimed (under any of its names).
  bool outputClaimed(const std::string& path, FWWriteType kind) const;

  // What the last build found: the text of the first compile error ("" when none), and whether the
  // output could not be written.
  const std::string& firstErrorText() const { return firstErrorText_; }
  bool outputFailed() const { return outputFailed_; }
  // Whether the last build (or claim) was refused before it wrote anything: its output would go over one
  // of its inputs, its build log or the system's folders.
  bool outputRefused() const { return outputRefused_; }

  // A build whose process ends with it (the command line): the methods' contexts wait between the
  // passes only as what makes them again, and each class gives back its pool and its methods' code
  // once its file is written. Never for the IDE or the automation service, which build again in the
  // same process and read the pools of earlier builds.
  void setOneShotBuild(bool value) { oneShotBuild_ = value; }
  bool oneShotBuild() const { return oneShotBuild_; }
  // Whether this process is a worker of a build shared out over processes (see startWorkers).
  bool buildWorker() const { return shareIndex_ > 0; }

  // --- the declaration pass ---
  void declareProject(bool WithoutCaching, int32_t SetWatchPos, int32_t SetWatchTolerance);
  void declareSourceClass(jSourceFile& SourceFile, int32_t SetWatchPos, int32_t SetWatchTolerance);
  void scanClassLines(jSourceFile& SourceFile);
  void createResourceEnum(bool WithoutCaching);

  // The source was translated for the editor's analysis: a build declares it anew.
  void markAnalysed(jSourceFile& SourceFile) { analysisDeclared_.insert(&SourceFile); }
  bool declaredForAnalysis(jSourceFile& SourceFile) const { return analysisDeclared_.count(&SourceFile) != 0; }
  // Whether the last declaration pass ended before the classes got their fields (a compile error stops a
  // build's pass early): the editor's view of the classes lacks them, the controls of a form among them.
  bool declarationCut() const { return declarationCut_; }

  // The compilation context of a source file; nullptr before its first declaration.
  cSrcHandler* contextOf(jSourceFile& SourceFile);

  // How many sources the last declaration pass declared, and whether the last build reused the
  // declaration made just before it (nothing changed since) instead of declaring again.
  int DeclaredSourceCount = 0;
  bool ReusedDeclaration = false;

 private:
  void declareClassLine(cSrcHandler& context, const std::string& lineIndex);
  void refuseInterfaceField(cSrcHandler& context, bool isConst);
  void stepClassLine(cSrcHandler& context);
  bool stepClassAttributeIdentifier(cSrcHandler& context, jAttributeTypes attribute);
  void stepImport(cSrcHandler& context);
  void stepType(cSrcHandler& context);
  void reportRecordHoldingItself();
  bool writeClasses(jProject& project, const std::string& folder);
  // The staging of a build's class files, opened by the writing or, in a one-shot build, before the body
  // pass: each class is then staged as soon as its bodies are done and gives back what only its file
  // needed, so the build never holds the code and pools of every class at once.
  struct ClassStage;
  // False when the output folder cannot be written; the reason is shown unless `quiet`.
  bool openClassStage(const std::string& folder, size_t classCount, bool quiet = false);
  bool stageClass(const jClassPtr& cls);
  bool stageEarly(const std::vector<jClassPtr>& classes);
  // Whether stageEarly writes this class now (an event connector waits for every body).
  bool stagedEarly(const jClass& cls) const;
  bool settleEarlyVersions();
  std::optional<std::string> queuedFailure();
  // Says the text, removes the staging folder and ends the stage; false.
  bool failClassStage(const std::string& text);
  void dropClassStage();
  void reportFirstError(jProject& project);
  // The sources this pass declares again: the marked ones, those without a class, those that lost a
  // class, and the sources of every subclass of a class declared again (to the last one).
  std::vector<jSourceFile*> sourcesToDeclare(jProject& project, bool WithoutCaching);
  // The file whose classes a class belongs to (nullptr for classes of no source).
  jSourceFile* sourceOfClass(const jClassPtr& cls) const;
  // Empties the project registries and enters again the classes (and their static members) of the
  // sources that are not declared again.
  void keepUnchangedClasses(jClassRegistry& registry, const std::vector<jSourceFile*>& changed);
  // True when the last declaration pass declared every source of the project for a build, nothing has
  // changed since and no body pass has used it yet.
  bool declarationStillFresh(jProject& project);
  void releaseLink(SourceFileLink& link);
  // Before a source is declared again: the text its reader took goes back to the file (false, with an
  // error, when the reader is gone).
  bool giveTextBack(SourceFileLink& link, jSourceFile& file);
  // Between the steps of a one-shot build's declaration: lets go of the contexts of the class's methods
  // that are at rest (they are made again when the body pass asks for them) and of its pool's room.
  void settleClass(jClass& cls);
  // The default constructor of this class is made at its body pass (jClass::deferDefaultConstructor).
  bool defersDefaultConstructor(jSourceFile& file, jClass& cls);
  // Lets go of a compiled source's reader and tokens (command-line builds).
  // The project classes by the reader of their own context (registry order among one reader's): one
  // flat table, where a map held a node and a list for each of tens of thousands of sources.
  class ClassesByReader {
   public:
    void add(const cSrc* reader, const jClassPtr& cls) { rows_.emplace_back(reader, cls); }
    void sort();
    std::vector<jClassPtr> of(const cSrc* reader) const;

   private:
    std::vector<std::pair<const cSrc*, jClassPtr>> rows_;
  };
  // Lets go of a compiled source's reader and what only its bodies needed. `writtenNext`: its classes
  // are staged right after (stageEarly), so their pools stay as they are until the file is written.
  void releaseReader(jSourceFile& file, const ClassesByReader& classesByReader, bool writtenNext = false);
  ClassesByReader projectClassesByReader() const;
  std::vector<jClassPtr> classesOfReader(jSourceFile& file, const ClassesByReader& classesByReader);
  // The runs of sources of a shared build, in project order: sources first … end - 1 (1-based) and the
  // classes a process writes for them (the event connectors wait for every body).
  struct SourceRun {
    int first = 1;
    int end = 1;
    std::vector<jClassPtr> classes;
  };
  // One run per process; empty when the sources cannot be shared (a source without its class).
  std::vector<SourceRun> sourceRuns(jProject& project, const ClassesByReader& classesByReader);
  // In a worker: compiles and writes its run; the answer for the build, nullopt when anything was amiss.
  std::optional<std::string> compileWorkerRun(jProject& project, const SourceRun& run,
                                              const ClassesByReader& classesByReader);
  // In the build: waits for the workers; true when every one wrote its run, which is then staged.
  bool collectWorkers(jProject& project, const std::vector<SourceRun>& runs, const std::string& runtime,
                      const ImportJournal& ownJournal);
  // False (with a compile error at the place) when a class would break a limit of the class file.
  bool checkClassFileLimits(const std::vector<jClassPtr>& classes);
  bool checkResourceKeys(jProject& project);
  // True, with the reason shown and the build's start undone, when the output cannot be used.
  bool refuseOutput(jProject& project, const std::string& path, FWWriteType kind);
  bool checkResourceClass(jProject& project);
  void forgetRemovedSources(jProject& project);
  void markDependants(jProject& RefProject);
  bool classPathStillSame(jProject& project);
  void rememberClassPath(jProject& project);

  // Sources last declared for the editor's analysis, whose classes a build must declare again.
  std::set<jSourceFile*> analysisDeclared_;
  bool declarationCut_ = false;
  std::unique_ptr<jExpression> expression_;
  std::unique_ptr<jExpression_Creator> creator_;
  std::map<jSourceFile*, std::shared_ptr<SourceFileLink>> links_;
  jClassPtr resourceEnum_;
  // What the last full declaration pass saw, for reusing it in the build that follows.
  bool freshDeclaration_ = false;
  std::vector<jSourceFile*> declaredFiles_;
  // The kind of build the declared classes were made for (-1: none yet): a method gets its own error
  // handler when it is declared, and only outside the IDE's runs.
  int declaredIdeMode_ = -1;
  bool buildUnderWay_ = false;
  std::vector<std::string> declaredResources_;
  // The class path and Implements list as the last pass left them.
  bool classPathKnown_ = false;
  std::vector<std::string> classPathSeen_;
  std::vector<std::string> implementsSeen_;
  std::unique_ptr<WorkerProcesses> workers_;
  int shareCount_ = 0;  // processes sharing this build (0: none)
  int shareIndex_ = 0;  // this process's run: 0 in the build, 1 … in the workers
  int sharedProcesses_ = 0;
  std::optional<std::string> workerAnswer_;
  // The staging folder of a shared build, and the classes the workers wrote into it: the writing of the
  // classes goes on from there.
  std::string workerStaging_;
  std::unordered_set<const jClass*> stagedByWorkers_;
  std::unique_ptr<ClassStage> stage_;
  std::unique_ptr<OutputClaim> outputClaim_;
  std::string lastError_;
  std::string firstErrorText_;
  bool outputFailed_ = false;
  bool outputRefused_ = false;
  bool oneShotBuild_ = false;
  bool readersTakeTexts_ = false;  // the declaration under way hands each file's text to its reader
};

// The one compiler object of the process, created on first use.
jCompiler& theCompiler();

// Installs what the layers below need of the compiler: the compilation-context hooks, the translator's
// hooks and the project model's compiler service. Call once at start-up.
void installCompiler();

}  // namespace zantro
