#pragma once
// jPropHandler: the named text properties of one owner, each bound to a <Param Name=".." Value="..">
// element below the owner's XML node, so the document always carries the current values. Changes made
// through ValueID / Value pass the value rules (refusals, normalising, changed flag, control arrays,
// ValueChange event, follow-up work).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/hive.h"

namespace zantro {

enum PROPTYPE : int32_t { P_UNDEFINED = 0, P_SOURCEFILE = 1, P_PROJECTFILE = 2, P_GUIOBJECT = 3, P_ZANTRO = 4 };

enum PropBooleans : int32_t {
  E_NUMFILTER = 0,
  E_FOLDER = 1,
  E_FILEOPEN = 2,
  E_FILESAVE = 3,
  E_COLORPICKER = 4,
  E_CLASSFIND = 5,
  E_CANEDIT = 6,
  E_FONTOPEN = 7,
  E_BOOLVALUE = 8,
};

// The most properties one bag holds.
constexpr int32_t kMaxProperties = 32767;

// What a bag needs of its owner (source file, project, designed object or the IDE settings).
// Every hook but propertyNode has a do-nothing default.
class IPropertyOwner {
 public:
  virtual ~IPropertyOwner() = default;
  // The element whose Param children hold the values (an empty node: nothing is bound).
  virtual pugi::xml_node propertyNode() = 0;
  // Marks the owner as changed.
  virtual void setInternalChanged() {}
  // The two parts of the property grid's caption: name ("Form1", "Command1(2)") and kind ("Label").
  virtual std::string captionName() { return ""; }
  virtual std::string captionType() { return ""; }
  // True for the source file of an MDI form ("MDIChild" has no meaning there).
  virtual bool isMDIForm() { return false; }
  // True when the project already has a source file of that name.
  virtual bool isSourceFileNameTaken(std::string_view name) { return false; }
  // Designed objects: whether the object sits on a form, and the form's control-array bookkeeping.
  virtual bool belongsToForm() { return false; }
  virtual int formNameCount(std::string_view name) { return 0; }
  virtual void createControlArray(std::string_view name) {}
  virtual void validateControlArray() {}
  virtual std::string lastSelectedObject() { return ""; }
  virtual void setLastSelectedObject(std::string_view caption) {}
  // Follow-up work: the project tree after "MDIMode", a declaration pass after "(SuperClass)".
  virtual void refreshProjectTree() {}
  virtual void runDeclarationPass() {}
};

// An owner that is just an XML element (settings files, tests); counts the changes it is told of.
class XmlPropertyOwner : public IPropertyOwner {
 public:
  explicit XmlPropertyOwner(pugi::xml_node node) : node_(node) {}
  pugi::xml_node propertyNode() override { return node_; }
  void setNode(pugi::xml_node node) { node_ = node; }
  void setInternalChanged() override { ++changes; }
  int changes = 0;

 private:
  pugi::xml_node node_;
};

// One property and its editor description for the property grid.
class jPropItem {
 public:
  std::string Default;
  std::string Combo;  // drop-down choices separated by "|"
  bool bNumFilter = false;
  bool bFolder = false;
  bool bFileSave = false;
  bool bFileOpen = false;
  bool bClassfindOpen = false;
  bool bScriptPriority = false;
  bool bColorPicker = false;
  bool bNotNull = false;
  bool bCanEdit = false;
  bool bFontOpen = false;
  bool bBoolValue = false;
  bool bChangeInProcess = false;

  // Binds the item to its element's Name and Value attributes and reads their text.
  void initXML(pugi::xml_attribute name, pugi::xml_attribute value);
  // The cached texts ("" while unbound).
  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  // Writes the attribute first, then the cache; ignored while unbound.
  void setName(std::string_view name);
  void setValue(std::string_view value);
  bool isBound() const { return bound_; }

 private:
  pugi::xml_attribute nameAttr_;
  pugi::xml_attribute valueAttr_;
  std::string name_;
  std::string value_;
  bool bound_ = false;
};

// The optional arguments of addProperty.
struct PropertyOptions {
  bool numFilter = false;
  bool folder = false;             // set only when the item is created
  bool fileSave = false;
  bool fileOpen = false;
  bool scriptPriority = false;
  bool colorPicker = false;
  bool notNull = false;            // set only when the item is created
  bool setValueIfNotExists = false;
  bool setValue = false;
  bool canEdit = false;            // set only when the item is created
  bool classFind = false;          // set only when the item is created
  bool showFont = false;           // set only when the item is created
  bool boolValue = false;
  std::string combo;               // drop-down choices; a non-empty text replaces the item's
};

class jPropHandler {
 public:
  using ValueChangeHandler = std::function<void(const std::string& name, const std::string& current,
                                                const std::string& next)>;
  jPropHandler();

  // The bag's unique name ("obj" + 32 hex digits).
  const std::string& NameInternal() const { return nameInternal_; }
  // The owner and its kind. The owner outlives the bag's use of it.
  void setSourceFile(IPropertyOwner* owner) { setOwner(P_SOURCEFILE, owner); }
  void setProjectFile(IPropertyOwner* owner) { setOwner(P_PROJECTFILE, owner); }
  void setGUIObject(IPropertyOwner* owner) { setOwner(P_GUIOBJECT, owner); }
  void setZantro(IPropertyOwner* owner) { setOwner(P_ZANTRO, owner); }
  PROPTYPE getPropertyType() const { return kind_; }
  bool isProjectPropertyObject() const { return kind_ == P_PROJECTFILE; }
  IPropertyOwner* owner() const { return owner_; }

  bool getNoNotify() const { return noNotify_; }
  void setNoNotify(bool on) { noNotify_ = on; }
  // Subscribes to ValueChange; answers a token for removeValueChangeHandler.
  int addValueChangeHandler(ValueChangeHandler handler);
  void removeValueChangeHandler(int token);

  // Adds or updates a property and binds it to its element; false for refused names or failures.
  bool addProperty(std::string_view name, std::string_view value, const PropertyOptions& options = {});
  // Re-binds every property to the owner's current document (after it was loaded or replaced).
  void laterBindingXMLByMySelf();
  // Drops every property (the XML stays as it is).
  void clear();

  int32_t getCount() const { return items_ ? items_->Count() : 0; }
  bool isProperty(std::string_view name) const;
  // The item of that name, or nullptr.
  jPropItem* ValueObj(std::string_view name) const;
  // The value of that name; "" when unknown.
  std::string Value(std::string_view name) const;
  // Sets a value by name under the value rules, creating the property when unknown.
  void setValue(std::string_view name, std::string_view newValue);
  // The value / name at an index (1 to getCount); "" when unknown.
  std::string ValueID(int32_t index) const;
  std::string NameID(int32_t index) const;
  // Sets the value at an index under the value rules; the caller's text receives the stored form.
  void setValueID(int32_t index, std::string& newValue);
  // The default of that name; "" when unknown.
  std::string Default(std::string_view name) const;
  // Sets default and value of an existing property without the value rules (raises ValueChange).
  void WriteDefault(std::string_view name, std::string_view value);
  bool isScriptPriority(std::string_view name) const;
  // One editor flag of the item at the index; false outside 1 to getCount or for an unknown selector.
  bool ReadBoolean(int32_t index, int32_t selector) const;
  bool ReadBooleanByValue(std::string_view name, int32_t selector) const;
  std::string ReadPropertyValueByID(int32_t index) const { return ValueID(index); }
  std::string ReadStandardValueByID(int32_t index) const;
  std::string ReadPropertyNameByID(int32_t index) const { return NameID(index); }
  std::string ReadComboListByID(int32_t index) const;
  std::string ReadComboListByName(std::string_view name) const;
  // The property grid's caption of the bag, plain or marked up.
  std::string getPropertyHandlerNameType(bool withoutMarkup = false) const;

 private:
  void setOwner(PROPTYPE kind, IPropertyOwner* owner);
  jPropItem* itemAt(int32_t index) const;
  bool bindItem(jPropItem& item, std::string_view name, std::string_view value, bool write, std::string* error);
  void raiseValueChange(const std::string& name, const std::string& current, const std::string& next);

  std::string nameInternal_;
  PROPTYPE kind_ = P_UNDEFINED;
  IPropertyOwner* owner_ = nullptr;
  bool noNotify_ = false;
  std::unique_ptr<cHive<std::shared_ptr<jPropItem>>> items_;
  std::vector<std::string> names_;  // the property names by item number, as added
  std::vector<std::pair<int, ValueChangeHandler>> handlers_;
  int nextToken_ = 1;
};

}  // namespace zantro
