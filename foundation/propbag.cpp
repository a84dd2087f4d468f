/*
 * Keeps a bag of named texts in step with the Param elements below the owner's XML node.
 * addProperty creates or updates an item and passes it to bindItem, which finds or makes the
 * element and lets the item cache its text. Edits by name run from setValue to setValueID, which
 * checks first, then stores, marks the owner and raises the event; addProperty and WriteDefault
 * skip those rules. items_ and names_ share one numbering from 1, so they grow and empty together.
 */
#include "foundation/propbag.h"

#include <cmath>

#include "foundation/messages.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// Properties of controls that only exist at run time; the designer never stores them.
constexpr std::string_view kRunTimeOnly[] = {"sellength",  "selstart",   "seltext",  "redraw",
                                             "hscrollpos", "vscrollpos", "currentx", "currenty",
                                             "combolist",  "col",        "row",      "selectedindex"};

bool isRunTimeOnly(std::string_view lowerName) {
  for (std::string_view name : kRunTimeOnly) {
    if (lowerName == name) return true;
  }
  return false;
}

// An index value: its leading number rounded (halves to even) when it fits 16 bits, else as given.
std::string normaliseIndex(const std::string& value) {
  // "2.5" becomes "2" and "3.5" becomes "4"; "40000" comes back unchanged. Text with no number at
  // its start reads as 0 and gives "0".
  double rounded = std::nearbyint(leadingNumber(value));
  if (rounded < -32768 || rounded > 32767) return value;
  return numberText(rounded);
}

const char* const kCaptionTemplate =
    "<StackPanel Orientation='Horizontal'><TextBlock Padding = '2' FontWeight='Bold'>%1</TextBlock>"
    "<TextBlock Padding = '2'> - %2</TextBlock></StackPanel>";
const char* const kProjectCaption =
    "<StackPanel Orientation='Horizontal'><TextBlock Padding = '2' FontWeight='Bold'>Project</TextBlock>"
    "</StackPanel>";

}  // namespace

// The attributes are handles into the owner's document and own nothing, so they are good only
// while that element exists. The texts are copied, so reading them does not touch the document.
void jPropItem::initXML(pugi::xml_attribute name, pugi::xml_attribute value) {
  nameAttr_ = name;
  valueAttr_ = value;
  name_ = name.value();
  value_ = value.value();
  bound_ = true;
}

void jPropItem::setName(std::string_view name) {
  if (!bound_) return;
  nameAttr_.set_value(std::string(name).c_str());
  name_ = name;
}

void jPropItem::setValue(std::string_view value) {
  // An unbound item drops the text, so a bag without an XML node holds names, flags and defaults
  // but no values.
  if (!bound_) return;
  valueAttr_.set_value(std::string(value).c_str());
  value_ = value;
}

jPropHandler::jPropHandler() : nameInternal_(createObjectID()) {}

void jPropHandler::setOwner(PROPTYPE kind, IPropertyOwner* owner) {
  kind_ = kind;
  owner_ = owner;
}

int jPropHandler::addValueChangeHandler(ValueChangeHandler handler) {
  handlers_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void jPropHandler::removeValueChangeHandler(int token) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if (it->first == token) {
      handlers_.erase(it);
      return;
    }
  }
}

void jPropHandler::raiseValueChange(const std::string& name, const std::string& current, const std::string& next) {
  if (noNotify_) return;
  // A handler may subscribe or unsubscribe while it runs: call a copy of the list.
  auto handlers = handlers_;
  // A handler removed during this round is still called in it, and one added during it waits for
  // the next change.
  for (auto& entry : handlers) entry.second(name, current, next);
}

jPropItem* jPropHandler::itemAt(int32_t index) const {
  if (!items_) return nullptr;
  auto* slot = items_->ItemIDX(index);
  return slot ? slot->get() : nullptr;
}

bool jPropHandler::isProperty(std::string_view name) const { return ValueObj(name) != nullptr; }

jPropItem* jPropHandler::ValueObj(std::string_view name) const {
  if (!items_ || name.empty()) return nullptr;
  return itemAt(items_->getHashIndex(name));
}

// Answers true with the item unbound when there is no owner or no node, so properties can be
// declared before a document exists. Otherwise it takes the first Param child whose Name matches
// exactly, or appends one.
bool jPropHandler::bindItem(jPropItem& item, std::string_view name, std::string_view value, bool write,
                            std::string* error) {
  if (!owner_) return true;
  pugi::xml_node node = owner_->propertyNode();
  if (!node) return true;
  for (pugi::xml_node child : node.children()) {
    // The name first: it tells most elements apart at once, where the element's own name seldom does.
    if (std::string_view(child.attribute("Name").value()) != name) continue;
    if (child.type() != pugi::node_element || !equalsNoCase(child.name(), "param")) continue;
    pugi::xml_attribute valueAttr = child.attribute("Value");
    if (!valueAttr) valueAttr = child.append_attribute("Value");
    if (!valueAttr) {
      *error = "cannot add the Value attribute";
      return false;
    }
    // Without write the text already in the document wins: initXML below reads it into the item's
    // cache.
    if (write) valueAttr.set_value(std::string(value).c_str());
    item.initXML(child.attribute("Name"), valueAttr);
    return true;
  }
  pugi::xml_node param = node.append_child("Param");
  pugi::xml_attribute nameAttr = param ? param.append_attribute("Name") : pugi::xml_attribute();
  pugi::xml_attribute valueAttr = param ? param.append_attribute("Value") : pugi::xml_attribute();
  if (!param || !nameAttr || !valueAttr) {
    // A half-made element would stay in the document without its name or value, so it goes again
    // before the failure is reported.
    if (param) node.remove_child(param);
    *error = "cannot add a Param element to " + std::string(node.name());
    return false;
  }
  nameAttr.set_value(std::string(name).c_str());
  valueAttr.set_value(write ? std::string(value).c_str() : "");
  item.initXML(nameAttr, valueAttr);
  return true;
}

bool jPropHandler::addProperty(std::string_view name, std::string_view value, const PropertyOptions& options) {
  std::string lower = toLower(name);
  if (isRunTimeOnly(lower)) return false;
  if (kind_ == P_SOURCEFILE && owner_ && owner_->isMDIForm() && lower == "mdichild") return false;
  if (name.empty()) return false;
  if (!items_) items_ = std::make_unique<cHive<std::shared_ptr<jPropItem>>>();

  jPropItem* item = ValueObj(name);
  bool isNew = item == nullptr;
  if (isNew) {
    if (items_->Count() >= kMaxProperties) {
      showMessage("[ERROR] PropHandler.addProperty (" + std::string(name) + ")\r\nToo many properties.",
                  MB_ICONCRITICAL);
      return false;
    }
    auto created = std::make_shared<jPropItem>();
    created->bCanEdit = options.canEdit;
    created->bClassfindOpen = options.classFind;
    created->bFontOpen = options.showFont;
    created->bNotNull = options.notNull;
    created->bFolder = options.folder;
    item = created.get();
    items_->Add(std::move(created), name);
    // Item number i has its name at names_[i - 1], so each Add to the hive needs its counterpart
    // here.
    names_.emplace_back(name);
  }
  // A later call can switch these flags on but not off, so a re-bind with default options leaves
  // them as they were.
  item->bFileSave = item->bFileSave || options.fileSave;
  item->bFileOpen = item->bFileOpen || options.fileOpen;
  item->bNumFilter = item->bNumFilter || options.numFilter;
  item->bScriptPriority = item->bScriptPriority || options.scriptPriority;
  item->bColorPicker = item->bColorPicker || options.colorPicker;
  item->bBoolValue = item->bBoolValue || options.boolValue;
  if (!options.combo.empty()) item->Combo = options.combo;

  bool setValue = options.setValue;
  // With setValueIfNotExists the default is filled only while empty, and the value is written only
  // when the item is new to the bag. With setValue both are replaced. With neither, value is
  // ignored and a bound item takes what its element holds.
  if ((item->Default.empty() && options.setValueIfNotExists) || setValue) item->Default = value;
  if (options.setValueIfNotExists && isNew) setValue = true;

  std::string error;
  if (!bindItem(*item, name, value, setValue, &error)) {
    showMessage("[ERROR] PropHandler.addProperty (" + std::string(name) + ")\r\n" + error, MB_ICONCRITICAL);
    return false;
  }
  return true;
}

// The owner must hand out the new node before this runs. Each name goes through addProperty
// without a write option, so values come from the new document, defaults stay, and a missing Param
// is added with an empty value.
void jPropHandler::laterBindingXMLByMySelf() {
  PropertyOptions rebind;
  rebind.canEdit = true;
  for (int32_t i = 1; i <= getCount(); ++i) {
    jPropItem* item = itemAt(i);
    if (!item) continue;
    // The bag's own copy of the name: the item's attribute may belong to the document just replaced.
    std::string name = names_[static_cast<size_t>(i - 1)];
    addProperty(name, "", rebind);
  }
}

void jPropHandler::clear() {
  items_ = std::make_unique<cHive<std::shared_ptr<jPropItem>>>();
  names_.clear();
}

std::string jPropHandler::Value(std::string_view name) const {
  jPropItem* item = ValueObj(name);
  return item ? item->Value() : "";
}

std::string jPropHandler::ValueID(int32_t index) const {
  jPropItem* item = itemAt(index);
  return item ? item->Value() : "";
}

std::string jPropHandler::NameID(int32_t index) const {
  jPropItem* item = itemAt(index);
  return item ? item->Name() : "";
}

std::string jPropHandler::Default(std::string_view name) const {
  jPropItem* item = ValueObj(name);
  return item ? item->Default : "";
}

std::string jPropHandler::ReadStandardValueByID(int32_t index) const {
  jPropItem* item = itemAt(index);
  return item ? item->Default : "";
}

std::string jPropHandler::ReadComboListByID(int32_t index) const {
  jPropItem* item = itemAt(index);
  return item ? item->Combo : "";
}

std::string jPropHandler::ReadComboListByName(std::string_view name) const {
  jPropItem* item = ValueObj(name);
  return item ? item->Combo : "";
}

bool jPropHandler::isScriptPriority(std::string_view name) const {
  jPropItem* item = ValueObj(name);
  return item && item->bScriptPriority;
}

bool jPropHandler::ReadBoolean(int32_t index, int32_t selector) const {
  jPropItem* item = itemAt(index);
  if (!item) return false;
  switch (selector) {
    case E_NUMFILTER: return item->bNumFilter;
    case E_FOLDER: return item->bFolder;
    case E_FILEOPEN: return item->bFileOpen;
    case E_FILESAVE: return item->bFileSave;
    case E_COLORPICKER: return item->bColorPicker;
    case E_CLASSFIND: return item->bClassfindOpen;
    case E_CANEDIT: return item->bCanEdit;
    case E_FONTOPEN: return item->bFontOpen;
    case E_BOOLVALUE: return item->bBoolValue;
    default: return false;
  }
}

bool jPropHandler::ReadBooleanByValue(std::string_view name, int32_t selector) const {
  if (!items_ || name.empty()) return false;
  return ReadBoolean(items_->getHashIndex(name), selector);
}

void jPropHandler::WriteDefault(std::string_view name, std::string_view value) {
  jPropItem* item = ValueObj(name);
  if (!item) return;
  raiseValueChange(std::string(name), item->Value(), std::string(value));
  item->Default = value;
  item->setValue(value);
}

// A project has one fixed caption in either form. Without markup the template is just %1, so the
// name stands alone and the type is left out.
std::string jPropHandler::getPropertyHandlerNameType(bool withoutMarkup) const {
  if (kind_ == P_PROJECTFILE) return kProjectCaption;
  if (!owner_ || (kind_ != P_GUIOBJECT && kind_ != P_SOURCEFILE)) return "";
  std::string caption = withoutMarkup ? "%1" : kCaptionTemplate;
  caption = replaceAll(caption, "%1", owner_->captionName());
  return replaceAll(caption, "%2", owner_->captionType());
}

void jPropHandler::setValue(std::string_view name, std::string_view newValue) {
  // An unknown name is created with the value already written, so for a bound item setValueID
  // below usually finds no difference and raises nothing. An "Index" created as "2.5" is an
  // exception: it is normalised to "2", differs, and runs the full change.
  if (!isProperty(name)) {
    PropertyOptions create;
    create.setValue = true;
    create.canEdit = true;
    addProperty(name, newValue, create);
    if (!isProperty(name)) return;
  }
  std::string value(newValue);
  setValueID(items_->getHashIndex(name), value);
}

// The checks come first and leave the property as it was; writing starts only once
// bChangeInProcess is set. Then the text is stored, the owner marked, the form's names updated and
// the event raised before the follow-up work, so handlers find the new text in place.
void jPropHandler::setValueID(int32_t index, std::string& newValue) {
  jPropItem* item = itemAt(index);
  // Required value; running program.
  if (!item) return;
  if (newValue.empty() && item->bNotNull) return;
  if (userInterface().isEditorLocked()) return;

  const std::string name = names_[static_cast<size_t>(index - 1)];
  const std::string oldValue = item->Value();
  const std::string lower = toLower(name);

  if (lower == "(name)") {
    if (newValue.empty()) return;
    if (kind_ == P_SOURCEFILE && owner_) {
      if (newValue[0] >= '0' && newValue[0] <= '9') return;
      if (owner_->isSourceFileNameTaken(newValue)) return;
    }
  }
  // Done before the comparison: with "2" stored, "2.4" is no change and raises no event.
  if (lower == "index" && !newValue.empty()) newValue = normaliseIndex(newValue);
  if (newValue == oldValue) return;

  // Taken before the value is stored, since the caption can contain the very name that is about to
  // change; the selection is compared with it further down.
  const std::string captionBefore = getPropertyHandlerNameType(false);
  // A handler that sets the same property again while its change is still running is turned away
  // here, which stops endless recursion.
  if (item->bChangeInProcess) return;
  item->bChangeInProcess = true;

  // "12px" is stored as "12" and "abc" as "0"; the caller's text changes along with it.
  if (item->bNumFilter) newValue = numberText(leadingNumber(newValue));
  item->setValue(newValue);
  if (owner_) owner_->setInternalChanged();

  const bool onForm = kind_ == P_GUIOBJECT && owner_ && owner_->belongsToForm();
  if (onForm && (name == "(Name)" || name == "Index")) {
    if (name == "(Name)" && owner_->formNameCount(newValue) > 1) owner_->createControlArray(newValue);
    if (owner_->lastSelectedObject() == captionBefore) {
      owner_->setLastSelectedObject(getPropertyHandlerNameType(false));
    }
  }
  raiseValueChange(name, oldValue, newValue);
  if (lower == "mdimode" && owner_) owner_->refreshProjectTree();
  // The item may have been dropped by a handler (clear); look it up again.
  if (jPropItem* still = itemAt(index)) still->bChangeInProcess = false;
  if (onForm && (lower == "index" || lower == "(name)")) owner_->validateControlArray();
  if (name == "(SuperClass)" && owner_) owner_->runDeclarationPass();
}

}  // namespace zantro
