#pragma once
// The IDE's modeless find and replace window: searches the selection, the shown document or every
// document of the editor, selects or replaces hits, replaces all (one undo step per document), and in
// list mode lists every hit with its module, zero-padded line and shortened source line.
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zantro::editor {

class CodeEdit;

class FindDialog : public QDialog {
  Q_OBJECT
 public:
  FindDialog(CodeEdit& code, QWidget* parent = nullptr);

  enum Scope { ScopeSelection = 1, ScopeDocument = 2, ScopeProject = 3 };
  // Shows the dialog for a new search of the text, in replace layout or not.
  void showFor(const std::string& text, bool replaceLayout);
  void setSearchText(const QString& text);
  void setReplaceText(const QString& text);
  void setScope(Scope scope);
  void setListMode(bool on);
  void setWholeWord(bool on);
  void setMatchCase(bool on);
  void setReplaceMode(bool on);
  void setFirstSearchMode(bool on) { firstSearchMode_ = on; }
  bool firstSearchMode() const { return firstSearchMode_; }

  // The dialog's buttons.
  void find();
  void replace();
  void replaceAll();
  void jumpTo();

  QTreeWidget* results() const { return results_; }
  QComboBox* searchField() const { return searchText_; }
  // The last message the dialog showed (tests).
  const std::string& lastMessage() const { return lastMessage_; }

  // The line number zero-padded to the width.
  static QString padLineNumber(int line, int width);
  // Digits of the largest line number, 1 to 6.
  static int lineNumberWidth(int largestLine);

 private:
  int runSearch(int action);
  void searchToList();
  void message(const std::string& key, const std::string& extra = {});
  int flags() const;
  int order() const;

  CodeEdit& code_;
  QComboBox* searchText_;
  QComboBox* replaceText_;
  QRadioButton* scopes_[3];
  QComboBox* direction_;
  QCheckBox* wholeWord_;
  QCheckBox* matchCase_;
  QCheckBox* listMode_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
  QTreeWidget* results_;
  QLabel* count_;
  QWidget* extended_;
  bool firstSearchMode_ = true;
  // The hit that Replace may replace: document, position and length; -1 when none.
  QString hitDocument_;
  int hitPos_ = -1;
  int hitLength_ = 0;
  QString hitText_;
  std::string lastMessage_;
};

}  // namespace zantro::editor
