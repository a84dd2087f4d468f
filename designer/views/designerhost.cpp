/*
 * Keeps one designed form at a time connected to the drawing surface, the toolbox and the property
 * grid, and runs the clipboard commands on it. Forms are cached per source file, so choosing a
 * file again brings back the same objects. The surface reports through signals, which the
 * constructor turns into calls on the current form and the grid. Before a form or its objects are
 * destroyed, the grid and the surface are detached from them.
 */
#include "designer/views/designerhost.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <cstdlib>

#include "designer/designtools.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/source_file.h"

namespace zantro::designer {

// The toolbox and the grid get no parent here, so the destructor deletes them. Both sit in a
// QPointer, which turns null if another owner deletes them first; hence the null tests throughout.
DesignerHost::DesignerHost(QWidget* parent)
    : QWidget(parent), surface_(new DesignSurface(this)), toolbox_(new Toolbox), grid_(new PropertyGrid) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(surface_);
  tickCount = [] { return getTickCountAbs(); };
  surface_->icons = [](QPainter& p, int32_t icon, int32_t x, int32_t y) { drawToolIcon(p, icon, x, y); };
  // A paste blocks drawing while objects are half loaded. codeViewShown is optional and tested
  // first, because calling an empty std::function throws.
  surface_->drawingBlocked = [this] { return PasteInProgress || (codeViewShown && codeViewShown()); };
  grid_->currentDesigner = [this] { return global_; };

  connect(surface_, &DesignSurface::PropSelObjEvent, this, [this](cGUIObject* o) {
    if (grid_) grid_->setGUIObject(o);
    Q_EMIT PropSelObjEvent(o);
  });
  connect(surface_, &DesignSurface::PinIndex, this, [this](int id) {
    if (!toolbox_) return;
    QListWidgetItem* item = toolbox_->Item(id);
    toolbox_->setCurrentItem(item);
    surface_->setPin(Toolbox::tagOf(item));
  });
  connect(surface_, &DesignSurface::DblKlick, this, [this](cGUIObject* o) { Q_EMIT DblKlick(o); });
  connect(surface_, &DesignSurface::ObjectCreated, this, [this](const QString& name) {
    if (!global_) return;
    global_->SelByName(name.toStdString(), false);
    if (file_) file_->setInternalChanged(true);
    if (preCompile) preCompile();
  });
  connect(surface_, &DesignSurface::MouseDown, this, [this](bool right) {
    if (right) Q_EMIT contextMenuRequested(QCursor::pos());
  });
  connect(surface_, &DesignSurface::KeyDown, this, [this](int key, int shift) { onKeyDown(key, shift); });
  connect(toolbox_, &Toolbox::pinChosen, this, [this](int tag) { setPin(tag); });
  connect(grid_, &PropertyGrid::ChangeSelectedObject, this, [this](const QString& name) { changeSelectedObject(name); });
}

// The forms in forms_ are destroyed only after this body, so the surface and the grid drop their
// pointers into them first.
DesignerHost::~DesignerHost() {
  surface_->setForm(nullptr);
  if (grid_) grid_->setPropertyHandler(nullptr, false);
  delete toolbox_;
  delete grid_;
  // The surface goes with its preview widgets before the designed forms: a form that went first would
  // leave each widget a deferred deletion, and deleting a widget with a pending event searches all the
  // pending events, thousands of times for a form of thousands of controls.
  delete surface_;
  surface_ = nullptr;
}

// The returned form belongs to forms_ and stays valid until forgetFile. The key is the file's
// address, so a file has to be forgotten before it is destroyed.
cGUIMaster* DesignerHost::designerOf(jSourceFile* file) {
  if (!file) return nullptr;
  auto found = forms_.find(file);
  if (found != forms_.end()) return found->second.get();
  auto form = std::make_unique<cGUIMaster>();
  form->setSourceFile(file);
  form->refreshXML();
  cGUIMaster* raw = form.get();
  forms_[file] = std::move(form);
  return raw;
}

void DesignerHost::forgetFile(jSourceFile* file) {
  auto found = forms_.find(file);
  if (found == forms_.end()) return;
  if (global_ == found->second.get()) {
    if (grid_) grid_->setPropertyHandler(nullptr, false);
    surface_->setForm(nullptr);
    global_ = nullptr;
    file_ = nullptr;
  }
  // The grid may show the file's properties while another form is designed: it must not keep the
  // designed objects that go now.
  if (grid_ && (grid_->currentMaster() == found->second.get() || grid_->getCurrentSourceFile() == file)) {
    grid_->setSourceFile(nullptr, nullptr);
    grid_->setPropertyHandler(nullptr, false);
  }
  // Erasing destroys the form and ends the use of found, so it comes after every detaching step
  // above.
  forms_.erase(found);
}

// Null only clears the current file and form; the cached forms stay in forms_.
void DesignerHost::setSourceFile(jSourceFile* file) {
  if (!file) {
    file_ = nullptr;
    global_ = nullptr;
    return;
  }
  const int type = file->Typ();
  // A file type outside this range leaves the present form on show. The test relies on the window
  // types being consecutive in their enumeration.
  if (type < GUIClassFile || type > GUIClassFileComponent) return;
  if (file_ && file_->NameInternal() == file->NameInternal()) return;
  if (session().bBuildMode) return;
  // The old form's controls are cleared while the surface still holds that form; only then is the
  // new one put in its place.
  surface_->ClearControls();
  file_ = file;
  global_ = designerOf(file);
  surface_->setForm(global_);
  global_->Surface.refreshProperties = [this] {
    if (grid_) grid_->refreshMyProp(true);
  };
  global_->resetGUIOBjects();
  surface_->InitVirtualArea();
  if (grid_) grid_->setSourceFile(file, global_);
  surface_->SubDraw();
}

void DesignerHost::GoDraw() { surface_->SubDraw(); }

void DesignerHost::changeSelectedObject(const QString& name) {
  if (global_) global_->SelByName(name.toStdString(), false);
}

// The object is selected first, since getHitObject reads the selection. Without a grid the result
// tells only whether an object was selected.
bool DesignerHost::showProperty(const std::string& object, const std::string& property) {
  if (!global_) return false;
  global_->SelByName(object, false);
  cGUIObject* selected = global_->getHitObject();
  if (!selected || !grid_) return selected != nullptr;
  // The grid must hold this object's bag before a row can be marked; it is not filled again when
  // the selection has already brought the bag there.
  if (grid_->myProp() != selected->getProperties()) grid_->setGUIObject(selected);
  grid_->markProperty(QString::fromStdString(property));
  return true;
}

bool DesignerHost::isModified() const { return file_ && file_->InternalChanged(); }

void DesignerHost::setPin(int tool) { surface_->setPin(tool); }

// The letters are compared by character code: 67 is C, 88 is X, 86 is V. They need shift to be
// exactly 2, so a value of 3 does nothing, while key 46 deletes with any shift value.
void DesignerHost::onKeyDown(int key, int shift) {
  if (key == 46) DeleteObjects();
  else if (key == 67 && shift == 2) CopyObjects();
  else if (key == 88 && shift == 2) CutObjects();
  else if (key == 86 && shift == 2) PasteObjects();
}

// Returns false only when no form is shown; CutObjects relies on this to delete nothing that was
// not copied.
bool DesignerHost::CopyObjects() {
  if (!global_) return false;
  QGuiApplication::clipboard()->clear();
  QGuiApplication::clipboard()->setText(QString::fromStdString(global_->ClipCopyText()));
  return true;
}

void DesignerHost::CutObjects() {
  if (CopyObjects()) DeleteObjects();
}

void DesignerHost::DeleteObjects() {
  if (surface_->Locked || !global_) return;
  if (file_) file_->setInternalChanged(true);
  // The grid lets go of a bag before its object is deleted.
  if (grid_) grid_->setPropertyHandler(nullptr, false);
  global_->KillSelect();
  // Once the selection is gone, the object with ID 1 becomes selected and fills the grid, so the
  // grid does not stay empty.
  if (cGUIObject* form = global_->getObjByID(1)) {
    global_->SelByName(form->NameInternal(), true);
    if (grid_) grid_->setGUIObject(form);
  }
  surface_->SubDraw();
}

void DesignerHost::PasteObjects() {
  const int32_t now = tickCount();
  // A second paste within 200 ms is dropped: after one at 1000, a call at 1150 returns and one at
  // 1200 goes on. The 64-bit difference cannot overflow when the tick count wraps.
  if (std::abs(static_cast<int64_t>(now) - lastPaste_) < 200) return;
  lastPaste_ = now;
  if (surface_->Locked || !global_) return;
  cGUIObject* target = surface_->getGUIObjectByXY();
  if (!target || !target->GetTObject().OParent) {
    showMessage(langCurrent().getMessage("GUIEDITOR_PASTE_SELCONTAINER"), MB_ICONINFORMATION, "Zantro");
    return;
  }
  // pugixml reads no document type definition and no external entity: only the five predefined
  // entities are expanded, anything else stays literal text.
  pugi::xml_document doc;
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  std::vector<pugi::xml_node> nodes;
  // Empty clipboard text also ends here, since pugixml requires a document element. Well-formed
  // XML without a Clipboard root gives no message and leaves nodes empty.
  if (!doc.load_string(text.c_str(), pugi::parse_default)) {
    showMessage(langCurrent().getMessage("GUIEDITOR_PASTE_INVALID"), MB_ICONINFORMATION, "Zantro");
  } else if (pugi::xml_node clip = doc.child("Clipboard")) {
    for (pugi::xml_node o : clip.children("Object")) nodes.push_back(o);
  }
  target = surface_->getGUIObjectByXY();
  placePastedObjects(nodes);
  PasteInProgress = true;
  global_->DeselectAll(true);
  std::vector<cGUIObject*> pasted;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The element goes into the form's document first, so the objects and their children are bound to
    // it and not to the clipboard's document, which ends with this call.
    pugi::xml_node copy = target->XMLMem.append_copy(nodes[i]);
    cGUIObject* o = global_->loadXMLObj(copy, target);
    // An element that gave no object is taken out of the form's document again, so no entry
    // without an object remains there.
    if (o) pasted.push_back(o);
    else if (copy.parent()) copy.parent().remove_child(copy);
    global_->SelByObject(o, i == 0);
  }
  PasteInProgress = false;
  global_->resetGUIOBjects();
  global_->ResetSeppVisible();
  for (cGUIObject* o : pasted) o->appendExistingXML();
  // Only a paste that produced objects marks the file as changed; preCompile runs either way.
  if (!pasted.empty() && file_) file_->setInternalChanged(true);
  if (preCompile) preCompile();
  surface_->SubDraw();
}

}  // namespace zantro::designer
