#pragma once
// The object and procedure bar above the code: the objects of the shown class (its WithEvents fields, the
// class's own object) and, for the chosen object, its events, bold when their procedure exists; under
// "(General)" the class's own procedures. Choosing an entry goes to the procedure or asks the pane to
// create the missing event procedure.
#include <string>
#include <unordered_map>
#include <vector>

#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace zantro {
class jSourceFile;
}

namespace zantro::editor {

class CodeEditCombo : public QWidget {
  Q_OBJECT
 public:
  // The item data of an event entry whose procedure does not exist yet.
  static constexpr int kMissing = -5;
  // The picture in front of a procedure-list entry.
  enum EntryKind { EntryPlain, EntryProcedure, EntryEvent, EntryProperty };

  explicit CodeEditCombo(QWidget* parent = nullptr);

  // Binds a file and fills both lists; the file already bound changes nothing.
  void setSourceFile(jSourceFile* file);
  jSourceFile* sourceFile() const { return file_; }
  // Fills the lists again after the class model changed.
  void refresh(bool selectObject = true);
  // Empties both lists ("(N/A)"); the file stays bound.
  void clear();
  // Selects the object and procedure of a procedure header ("Command1_Click()", "DoWork(a As Integer)").
  void setSelection(const std::string& header);
  // The object names the bar lists for the bound file.
  std::vector<std::string> objectNames() const;

  QComboBox* objects() { return cboObjects_; }
  QComboBox* methods() { return cboMethods_; }
  QToolButton* pinButton() { return cmdPinMethod_; }

  // Shows the pinned (true) or released (false) pin; the pane calls it when the editor's hidden-line
  // mode changed.
  void setPinMode(bool pinned);
  bool pinned() const { return pinned_; }
  // Suspends (false) or resumes (true) painting; resuming repaints and refills the lists.
  bool redraw() const { return redrawState_; }
  void setRedraw(bool state);
  // Applies the language's font name and character set to both lists.
  void setLanguage();

 Q_SIGNALS:
  // A procedure entry was chosen: its first line (0-based).
  void gotoProcedure(int line);
  // An event entry without procedure was chosen.
  void createProcedure(const QString& objectName, const QString& methodAndDesc);
  void selected();
  // The pin was clicked: pin the procedure ("Command1_Click()", "DoWork(a As Integer)") or release.
  void pinMethod(bool pin, const QString& procedure);

 private:
  void objectPicked(bool raiseSelected);
  // Declares the project again when the bound file's class model lags behind its text, and refills.
  void declareTypedText();
  // Declares the classes again for the editor when the last declaration pass stopped at a compile error
  // before they had their fields (the controls of a form among them).
  void declareCutClasses();
  void fillProcedures(bool restartTimer);
  void procedurePicked();
  void reselect();
  void addEntry(const QString& text, bool bold, int line, const QString& plain, EntryKind kind);
  void pinClicked();
  // The entry of the procedure list whose key is the given one (the first such), or -1.
  int methodIndex(const std::string& key);

  QComboBox* cboObjects_;
  QComboBox* cboMethods_;
  QToolButton* cmdPinMethod_;
  QTimer tmrCboMethods_;
  jSourceFile* file_ = nullptr;
  std::string lastProcedureKey_;
  std::unordered_map<std::string, int> methodKeys_;  // the list's keys, made when first asked after a filling
  int methodKeysFor_ = 0;                            // the number of entries methodKeys_ was made for
  bool internalChange_ = false;
  bool binding_ = false;
  bool refreshBusy_ = false;
  bool redrawState_ = false;
  bool pinned_ = false;
};

}  // namespace zantro::editor
