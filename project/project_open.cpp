// Closing the current project and opening another.
#include <string>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "project/project.h"
#include "project/texts.h"

namespace zantro {
namespace {

// The folder the open dialog starts in, kept for the run.
std::string gLastFolder;
bool gFolderInitialised = false;

constexpr const char* kOpenFilter =
    "All Projects|*.vbp;*.zan|Zantro Project|*.zan|Visual Basic Project|*.vbp|All Files|*";

}  // namespace

bool closeProject() {
  ProjectServices& services = projectServices();
  if (isProjectLoaded()) {
    jProject* project = getProject();
    // The program is ended once the close is sure: a close cancelled at the save question, or a save
    // that failed, leaves the program where it stands (stopped at its line, or running) and the project
    // open.
    bool endProgram = false;
    if (services.debugger->jvmState() != 0) {
      int answer = showMessage(projectMessageText("PROJECT_END_WHILERUNNING"), MB_YESNO | MB_ICONQUESTION,
                               "Clear Project");
      if (answer == ID_NO) return false;
      endProgram = true;
    }
    // A project file another program left unreadable is said before leaving: the copy here may be the only
    // good one.
    const std::string trouble = project->projectFileTrouble();
    if (!trouble.empty() || project->isChanged()) {
      const std::string question =
          trouble.empty() ? projectMessageText("PROJECT_END_SAVECHANGES")
                          : project->brokenProjectFileText(trouble) + "\r\nSave the project, writing Zantro's copy over it?";
      int answer = showMessage(question, MB_YESNOCANCEL | MB_ICONQUESTION, "Clear Project");
      if (answer == ID_CANCEL) return false;
      if (answer == ID_YES && !project->saveProject(false, "", true)) return false;
    }
    if (endProgram) services.debugger->exitVM();
  }
  services.window->showPlaceholder();
  services.window->setEmptyFrame(true);
  if (isProjectLoaded()) services.window->setEmptyText("Please wait ...");
  services.window->doEvents();
  if (isProjectLoaded()) {
    getProject()->clearProjectClasses(true);
    getProject()->clearProject();
  }
  dropProject();
  services.designer->clearPropertyGrid();
  services.editor->setSourceFile(nullptr);
  services.window->treeSelectSourceFile(nullptr);
  services.designer->setSourceFile(nullptr);
  services.designer->refreshToolbox();
  services.editor->clearAll();
  services.window->switchView(EDITMODE_TEXT, true);
  return true;
}

// The current project stays open while the user looks for another one: a cancelled dialog changes
// nothing. It is closed (with its save prompt) once a new project has been chosen.
bool openProjectDialog(bool showDialog, const std::string& path) {
  std::string chosen = path;
  if (gLastFolder.empty()) gLastFolder = getParentPath(path);
  if (showDialog || gLastFolder.empty()) {
    if (!gFolderInitialised) {
      std::string samples = projectServices().window->samplesFolder();
      gLastFolder = folderExists(samples) ? samples : "";
      gFolderInitialised = true;
    }
    std::optional<std::string> picked = projectServices().window->askOpenFile(gLastFolder, "Load", path, kOpenFilter);
    if (!picked || picked->empty()) return false;
    gLastFolder = getParentPath(*picked);
    chosen = *picked;
  }
  if (!closeProject()) return false;
  jProject* project = getProject();
  if (!project) return false;
  return project->loadProjectBySource(chosen);
}

}  // namespace zantro
