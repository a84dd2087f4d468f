#pragma once
// The IDE's modeless find and replace window: searches the selection, the shown document or every
// document of the editor, selects or replaces hits, replaces all (one undo step per document), and in
// list mode lists every hit with its module, zero-padded line and shortened source line.
#include <string>
#include <utility>
#include <vector>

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
  // True: the next search is a new one (from the selection, into the history); the Find button says so.
  void setFirstSearchMode(bool on);
  bool firstSearchMode() const { return firstSearchMode_; }

  // The dialog's buttons.
  void find();
  void replace();
  void replaceAll();
  void jumpTo();
  // Find Next (F3): a new search takes the selected word (or the last search text) and searches at
  // once, the dialog shown only in list mode; a continued search goes on from the last hit.
  void showNext(const std::string& selectedWord, bool searchNow);
  // The search history: the text becomes the first entry (an equal one moves up); blanks are no entry.
  void addSearchPattern(const QString& text);
  // The caret went to another line: the next search starts there, unless the line is that of the hit
  // the dialog selected.
  void caretLineChanged(int line);
  // The listed hits and their count go (a new search, another project).
  void forgetResults();
  // The captions in the language of the user interface.
  void setLanguage();

  QTreeWidget* results() const { return results_; }
  QLabel* countLabel() const { return count_; }
  QComboBox* searchField() const { return searchText_; }
  // The last message the dialog showed (tests).
  const std::string& lastMessage() const { return lastMessage_; }

  // The line number zero-padded to the width.
  static QString padLineNumber(int line, int width);
  // Digits of the largest line number, 1 to 6.
  static int lineNumberWidth(int largestLine);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // rememberStart: a search the user started; when it finds nothing the IDE goes back to the file and
  // selection it had.
  int runSearch(int action, bool rememberStart);
  void returnToStart();
  void searchToList();
  void message(const std::string& text);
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
  QPushButton* findButton_;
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
  std::string startFile_;
  int startSelStart_ = 0;
  int startSelLength_ = 0;
  // The captioned widgets, in the order of their language items (see setLanguage).
  std::vector<std::pair<const char*, QWidget*>> captions_;
};

}  // namespace zantro::editor
