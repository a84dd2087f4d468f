/*
 * Keeps a source file in memory as two parts: its text in Source, and its properties in an XML
 * tree under a holder node of one shared store. load() checks a file and splits it into these
 * parts; save() puts the text back into the tree and prints it. A command-line build may keep just
 * name and value pairs for a kind without a window, until bag() or XMLMem() is called and rebuilds
 * the full form. A new name travels from the property bag through onValueChange to the project,
 * the project pane and the files that use a Usercontrol.
 */
#include "project/source_file.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "foundation/encoding.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/safe_names.h"

namespace zantro {
namespace {

constexpr const char* kStartText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source></Source></SourceFile>";

// Line ends inside the CDATA section are the source's own (CR LF); the parser must not fold them.
constexpr unsigned kParseFlags = pugi::parse_full & ~pugi::parse_eol;

// sourceFileKind() uses the type's number as the index into this table, so the rows must stand in
// the order of the enum's values, with InterfaceClass last.
constexpr SourceFileKind kKinds[] = {
    {ClassFile, "Class", false, "", "classes", 4},
    {StaticClassFile, "Module", false, "", "modules", 5},
    {GUIClassFile, "Form", true, "VB/Form", "forms", 6},
    {GUIClassFileDialog, "Dialog", true, "VB/Dialog", "forms", 14},
    {GUIClassFileMDI, "MDIForm", true, "VB/MDIForm", "forms", 12},
    {GUIClassFileMDIChild, "MDIChild", true, "VB/MDIChild", "forms", 13},
    {GUIClassFileApplet, "Applet", true, "VB/Applet", "forms", 9},
    {GUIClassFileComponent, "Usercontrol", true, "VB/Usercontrol", "forms", 8},
    {InterfaceClass, "Interface", false, "", "interfaces", 7},
};

// Every text and CDATA child of an element, joined: a text holding "]]>" is stored split across
// several CDATA sections.
std::string elementText(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_cdata || child.type() == pugi::node_pcdata) text += child.value();
  }
  return text;
}

// A single CR LF anywhere counts as proof that the text has its own line ends, and it is returned
// untouched. Otherwise each LF grows by a CR: "a\nb" becomes four characters.
std::string withCrLf(std::string text) {
  if (text.find("\r\n") != std::string::npos) return text;
  return replaceAll(text, "\n", "\r\n");
}

// The element name is compared without letter case, the Name attribute exactly, and the first
// match wins. When nothing matches, the null node still answers attribute() and value() with empty
// results, so callers can chain them without a test.
pugi::xml_node findParam(pugi::xml_node owner, std::string_view name) {
  for (pugi::xml_node child = owner.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && equalsNoCase(child.name(), "param") &&
        name == child.attribute("Name").value()) {
      return child;
    }
  }
  return {};
}

// Walks the whole tree below node, nested objects included. matched is set but never cleared here,
// so the caller has to start it with false.
void renameObjectTypes(pugi::xml_node node, const std::string& oldName, const std::string& newName,
                       bool& matched) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) == "Object" && oldName == child.attribute("Type").value()) {
      child.attribute("Type").set_value(newName.c_str());
      matched = true;
    }
    renameObjectTypes(child, oldName, newName, matched);
  }
}

}  // namespace

// What the property bag needs of its source file.
class SourceFileOwner : public IPropertyOwner {
 public:
  explicit SourceFileOwner(jSourceFile* file) : file_(file) {}
  // Gives a null node as long as replaceDocument() has not made the holder, which is the case
  // while load() or bag() adds the properties before binding them.
  pugi::xml_node propertyNode() override { return file_->XMLMem(); }
  void setInternalChanged() override { file_->setInternalChanged(true); }
  std::string captionName() override { return file_->Name(); }
  std::string captionType() override { return jSourceFile::getSourceFileTypeStringByType(file_->Typ()); }
  bool isMDIForm() override { return file_->Typ() == GUIClassFileMDI; }
  // The name becomes the file name on disk: anything but an identifier is refused like a taken name.
  bool isSourceFileNameTaken(std::string_view name) override {
    if (!isValidIdentifier(name)) return true;
    jProject* project = file_->project();
    if (!project) return false;
    jSourceFile* other = project->getSourceFile(name);
    // Finding this very file is no clash, so it may be given the name it already has.
    return other != nullptr && other != file_;
  }
  std::string lastSelectedObject() override { return file_->LastSelectedObject(); }
  void setLastSelectedObject(std::string_view caption) override { file_->setLastSelectedObject(std::string(caption)); }
  void runDeclarationPass() override {
    // Held back until the project is loaded, so that property changes during loading do not each
    // start a pass over a half-filled project.
    if (file_->project() && file_->project()->bLoaded) projectServices().compiler->preCompile(false, 0, 3);
  }

 private:
  jSourceFile* file_;
};

namespace {

// "line 3, column 7" of the byte at the offset.
std::string placeText(std::string_view content, size_t offset) {
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (content[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

}  // namespace

// The tree is parsed from UTF-8 and printed as UTF-8, so another encoding name left in the
// declaration would make the next reader decode the saved file wrongly. A declaration without an
// encoding can stay, since XML then means UTF-8.
void declareUtf8(pugi::xml_document& document) {
  pugi::xml_node declaration = document.first_child();
  if (declaration.type() != pugi::node_declaration) return;
  pugi::xml_attribute encoding = declaration.attribute("encoding");
  if (encoding && !equalsNoCase(encoding.value(), "UTF-8")) encoding.set_value("UTF-8");
}

std::string xmlErrorText(std::string_view content, const pugi::xml_parse_result& result) {
  // The parser's offset is signed; clamping it at both ends keeps placeText() inside the content.
  const size_t offset = result.offset < 0 ? 0 : std::min(static_cast<size_t>(result.offset), content.size());
  return placeText(content, offset) + ": " + result.description();
}

std::string nulByteText(std::string_view content) {
  return placeText(content, content.size()) + ": a NUL byte, which no XML document holds";
}

const SourceFileKind* sourceFileKind(int type) {
  if (type < 0 || type > InterfaceClass) return nullptr;
  return &kKinds[type];
}

namespace {

// The documents of all source files live in one store: a document of its own costs each source a page of
// 32 KB however small the file is, and a project of 30,000 small sources needed a gigabyte for them.
// Never destroyed: a source file may still be let go during the exit.
pugi::xml_document& sourceDocumentStore() {
  static pugi::xml_document* store = new pugi::xml_document;
  return *store;
}

}  // namespace

jSourceFile::~jSourceFile() {
  // The store outlives every file, so nothing else would free this subtree. A file that kept only
  // its pairs has no holder.
  if (holder_) sourceDocumentStore().remove_child(holder_);
}

void jSourceFile::replaceDocument(const pugi::xml_document& document) {
  // The holder node is reused, but its children are new copies: nodes fetched from it before this
  // call are no longer valid, and the document passed in may be a local one.
  if (!holder_) holder_ = sourceDocumentStore().append_child("Document");
  while (holder_.first_child()) holder_.remove_child(holder_.first_child());
  for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) holder_.append_copy(child);
}

jSourceFile::jSourceFile(jProject* project) : project_(project) {
  startUp();
  // The bag has to come before the document: createDocument() calls XMLMem(), which would
  // otherwise build a bag itself, and addProperties() would then run twice.
  makeBag();
  createDocument();
  addProperties();
}

// Makes neither bag nor document, so that load() can still choose the short form with pairs only.
jSourceFile::jSourceFile(jProject* project, ForLoad) : project_(project) { startUp(); }

void jSourceFile::startUp() {
  setNotInCache(true);
  LastSelTimeStamp = getTickCountAbs();
}

void jSourceFile::makeBag() {
  // The bag is handed a plain pointer to the owner, so owner_ has to keep that object alive as
  // long as the bag may use it.
  owner_ = std::make_unique<SourceFileOwner>(this);
  props_ = std::make_unique<jPropHandler>();
  props_->setSourceFile(owner_.get());
  props_->addValueChangeHandler([this](const std::string& name, const std::string& oldValue,
                                       const std::string& newValue) { onValueChange(name, oldValue, newValue); });
}

// Turns a file that kept only its pairs into a full one at the first request. makeBag() sets
// props_ before anything else happens, so a call that comes back here through the owner and
// XMLMem() returns at once instead of building a second bag.
jPropHandler& jSourceFile::bag() {
  if (props_) return *props_;
  // As load() makes it: the properties first, then bound to the document.
  makeBag();
  addProperties();
  if (keptParams_.empty()) return *props_;
  pugi::xml_document document;
  if (keptDeclaration_) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
  }
  pugi::xml_node root = document.append_child("SourceFile");
  // The section stays empty: the text is in Source, and save() fills it in.
  root.append_child("Source").append_child(pugi::node_cdata);
  // Each pair is stored as name, NUL, value, NUL. For "A\0bc\0" the name starts at 0 and the value
  // at 2, and the next position is 2 + 2 + 1 = 5, the end.
  for (size_t at = 0; at < keptParams_.size();) {
    const char* name = keptParams_.c_str() + at;
    const char* value = name + std::strlen(name) + 1;
    at = static_cast<size_t>(value - keptParams_.c_str()) + std::strlen(value) + 1;
    pugi::xml_node param = root.append_child("Param");
    param.append_attribute("Name").set_value(name);
    param.append_attribute("Value").set_value(value);
  }
  // The swap gives the memory back, which clear() would not do. From here on the document holds
  // the values.
  std::string().swap(keptParams_);
  replaceDocument(document);
  props_->laterBindingXMLByMySelf();
  return *props_;
}

// Reads the kept pairs directly, so asking for a name or type does not force a bag and a document
// into being. The step adds 2 for the two NUL bytes of a pair. A name that is not among the pairs
// gives an empty string.
std::string jSourceFile::paramValue(std::string_view name) const {
  if (props_) return props_->Value(name);
  for (size_t at = 0; at < keptParams_.size();) {
    std::string_view param(keptParams_.c_str() + at);
    std::string_view value(param.data() + param.size() + 1);
    if (param == name) return std::string(value);
    at += param.size() + value.size() + 2;
  }
  return {};
}

// Accepts a document only when its outline is the one bag() builds again from pairs: an optional
// plain declaration, then SourceFile with Source and a row of Param elements. On false no member
// has been changed, and load() takes the full way.
bool jSourceFile::keepParamsOnly(const pugi::xml_document& loaded) {
  pugi::xml_node root = loaded.first_child();
  bool declaration = false;
  if (root.type() == pugi::node_declaration) {
    // A missing attribute is a null handle whose name reads as "", so the comparisons below refuse
    // it without a test of their own. The declaration must match exactly, because bag() can only
    // write this one.
    pugi::xml_attribute version = root.first_attribute();
    pugi::xml_attribute encoding = version.next_attribute();
    if (std::string_view(version.name()) != "version" || std::string_view(version.value()) != "1.0" ||
        std::string_view(encoding.name()) != "encoding" || std::string_view(encoding.value()) != "UTF-8" ||
        encoding.next_attribute()) {
      return false;
    }
    declaration = true;
    root = root.next_sibling();
  }
  if (root.type() != pugi::node_element || std::string_view(root.name()) != "SourceFile" || root.first_attribute() ||
      root.next_sibling()) {
    return false;
  }
  // The text section first (emptied by now), then nothing but Param elements of a name and a value.
  pugi::xml_node source = root.first_child();
  if (source.type() != pugi::node_element || std::string_view(source.name()) != "Source" || source.first_attribute()) {
    return false;
  }
  // Returns the value of the first parameter with that name, as paramValue() finds it. It takes
  // the second attribute for the value, so it may be called only after the loop below has checked
  // each parameter's attributes and their order.
  auto stored = [&source](std::string_view name) {
    for (pugi::xml_node param = source.next_sibling(); param; param = param.next_sibling()) {
      if (name == param.first_attribute().value()) return param.first_attribute().next_attribute();
    }
    return pugi::xml_attribute();
  };
  for (pugi::xml_node param = source.next_sibling(); param; param = param.next_sibling()) {
    pugi::xml_attribute name = param.first_attribute();
    pugi::xml_attribute value = name.next_attribute();
    if (param.type() != pugi::node_element || std::string_view(param.name()) != "Param" ||
        std::string_view(name.name()) != "Name" || std::string_view(value.name()) != "Value" || value.next_attribute()) {
      return false;
    }
  }
  // Loading writes the type's own word into "(Type)"; a window type needs its designer and the document.
  pugi::xml_attribute storedType = stored("(Type)");
  // A missing or unknown word gives ClassFile, so kind is never null here, and such a file is kept
  // as "Class".
  const SourceFileKind* kind = sourceFileKind(getSourceFileTypesByString(storedType.value()));
  if (kind->window) return false;
  std::string kept;
  auto keep = [&kept](std::string_view name, std::string_view value) {
    ((kept += name) += '\0') += value;
    kept += '\0';
  };
  for (pugi::xml_node param = source.next_sibling(); param; param = param.next_sibling()) {
    pugi::xml_attribute value = param.first_attribute().next_attribute();
    // Comparing attributes compares the nodes, not their texts: only the one found as the stored
    // type gets the kind's word, and another parameter with the same text keeps its own.
    keep(param.first_attribute().value(), value == storedType ? kind->word : value.value());
  }
  // What binding the bag to the document adds: the properties the file does not store, empty.
  for (const char* name : {"(Name)", "(SuperClass)", "(NameSpace)", "(Type)", "(Access)"}) {
    // Asks whether the parameter exists, not whether it has a text: one stored with an empty value
    // is not added a second time.
    if (!stored(name)) keep(name, std::string_view(name) == "(Type)" ? kind->word : "");
  }
  kept.shrink_to_fit();
  keptParams_ = std::move(kept);
  // The kept word differs from the one in the file, for instance "Class" in place of a missing
  // one, so the file counts as changed.
  if (storedType.value() != std::string_view(kind->word)) setInternalChanged(true);
  keptDeclaration_ = declaration;
  return true;
}

void jSourceFile::createDocument() {
  pugi::xml_document start;
  start.load_string(kStartText, kParseFlags);
  replaceDocument(start);
  XMLMem().child("Source").append_child(pugi::node_cdata);
}

void jSourceFile::addProperties() {
  PropertyOptions name;
  name.setValue = true;
  name.notNull = true;
  name.canEdit = true;
  props_->addProperty("(Name)", "", name);
  // The options are copied, so super gets the three flags of name, while classFind stays out of
  // name and out of access, which is copied from name further down.
  PropertyOptions super = name;
  super.classFind = true;
  props_->addProperty("(SuperClass)", "java/lang/Object", super);
  PropertyOptions space;
  space.setValue = true;
  space.canEdit = true;
  props_->addProperty("(NameSpace)", "", space);
  PropertyOptions type;
  type.setValue = true;
  type.notNull = true;
  type.combo = "Form|Class|Module|Interface";
  props_->addProperty("(Type)", "Module", type);
  PropertyOptions access = name;
  access.combo = "Private|Public|Friend";
  props_->addProperty("(Access)", "Public", access);
}

pugi::xml_node jSourceFile::XMLMem() {
  // Called for its effect: a file with pairs only has no holder before this.
  bag();
  return holder_.child("SourceFile");
}

jSourceFile::EditorState& jSourceFile::editorState() {
  // Made at the first write. The const readers test the pointer instead and answer with nothing,
  // so a file that was never edited carries no editor state.
  if (!editorState_) editorState_ = std::make_unique<EditorState>();
  return *editorState_;
}

const std::string& jSourceFile::LastSelectedObject() const {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNone;
  return editorState_ ? editorState_->lastSelectedObject : kNone;
}

const std::string& jSourceFile::LastWithEventObject() const {
  static const std::string kNone;
  return editorState_ ? editorState_->lastWithEventObject : kNone;
}

void jSourceFile::setLastSelectedObject(const std::string& value) {
  if (BlockChangeLastSelectedObject) return;
  editorState().lastSelectedObject = value;
}

void jSourceFile::syncWithScintilla() {
  std::optional<std::string> text = projectServices().editor->textOf(NameInternal());
  // Only an edit marks the file changed: the same text again (a run, a search) is none.
  if (!text || *text == Source) return;
  Source = std::move(*text);
  setInternalChanged(true);
}

void jSourceFile::setStopPoint(int32_t bytecode, int32_t srcOffset, const std::string& methodName) {
  StopPointStruct point;
  point.MethodName = methodName;
  point.SrcOffset = srcOffset;
  point.offset = bytecode;
  editorState().stopPoints.push_back(point);
}

std::vector<int32_t> jSourceFile::getBreakpoints() const {
  std::vector<int32_t> lines;
  if (!editorState_) return lines;
  // The result has one entry per handle in the same order; a marker the editor cannot place stays
  // in it as -1.
  for (int32_t handle : editorState_->breakpoints) {
    lines.push_back(projectServices().editor->lineOfBreakpoint(nameInternal_, handle));
  }
  return lines;
}

int32_t jSourceFile::getMarkerFromLine(int32_t line) const {
  if (!editorState_) return 0;
  for (int32_t handle : editorState_->breakpoints) {
    if (projectServices().editor->lineOfBreakpoint(nameInternal_, handle) == line) return handle;
  }
  return 0;
}

// Keeps the handles unique: adding a known one ends in the loop without a change. The return
// straight after erase() is needed, because erase() invalidates the iterator. Removing from a file
// without editor state does not create one.
void jSourceFile::setBreakpoint(int32_t handle, bool add) {
  if (!editorState_ && !add) return;
  std::vector<int32_t>& breakpoints = editorState().breakpoints;
  for (auto it = breakpoints.begin(); it != breakpoints.end(); ++it) {
    if (*it != handle) continue;
    if (!add) breakpoints.erase(it);
    return;
  }
  if (add) breakpoints.push_back(handle);
}

// Does nothing when the value is the same, which also spares a refresh of the window. Leaving the
// cache clears the compiled mark too, while coming back into it does not set that mark.
void jSourceFile::setNotInCache(bool value) {
  if (notInCache_ == value) return;
  notInCache_ = value;
  if (Handler && Handler->hasClass()) {
    if (value && project_) project_->SomeFilesNotInCache = true;
    Handler->setClassNotInCache(value);
    if (value) Handler->setClassCompiled(false);
  }
  if (project_ && project_->bLoaded) project_->refreshGUI(true);
}

void jSourceFile::setInternalChanged(bool value) {
  internalChanged_ = value;
  // Works one way only: a changed file leaves the cache, but a saved one does not return to it,
  // since saving compiles nothing.
  if (value) setNotInCache(true);
  projectServices().window->setUndoRedo();
}

// A later rename leaves this name as it is, so the editor document and its breakpoints are still
// found by it.
const std::string& jSourceFile::NameInternal() {
  // Made once; the fixed-length object id after the name keeps two files apart even when their names
  // are equal or one is a prefix of the other.
  if (nameInternal_.empty()) nameInternal_ = Name() + createObjectID();
  return nameInternal_;
}

void jSourceFile::defaultFormSize(const char* param, const char* value) {
  pugi::xml_node element = findParam(XMLMem(), param);
  if (!element) {
    element = XMLMem().append_child("Param");
    element.append_attribute("Name").set_value(param);
    element.append_attribute("Value").set_value("");
  }
  pugi::xml_attribute attr = element.attribute("Value");
  if (!attr) attr = element.append_attribute("Value");
  // Taking out every "0" leaves nothing of "", "0" or "000", so these get the default; "100"
  // leaves "1" and keeps its value.
  if (replaceAll(attr.value(), "0", "").empty()) attr.set_value(value);
}

void jSourceFile::finalSourceFile() {
  const SourceFileKind* kind = sourceFileKind(Typ());
  if (kind && kind->window) {
    // The sizes must be in the document before the designer builds its objects from it. The
    // changed mark is cleared last, so that filling in defaults does not count as an edit.
    defaultFormSize("Width", "400");
    defaultFormSize("Height", "300");
    projectServices().designer->resetForm(this);
  }
  setInternalChanged(false);
}

std::string jSourceFile::getFilename(std::string_view name) {
  if (name.empty()) return Name() + ".jsrc";
  return std::string(name) + ".jsrc";
}

// Returns true also when there was nothing to write, and false when the save was refused, declined
// or failed; the changed mark then stays as it was. The folder is put before the file name as it
// is, so it has to end with a separator.
bool jSourceFile::save(const std::string& folder) {
  // A file taken away on the disk while it was open is written again, changed or not.
  const bool takenAway = !DiskPath.empty() && !fileExists(DiskPath);
  if (!internalChanged_ && !takenAway) return true;
  const std::string target = folder + getFilename();
  std::string name = Name();
  auto report = [&name](const std::string& why) {
    showMessage("ERROR ZANTRO (56-1) - (" + name + ") Error: 75 - " + why, MB_ICONCRITICAL);
    return false;
  };
  // The name becomes the file name: only an identifier can never point outside the folder.
  if (!isValidIdentifier(name)) return report("the name is not a valid identifier");
  // Another program put a link in the file's place that leads out of the project: writing through it
  // would change a file that is none of the project's.
  if (!isInsideFolderTree(target, folder.empty() ? "./" : folder)) {
    return report(linkOutOfFolderText(target) + ": nothing is written through it, and the file stays unsaved");
  }
  pugi::xml_node root = XMLMem();
  if (!root) return report("the document has no SourceFile element");
  pugi::xml_node source = root.child("Source");
  // Placed first, where keepParamsOnly() expects the section.
  if (!source) source = root.prepend_child("Source");
  while (source.first_child()) source.remove_child(source.first_child());
  // One node is enough for any text: pugixml splits "]]>" across sections when printing, and
  // elementText() joins them again on loading.
  source.append_child(pugi::node_cdata).set_value(Source.c_str());

  std::ostringstream out;
  // Written as a document of its own would be: a declaration first.
  if (holder_.first_child().type() != pugi::node_declaration) out << "<?xml version=\"1.0\"?>\n";
  for (pugi::xml_node child = holder_.first_child(); child; child = child.next_sibling()) {
    child.print(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  }
  const std::string text = out.str();
  // Declined leaves everything as it was. KeepTheirs writes nothing and leaves the snapshot alone,
  // yet the file counts as saved afterwards. AlreadyThere needs no write, only a new snapshot to
  // compare with next time.
  switch (checkBeforeWriting(diskSnapshot_, target, text)) {
    case WriteCheck::Declined:
      return false;
    case WriteCheck::KeepTheirs:
      break;
    case WriteCheck::AlreadyThere:
      diskSnapshot_.take(target, text);
      break;
    case WriteCheck::Write: {
      std::string error;
      if (!writeFileText(saveTargetOf(target), text, &error)) return report(error);
      diskSnapshot_.take(target, text);
      break;
    }
  }
  // After a rename or a move to another folder, the next check for a file taken away looks at the
  // new place.
  DiskPath = target;
  setInternalChanged(false);
  return true;
}

// Source, DiskPath, the bag and the document change only after the last check has passed, so a
// failed load leaves them as they were.
bool jSourceFile::load(const std::string& path, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string content;
  std::string why;
  size_t nul = std::string::npos;
  if (!readRegularFile(path, content, &why, &nul)) return fail(why);
  if (nul != std::string::npos) return fail(path + ": " + nulByteText(content));
  // A save asks before it writes over what another program made of the file since.
  FileSnapshot read;
  // Taken before decodeFileText() may rewrite the content, so that it describes the bytes on the
  // disk.
  if (!session().bBuildMode) read.take(toDiskPath(path), content);
  // The build reads the text as the IDE shows it: a file that is no UTF-8 was written in the classic code
  // page, and its characters are taken as they were meant.
  const bool converted = decodeFileText(content);
  pugi::xml_document loaded;
  pugi::xml_parse_result result = loaded.load_buffer(content.data(), content.size(), kParseFlags, pugi::encoding_utf8);
  if (!result) return fail(path + ": " + xmlErrorText(content, result));
  if (!loaded.child("SourceFile")) return fail(path + ": not a source file (no SourceFile element)");
  declareUtf8(loaded);
  readFromCodePage_ = converted;
  // A missing name reads as empty and is let through; any other must be an identifier, because
  // save() builds the file name from it.
  std::string storedName = findParam(loaded.child("SourceFile"), "(Name)").attribute("Value").value();
  if (!storedName.empty() && !isValidIdentifier(storedName)) {
    return fail(path + ": the source file's name \"" + storedName + "\" is not a valid identifier");
  }
  std::string storedSpace = findParam(loaded.child("SourceFile"), "(NameSpace)").attribute("Value").value();
  if (!isValidNamespace(storedSpace)) {
    return fail(path + ": the package name \"" + storedSpace + "\" is not valid");
  }

  // The text lives in Source from now on (saving writes it back): the document keeps an empty section.
  pugi::xml_node section = loaded.child("SourceFile").child("Source");
  std::string text = elementText(section);
  while (section.first_child()) section.remove_child(section.first_child());
  section.append_child(pugi::node_cdata);
  diskSnapshot_ = read;
  // load_buffer() parsed a copy of its own, so the raw bytes can go before the tree is copied into
  // the store, which keeps the peak memory lower.
  content.clear();
  content.shrink_to_fit();
  // Otherwise Name() would go on answering with the name from before this load.
  cachedName_.clear();
  // A command-line build neither edits nor saves the file: a plain source needs no bag or document.
  if (props_ || !session().bBuildMode || !keepParamsOnly(loaded)) {
    // A bag from an earlier load is kept with its properties and only bound to the new document.
    if (!props_) {
      makeBag();
      addProperties();
    }
    replaceDocument(loaded);
    props_->laterBindingXMLByMySelf();
    // The earlier setting is put back afterwards, not simply false, so a caller that had already
    // muted the bag stays muted.
    bool noNotify = props_->getNoNotify();
    props_->setNoNotify(true);
    // Not the empty step it seems: it sets the view mode, gives a window kind its fixed superclass
    // and replaces an unknown type word with "Class".
    setTyp(Typ());
    props_->setNoNotify(noNotify);
  }
  Source = withCrLf(std::move(text));
  DiskPath = toDiskPath(path);
  return true;
}

std::string jSourceFile::Name() {
  if (cachedName_.empty()) cachedName_ = paramValue("(Name)");
  return cachedName_;
}

void jSourceFile::setName(const std::string& name) {
  bag().setValue("(Name)", name);
  // The bag may refuse a name that is taken or no identifier, so the cache takes what the bag
  // holds now, not the argument.
  cachedName_ = props_->Value("(Name)");
}

// Gives the package as a path ending in "/", ready for a class name: "com.example" and
// "com\example#" both become "com/example/". No package gives an empty string.
std::string jSourceFile::PackageName() const {
  std::string space = paramValue("(NameSpace)");
  if (space.empty()) return {};
  space = replaceAll(space, "\\", "/");
  space = replaceAll(space, "#", "/");
  // "com.example" is the way Java writes the package com/example.
  space = replaceAll(space, ".", "/");
  space = replaceAll(space, " ", "");
  if (space.empty() || space.back() != '/') space += '/';
  return space;
}

ClassAccess jSourceFile::Access() const {
  std::string word = paramValue("(Access)");
  if (word == "Friend") return FriendClass;
  if (word == "Private") return PrivateClass;
  // A missing or unknown word counts as public.
  return PublicClass;
}

void jSourceFile::setAccess(ClassAccess access) {
  const char* word = access == PublicClass ? "Public" : access == PrivateClass ? "Private"
                     : access == FriendClass ? "Friend" : "";
  bag().setValue("(Access)", word);
}

SourceFileTypes jSourceFile::Typ() const { return getSourceFileTypesByString(paramValue("(Type)")); }

void jSourceFile::setTyp(SourceFileTypes type) {
  const SourceFileKind* kind = sourceFileKind(type);
  // A window kind has its superclass fixed and closed to editing. A type outside the table writes
  // an empty word, which Typ() reads back as ClassFile.
  if (kind && kind->window) {
    LastViewMode = EDITMODE_OBJECTS;
    bag().setValue("(SuperClass)", kind->javaClass);
    if (jPropItem* item = props_->ValueObj("(SuperClass)")) item->bCanEdit = false;
  } else {
    LastViewMode = EDITMODE_TEXT;
  }
  bag().setValue("(Type)", kind ? kind->word : "");
}

SourceFileTypes jSourceFile::getSourceFileTypesByString(std::string_view word) {
  for (const SourceFileKind& kind : kKinds) {
    if (word == kind.word) return kind.type;
  }
  return ClassFile;
}

std::string jSourceFile::getSourceFileTypeStringByType(int type) {
  const SourceFileKind* kind = sourceFileKind(type);
  return kind ? kind->word : "";
}

void jSourceFile::changeUsercontrol(const std::string& oldName, const std::string& newName) {
  bool matched = false;
  // Uses holder_ and not XMLMem(), so that a rename does not build documents for files that kept
  // only pairs; for them the walk finds nothing.
  renameObjectTypes(holder_, oldName, newName, matched);
  if (matched) setInternalChanged(true);
}

void jSourceFile::onValueChange(const std::string& name, const std::string& oldValue,
                                const std::string& newValue) {
  if (!equalsNoCase(name, "(Name)")) return;
  // Set first, so that whatever asks for Name() during the calls below gets the new name.
  cachedName_ = newValue;
  if (project_) project_->changeSourceFileName(getFilename(oldValue), getFilename(newValue), oldValue, newValue);
  projectServices().window->treeChangeName(oldValue, newValue);
  if (Typ() != GUIClassFileComponent || oldValue.empty() || oldValue == newValue || !project_) return;
  // The index runs from 1 to the count. Other files name a Usercontrol as the Type of their
  // objects, so all are updated before the declaration pass and the designer look at them.
  for (int i = 1; i <= project_->getSourceFileCount(); ++i) {
    project_->getSourceFileIDX(i)->changeUsercontrol(oldValue, newValue);
  }
  projectServices().compiler->preCompile(false, 0, 3);
  projectServices().designer->refreshGUIControls(false);
}

}  // namespace zantro
