#pragma once
// One source file of the project (".jsrc"): an XML document with a root "SourceFile", the source text
// in one CDATA section of its "Source" element and the file's properties as "Param" elements. Window
// types (forms and the like) keep their designed objects in the same document.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/propbag.h"
#include "project/disk_guard.h"
#include "project/services.h"

namespace zantro {

class jProject;

enum SourceFileTypes : int {
  ClassFile = 0,
  StaticClassFile = 1,
  GUIClassFile = 2,
  GUIClassFileDialog = 3,
  GUIClassFileMDI = 4,
  GUIClassFileMDIChild = 5,
  GUIClassFileApplet = 6,
  GUIClassFileComponent = 7,
  InterfaceClass = 8,
};

// What is known about each kind, in one table: its type word, whether it is designed on a form, the
// framework class a window type derives from, and where the project tree shows it.
struct SourceFileKind {
  SourceFileTypes type;
  const char* word;       // the value of "(Type)"
  bool window;            // has a form designer
  const char* javaClass;  // super class of a window type ("" otherwise)
  const char* treeParent; // key of the project tree's category node
  int treeImage;          // image of the file's node in the project tree
};
// The kind of a value, nullptr outside 0 to 8.
const SourceFileKind* sourceFileKind(int type);

// The parser's reason for a document that did not load, with the line and column of the place:
// "line 3, column 7: Error parsing start element tag".
std::string xmlErrorText(std::string_view content, const pugi::xml_parse_result& result);
// The same for a document read up to its first NUL byte (`content` is what came before it).
std::string nulByteText(std::string_view content);
// A document is read as UTF-8 whatever its declaration said (textOfFileBytes decides how its bytes are
// read) and is written as UTF-8: a declaration naming another encoding is made to say so.
void declareUtf8(pugi::xml_document& document);

enum ClassAccess : int { PublicClass = 0, PrivateClass = 1, FriendClass = 2 };

struct StopPointStruct {
  std::string MethodName;
  int32_t SrcOffset = 0;
  int32_t offset = 0;
};

// The compiler's hold on a source file: its compilation context and the class declared from it. The
// compiler sets jSourceFile::Handler; the source file only reports changes through it.
class SourceCompileLink {
 public:
  virtual ~SourceCompileLink() = default;
  virtual bool hasClass() const = 0;
  virtual bool classCompiled() const = 0;
  virtual void setClassNotInCache(bool value) = 0;
  virtual void setClassCompiled(bool value) = 0;
};

class jSourceFile {
 public:
  explicit jSourceFile(jProject* project = nullptr);
  // A source file whose document comes from load() at once: no starting document is made for it (in
  // the shared store a replaced document's space is not given back until the whole page is free). In a
  // command-line build a plain source (its text and Param elements, nothing designed) keeps only its
  // parameters: the property bag and the document are made from them when something asks for either.
  struct ForLoad {};
  jSourceFile(jProject* project, ForLoad);
  ~jSourceFile();
  jSourceFile(const jSourceFile&) = delete;
  jSourceFile& operator=(const jSourceFile&) = delete;

  SourceCompileLink* Handler = nullptr;  // not owned; set by the compiler
  int32_t LastSelTimeStamp = 0;
  int32_t LastSelPosStart = 0;
  int32_t LastSelPosEnd = 0;
  int32_t LastScrollPos = 0;
  bool BlockChangeLastSelectedObject = false;
  EDITMODE LastViewMode = EDITMODE_TEXT;
  std::string Source;  // the source text, lines separated by CR LF
  std::string DiskPath;  // the file the source was last loaded from or saved to ("" before either)

  // The project the file belongs to (nullptr while it belongs to none).
  jProject* project() const { return project_; }
  void setProject(jProject* project) { project_ = project; }

  const std::string& LastSelectedObject() const;
  void setLastSelectedObject(const std::string& value);
  const std::string& LastWithEventObject() const;
  void setLastWithEventObject(const std::string& value) { editorState().lastWithEventObject = value; }

  // Takes the editor's text of this file into Source and marks the file changed when the text differs; a
  // file the editor holds no document for keeps its text.
  void syncWithScintilla();

  void clearStopPoint() {
    if (editorState_) editorState_->stopPoints.clear();
  }
  void setStopPoint(int32_t bytecode, int32_t srcOffset, const std::string& methodName);
  std::vector<StopPointStruct> getStopPoints() const {
    return editorState_ ? editorState_->stopPoints : std::vector<StopPointStruct>{};
  }
  // The current lines of the breakpoint markers, one per handle.
  std::vector<int32_t> getBreakpoints() const;
  int32_t getMarkerFromLine(int32_t line) const;
  void setBreakpoint(int32_t handle, bool add);

  bool NotInCache() const { return notInCache_; }
  void setNotInCache(bool value);
  bool InternalChanged() const { return internalChanged_; }
  void setInternalChanged(bool value);

  // Unique for the life of the process: the key of the file's editor document.
  const std::string& NameInternal();
  pugi::xml_node XMLMem();
  void finalSourceFile();
  uint8_t getClsID() const { return 3; }

  // name + ".jsrc"; with no name, Name() + ".jsrc".
  std::string getFilename(std::string_view name = {});
  jPropHandler& getProperties() { return bag(); }
  // False while a command-line build keeps only the loaded parameters of the file.
  bool hasPropertyBag() const { return props_ != nullptr; }

  // Writes the file into the folder (ending in "/") when it has changes or is missing there; false on
  // failure (with a message) or when the user keeps another program's change of the file on the disk,
  // the file staying marked changed.
  bool save(const std::string& folder);
  // Reads a ".jsrc" file; false (and error filled) when it is missing, malformed or names itself with
  // something that is not an identifier.
  bool load(const std::string& path, std::string* error = nullptr);
  // The file last loaded was no UTF-8 and was read in the classic code page (a save writes UTF-8).
  bool readFromCodePage() const { return readFromCodePage_; }

  std::string Name();
  void setName(const std::string& name);
  std::string PackageName() const;
  std::string SuperClass() const { return paramValue("(SuperClass)"); }
  void setSuperClass(const std::string& value) { bag().setValue("(SuperClass)", value); }
  ClassAccess Access() const;
  void setAccess(ClassAccess access);
  SourceFileTypes Typ() const;
  void setTyp(SourceFileTypes type);
  static SourceFileTypes getSourceFileTypesByString(std::string_view word);
  static std::string getSourceFileTypeStringByType(int type);

  // Renames a user-control type in the designed objects ("Object" elements with that "Type").
  void changeUsercontrol(const std::string& oldName, const std::string& newName);

 private:
  // Makes the file's document a copy of the given one.
  void replaceDocument(const pugi::xml_document& document);
  // The file's document: the children of this element of the store all source files share.
  pugi::xml_node holder_;
  void createDocument();
  void startUp();
  // The property bag, made (from the kept parameters, with its document) on first use.
  jPropHandler& bag();
  void makeBag();
  void addProperties();
  // A property's value without making the bag: from the bag when there is one, else from the kept
  // parameters ("" when unknown).
  std::string paramValue(std::string_view name) const;
  // Keeps only the parameters of a loaded plain source (false: the document has more, or is a window).
  bool keepParamsOnly(const pugi::xml_document& loaded);
  void onValueChange(const std::string& name, const std::string& oldValue, const std::string& newValue);
  void defaultFormSize(const char* param, const char* value);

  jProject* project_ = nullptr;
  std::unique_ptr<IPropertyOwner> owner_;
  std::unique_ptr<jPropHandler> props_;
  // The kept parameters, in document order: name, NUL, value, NUL for each (a value cannot hold a NUL).
  std::string keptParams_;
  bool keptDeclaration_ = false;  // the document starts with <?xml version="1.0" encoding="UTF-8"?>
  bool internalChanged_ = false;
  bool notInCache_ = false;
  bool readFromCodePage_ = false;
  FileSnapshot diskSnapshot_;  // the file as last read or written (not kept by a command-line build)
  std::string cachedName_;
  std::string nameInternal_;
  // What only the editor and the debugger set: a build of many files makes none of it.
  struct EditorState {
    std::string lastWithEventObject;
    std::string lastSelectedObject;
    std::vector<int32_t> breakpoints;  // marker handles
    std::vector<StopPointStruct> stopPoints;
  };
  EditorState& editorState();
  std::unique_ptr<EditorState> editorState_;
};

}  // namespace zantro
