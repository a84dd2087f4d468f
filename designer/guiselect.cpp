// The interactive half of the designed form: which objects are selected and which one is primary,
// which object or sizing handle lies under the mouse, and how a drag step moves or resizes.
#include <algorithm>

#include "designer/designtools.h"
#include "designer/guimaster.h"
#include "foundation/session.h"

namespace zantro {

// The selection, the primary object and the active handle are held as names, so a removed object
// yields null here instead of a dangling pointer. An empty name means none.
cGUIObject* cGUIMaster::findInternal(const std::string& nameInternal) const {
  if (nameInternal.empty()) return nullptr;
  for (const auto& o : objects_)
    if (o->NameInternal() == nameInternal) return o.get();
  return nullptr;
}

cGUIObject* cGUIMaster::getObjByXY(int32_t X, int32_t Y, bool JustParent) const {
  // Walks from the back: loading puts a container before its children, so a child under the mouse
  // wins over the container it lies in.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    cGUIObject& o = **it;
    if (!cGUISel::HitTest(X, Y, o)) continue;
    if (JustParent && !o.GetTObject().OParent) continue;
    return &o;
  }
  return nullptr;
}

void cGUIMaster::HitTest(int32_t X, int32_t Y, bool& SaveSel, bool bShowSepp, bool bShowSel) {
  if (isOverSepp()) return;  // the press starts a resize
  bool sameParent = false;
  cGUIObject* primary = getHitObject();
  cGUIObject* o = getObjByXY(X, Y, false);
  if (primary && primary->ObjParent && o && o->ObjParent &&
      o->ObjParent->NameInternal() == primary->ObjParent->NameInternal())
    sameParent = true;
  // With no primary, or with the window itself hit, sameParent stays false, so a press meant to
  // extend the selection ends here.
  if (SaveSel && !sameParent) return;  // another container's object cannot join the selection
  // Pressing a member of a group keeps the group, so the following drag can move it whole. SaveSel
  // is a reference: the caller sees the change.
  if (o && o->Selected && getSelected().size() >= 2 && sameParent) SaveSel = true;
  selecting_ = true;
  bool found = false;
  const size_t count = objects_.size();
  for (size_t i = count; i-- > 0;) {
    // SelByObject calls out through selObj inside this loop, so the index is checked again against
    // the present size.
    if (i >= objects_.size()) continue;
    cGUIObject* object = objects_[i].get();
    // Runs before the hit test and also for objects behind the hit one, so outside build mode a
    // plain press leaves at most the hit object selected.
    if (!SaveSel) DeselectObject(object);
    if (!found && cGUISel::HitTest(X, Y, *object)) {
      found = true;
      SelByObject(object, true);
      if (!bShowSepp) object->ShowSepp = false;
      if (bShowSel && object->ObjLevel != 0) object->myState = GUI_OBJ_MouseDown;
    }
  }
  selecting_ = false;
}

void cGUIMaster::SelByObject(cGUIObject* RefObject, bool bSetHitObject) {
  if (!RefObject) return;
  // The flag keeps a name from entering selection_ twice.
  if (!RefObject->Selected) selection_.push_back(RefObject->NameInternal());
  RefObject->Selected = true;
  RefObject->ShowSepp = true;
  if (!bSetHitObject) {
    RefObject->HitObj = false;
    return;
  }
  if (!RefObject->HitObj && Surface.selObj) Surface.selObj(RefObject);
  // The old primary is cleared before the new one is set, since both may be the same object.
  if (cGUIObject* previous = getHitObject()) previous->HitObj = false;
  RefObject->HitObj = true;
  primary_ = RefObject->NameInternal();
}

void cGUIMaster::DeselectObject(cGUIObject* RefObject) {
  if (session().bBuildMode || !RefObject) return;
  if (RefObject->Selected) {
    RefObject->Selected = false;
    RefObject->ShowSepp = false;
    if (primary_ == RefObject->NameInternal()) {
      primary_.clear();
      RefObject->HitObj = false;
    }
  }
  selection_.erase(std::remove(selection_.begin(), selection_.end(), RefObject->NameInternal()), selection_.end());
}

void cGUIMaster::DeselectAll(bool) {
  if (session().bBuildMode) return;
  while (!selection_.empty()) {
    // A copy, because DeselectObject erases this very entry from selection_.
    const std::string first = selection_.front();
    if (cGUIObject* o = findInternal(first)) DeselectObject(o);
    std::erase(selection_, first);  // an entry whose object is gone
  }
  primary_.clear();
}

cGUIObject* cGUIMaster::getHitObject() const {
  cGUIObject* o = findInternal(primary_);
  // A name left in primary_ counts for nothing once its object is no longer selected.
  return o && o->Selected ? o : nullptr;
}

std::vector<cGUIObject*> cGUIMaster::getSelected() const {
  std::vector<cGUIObject*> out;
  for (const std::string& name : selection_)
    if (cGUIObject* o = findInternal(name); o && o->Selected) out.push_back(o);
  return out;
}

bool cGUIMaster::isSingleSelect() const { return getSelected().size() == 1; }

void cGUIMaster::SelByName(const std::string& ObjName, bool bUseInternalName) {
  // selecting_ stops a call that comes back through the selObj or goDraw callback while a
  // selection is being made.
  if (session().bBuildMode || selecting_) return;
  selecting_ = true;
  DeselectAll(true);
  for (size_t i = 0; i < objects_.size(); ++i) {
    cGUIObject* o = objects_[i].get();
    if ((bUseInternalName ? o->NameInternal() : o->NameWithIndex()) == ObjName) SelByObject(o, true);
  }
  GoDraw();
  selecting_ = false;
}

void cGUIMaster::SelByArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (selecting_) return;
  selecting_ = true;
  DeselectAll(false);
  bool any = false;
  for (const auto& o : objects_) {
    if (o->ObjLevel != 1 || !o->HitTestArea(X1, Y1, X2, Y2)) continue;
    // The first object hit becomes the primary; the others merely join the selection.
    SelByObject(o.get(), !any);
    any = true;
  }
  // Cleared before the fallback to the window, because SelByName returns at once while it is set.
  selecting_ = false;
  if (!any && !objects_.empty()) SelByName(objects_.front()->NameInternal(), true);
  GoDraw();
}

void cGUIMaster::SeppTest(int32_t X, int32_t Y) {
  bool found = false;
  for (const auto& o : objects_) {
    int32_t pointer = PointerDefault;
    const bool hit = cGUISel::SeppHitTest(X, Y, *o, pointer);
    if (Surface.setMousePointer && (hit || o->Selected)) Surface.setMousePointer(pointer);
    if (!hit) continue;
    cGUIObject* current = findInternal(handleObject_);
    if (!current || current->NameInternal() != o->NameInternal()) handleObject_ = o->NameInternal();
    found = true;
    break;
  }
  if (!found) {
    if (cGUIObject* current = findInternal(handleObject_)) current->ShowSepp = true;
    // Without a handle name, HitMove moves the selection instead of resizing.
    handleObject_.clear();
  }
}

void cGUIMaster::HitMove(int32_t X, int32_t Y) {
  cGUIObject* primary = getHitObject();
  if (!primary) return;
  if (primary->ObjLevel != 0) primary->ShowSepp = false;
  cGUIObject* handle = findInternal(handleObject_);
  if (!handle) {
    std::array<int32_t, 2> d = primary->getMove(X, Y);
    const int32_t o = designerSettings().RasterStart;
    const std::vector<cGUIObject*> selected = getSelected();
    for (cGUIObject* s : selected) {
      // The one shift is adjusted object by object, then applied to the whole group. With the
      // raster off and RasterStart 0, a shift of -15 becomes -8 for an object at 10 (it lands on
      // 2), then -4 for one at 6.
      if (snapToRasterX(s->X1() + d[0], true) < o + 2) d[0] = o + 2 - s->X1();
      if (snapToRasterY(s->Y1() + d[1], true) < o + 2) d[1] = o + 2 - s->Y1();
    }
    for (cGUIObject* s : selected) s->setMove(d);
    if (primary->ChangeSinceLast()) GoDraw();
    return;
  }
  handle->goSize(X, Y);
  if (handle->ChangeSinceLast()) {
    if (primary->GetTObject().OBaseObject && Surface.initVirtualArea) Surface.initVirtualArea();
    GoDraw();
  }
}

void cGUIMaster::ResetSeppVisible() {
  if (cGUIObject* primary = getHitObject()) primary->ShowSepp = true;
  // inProcess covers the loop that writes positions back to the property lists; redraw and refresh
  // wait until it is off.
  inProcess = true;
  for (size_t i = 0; i < objects_.size(); ++i) {
    cGUIObject* o = objects_[i].get();
    o->myState = GUI_OBJ_Normal;
    o->freeSetToComObject(false);
    o->setPositionToPropertyHandler();
  }
  inProcess = false;
  GoDraw();
  if (Surface.refreshProperties) Surface.refreshProperties();
}

int32_t cGUIMaster::getRealWidth() const {
  const int32_t o = designerSettings().RasterStart;
  // A window 400 wide with RasterStart 8 gives 424; with no objects just the 24 remain.
  return (objects_.empty() ? 0 : objects_.front()->Width()) + 3 * o;
}

int32_t cGUIMaster::getRealHeight() const {
  const int32_t o = designerSettings().RasterStart;
  return (objects_.empty() ? 0 : objects_.front()->Height()) + 3 * o;
}

void cGUIMaster::GoDraw() const {
  if (Surface.goDraw) Surface.goDraw();
}

}  // namespace zantro
