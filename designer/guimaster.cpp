/*
 * Keeps the object list of one designed form: builds it from the form's XML, adds and deletes
 * objects, and keeps names and control-array indexes free of clashes. Loading walks the document
 * depth first, so a parent stands in the list before its children, and settles an object's name
 * and index before the object joins the list. Name and index queries normally walk that list.
 * While a scope holds the name index open, during loading and control-array repair, the same
 * queries are answered from its maps, so both routes must give equal results and changes made
 * meanwhile must be passed on to the index.
 */
#include "designer/guimaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/project.h"

namespace zantro {
namespace {

// The answer for a name without any indexed member. It is also a ceiling, because the lowest index
// is found as a minimum that starts here.
constexpr int32_t kNoLowIndex = 32000;

// Splits a trailing number off a name: "Command12" gives ("Command", 12). Numbers beyond 16 bits
// are not split, so the name stays whole.
void splitTrailingNumber(std::string& base, int32_t& number) {
  size_t digits = 0;
  while (digits < base.size() && std::isdigit(static_cast<unsigned char>(base[base.size() - 1 - digits])))
    ++digits;
  // On either early return base and number stay as the caller passed them. At most five digits
  // also keeps the value within reach of strtol on every platform: "Label40000" gets this far but
  // stays whole because 40000 is above 32767.
  if (digits == 0 || digits > 5) return;
  long value = std::strtol(base.c_str() + base.size() - digits, nullptr, 10);
  if (value > 32767) return;
  base.resize(base.size() - digits);
  number = static_cast<int32_t>(value);
}

}  // namespace

// Reads the leading number of an index text and drops its fraction: "2.9" gives 2. Text without a
// number gives 0, so an empty index and "0" count as the same index. The limits are tested before
// the cast because converting an out-of-range double to int32_t is undefined.
int32_t indexValue(const std::string& text) {
  double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// The names of the form's objects and, per name, the index values of its control-array members. Reading
// a form asked for the count of a name once per object it read, each a walk over all objects read so far.
// Every object read, renamed or given another index while the index is open passes through it.
class cGUIMaster::NameIndex {
 public:
  explicit NameIndex(const std::vector<std::shared_ptr<cGUIObject>>& objects) {
    for (size_t place = 0; place < objects.size(); ++place) add(*objects[place], place);
  }

  // An object at its place in the form's list, as it is named now.
  void add(cGUIObject& object, size_t place) {
    // The index text is parsed below only for control-array members; for other objects the 0 is a
    // filler that no query reads.
    Record record{object.Name(), object.hasIndex(), 0, place};
    Entry& entry = entries_[record.name];
    ++entry.count;
    if (record.indexed) {
      record.index = indexValue(object.Index());
      ++entry.indexes[record.index];
      entry.members.emplace(place, &object);
    }
    // Moving the record has to come last, since its name, flag and index are used above.
    records_[&object] = std::move(record);
  }

  // After the object's name or index changed.
  void update(cGUIObject& object) {
    auto found = records_.find(&object);
    if (found == records_.end()) return;
    // The object already carries its new name or index, so only this record tells which entry it
    // must be taken out of.
    const Record old = found->second;
    Entry& entry = entries_[old.name];
    if (old.indexed) {
      // A value nobody holds any more is erased rather than left at 0, since the highest and
      // lowest index are read from the ends of this map.
      if (--entry.indexes[old.index] == 0) entry.indexes.erase(old.index);
      entry.members.erase(old.place);
    }
    if (--entry.count == 0) {
      entries_.erase(old.name);
      taken_.clear();  // a name became free: the runs of taken names may have a gap now
    }
    add(object, old.place);
  }

  int32_t count(const std::string& name) const {
    const Entry* entry = find(name);
    return entry ? entry->count : 0;
  }
  int32_t countWithIndex(const std::string& name, int32_t index) const {
    const Entry* entry = find(name);
    if (!entry) return 0;
    auto found = entry->indexes.find(index);
    return found == entry->indexes.end() ? 0 : found->second;
  }
  // The first member of the name's control array, in list order, whose index is another.
  cGUIObject* firstMemberOtherThan(const std::string& name, int32_t index) const {
    const Entry* entry = find(name);
    if (!entry) return nullptr;
    // The map is ordered by place in the list, so this finds the same object as the walk in
    // getObjectByName.
    for (const auto& [place, object] : entry->members)
      if (records_.at(object).index != index) return object;
    return nullptr;
  }
  int32_t highestIndex(const std::string& name) const {
    const Entry* entry = find(name);
    // Keys are sorted, so the last one is the highest. The floor of 0 matches the list walk, which
    // starts at 0 and therefore reports 0 for an array with only negative indexes.
    return entry && !entry->indexes.empty() ? std::max(0, entry->indexes.rbegin()->first) : 0;
  }
  int32_t lowestIndex(const std::string& name) const {
    const Entry* entry = find(name);
    return entry && !entry->indexes.empty() ? std::min(kNoLowIndex, entry->indexes.begin()->first) : kNoLowIndex;
  }

  // Numbers [from, to) of a base name are known to be taken: a walk for a free name that starts among
  // them goes on at `to`. Many objects of one name ("Label1" a thousand times) each walked over every
  // number given to the ones before.
  int32_t skipTaken(const std::string& base, int32_t number) const {
    auto found = taken_.find(base);
    if (found == taken_.end()) return number;
    // With the run [1, 4) noted for "Label", the numbers 1, 2 and 3 all lead to 4, while 4 itself
    // is returned unchanged and still has to be tested.
    const auto [from, to] = found->second;
    return number >= from && number < to ? to : number;
  }
  void noteTaken(const std::string& base, int32_t from, int32_t to) {
    if (to <= from) return;
    auto found = taken_.find(base);
    // A walk that began inside the known run or right at its end extends it: [1, 4) and a walk
    // from 3 that stopped at 5 become [1, 5). Any other walk replaces the run, as one is kept per
    // base and a gap between two runs must not be marked as taken.
    if (found != taken_.end() && from >= found->second.first && from <= found->second.second)
      from = found->second.first;
    taken_[base] = {from, to};
  }

 private:
  struct Entry {
    // Counts every object of the name, with or without an index; the two maps below hold only
    // those with one.
    int32_t count = 0;
    std::map<int32_t, int32_t> indexes;          // index value -> members holding it
    std::map<size_t, cGUIObject*> members;       // members with an index, by their place in the list
  };
  struct Record {  // what the object was indexed under
    std::string name;
    bool indexed = false;
    int32_t index = 0;
    size_t place = 0;
  };

  const Entry* find(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
  }

  // An entry is erased when its last object leaves, so a name found here has a count of at least
  // 1.
  std::unordered_map<std::string, Entry> entries_;
  // Keyed by address and not owning the objects. The index has no removal, so an object must not
  // be deleted from the form while a scope is open.
  std::unordered_map<const cGUIObject*, Record> records_;
  std::unordered_map<std::string, std::pair<int32_t, int32_t>> taken_;
};

// Opens the name index for a block and closes it on every way out, early returns included.
class cGUIMaster::NameIndexScope {
 public:
  explicit NameIndexScope(cGUIMaster& master) : master_(master) {
    // A nested scope uses the index that is already open and leaves own_ empty, so its destructor
    // does not close the outer one.
    if (master_.names_) return;
    own_ = std::make_unique<NameIndex>(master_.objects_);
    master_.names_ = own_.get();
  }
  ~NameIndexScope() {
    if (own_) master_.names_ = nullptr;
  }
  NameIndexScope(const NameIndexScope&) = delete;
  NameIndexScope& operator=(const NameIndexScope&) = delete;

 private:
  cGUIMaster& master_;
  std::unique_ptr<NameIndex> own_;
};

cGUIMaster::cGUIMaster() : nameInternal_(createObjectID()) {}

cGUIMaster::~cGUIMaster() { KillAll(); }

void cGUIMaster::refreshXML() {
  KillAll();
  unknownObjects_.clear();
  tooDeepObjects_.clear();
  // The root has no parent; its type comes from the source file instead of a Type attribute.
  // Without a source file the form stays empty.
  if (SourceFile) loadXMLObj(SourceFile->XMLMem(), nullptr);
}

// The entry point for loading: loadObject uses names_ without a check, so the index must be open
// before the recursion starts.
cGUIObject* cGUIMaster::loadXMLObj(pugi::xml_node element, cGUIObject* parent) {
  NameIndexScope names(*this);
  return loadObject(element, parent);
}

cGUIObject* cGUIMaster::loadObject(pugi::xml_node element, cGUIObject* parent) {
  if (!element) return nullptr;
  std::string type = parent ? element.attribute("Type").value() : (SourceFile ? SourceFile->SuperClass() : "");
  auto object = std::make_shared<cGUIObject>(this);
  object->ObjParent = parent;
  object->XMLMem = element;
  if (parent) object->ObjLevel = parent->ObjLevel + 1;
  // For an unknown type the result is null and the children are not visited. The name is read
  // straight from the Param elements, the last "(Name)" winning.
  if (!object->SetTObject(type)) {
    std::string name;
    for (pugi::xml_node p : element.children("Param"))
      if (std::string_view(p.attribute("Name").value()) == "(Name)") name = p.attribute("Value").value();
    // A build from the command line cannot be answered: it keeps the object, and the build fails on it.
    int answer = session().bBuildMode ? ID_NO
                                      : showMessage(langCurrent().getMessage("GUICLASS_NOTFOUND", name, type),
                                                    MB_YESNO | MB_ICONQUESTION, "Zantro - Designeditor");
    if (answer == ID_YES && parent) {
      object->removeMySelfFromXML();
    } else {
      unknownObjects_.push_back(name);  // kept in the document, left out of the model: a build must fail
    }
    return nullptr;
  }
  if (object->hasIndex()) {
    std::string name = object->Name();
    object->setName(name);
    // The object is not in the index yet, so its own index cannot count as taken. Members of a
    // control array keep their shared name; only the index is made to differ.
    object->setIndex(chooseIndex(name, object->Index()));
  } else if (!object->GetTObject().OBaseObject || parent) {
    object->setName(uniqueObjectName(object->Name(), 0));
  }
  objects_.push_back(object);
  // Registered before the children are loaded, so that their names are checked against this one as
  // well.
  names_->add(*object, objects_.size() - 1);
  for (pugi::xml_node child : element.children()) {
    if (std::string_view(child.name()) != "Object") continue;
    if (object->ObjLevel < kMaxObjectLevels) {
      loadObject(child, object.get());
      continue;
    }
    std::string name;
    for (pugi::xml_node p : child.children("Param"))
      if (std::string_view(p.attribute("Name").value()) == "(Name)") name = p.attribute("Value").value();
    // Only the name of the child at the limit is noted; whatever it contains is neither loaded nor
    // listed.
    tooDeepObjects_.push_back(name);
  }
  return object.get();
}

cGUIObject* cGUIMaster::CreateObj(const std::string& javaId, cGUIObject* parent, float x1, float y1, float x2,
                                  float y2, const std::string& refObjectName) {
  if (!SourceFile || SourceFile->Typ() == GUIClassFileMDI) return nullptr;
  auto object = std::make_shared<cGUIObject>(this);
  if (!object->SetTObject(javaId)) return nullptr;
  // Without a parent the new object goes under the first object of the list, which after loading
  // is the root.
  if (!parent) parent = objects_.empty() ? nullptr : objects_.front().get();
  object->ObjParent = parent;
  object->ObjLevel = parent ? parent->ObjLevel + 1 : 0;
  // A name handed in is used as it stands, without a check for duplicates. Starting at 1 gives a
  // new object a numbered name even when the bare type name is free.
  const std::string name =
      refObjectName.empty() ? uniqueObjectName(object->GetTObject().OName, 1) : refObjectName;
  object->appendNewXML();
  object->blockSetToComObject(false);
  // With the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
  // 4.
  object->setX1(static_cast<int32_t>(std::nearbyint(x1)));
  object->setY1(static_cast<int32_t>(std::nearbyint(y1)));
  object->setX2(static_cast<int32_t>(std::nearbyint(x2)));
  object->setY2(static_cast<int32_t>(std::nearbyint(y2)));
  if (PreviewFactory) {
    object->setIObject(PreviewFactory(object->GetTObject(), object->NameInternal()));
    if (IPreviewControl* p = object->IObject()) {
      // "text" is tried only when the control does not accept "Caption".
      if (!p->setProperty("Caption", name)) p->setProperty("text", name);
    }
  }
  object->freeSetToComObject(false);
  object->markNew();
  object->setPositionToPropertyHandler();
  object->setAllPropertiesToComObject();
  object->setName(name);
  object->Create();
  LstObj = object.get();
  object->ChangeSinceLast();
  objects_.push_back(object);
  return object.get();
}

// Positions count from 1; 0, negative and too large ones give null.
cGUIObject* cGUIMaster::getObjByID(int32_t position) const {
  if (position < 1 || position > getObjCount()) return nullptr;
  return objects_[static_cast<size_t>(position - 1)].get();
}

std::vector<cGUIObject*> cGUIMaster::getAllChildObj(const cGUIObject* target) const {
  std::vector<cGUIObject*> children;
  for (const auto& o : objects_)
    if (o->ObjParent == target && target) children.push_back(o.get());
  return children;
}

void cGUIMaster::removeFromList(const cGUIObject* object) {
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [object](const std::shared_ptr<cGUIObject>& o) { return o.get() == object; }),
                 objects_.end());
}

// Deletes from the leaves upwards and also takes each object out of the document. The root, at
// level 0, is refused.
void cGUIMaster::KillObjAndChildObj(cGUIObject*& object) {
  if (!object || object->ObjLevel == 0) return;
  // getAllChildObj returns a list of its own, so objects_ may shrink during this loop.
  for (cGUIObject* child : getAllChildObj(object)) KillObjAndChildObj(child);
  object->removeMySelfFromXML();
  object->Selected = false;
  object->setIObject(nullptr);
  if (LstObj == object) LstObj = nullptr;
  // Comes after all uses of the object, because dropping the list's shared pointer may destroy it.
  removeFromList(object);
  object = nullptr;
}

void cGUIMaster::KillSelect() {
  std::vector<cGUIObject*> selected;
  for (const auto& o : objects_)
    if (o->Selected) selected.push_back(o.get());
  for (cGUIObject* o : selected) KillObjAndChildObj(o);
}

void cGUIMaster::KillAll() {
  for (const auto& o : objects_) o->Selected = false;
  objects_.clear();
  LstObj = nullptr;
}

int32_t cGUIMaster::getNameCount(const std::string& name) const {
  if (names_) return names_->count(name);
  int32_t n = 0;
  for (const auto& o : objects_)
    if (o->Name() == name) ++n;
  return n;
}

int32_t cGUIMaster::getNameWithIndexCount(const std::string& name, int32_t index) const {
  if (names_) return names_->countWithIndex(name, index);
  int32_t n = 0;
  for (const auto& o : objects_)
    if (o->Name() == name && o->hasIndex() && indexValue(o->Index()) == index) ++n;
  return n;
}

// Gives the type of the first member whose index differs from excludeIndex, or an empty TObject
// when there is none.
TObject cGUIMaster::getObjectByName(const std::string& name, int32_t excludeIndex) const {
  if (names_) {
    cGUIObject* member = names_->firstMemberOtherThan(name, excludeIndex);
    return member ? member->GetTObject() : TObject{};
  }
  for (const auto& o : objects_)
    if (o->Name() == name && o->hasIndex() && indexValue(o->Index()) != excludeIndex) return o->GetTObject();
  return {};
}

int32_t cGUIMaster::getHighestIndex(const std::string& name) const {
  if (names_) return names_->highestIndex(name);
  int32_t highest = 0;
  for (const auto& o : objects_)
    if (o->Name() == name && o->hasIndex()) highest = std::max(highest, indexValue(o->Index()));
  return highest;
}

int32_t cGUIMaster::getLowestIndex(const std::string& name) const {
  if (names_) return names_->lowestIndex(name);
  int32_t lowest = kNoLowIndex;
  for (const auto& o : objects_)
    if (o->Name() == name && o->hasIndex()) lowest = std::min(lowest, indexValue(o->Index()));
  return lowest;
}

bool cGUIMaster::isIndexFree(const std::string& name, int32_t index) const {
  if (names_) return names_->countWithIndex(name, index) == 0;
  for (const auto& o : objects_)
    if (o->Name() == name && o->hasIndex() && indexValue(o->Index()) == index) return false;
  return true;
}

// Prefers the wanted text, then 0, then one above the highest: with 0, 1 and 5 in use the result
// is 6, so gaps are not filled. An empty wanted text asks for a new index.
std::string cGUIMaster::chooseIndex(const std::string& name, const std::string& wanted) const {
  if (!wanted.empty() && isIndexFree(name, indexValue(wanted))) return wanted;
  if (isIndexFree(name, 0)) return "0";
  // Widened to 64 bits so that adding 1 to the largest int32_t cannot overflow.
  return std::to_string(static_cast<int64_t>(getHighestIndex(name)) + 1);
}

std::string cGUIMaster::uniqueObjectName(std::string base, int32_t number) const {
  if (number == 0) {
    // A free name is kept whole: "Text0" and "Text00" are names of their own, not "Text" numbered 0.
    if (getNameCount(base) == 0) return base;
    // A taken "Command12" becomes "Command" and 12; the walk finds 12 in use and returns
    // "Command13" if that is free.
    splitTrailingNumber(base, number);
    // Taken, the name goes on from its number; one ending in 0 from 1, never to the name without it.
    if (number == 0) number = 1;
  }
  // The start is kept from before the skip, so the run noted below joins the one already known.
  const int32_t from = number;
  if (names_) number = names_->skipTaken(base, number);
  // Bounded walk instead of recursion: past the 16-bit range the plain next number is given.
  for (; number < 32767; ++number) {
    std::string candidate = number == 0 ? base : base + std::to_string(number);
    if (getNameCount(candidate) != 0) continue;
    // The run ends before the free number: that one is taken only once an object with it is added.
    if (names_) names_->noteTaken(base, from, number);
    return candidate;
  }
  return base + std::to_string(number);
}

std::string cGUIMaster::createControlArray(const std::string& name) {
  for (const auto& o : objects_)
    if (o->Name() == name && !o->hasIndex()) o->setIndex(chooseIndex(name, {}));
  return {};
}

void cGUIMaster::validateControlArray() {
  // Ends a call that arrives while a repair is already running, or while checks are held back.
  if (repairing_ || checksHeld_) return;
  repairing_ = true;
  NameIndexScope names(*this);
  // The first pass makes indexes differ within each name. Three objects "Text1" without an index
  // get 0, 1 and 2. Of two that both hold 0, the earlier one moves to 1 and the later one then no
  // longer clashes and keeps 0.
  for (const auto& o : objects_) {
    const std::string name = o->Name();
    if (o->hasIndex()) {
      if (getNameWithIndexCount(name, indexValue(o->Index())) < 2) continue;
      if (!SourceFile) {
        repairing_ = false;
        return;
      }
      SourceFile->BlockChangeLastSelectedObject = true;
      o->setIndex(chooseIndex(name, {}));
      SourceFile->BlockChangeLastSelectedObject = false;
      // The index must learn of the change at once, since the next object's count and choice
      // depend on it.
      names_->update(*o);
    } else if (getNameCount(name) >= 2) {
      o->setIndex(chooseIndex(name, {}));
      names_->update(*o);
    }
  }
  // The second pass keeps a control array to one type. Each member is compared with the first
  // other member in list order, so with a text box at 0 and a label at 1 it is the text box that
  // leaves and is named after its own type. It relies on the first pass, as members are told apart
  // by index.
  for (const auto& o : objects_) {
    if (!o->hasIndex()) continue;
    TObject other = getObjectByName(o->Name(), indexValue(o->Index()));
    TObject own = o->GetTObject();
    if (other.empty() || other.OJavaID == own.OJavaID) continue;
    if (jPropHandler* bag = o->getProperties()) storeEditableProperty(*bag, "Index", "");
    o->setName(uniqueObjectName(own.OName, 1));
    names_->update(*o);
  }
  repairing_ = false;
}

std::string cGUIMaster::ClipCopyText() const {
  std::string text = "<Clipboard>";
  for (const auto& o : objects_) {
    if (!o->Selected || o->GetTObject().OBaseObject || !o->XMLMem) continue;
    struct Sink : pugi::xml_writer {
      std::string out;
      // pugixml may hand over the output in several pieces, so they are appended.
      void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } sink;
    o->XMLMem.print(sink, "", pugi::format_raw);
    text += sink.out;
  }
  return text + "</Clipboard>";
}

void cGUIMaster::resetGUIOBjects() {
  if (!PreviewFactory) return;
  const int32_t origin = designerSettings().RasterStart;
  for (const auto& o : objects_) {
    // Objects that already have a control are left alone, so a repeated call only fills in the
    // ones without.
    if (o->IObject()) continue;
    o->setIObject(PreviewFactory(o->GetTObject(), o->NameInternal()));
    // The list was built before the control existed: what the file does not store is the control's own.
    o->refreshUnstoredDefaults();
    o->setAllPropertiesToComObject();
    if (o->Name().empty()) o->setName("Unknown0");
    // An X1 of -1 marks a root not placed yet, whose X2 and Y2 are taken as width and height. With
    // a raster start of 7, X2 = 400 and Y2 = 3, the width is 400, the height falls back to 240,
    // and the frame runs from 7, 7 to 407, 247.
    if (o->GetTObject().OBaseObject && o->X1() == -1) {
      const int32_t w = o->X2() < 5 ? 320 : o->X2();
      const int32_t h = o->Y2() < 5 ? 240 : o->Y2();
      o->setX1(origin);
      o->setY1(origin);
      o->setX2(origin + w);
      o->setY2(origin + h);
    }
    o->freeSetToComObject(false);
  }
}

void cGUIMaster::refreshJavaObject() {
  for (const auto& o : objects_) o->refreshJavaObject();
}

void cGUIMaster::setAllChangeSinceLast() {
  for (const auto& o : objects_) o->ChangeSinceLast();
}

}  // namespace zantro
