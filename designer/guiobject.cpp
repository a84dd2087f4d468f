#include "designer/guiobject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "classfile/class.h"
#include "classfile/methodpool.h"
#include "classfile/registry.h"
#include "designer/guimaster.h"
#include "foundation/strings.h"
#include "platform/namehash.h"
#include "project/project.h"
#include "project/resource.h"

namespace zantro {
namespace {

// The property bag of a control: its Param children live under its "Object" element, and renames
// reach the form's control-array bookkeeping.
class GuiObjectOwner : public IPropertyOwner {
 public:
  explicit GuiObjectOwner(cGUIObject& object) : object_(object) {}
  pugi::xml_node propertyNode() override { return object_.propertyElement(); }
  void setInternalChanged() override {
    if (cGUIMaster* master = object_.myGUIMaster; master && master->SourceFile)
      master->SourceFile->setInternalChanged(true);
  }
  std::string captionName() override { return object_.NameWithIndex(); }
  std::string captionType() override { return object_.GetTObject().OName; }
  bool belongsToForm() override { return object_.myGUIMaster != nullptr; }
  int formNameCount(std::string_view name) override {
    return object_.myGUIMaster ? object_.myGUIMaster->getNameCount(std::string(name)) : 0;
  }
  void createControlArray(std::string_view name) override {
    if (object_.myGUIMaster) object_.myGUIMaster->createControlArray(std::string(name));
  }
  void validateControlArray() override {
    if (object_.myGUIMaster) object_.myGUIMaster->validateControlArray();
  }

 private:
  cGUIObject& object_;
};

constexpr const char* kFontProperties[] = {"FontName",   "FontSize",      "FontBold",
                                           "FontItalic", "FontUnderline", "FontStrikethru"};

bool isFontProperty(std::string_view name) {
  return std::find(std::begin(kFontProperties), std::end(kFontProperties), name) != std::end(kFontProperties);
}

bool isWindowSourceType(int type) { return type >= GUIClassFile && type <= GUIClassFileComponent; }

bool isWholeNumber(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  value = static_cast<int32_t>(v);
  return true;
}

jClassRegistry* registryOf(cGUIMaster* master) {
  if (master && master->SourceFile && master->SourceFile->project() &&
      master->SourceFile->project()->registry())
    return master->SourceFile->project()->registry().get();
  return currentRegistry();
}

jProject* projectOf(cGUIMaster* master) {
  if (master && master->SourceFile && master->SourceFile->project()) return master->SourceFile->project();
  return nullptr;
}

// A coordinate of a child kept 2 pixels inside its parent's visible span [low, high]. A start coordinate is
// checked against the start first and an end coordinate against the end first, so where the span is
// too narrow for both the edge checked last wins.
int32_t keepInside(int32_t v, int32_t low, int32_t high, bool isStart) {
  if (isStart && low > v) v = low + 2;
  if (high < v) v = high - 2;
  if (!isStart && low > v) v = low + 2;
  return v;
}

int32_t snap(int32_t v, bool bSnap, int32_t step) {
  if (!bSnap || step <= 0) return v;
  const int32_t start = designerSettings().RasterStart;
  // The remainder keeps the sign of the distance, so a point left of the origin snaps towards it.
  int32_t d = v - start;
  const int32_t r = d % step;
  if (step <= 2 * r) d += step;
  return start + d - r;
}

}  // namespace

DesignerSettings& designerSettings() {
  static DesignerSettings settings;
  return settings;
}

int32_t snapToRasterX(int32_t v, bool bSnap) { return snap(v, bSnap, designerSettings().RasterX); }
int32_t snapToRasterY(int32_t v, bool bSnap) { return snap(v, bSnap, designerSettings().RasterY); }

// What a new window is when the settings document says nothing of it. Without these a Boolean property
// nobody set reads "False", and a new form would run disabled, fixed in size and, read before the designer
// placed it, outside the screen's corner.
bool builtInWindowDefault(std::string_view objectType, std::string_view param, std::string& value) {
  static constexpr std::string_view kWindows[] = {"Form", "Dialog", "MDIForm", "MDIChild", "Applet", "Usercontrol"};
  if (std::find(std::begin(kWindows), std::end(kWindows), objectType) == std::end(kWindows)) return false;
  if (param == "Enabled") value = "True";
  else if (param == "Resizable" && objectType != "Applet" && objectType != "Usercontrol") value = "True";
  else if (param == "Left" || param == "Top") value = "0";
  // A window keeps the look's font until one is chosen: the designer's own font is not the program's.
  else if (param == "FontName" || param == "FontSize") value.clear();
  else return false;
  return true;
}

bool getPredefinedValue(std::string_view objectType, std::string_view param, std::string& value) {
  pugi::xml_node defaults = designerSettings().Settings.child("GUIDefault");
  if (!defaults) return builtInWindowDefault(objectType, param, value);
  // Compared in code, never pasted into a query: type and property names come from documents.
  for (pugi::xml_node object : defaults.children("Object")) {
    if (objectType != object.attribute("Type").value()) continue;
    for (pugi::xml_node p : object.children("Param")) {
      if (param != p.attribute("Name").value()) continue;
      // The first Param of that name decides, even one without a value.
      pugi::xml_attribute v = p.attribute("Value");
      if (!v) return false;
      value = v.value();
      return true;
    }
  }
  return builtInWindowDefault(objectType, param, value);
}

std::string normaliseIndexText(std::string_view text) {
  if (text.empty()) return {};
  std::string t = trim(text);
  double v = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(v)) v = 0;
  v = std::trunc(v);
  if (v > 2147483647.0) v = 2147483647.0;
  if (v < -2147483648.0) v = -2147483648.0;
  return std::to_string(static_cast<int64_t>(v));
}

void storeEditableProperty(jPropHandler& bag, std::string_view name, std::string_view value) {
  PropertyOptions o;
  o.setValueIfNotExists = true;
  o.setValue = true;
  o.canEdit = true;
  bag.addProperty(name, value, o);
}

cGUIObject::cGUIObject(cGUIMaster* master) : myGUIMaster(master) { defaults_.append_child("Defaults"); }

cGUIObject::~cGUIObject() {
  if (bag_ && bagToken_) bag_->removeValueChangeHandler(bagToken_);
}

// --- type ---

bool cGUIObject::SetTObject(const std::string& javaId) {
  typeName_ = javaId;
  typeIndex_ = -1;
  if (isTObject()) return true;
  jProject* project = projectOf(myGUIMaster);
  if (!project) project = getProject();
  if (!project) return false;
  if (project->getSourceFile(javaId) != nullptr) {
    addProjectControlType();
    return true;
  }
  // A control of a library on the class path joins the type table when it is first met.
  jClassRegistry* registry = project->registry().get();
  jClassPtr cls = registry ? registry->getClassByName(javaId, false, true, false, true) : nullptr;
  return cls && addControlClassType(*cls);
}

bool cGUIObject::isTObject() { return findTypeIndexByJavaID(typeName_) >= 0; }

TObject cGUIObject::GetTObject() {
  if (typeIndex_ < 0) typeIndex_ = findTypeIndexByJavaID(typeName_);
  TObject row = getTypeByIndex(typeIndex_);
  if (row.OJavaID != typeName_) {  // the table was rebuilt since the index was cached
    typeIndex_ = findTypeIndexByJavaID(typeName_);
    // A project control that a rebuilt table left out joins it again.
    if (typeIndex_ < 0 && addProjectControlType()) typeIndex_ = findTypeIndexByJavaID(typeName_);
    row = getTypeByIndex(typeIndex_);
  }
  return row;
}

bool cGUIObject::addProjectControlType() {
  jProject* project = projectOf(myGUIMaster);
  if (!project) project = getProject();
  jSourceFile* file = project && !typeName_.empty() ? project->getSourceFile(typeName_) : nullptr;
  if (!file) return false;
  // The project's own user controls are types while the project is open, drawn as such.
  const bool userControl = file->Typ() == GUIClassFileComponent ||
                           platform::hashCode(file->SuperClass()) == platform::hashCode("VB/Usercontrol");
  return userControl && appendObjectType(typeName_, typeName_);
}

IPreviewControl* cGUIObject::IObject() {
  if (GetTObject().OComID.empty() || !preview_) return nullptr;
  if (!preview_->isAlive()) {
    preview_.reset();
    return nullptr;
  }
  return preview_.get();
}

// --- XML ---

bool cGUIObject::removeMySelfFromXML() {
  if (!ObjParent || !XMLMem || XMLMem.parent() != ObjParent->XMLMem) return false;
  return ObjParent->XMLMem.remove_child(XMLMem);
}

void cGUIObject::appendNewXML() {
  if (!ObjParent || !ObjParent->XMLMem) return;
  XMLMem = ObjParent->XMLMem.append_child("Object");
  XMLMem.append_attribute("Type").set_value(GetTObject().OJavaID.c_str());
}

void cGUIObject::appendExistingXML() {
  if (!XMLMem || !ObjParent || !ObjParent->XMLMem) return;
  XMLMem.remove_attribute("Type");
  XMLMem.prepend_attribute("Type").set_value(GetTObject().OJavaID.c_str());
  if (XMLMem.parent() != ObjParent->XMLMem) XMLMem = ObjParent->XMLMem.append_copy(XMLMem);
}

// --- names ---

const std::string& cGUIObject::NameInternal() {
  if (internalName_.empty()) internalName_ = createObjectID();
  return internalName_;
}

std::string cGUIObject::Name() {
  jPropHandler* bag = getProperties();
  return bag ? bag->Value("(Name)") : std::string();
}

void cGUIObject::setName(const std::string& name) {
  if (!bag_) getProperties();
  if (!bag_) return;
  storeEditableProperty(*bag_, "(Name)", name);
}

std::string cGUIObject::NameWithIndex() {
  std::string name = Name();
  return hasIndex() ? name + "(" + Index() + ")" : name;
}

std::string cGUIObject::Index() {
  jPropHandler* bag = getProperties();
  return bag ? bag->Value("Index") : std::string();
}

void cGUIObject::setIndex(const std::string& value) {
  if (GetTObject().OBaseObject) return;
  if (!bag_) getProperties();
  if (!bag_) return;
  storeEditableProperty(*bag_, "Index", normaliseIndexText(value));
}

bool cGUIObject::ChangeSinceLast() {
  bool changed = mX1_ != lastX1_ || mY1_ != lastY1_ || mX2_ != lastX2_ || mY2_ != lastY2_;
  lastX1_ = mX1_;
  lastY1_ = mY1_;
  lastX2_ = mX2_;
  lastY2_ = mY2_;
  return changed;
}

void cGUIObject::Create() {
  ShowSepp = true;
  if (IPreviewControl* p = IObject()) p->setProperty("Caption", Name());
}

// --- property list ---

jPropHandler* cGUIObject::getProperties() {
  if (propertiesInBuild_) return bag_;
  propertiesInBuild_ = true;
  if (!bag_) {
    TObject row = GetTObject();
    if (row.OBaseObject && myGUIMaster && myGUIMaster->SourceFile) {
      bag_ = &myGUIMaster->SourceFile->getProperties();
    } else {
      owner_ = std::make_unique<GuiObjectOwner>(*this);
      ownBag_ = std::make_unique<jPropHandler>();
      ownBag_->setGUIObject(owner_.get());
      bag_ = ownBag_.get();
    }
    bagToken_ = bag_->addValueChangeHandler(
        [this](const std::string& name, const std::string&, const std::string& next) { onValueChange(name, next); });
  }
  if (!paramsLoaded_) {
    if (XMLMem && XMLMem.first_child()) paramsLoaded_ = true;
    blockSetToComObject();
    for (pugi::xml_node child : XMLMem.children()) {
      if (std::string_view(child.name()) != "Param") continue;
      std::string name = child.attribute("Name").value();
      std::string value = child.attribute("Value").value();
      if (name.empty()) continue;  // a Param without a name carries nothing
      addTypedProperty(name, value, makeVarType(JVOID), false);
      setPropertyToComObject(name, value);
    }
    if (!bag_->isProperty("Index")) {
      // An element read from a file that has no index keeps having none.
      bindingDefaults_ = ownBag_ && !newObject_;
      storeEditableProperty(*bag_, "Index", "");
      bindingDefaults_ = false;
    }
    freeSetToComObject();
  }
  if (!classPropertiesLoaded_ && (!myGUIMaster || myGUIMaster->LoadClassProperties)) {
    jSourceFile* file = myGUIMaster ? myGUIMaster->SourceFile : nullptr;
    if (file && !isWindowSourceType(file->Typ())) {
      classPropertiesLoaded_ = true;
    } else if (auto cls = findClass(GetTObject().OJavaID.empty() ? typeName_ : GetTObject().OJavaID)) {
      classPropertiesLoaded_ = true;
      for (const auto& pool : cls->getMethodHive().items()) {
        if (!pool || pool->Name().empty()) continue;
        for (int32_t i = 1; i <= pool->Count(); ++i) {
          auto m = pool->Item(i);
          if (!m || !m->isProperty || m->returnTyp() != JVOID) continue;
          auto params = m->getParamAsVarType();
          if (params.size() != 1) continue;
          // Accessors read from class files carry a "$" in front; those of project classes do not.
          std::string name(pool->Name());
          if (name[0] == '$') name.erase(0, 1);
          addClassProperty(name, params[0]);
        }
      }
    }
  }
  propertiesInBuild_ = false;
  return bag_;
}

bool cGUIObject::isStoredProperty(const std::string& name) {
  if (!ownBag_) return true;  // the window's properties are the source file's own
  for (pugi::xml_node p : XMLMem.children("Param"))
    if (name == p.attribute("Name").value()) return true;
  return false;
}

// A class property the element does not store is shown with the control's own default but bound to
// the private element, so opening and saving a form never writes values nobody chose. Geometry is the
// designer's own and always written. A control just made keeps its defaults, except those its preview
// control cannot tell (which would be made up); made without a preview (a conversion), it keeps all, and
// the converter overwrites what it knows.
void cGUIObject::addClassProperty(const std::string& name, const JVarType& type) {
  const bool inBag = bag_->isProperty(name);
  bool known = false;
  const std::string value = getDefaultValue(name, &known);
  const bool geometry = name == "Width" || name == "Height" || name == "Left" || name == "Top";
  bool unstored = false;
  if (ownBag_) unstored = inBag ? !isStoredProperty(name) : !(geometry || (newObject_ && (known || !IObject())));
  bindingDefaults_ = unstored;
  addTypedProperty(name, value, type, inBag);
  bindingDefaults_ = false;
}

void cGUIObject::storeDefault(const std::string& name) {
  pugi::xml_node root = defaults_.document_element();
  pugi::xml_node param;
  for (pugi::xml_node p : root.children("Param"))
    if (name == p.attribute("Name").value()) param = p;
  if (!param) return;
  if (XMLMem && !isStoredProperty(name)) {
    pugi::xml_node copy = XMLMem.append_copy(param);
    if (jPropItem* item = bag_ ? bag_->ValueObj(name) : nullptr)
      item->initXML(copy.attribute("Name"), copy.attribute("Value"));
  } else if (!XMLMem) {
    return;  // nowhere to store it yet: the value stays where it is
  }
  root.remove_child(param);
}

void cGUIObject::refreshUnstoredDefaults() {
  if (!bag_ || !IObject()) return;
  pugi::xml_node root = defaults_.document_element();
  std::vector<pugi::xml_node> params(root.children("Param").begin(), root.children("Param").end());
  for (pugi::xml_node p : params) {
    const std::string name = p.attribute("Name").value();
    if (isStoredProperty(name)) {
      root.remove_child(p);  // stored since (a rename, an index given by the form)
      continue;
    }
    bool known = false;
    std::string value = getDefaultValue(name, &known);
    jPropItem* item = bag_->ValueObj(name);
    if (!known || !item) continue;
    value = normaliseDefault(*item, value);
    item->Default = value;
    item->setValue(value);
  }
}

// A default as the property list keeps it: "False" for an empty Boolean, a member's name for an
// enumeration (by name, or by position when it is a number); any other text as it is.
std::string cGUIObject::normaliseDefault(const jPropItem& item, const std::string& value) {
  if (item.bBoolValue && trim(value).empty()) return "False";
  if (item.Combo.empty() || item.bFileOpen) return value;
  std::vector<std::string> members;
  size_t start = 0;
  for (;;) {
    size_t bar = item.Combo.find('|', start);
    members.push_back(item.Combo.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  for (const std::string& m : members)
    if (toLower(trim(value)) == toLower(m)) return value;
  int32_t position = -1;
  if (isWholeNumber(trim(value), position) && position >= 0 && position < static_cast<int32_t>(members.size()))
    return members[static_cast<size_t>(position)];
  return item.Value().empty() ? members.front() : item.Value();
}

void cGUIObject::refreshJavaObject() {
  classPropertiesLoaded_ = false;
  getProperties();
}

std::shared_ptr<jClass> cGUIObject::findClass(const std::string& name) {
  jClassRegistry* registry = registryOf(myGUIMaster);
  if (!registry || name.empty()) return nullptr;
  return registry->getClassByName(name, false, true, true, true);
}

std::shared_ptr<jClass> cGUIObject::findClassByHash(int32_t hash) {
  jClassRegistry* registry = registryOf(myGUIMaster);
  if (!registry || hash == 0) return nullptr;
  return registry->getClassByHash(hash, false, true, true);
}

void cGUIObject::addTypedProperty(const std::string& name, const std::string& value, const JVarType& type,
                                  bool keep) {
  const std::string low = toLower(name);
  PropertyOptions o;
  o.colorPicker = low.find("color") != std::string::npos;
  o.fileOpen = low.find("file") != std::string::npos || low == "icon";
  // A colour keeps the text it was given: "&H0000FFFF&" is a colour as the build reads it, where the number
  // filter would keep its leading number, 0. The grid refuses what is no colour.
  o.numFilter = !o.colorPicker && (type.Typ == JInteger || type.Typ == JLong || type.Typ == JSingle || type.Typ == JDouble);
  // The font's size and style are typed in the grid too; a Font object is not.
  o.canEdit = low != "font";
  o.showFont = low == "fontname";
  o.boolValue = type.Typ == JBoolean;
  o.setValueIfNotExists = true;
  o.setValue = false;
  std::string v = value;
  if (type.Typ == JBoolean && v.empty()) v = "False";
  if (type.Typ == JObject) {
    if (auto cls = findClassByHash(type.objRefClass)) {
      if (cls->hash() == platform::hashCode("VBA/IResource")) {
        if (v.empty() || v == "0") v = "Nothing";
        o.fileOpen = true;
      } else if (cls->bEnumClass) {
        std::string combo;
        bool known = false;
        std::string first;
        for (const auto& f : cls->getFieldHive().items()) {
          if (!f) continue;
          if (first.empty()) first = f->CPName();
          if (!combo.empty()) combo += "|";
          combo += f->CPName();
          if (toLower(trim(v)) == toLower(f->CPName())) known = true;
        }
        o.combo = combo;
        // A member stored by its position (a number) keeps that member; anything else unknown becomes the first.
        std::vector<std::string> members;
        for (const auto& f : cls->getFieldHive().items())
          if (f) members.push_back(f->CPName());
        int32_t position = -1;
        if (!known && isWholeNumber(trim(v), position) && position >= 0 && position < static_cast<int32_t>(members.size())) {
          v = members[static_cast<size_t>(position)];
          o.setValue = true;
        } else if (!known && !first.empty()) {
          v = first;
          o.setValue = true;
        }
      }
    }
  }
  if (keep) o.setValue = false;
  bag_->addProperty(name, v, o);
}

std::string cGUIObject::getDefaultValue(const std::string& name, bool* known) {
  if (known) *known = true;
  if (name == "Visible" || name == "Opaque") return "True";
  TObject row = GetTObject();
  std::string value;
  // A control drawn on a form takes the form's font, as it is now.
  if (isFontProperty(name) && !row.OBaseObject && myGUIMaster) {
    cGUIObject* form = myGUIMaster->getObjByID(1);
    if (form && form != this && !trim(value = form->getPropValueByProperty(name)).empty()) return value;
    value.clear();
  }
  const std::string type = row.OPaintID == USR_CONTROL || row.OName.empty() ? "Usercontrol" : row.OName;
  if (getPredefinedValue(type, name, value)) return value;
  return getCurrentValue(name, known);
}

std::string cGUIObject::getCurrentValue(const std::string& name, bool* known) {
  if (known) *known = true;
  if (name == "Width") return std::to_string(Width());
  if (name == "Height") return std::to_string(Height());
  if (name == "Left") return std::to_string(Left());
  if (name == "Top") return std::to_string(Top());
  if (known) *known = false;
  IPreviewControl* p = IObject();
  if (!p) return bag_ ? bag_->Value(name) : std::string();
  std::string value;
  if (!p->getProperty(name, value)) return {};
  if (known) *known = true;
  return value;
}

void cGUIObject::setPositionToPropertyHandler() {
  jPropHandler* bag = getProperties();
  if (!bag) return;
  const std::pair<const char*, int32_t> geometry[] = {{"Width", Width()}, {"Height", Height()}, {"Top", Top()},
                                                      {"Left", Left()}};
  for (const auto& place : geometry) {
    const std::string name = place.first;
    const int32_t value = place.second;
    // A text that is no number stays until the object is moved or sized: it is no value of the
    // designer's to replace silently (opening the project names it, and the build refuses it).
    auto kept = std::find_if(geometryOfNoNumber_.begin(), geometryOfNoNumber_.end(),
                             [&name](const auto& g) { return g.first == name; });
    if (kept != geometryOfNoNumber_.end()) {
      if (kept->second == value) continue;
      geometryOfNoNumber_.erase(kept);
    }
    bag->setValue(name, std::to_string(value));
  }
}

void cGUIObject::setAllPropertiesToComObject() {
  jPropHandler* bag = getProperties();
  if (!bag) return;
  for (int32_t i = 1; i <= bag->getCount(); ++i)
    setPropertyToComObject(bag->ReadPropertyNameByID(i), bag->ReadPropertyValueByID(i));
}

void cGUIObject::setPropertyToComObject(const std::string& PName, const std::string& Value) {
  if (PName == "(Name)" || PName == "Index") return;
  if (PName == "Width" || PName == "Height" || PName == "Left" || PName == "Top") {
    char* end = nullptr;
    const std::string text = trim(Value);
    int32_t v = static_cast<int32_t>(std::lround(std::strtod(text.c_str(), &end)));
    if (PName == "Width") setWidth(v);
    if (PName == "Height") setHeight(v);
    if (PName == "Left") setLeft(v);
    if (PName == "Top") setTop(v);
    std::erase_if(geometryOfNoNumber_, [&](const auto& g) { return g.first == PName; });
    if (!text.empty() && (!end || *end != '\0')) {
      const int32_t taken = PName == "Width" ? Width() : PName == "Height" ? Height() : PName == "Left" ? Left() : Top();
      geometryOfNoNumber_.emplace_back(PName, taken);
    }
    return;
  }
  if (PName == "X1" || PName == "X2" || PName == "Y1" || PName == "Y2") return;
  const std::string low = toLower(PName);
  if (low == "borderstyle" && (typeName_ == "VB/Form" || typeName_ == "VB/Dialog" ||
                               typeName_ == "VB/Usercontrol" || typeName_ == "VB/MDIForm"))
    return;
  IPreviewControl* p = IObject();
  if (!p) return;
  if (isFontProperty(PName)) {
    applyFontToComObject();
    if (!GetTObject().OBaseObject || !myGUIMaster) return;
    // The controls without a font of their own show the form's.
    for (const auto& o : myGUIMaster->getAllObjects())
      if (o && o.get() != this) o->applyFontToComObject();
    return;
  }
  if (low.find("picture") != std::string::npos && PName != "PicturePosition" && PName != "PictureAlignment") {
    // The preview shows the picture of the project resource with that key, read from its file; an
    // unknown key clears it.
    jProject* project = projectOf(myGUIMaster);
    if (!project) project = getProject();
    jResource* res = project ? project->getResourceFileByKey(Value) : nullptr;
    p->setProperty(PName, res ? res->FullPathName() : std::string());
    return;
  }
  std::string v = translateEnumValue(PName, Value);
  int32_t number = 0;
  if (PName == "TextAlign" && isWholeNumber(v, number)) v = std::to_string(number + 1);
  p->setProperty(PName, v);
  if (low == "borderstyle") {
    // Set to the other value first, so that the preview draws the border anew; then to the value itself,
    // whose meaning when empty is the control's own (a picture box has a border, a label none).
    const bool zero = v == "0";
    p->setProperty(PName, zero ? "1" : "0");
    p->setProperty(PName, v);
    if (isTObject() && !zero) {
      if (bag_ && bag_->isProperty("SpecialEffect"))
        p->setProperty("SpecialEffect", translateEnumValue("SpecialEffect", bag_->Value("SpecialEffect")));
      else
        p->setProperty("SpecialEffect", "2");
    }
  }
  if (low == "specialeffect" && isTObject() && bag_) {
    int32_t b = 0;
    isWholeNumber(translateEnumValue("BorderStyle", bag_->Value("BorderStyle")), b);
    if (b == 0 || v == "0") {
      p->setProperty("BorderStyle", b == 0 ? "1" : "0");
      p->setProperty("BorderStyle", b == 0 ? "0" : "1");
    }
  }
}

void cGUIObject::applyFontToComObject() {
  IPreviewControl* p = IObject();
  if (!p) return;
  // A default the file does not store (shown from the form) is no font of the control's own.
  auto own = [this](const char* name) {
    return bag_ && isStoredProperty(name) ? bag_->Value(name) : std::string();
  };
  // At run time a control's own name, size or style makes the whole font its own; the look's default
  // then fills in what it leaves empty, never the form's.
  const bool ownFont = !trim(own("FontName")).empty() || !trim(own("FontSize")).empty() ||
                       toBoolean(own("FontBold")) || toBoolean(own("FontItalic")) ||
                       toBoolean(own("FontUnderline")) || toBoolean(own("FontStrikethru"));
  cGUIObject* form = GetTObject().OBaseObject || !myGUIMaster ? nullptr : myGUIMaster->getObjByID(1);
  if (form == this) form = nullptr;
  for (const char* name : kFontProperties)
    p->setProperty(name, ownFont || !form ? own(name) : form->getPropValueByProperty(name));
}

std::string cGUIObject::translateEnumValue(const std::string& PName, const std::string& Value) {
  if (!bag_) return Value;
  std::string combo = bag_->ReadComboListByName(PName);
  if (combo.empty()) return Value;
  if (bag_->ReadBooleanByValue(PName, E_BOOLVALUE)) return toBoolean(Value) ? "1" : "0";
  size_t start = 0;
  for (int32_t position = 0;; ++position) {
    size_t bar = combo.find('|', start);
    std::string item = combo.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (item == Value) return std::to_string(position);
    if (bar == std::string::npos) {
      // A member stored by its position is that member.
      int32_t n = -1;
      if (isWholeNumber(trim(Value), n) && n >= 0 && n <= position) return std::to_string(n);
      return {};
    }
    start = bar + 1;
  }
}

std::string cGUIObject::getPropValueByComObject(const std::string& name) {
  IPreviewControl* p = IObject();
  if (!p) return {};
  if (name == "Left" || name == "Top" || name == "Width" || name == "Height")
    return std::to_string(p->getGeometry(name));
  std::string value;
  return p->getProperty(name, value) ? value : std::string();
}

std::string cGUIObject::getPropValueByProperty(const std::string& name) {
  return bag_ ? bag_->Value(name) : std::string();
}

void cGUIObject::onValueChange(const std::string& name, const std::string& next) {
  storeDefault(name);  // a default the user changed is a value of the file from now on
  blockSetToComObject();
  setPropertyToComObject(name, next);
  freeSetToComObject();
  if (!myGUIMaster) return;
  const std::string low = toLower(name);
  if (GetTObject().OBaseObject && (low == "width" || low == "height") && myGUIMaster->Surface.initVirtualArea)
    myGUIMaster->Surface.initVirtualArea();
  // The surface shows every accepted value at once, not when the next object is selected.
  myGUIMaster->GoDraw();
}

// --- geometry ---

void cGUIObject::blockSetToComObject(bool ignoreLevel) {
  if (!ignoreLevel && ObjLevel == 0) return;
  savedX1_ = mX1_;
  savedX2_ = mX2_;
  savedY1_ = mY1_;
  savedY2_ = mY2_;
  blocked_ = true;
}

void cGUIObject::freeSetToComObject(bool ignoreLevel) {
  if (!ignoreLevel && ObjLevel == 0) return;
  blocked_ = false;
  setX1(mX1_);
  setY1(mY1_);
  setX2(mX2_);
  setY2(mY2_);
}

// One edge: start edges (X1, Y1) floor at 0 and keep the raster width to the far edge; end edges keep
// it to the near edge. The preview control's accepted value is read back. Without a preview the value
// is kept as given, so the model works in build mode.
void cGUIObject::setEdge(int32_t& edge, int32_t v, bool start, bool horizontal) {
  if (blocked_) {
    edge = v;
    return;
  }
  const int32_t step = horizontal ? designerSettings().RasterX : designerSettings().RasterY;
  const char* pos = horizontal ? "Left" : "Top";
  const char* size = horizontal ? "Width" : "Height";
  IPreviewControl* p = IObject();
  if (start) {
    if (v < 0) v = 0;
    const int32_t farEdge = horizontal ? mX2_ : mY2_;
    if (v > farEdge - step && edge >= 1) v = farEdge - step - 1;
    if (p) {
      p->setGeometry(pos, v);
      edge = p->getGeometry(pos);
    } else {
      edge = v;
    }
    return;
  }
  const int32_t nearEdge = horizontal ? mX1_ : mY1_;
  if (v < nearEdge + step && edge >= 1) v = nearEdge + step + 1;
  if (p) {
    p->setGeometry(size, v - p->getGeometry(pos));
    edge = p->getGeometry(pos) + p->getGeometry(size);
  } else {
    edge = v;
  }
}

void cGUIObject::setX1(int32_t v) { setEdge(mX1_, v, true, true); }
void cGUIObject::setY1(int32_t v) { setEdge(mY1_, v, true, false); }
void cGUIObject::setX2(int32_t v) { setEdge(mX2_, v, false, true); }
void cGUIObject::setY2(int32_t v) { setEdge(mY2_, v, false, false); }

int32_t cGUIObject::Top() {
  return ObjParent ? Y1() - ObjParent->Y1() : Y1() - (ObjLevel == 0 ? designerSettings().RasterStart : 0);
}

int32_t cGUIObject::Left() {
  return ObjParent ? X1() - ObjParent->X1() : X1() - (ObjLevel == 0 ? designerSettings().RasterStart : 0);
}

void cGUIObject::setTop(int32_t v) {
  const int32_t base = ObjParent ? ObjParent->Y1() : designerSettings().RasterStart;
  const int32_t h = Height();
  setY2(v + base + h);
  setY1(v + base);
}

void cGUIObject::setLeft(int32_t v) {
  const int32_t base = ObjParent ? ObjParent->X1() : designerSettings().RasterStart;
  const int32_t w = Width();
  setX2(v + base + w);
  setX1(v + base);
}

int32_t cGUIObject::CutedX1(bool u) const {
  return ObjParent ? keepInside(sX1(u), ObjParent->CutedX1(u), ObjParent->CutedX2(u), true) : sX1(u);
}

int32_t cGUIObject::CutedX2(bool u) const {
  return ObjParent ? keepInside(sX2(u), ObjParent->CutedX1(u), ObjParent->CutedX2(u), false) : sX2(u);
}

int32_t cGUIObject::CutedY1(bool u) const {
  return ObjParent ? keepInside(sY1(u), ObjParent->CutedY1(u), ObjParent->CutedY2(u), true) : sY1(u);
}

int32_t cGUIObject::CutedY2(bool u) const {
  return ObjParent ? keepInside(sY2(u), ObjParent->CutedY1(u), ObjParent->CutedY2(u), false) : sY2(u);
}

bool cGUIObject::HitTestArea(int32_t hX1, int32_t hY1, int32_t hX2, int32_t hY2) const {
  return hX1 < CutedX2(true) && CutedX1(true) < hX2 && CutedY1(true) < hY2 && hY1 < CutedY2(true);
}

void cGUIObject::goSize(int32_t X, int32_t Y) {
  if (myState != GUI_OBJ_Resize) {
    blockSetToComObject();
    myState = GUI_OBJ_Resize;
  }
  const bool window = GetTObject().OBaseObject;
  const int32_t x = window ? X : snapToRasterX(X, true);
  const int32_t y = window ? Y : snapToRasterY(Y, true);
  switch (ObjSepp) {
    case p_ObenLinks: setX1(x); setY1(y); break;
    case p_ObenMitte: setY1(y); break;
    case p_ObenRechts: setX2(x + 1); setY1(y); break;
    case p_MitteLinks: setX1(x); break;
    case p_MitteRechts: setX2(x + 1); break;
    case p_UntenLinks: setX1(x); setY2(y + 1); break;
    case p_UntenMitte: setY2(y + 1); break;
    case p_UntenRechts: setX2(x + 1); setY2(y + 1); break;
  }
  if (ObjLevel == 0) {
    if (X2() < 10) setX2(snapToRasterX(10, true) + 1);
    if (Y2() < 10) setY2(snapToRasterY(10, true) + 1);
  }
}

std::array<int32_t, 2> cGUIObject::moveBy(int32_t mx, int32_t my) {
  const int32_t w = mX2_ - mX1_;
  const int32_t h = mY2_ - mY1_;
  int32_t x = snapToRasterX(mX1_ + mx, true);
  int32_t y = snapToRasterY(mY1_ + my, true);
  if (x == mX1_ && y == mY1_) return {0, 0};
  if (myState != GUI_OBJ_Move) {
    blockSetToComObject();
    myState = GUI_OBJ_Move;
  }
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  std::array<int32_t, 2> applied{x - mX1_, y - mY1_};
  setX1(x);
  setY1(y);
  setX2(x + w);
  setY2(y + h);
  mX1_ = x;
  mY1_ = y;
  mX2_ = x + w;
  mY2_ = y + h;
  return applied;
}

void cGUIObject::setMove(const std::array<int32_t, 2>& newPos) {
  if (GetTObject().OMove) setSubMoveByName(newPos[0], newPos[1]);
}

void cGUIObject::setSubMoveByName(int32_t mx, int32_t my) {
  auto moved = moveBy(mx, my);
  if (!GetTObject().OParent || !myGUIMaster || (moved[0] == 0 && moved[1] == 0)) return;
  // The contents follow their container by the distance it really moved, all levels down.
  std::vector<cGUIObject*> pending = myGUIMaster->getAllChildObj(this);
  while (!pending.empty()) {
    cGUIObject* child = pending.back();
    pending.pop_back();
    child->blockSetToComObject(true);
    child->setX1(child->X1() + moved[0]);
    child->setY1(child->Y1() + moved[1]);
    child->setX2(child->X2() + moved[0]);
    child->setY2(child->Y2() + moved[1]);
    child->freeSetToComObject(true);
    for (cGUIObject* inner : myGUIMaster->getAllChildObj(child)) pending.push_back(inner);
  }
}

}  // namespace zantro
