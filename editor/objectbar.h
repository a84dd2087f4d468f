#pragma once
// The object and procedure bar above the code: the objects of the shown class (its WithEvents fields, the
// class's own object) and, for the chosen object, its events, bold when their procedure exists; under
// "(General)" the class's own procedures. Choosing an entry goes to the procedure or asks the pane to
// create the missing event procedure.
#include <string>
#include <vector>

#include <QComboBox>
#include <QTimer>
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

 Q_SIGNALS:
  // A procedure entry was chosen: its first line (0-based).
  void gotoProcedure(int line);
  // An event entry without procedure was chosen.
  void createProcedure(const QString& objectName, const QString& methodAndDesc);
  void selected();

 private:
  void objectPicked(bool raiseSelected);
  void fillProcedures(bool restartTimer);
  void procedurePicked();
  void reselect();
  void addEntry(const QString& text, bool bold, int line, const QString& plain);

  QComboBox* cboObjects_;
  QComboBox* cboMethods_;
  QTimer tmrCboMethods_;
  jSourceFile* file_ = nullptr;
  std::string lastProcedureKey_;
  bool internalChange_ = false;
  bool binding_ = false;
  bool refreshBusy_ = false;
};

}  // namespace zantro::editor
