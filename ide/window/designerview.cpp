/*
 * Puts one designer host behind a small interface, so that the main window need not deal with the
 * surface, toolbox and property grid separately. The constructor creates the host and installs the
 * callbacks through which the designer reaches the compiler and the project's resources. After
 * that most methods only forward to the host or one of its parts. The ones with logic of their own
 * decide what the property grid shows and when the toolbox is refreshed.
 */
#include "ide/window/designerview.h"

#include <QObject>

#include "designer/controltypes.h"
#include "designer/designtools.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "project/project.h"
#include "project/resource.h"
#include "project/services.h"
#include "project/source_file.h"
#include "shell/settings.h"

namespace zantro::ide {

namespace {
// The range check relies on the order of the enum: any type placed between the two bounds counts
// as a window file. A null file gives false.
bool isWindowFile(jSourceFile* file) {
  return file && file->Typ() >= GUIClassFile && file->Typ() <= GUIClassFileComponent;
}
}  // namespace

DesignerView::DesignerView(cSettingsFile* settings) : host_(new designer::DesignerHost) {
  if (settings) loadRasterSettings(settings->XMLMem());
  host_->setContextMenuPolicy(Qt::CustomContextMenu);
  host_->preCompile = [] { projectServices().compiler->preCompile(false, 0, 3); };
  host_->propertyGrid()->preCompile = host_->preCompile;
  // Runs at each call, so the keys reflect the resources of the project loaded at that moment.
  // Without a project the list is empty.
  host_->propertyGrid()->resourceKeys = [] {
    std::vector<std::string> keys;
    if (!isProjectLoaded()) return keys;
    for (const auto& resource : getProject()->getResources())
      if (resource) keys.push_back(resource->Key());
    return keys;
  };
  // The callback is looked up at click time, so it may be set or replaced after construction. With
  // the host as context object, the connection ends when the host is destroyed.
  QObject::connect(host_, &designer::DesignerHost::DblKlick, host_, [this](cGUIObject* o) {
    if (objectDoubleClicked) objectDoubleClicked(o);
  });
}

// Deleting a QWidget also takes it out of its Qt parent, so destroying this view before the parent
// window prevents a second delete.
DesignerView::~DesignerView() { delete host_; }

void DesignerView::setPropertyButtons(std::function<std::string()> addResource,
                                      std::function<std::string(const std::string&)> findClass) {
  host_->propertyGrid()->addResource = std::move(addResource);
  host_->propertyGrid()->findClass = std::move(findClass);
}

QWidget* DesignerView::widget() { return host_; }
QWidget* DesignerView::toolbox() { return host_->toolbox(); }
QWidget* DesignerView::propertyPane() { return host_->propertyGrid(); }
void DesignerView::setSourceFile(jSourceFile* file) { host_->setSourceFile(file); }
void DesignerView::goDraw() { host_->GoDraw(); }
// The meaning is inverted: setRedraw(false) starts the hold on drawing, setRedraw(true) ends it.
void DesignerView::setRedraw(bool redraw) { host_->getGUI()->holdDrawing(!redraw); }
void DesignerView::cutObjects() { host_->CutObjects(); }
void DesignerView::copyObjects() { host_->CopyObjects(); }
void DesignerView::pasteObjects() { host_->PasteObjects(); }
void DesignerView::deleteObjects() { host_->DeleteObjects(); }
bool DesignerView::locked() { return host_->getGUI()->Locked; }
void DesignerView::setLocked(bool locked) { host_->getGUI()->Locked = locked; }

void DesignerView::showProperties(jSourceFile* file, jProject* project) {
  designer::PropertyGrid* grid = host_->propertyGrid();
  if (file) {
    // The grid is emptied first even when it already shows this file. Only window files bring a
    // designer along; others pass nullptr.
    grid->setSourceFile(nullptr, nullptr);
    grid->setSourceFile(file, isWindowFile(file) ? host_->designerOf(file) : nullptr);
  } else {
    grid->setSourceFile(nullptr, nullptr);
    grid->setPropertyHandler(project ? &project->getProperties() : nullptr, true);
  }
}

void DesignerView::showDesignedProperty(const std::string& object, const std::string& property) {
  host_->showProperty(object, property);
}

jSourceFile* DesignerView::propertiesSourceFile() const { return host_->propertyGrid()->getCurrentSourceFile(); }

void DesignerView::refreshGUIControls(bool afterLoad) {
  if (!isProjectLoaded()) return;
  jProject* project = getProject();
  // While a project is still loading, only a caller passing afterLoad gets through; otherwise
  // types and toolbox stay as they are.
  if (!project->bLoaded && !afterLoad) return;
  initObjectTypes(project);
  host_->toolbox()->refreshGUIObjects();
}

void DesignerView::refreshToolbox() {
  // A closed project's own controls leave the toolbox with it.
  if (!isProjectLoaded()) initObjectTypes(nullptr);
  host_->toolbox()->refreshGUIObjects();
}

void DesignerView::setLanguage() {
  host_->toolbox()->setLanguage();
  host_->propertyGrid()->setLanguage();
}
// The grid is cleared when its file leaves the project or the project closes: it must not keep pointing
// at the file (switching the view writes the shown file's view mode).
void DesignerView::clearPropertyGrid() {
  host_->propertyGrid()->setPropertyHandler(nullptr, true);
  host_->propertyGrid()->setSourceFile(nullptr, nullptr);
}

void DesignerView::resetForm(jSourceFile* file) {
  // Read before forgetFile, which may change what the host shows. A form that was not on display
  // is only forgotten, and the file on display stays.
  const bool shown = host_->sourceFile() == file;
  host_->forgetFile(file);
  if (shown) host_->setSourceFile(file);
}

void DesignerView::forgetForm(jSourceFile* file) { host_->forgetFile(file); }

}  // namespace zantro::ide
