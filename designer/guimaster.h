#pragma once
// cGUIMaster: the designed form of one window-type source file. It owns the form object and every
// control nested in it, loads them from the source file's XML, creates and deletes them, and keeps
// names and control-array indexes consistent:
//   1. no two objects share name and index;
//   2. objects that share a name form a control array, each with an index;
//   3. all members of one control array have the same type.
// The form code generator walks getAllObjects (form first, containers before their contents).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "designer/guiobject.h"

namespace zantro {

class jSourceFile;

class cGUIMaster {
 public:
  cGUIMaster();
  ~cGUIMaster();
  cGUIMaster(const cGUIMaster&) = delete;
  cGUIMaster& operator=(const cGUIMaster&) = delete;

  bool modified = false;
  cGUIObject* LstObj = nullptr;  // the object created last by CreateObj
  jSourceFile* SourceFile = nullptr;
  bool inProcess = false;
  // Whether property lists take in the setters of the objects' classes with their defaults. The code
  // generator turns it off: without a preview control those defaults would be made up (empty texts,
  // False for every Boolean), and only the values the document holds are the designed ones.
  bool LoadClassProperties = true;
  // Makes the preview control of an object on the design surface; empty in command-line build mode.
  std::function<std::shared_ptr<IPreviewControl>(const TObject&, const std::string& internalName)> PreviewFactory;

  void setSourceFile(jSourceFile* file) { SourceFile = file; }
  const std::string& NameInternal() const { return nameInternal_; }

  // Reloads every object from the source file's root element.
  void refreshXML();
  // Loads one element (the root for the form) and, depth first, the Object elements inside it.
  cGUIObject* loadXMLObj(pugi::xml_node element, cGUIObject* parent);
  // A new control of the type with its element, rectangle and default properties; nullptr without a
  // source file, on an MDI form and for an unknown type.
  cGUIObject* CreateObj(const std::string& javaId, cGUIObject* parent, float x1, float y1, float x2, float y2,
                        const std::string& refObjectName = {});

  const std::vector<std::shared_ptr<cGUIObject>>& getAllObjects() const { return objects_; }
  // Names of objects of the document whose type is unknown and that were kept in it but not loaded.
  const std::vector<std::string>& unknownObjects() const { return unknownObjects_; }
  // Objects are read one call deeper per level of containers: a crafted form of thousands of frames
  // within frames overflowed the stack. No designed form comes near this depth.
  static constexpr int kMaxObjectLevels = 100;
  // Names of the first objects found below that depth, kept in the document but not loaded.
  const std::vector<std::string>& tooDeepObjects() const { return tooDeepObjects_; }
  int32_t getObjCount() const { return static_cast<int32_t>(objects_.size()); }
  // 1-based; nullptr outside 1..count.
  cGUIObject* getObjByID(int32_t position) const;
  cGUIObject* getObjLast() const { return objects_.empty() ? nullptr : objects_.back().get(); }
  // Direct children, in list order.
  std::vector<cGUIObject*> getAllChildObj(const cGUIObject* target) const;

  // Deletes a control and everything inside it (nothing for the form); the pointer is cleared.
  void KillObjAndChildObj(cGUIObject*& object);
  // Deletes the selected controls.
  void KillSelect();
  // Drops every object; elements stay in the document.
  void KillAll();

  // Objects of that name. While a whole form is read or its control arrays repaired these answer from
  // an index of names, so the work grows with the number of objects instead of its square.
  int32_t getNameCount(const std::string& name) const;
  int32_t getNameWithIndexCount(const std::string& name, int32_t index) const;
  // The type of the first object of that name with an index other than excludeIndex; empty when none.
  TObject getObjectByName(const std::string& name, int32_t excludeIndex) const;
  int32_t getHighestIndex(const std::string& name) const;
  int32_t getLowestIndex(const std::string& name) const;
  std::string createControlArray(const std::string& name);
  void validateControlArray();
  // While held, validateControlArray does nothing: a conversion that places thousands of controls checks
  // the arrays once, after letting go, instead of at every name and index it sets.
  void holdControlArrayChecks(bool hold) { checksHeld_ = hold; }
  // A name no object of the form has. With number 0, `base` is a whole name (as a file holds it), kept when
  // it is free; taken, it goes on from the number it ends in. Otherwise `base` with `number` or the next
  // free one ("Command" and 1 give "Command1").
  std::string uniqueObjectName(std::string base, int32_t number) const;
  bool isIndexFree(const std::string& name, int32_t index) const;
  std::string chooseIndex(const std::string& name, const std::string& wanted) const;

  // The clipboard text of the selected controls: "<Clipboard>" + their elements + "</Clipboard>".
  std::string ClipCopyText() const;
  // Creates the missing preview controls (nothing without a PreviewFactory).
  void resetGUIOBjects();
  void refreshJavaObject();
  void setAllChangeSinceLast();

  // --- selection, hit testing, moving and resizing (guiselect.cpp) ---
  // What the design surface lends the form; a hook left empty does nothing (command-line build mode).
  struct SurfaceHooks {
    std::function<void()> goDraw;                       // redraw the surface
    std::function<void()> initVirtualArea;              // new back buffer after the form was resized
    std::function<void(cGUIObject*)> selObj;            // a new primary object for the property pane
    std::function<void(int32_t)> setMousePointer;       // the pointer a handle asks for
    std::function<void()> refreshProperties;            // the property pane re-reads its values
  };
  SurfaceHooks Surface;

  // The topmost object whose area holds the point; with JustParent only containers count.
  cGUIObject* getObjByXY(int32_t X, int32_t Y, bool JustParent) const;
  // Mouse press: selects the object under the point (SaveSel keeps the selection and may be set).
  void HitTest(int32_t X, int32_t Y, bool& SaveSel, bool bShowSepp = true, bool bShowSel = true);
  void SelByObject(cGUIObject* RefObject, bool bSetHitObject);
  void SelByName(const std::string& ObjName, bool bUseInternalName = false);
  // Rubber band: the form's direct children that the rectangle overlaps, else the form.
  void SelByArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void DeselectObject(cGUIObject* RefObject);
  void DeselectAll(bool HandleFlag = false);
  cGUIObject* getHitObject() const;
  bool isSingleSelect() const;
  // The selected objects in selection order.
  std::vector<cGUIObject*> getSelected() const;
  // Pointer over the form without a button: finds the sizing handle under it.
  void SeppTest(int32_t X, int32_t Y);
  bool isOverSepp() const { return findInternal(handleObject_) != nullptr; }
  // One drag step: moves the selection or resizes the object by its handle.
  void HitMove(int32_t X, int32_t Y);
  // End of a drag: handles shown again, positions written back.
  void ResetSeppVisible();
  // The form's size plus three times the raster origin: the back buffer's size.
  int32_t getRealWidth() const;
  int32_t getRealHeight() const;
  void GoDraw() const;
  cGUIObject* findInternal(const std::string& nameInternal) const;

 private:
  class NameIndex;
  // Builds the name index for the length of a whole-form operation, unless one is open already.
  class NameIndexScope;

  void removeFromList(const cGUIObject* object);
  cGUIObject* loadObject(pugi::xml_node element, cGUIObject* parent);

  std::vector<std::shared_ptr<cGUIObject>> objects_;
  std::vector<std::string> unknownObjects_;
  std::vector<std::string> tooDeepObjects_;
  std::string nameInternal_;
  bool repairing_ = false;
  bool checksHeld_ = false;
  std::vector<std::string> selection_;  // NameInternal of the selected objects, in selection order
  std::string primary_;
  std::string handleObject_;
  bool selecting_ = false;
  NameIndex* names_ = nullptr;  // open during a whole-form operation
};

// The index text of an object as a number (0 for an empty or non-numeric text), clamped to 32 bits.
int32_t indexValue(const std::string& text);

}  // namespace zantro
