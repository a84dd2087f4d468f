#pragma once
// The designer host: the design view the main window shows. It binds the surface to the window-type
// source file chosen in the project tree (one designed form per file, made on first use), turns the
// surface's events into IDE actions (selection into the property grid, a placed object into a
// selection and a changed file, keys into clipboard commands) and copies, cuts, deletes and pastes
// designed objects through the system clipboard.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "designer/guimaster.h"

namespace zantro {
class jSourceFile;
}

namespace zantro::designer {

class DesignSurface;
class PropertyGrid;
class Toolbox;

class DesignerHost : public QWidget {
  Q_OBJECT
 public:
  explicit DesignerHost(QWidget* parent = nullptr);
  ~DesignerHost() override;

  DesignSurface* getGUI() const { return surface_; }
  Toolbox* toolbox() const { return toolbox_; }
  PropertyGrid* propertyGrid() const { return grid_; }

  void setSourceFile(jSourceFile* file);
  jSourceFile* sourceFile() const { return file_; }
  // The designed form now shown (globalGUIMaster); none before the first window file.
  cGUIMaster* globalGUIMaster() const { return global_; }
  // The designed form of a file, made and loaded on first use.
  cGUIMaster* designerOf(jSourceFile* file);
  // Drops the designed form of a file (it left the project or was reloaded).
  void forgetFile(jSourceFile* file);

  void GoDraw();
  void changeSelectedObject(const QString& name);
  // Selects the designed object of that name (with its index) alone, and marks the property's row in
  // the grid, which takes the keys; false when the form has no such object.
  bool showProperty(const std::string& object, const std::string& property);
  bool isModified() const;
  void setPin(int tool);

  bool CopyObjects();
  void CutObjects();
  void DeleteObjects();
  void PasteObjects();
  bool PasteInProgress = false;

  // The clock of the paste guard (ms); the system tick count unless a test sets another.
  std::function<int32_t()> tickCount;
  // The declaration pass (after a placement, a paste or a rename).
  std::function<void()> preCompile;
  // True while the code view is shown: the surface does not draw then.
  std::function<bool()> codeViewShown;

 Q_SIGNALS:
  void PropSelObjEvent(zantro::cGUIObject* object);
  void DblKlick(zantro::cGUIObject* object);
  // A right click on the surface: the context menu with Cut, Copy, Paste, Delete.
  void contextMenuRequested(const QPoint& globalPos);

 private:
  void onKeyDown(int key, int shift);

  DesignSurface* surface_;
  QPointer<Toolbox> toolbox_;
  QPointer<PropertyGrid> grid_;
  jSourceFile* file_ = nullptr;
  cGUIMaster* global_ = nullptr;
  std::map<jSourceFile*, std::unique_ptr<cGUIMaster>> forms_;
  int32_t lastPaste_ = 0;
};

}  // namespace zantro::designer
