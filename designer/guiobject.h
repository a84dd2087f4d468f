#pragma once
// cGUIObject: one designed object, the window itself or a control placed on it. It is bound to one
// element of its source file's XML document (the root for the window, an "Object" element for a
// control), carries a property bag whose items are that element's Param children, and keeps its
// rectangle in absolute pixels of the design surface. A hidden preview control may render it; in
// command-line build mode there is none and the model works on its own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include <pugixml.hpp>

#include "designer/controltypes.h"
#include "foundation/propbag.h"
#include "foundation/types.h"

namespace zantro {

class cGUIMaster;
class jClass;

// The preview control of an object, as the design surface creates it. Geometry goes to the wrapper
// ("Left", "Top", "Width", "Height"); every other property to the inner control, by name.
class IPreviewControl {
 public:
  virtual ~IPreviewControl() = default;
  // False once the control is gone (the object then drops it).
  virtual bool isAlive() = 0;
  virtual int32_t getGeometry(std::string_view name) = 0;
  virtual void setGeometry(std::string_view name, int32_t value) = 0;
  // False when the control has no such property or refuses the value.
  virtual bool setProperty(std::string_view name, std::string_view value) = 0;
  virtual bool getProperty(std::string_view name, std::string& value) = 0;
};

enum ObjState : int32_t { GUI_OBJ_Normal = 0, GUI_OBJ_Resize = 1, GUI_OBJ_Move = 2, GUI_OBJ_MouseDown = 3 };

// The sizing handle being dragged.
enum eSepp : int32_t {
  p_ObenLinks = 0,
  p_ObenMitte = 1,
  p_ObenRechts = 2,
  p_MitteLinks = 3,
  p_MitteRechts = 4,
  p_UntenLinks = 5,
  p_UntenMitte = 6,
  p_UntenRechts = 7,
};

// The designer's raster and defaults, read once from the settings document by the IDE. The raster
// is off (step 0) until set.
struct DesignerSettings {
  int32_t RasterX = 0;
  int32_t RasterY = 0;
  int32_t RasterStart = 0;
  // The settings root "Zantro"; its "GUIDefault" child holds the designer defaults (may be empty).
  pugi::xml_node Settings;
};
DesignerSettings& designerSettings();
int32_t snapToRasterX(int32_t v, bool bSnap);
int32_t snapToRasterY(int32_t v, bool bSnap);
// The designer default of a type's property: /Zantro/GUIDefault/Object[@Type]/Param[@Name]/@Value.
bool getPredefinedValue(std::string_view objectType, std::string_view param, std::string& value);

// The whole-number part of an index text: its leading number cut towards zero, 0 when there is none.
std::string normaliseIndexText(std::string_view text);
// Stores a property the user edits in a control's bag, creating it when the bag lacks it.
void storeEditableProperty(jPropHandler& bag, std::string_view name, std::string_view value);

class cGUIObject {
 public:
  explicit cGUIObject(cGUIMaster* master);
  ~cGUIObject();
  cGUIObject(const cGUIObject&) = delete;
  cGUIObject& operator=(const cGUIObject&) = delete;

  ObjState myState = GUI_OBJ_Normal;
  int32_t HitX = 0;
  int32_t HitY = 0;
  int32_t ObjLevel = 0;
  eSepp ObjSepp = p_ObenLinks;
  bool ShowSepp = false;
  bool Selected = false;
  bool HitObj = false;
  cGUIObject* ObjParent = nullptr;  // the container; none for the window
  cGUIMaster* myGUIMaster = nullptr;
  pugi::xml_node XMLMem;

  // --- type ---
  // Binds the type; true for a type of the table or a source file of the current project.
  bool SetTObject(const std::string& javaId);
  bool isTObject();
  TObject GetTObject();
  const std::string& typeName() const { return typeName_; }

  // --- preview control ---
  IPreviewControl* IObject();
  void setIObject(std::shared_ptr<IPreviewControl> control) { preview_ = std::move(control); }

  // --- XML ---
  bool removeMySelfFromXML();
  void appendNewXML();
  void appendExistingXML();

  // --- names and properties ---
  const std::string& NameInternal();
  std::string Name();
  void setName(const std::string& name);
  std::string NameWithIndex();
  bool hasIndex() { return !Index().empty(); }
  std::string Index();
  void setIndex(const std::string& value);
  bool ChangeSinceLast();
  void Create();
  // The property list, built on demand from the Param elements and the setters of the type's class.
  jPropHandler* getProperties();
  void refreshJavaObject();
  // A control made by the user rather than read from its file: the class properties whose defaults
  // are known are written into its element when its property list is first built.
  void markNew() { newObject_ = true; }
  // The element new properties are bound to: the object's own, or, while class defaults that the
  // file does not store are added, a private element that is never saved.
  pugi::xml_node propertyElement() { return bindingDefaults_ ? defaults_.document_element() : XMLMem; }
  // Whether the file stores the property (false for a class default shown but never written).
  bool isStoredProperty(const std::string& name);
  // Once a preview control exists: the class defaults the file does not store take its values.
  void refreshUnstoredDefaults();
  void setPositionToPropertyHandler();
  void setAllPropertiesToComObject();
  void setPropertyToComObject(const std::string& PName, const std::string& Value);
  // Gives the preview the font the control runs with: its own, or its form's when it has none of its
  // own (no name or size, neither bold nor italic).
  void applyFontToComObject();
  std::string translateEnumValue(const std::string& PName, const std::string& Value);
  std::string getPropValueByComObject(const std::string& name);
  // A value of the bag without building it; "" when there is no bag yet.
  std::string getPropValueByProperty(const std::string& name);

  // --- geometry (absolute pixels of the design surface) ---
  void blockSetToComObject(bool ignoreLevel = false);
  void freeSetToComObject(bool ignoreLevel = false);
  int32_t X1() const { return mX1_; }
  int32_t Y1() const { return mY1_; }
  int32_t X2() const { return mX2_; }
  int32_t Y2() const { return mY2_; }
  void setX1(int32_t v);
  void setY1(int32_t v);
  void setX2(int32_t v);
  void setY2(int32_t v);
  int32_t Top();
  int32_t Left();
  int32_t Width() const { return mX2_ - mX1_; }
  int32_t Height() const { return mY2_ - mY1_; }
  void setTop(int32_t v);
  void setLeft(int32_t v);
  void setWidth(int32_t v) { setX2(X1() + v); }
  void setHeight(int32_t v) { setY2(Y1() + v); }
  int32_t sX1(bool useSaved = true) const { return useSaved && blocked_ ? savedX1_ : mX1_; }
  int32_t sX2(bool useSaved = true) const { return useSaved && blocked_ ? savedX2_ : mX2_; }
  int32_t sY1(bool useSaved = true) const { return useSaved && blocked_ ? savedY1_ : mY1_; }
  int32_t sY2(bool useSaved = true) const { return useSaved && blocked_ ? savedY2_ : mY2_; }
  int32_t CutedX1(bool useSaved = true) const;
  int32_t CutedX2(bool useSaved = true) const;
  int32_t CutedY1(bool useSaved = true) const;
  int32_t CutedY2(bool useSaved = true) const;
  bool HitTestArea(int32_t hX1, int32_t hY1, int32_t hX2, int32_t hY2) const;
  void goSize(int32_t X, int32_t Y);
  std::array<int32_t, 2> getMove(int32_t X, int32_t Y) const { return {HitX + X - mX1_, HitY + Y - mY1_}; }
  void setMove(const std::array<int32_t, 2>& newPos);
  void goMove(int32_t X, int32_t Y) { setMove(getMove(X, Y)); }
  void setSubMoveByName(int32_t mx, int32_t my);
  bool isBlocked() const { return blocked_; }

 private:
  std::array<int32_t, 2> moveBy(int32_t mx, int32_t my);
  void setEdge(int32_t& edge, int32_t v, bool start, bool horizontal);
  void addTypedProperty(const std::string& name, const std::string& value, const JVarType& type, bool keep);
  // known: whether the value comes from the settings, a fixed rule or the preview control (not made up).
  std::string getDefaultValue(const std::string& name, bool* known = nullptr);
  std::string getCurrentValue(const std::string& name, bool* known = nullptr);
  void addClassProperty(const std::string& name, const JVarType& type);
  // Appends the row of a user control of the current project named by the type; false for other types.
  bool addProjectControlType();
  std::string normaliseDefault(const jPropItem& item, const std::string& value);
  void storeDefault(const std::string& name);
  void onValueChange(const std::string& name, const std::string& next);
  std::shared_ptr<jClass> findClass(const std::string& name);
  std::shared_ptr<jClass> findClassByHash(int32_t hash);

  std::string typeName_;
  // Positions and sizes whose stored text is no number ("abc"), with the value the object took from
  // it: as long as the object keeps that value, the text is left as the file holds it.
  std::vector<std::pair<std::string, int32_t>> geometryOfNoNumber_;
  int32_t mX1_ = -1, mY1_ = -1, mX2_ = -1, mY2_ = -1;
  bool blocked_ = false;
  int32_t savedX1_ = 0, savedX2_ = 0, savedY1_ = 0, savedY2_ = 0;
  int32_t typeIndex_ = -1;
  std::string internalName_;
  int32_t lastX1_ = 0, lastY1_ = 0, lastX2_ = 0, lastY2_ = 0;
  std::shared_ptr<IPreviewControl> preview_;
  std::unique_ptr<IPropertyOwner> owner_;
  std::unique_ptr<jPropHandler> ownBag_;
  jPropHandler* bag_ = nullptr;
  int bagToken_ = 0;
  bool paramsLoaded_ = false;
  bool classPropertiesLoaded_ = false;
  bool propertiesInBuild_ = false;
  bool newObject_ = false;
  bool bindingDefaults_ = false;
  // The Param elements of class defaults the file does not store ("Defaults" root).
  pugi::xml_document defaults_;
};

}  // namespace zantro
