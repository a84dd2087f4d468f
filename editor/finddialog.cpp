/*
 * Runs the find and replace dialog of the code view: it selects one hit after another, replaces
 * one or all of them, or lists them to jump to. firstSearchMode_ ties the parts together: while it
 * is on, order() asks for a new search; a hit turns it off, so the next search goes on from there,
 * until a changed option or a caret move off the hit's line turns it on again. runSearch remembers
 * its last hit in the hit fields, which replace() and caretLineChanged() compare with the editor's
 * present state. The code view is held by reference and must outlive the dialog.
 */
#include "editor/finddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/codeedit.h"
#include "editor/scinheader.h"
#include "editor/windowfront.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/ui.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

using namespace editorcontrol;

namespace {
// Hidden values of the result rows: the hit's position and the search text's length.
constexpr int kHiddenRole = Qt::UserRole + 1;
// A hit further into its line than this is shown from 20 characters before it.
constexpr int kShortenColumn = 60;
}  // namespace

// The order of the steps matters: checking a scope button already calls setFirstSearchMode, which
// writes to findButton_, so that button has to exist by then. Widgets made without a parent get
// one through their layouts and are deleted with the dialog.
FindDialog::FindDialog(CodeEdit& code, QWidget* parent) : QDialog(parent), code_(code) {
  setWindowTitle("Find...");
  auto* grid = new QGridLayout(this);
  searchText_ = new QComboBox;
  searchText_->setEditable(true);
  replaceText_ = new QComboBox;
  replaceText_->setEditable(true);
  auto* searchLabel = new QLabel("Find what:");
  auto* replaceLabel = new QLabel("Replace with:");
  grid->addWidget(searchLabel, 0, 0);
  grid->addWidget(searchText_, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replaceText_, 1, 1);
  findButton_ = new QPushButton("Find");
  findButton_->setDefault(true);
  QPushButton* findButton = findButton_;
  replaceButton_ = new QPushButton("Replace");
  replaceAllButton_ = new QPushButton("Replace All");
  auto* close = new QPushButton("Close");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {findButton, replaceButton_, replaceAllButton_, close}) buttons->addWidget(b);
  grid->addLayout(buttons, 0, 2, 3, 1);
  auto* scope = new QGroupBox("Look in:");
  auto* scopeLayout = new QVBoxLayout(scope);
  const char* scopeNames[] = {"Selection", "Document", "Project"};
  for (int i = 0; i < 3; ++i) {
    scopes_[i] = new QRadioButton(scopeNames[i]);
    scopeLayout->addWidget(scopes_[i]);
    connect(scopes_[i], &QRadioButton::toggled, this, [this] { setFirstSearchMode(true); });
  }
  scopes_[1]->setChecked(true);
  grid->addWidget(scope, 2, 0);
  auto* options = new QVBoxLayout;
  direction_ = new QComboBox;
  direction_->addItems({"Down", "Up"});
  wholeWord_ = new QCheckBox("Find Whole Word Only");
  matchCase_ = new QCheckBox("Match Case");
  listMode_ = new QCheckBox("List Results");
  auto* directionLabel = new QLabel("Direction:");
  auto* directionRow = new QHBoxLayout;
  directionRow->addWidget(directionLabel);
  directionRow->addWidget(direction_, 1);
  options->addLayout(directionRow);
  for (QWidget* w : std::initializer_list<QWidget*>{wholeWord_, matchCase_, listMode_}) options->addWidget(w);
  grid->addLayout(options, 2, 1);
  // The result list, Jump to and the count belong to list mode: shown before any listing, the count
  // text would claim a result that was never searched for.
  extended_ = new QWidget;
  auto* extendedLayout = new QVBoxLayout(extended_);
  extendedLayout->setContentsMargins(0, 0, 0, 0);
  results_ = new QTreeWidget;
  results_->setHeaderLabels({"Module", "Line", "Source"});
  results_->setRootIsDecorated(false);
  extendedLayout->addWidget(results_);
  auto* jump = new QPushButton("Jump to");
  count_ = new QLabel;
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(jump);
  bottom->addStretch();
  auto* countText = new QLabel("Elements found.");
  bottom->addWidget(count_);
  bottom->addWidget(countText);
  extendedLayout->addLayout(bottom);
  grid->addWidget(extended_, 3, 0, 1, 3);

  connect(findButton, &QPushButton::clicked, this, &FindDialog::find);
  connect(replaceButton_, &QPushButton::clicked, this, &FindDialog::replace);
  connect(replaceAllButton_, &QPushButton::clicked, this, &FindDialog::replaceAll);
  connect(close, &QPushButton::clicked, this, [this] {
    hide();
    setFirstSearchMode(true);
  });
  connect(jump, &QPushButton::clicked, this, [this] {
    jumpTo();
    hide();
    setFirstSearchMode(true);
  });
  // A double click jumps and leaves the dialog open for further rows, while the Jump to button
  // also hides it.
  connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] { jumpTo(); });
  for (QCheckBox* box : {wholeWord_, matchCase_}) connect(box, &QCheckBox::toggled, this, [this] { setFirstSearchMode(true); });
  connect(direction_, &QComboBox::currentIndexChanged, this, [this] { setFirstSearchMode(true); });
  connect(replaceText_, &QComboBox::editTextChanged, this, [this] { setFirstSearchMode(true); });
  // List mode and replacing exclude each other: turning the list on disables replacing, and
  // setReplaceMode(true) unchecks this box. That comes back here with on false, which does not
  // call setReplaceMode again, so the two do not run in circles.
  connect(listMode_, &QCheckBox::toggled, this, [this](bool on) {
    extended_->setVisible(on);
    if (on) setReplaceMode(false);
    adjustSize();
    setFirstSearchMode(true);
  });
  extended_->setVisible(false);
  setReplaceMode(false);
  // Pairs the item names of the language file with their widgets for setLanguage. The Find button
  // is left out because its caption depends on the search mode.
  captions_ = {{"lblCaption", this},          {"cmdCancel", close},
               {"cmdReplace", replaceButton_}, {"cmdReplaceAll", replaceAllButton_}, {"lblSearch", searchLabel},
               {"lblReplace", replaceLabel},  {"frmSearchLimit", scope},        {"optSearchBy1", scopes_[0]},
               {"optSearchBy2", scopes_[1]},  {"optSearchBy3", scopes_[2]},     {"chkSearchWord", wholeWord_},
               {"chkCaseSensitive", matchCase_}, {"chkSearchList", listMode_}, {"lblListCountText", countText},
               {"lblDirection", directionLabel}, {"cmdJumpTo", jump}};
  // A new search starts where the caret goes.
  connect(&code_, &CodeEdit::changeLine, this, [this](int line) { caretLineChanged(line); });
}

void FindDialog::setLanguage() {
  const cABCLanuageClass& language = langCurrent();
  // A missing item shows its own name, so that a gap of a language file is seen.
  auto text = [&](const char* item) { return QString::fromStdString(language.getValue("SearchDialog", item, item)); };
  // The dialog's own font is the starting point and is not changed below, so a language without a
  // face name goes back to it instead of keeping the previous language's font.
  QFont font = this->font();
  const LanguageFont chosen = language.getFontWithCharset({0, font.family().toStdString()});
  if (!chosen.faceName.empty()) font.setFamily(QString::fromStdString(chosen.faceName));
  for (const auto& [item, widget] : captions_) {
    if (widget != this) widget->setFont(font);
    if (widget == this) setWindowTitle(text(item));
    else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text(item));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text(item));
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text(item));
  }
  const int chosenDirection = direction_->currentIndex();
  {
    // Refilling the box would signal an index change and so turn a search under way into a new
    // one. An index of -1, with nothing chosen, becomes 0, which is Down.
    const QSignalBlocker block(direction_);
    direction_->clear();
    direction_->addItems({text("cboDirectionDown"), text("cboDirectionUp")});
    direction_->setCurrentIndex(std::max(0, chosenDirection));
  }
  results_->setHeaderLabels({text("lblSource"), text("lblLine"), text("lblText")});
  // The Find button's text follows the search mode.
  findButton_->setFont(font);
  // Sets the mode it already has, only to give the Find button its text in the new language.
  setFirstSearchMode(firstSearchMode_);
}

// The button's caption and order() both follow from this flag. Change it through here, or the
// caption no longer tells whether the next search starts anew or goes on.
void FindDialog::setFirstSearchMode(bool on) {
  firstSearchMode_ = on;
  // "Find" starts a new search, "Find Next" goes on from the last hit.
  const char* item = on ? "cmdSearch" : "cmdSearchNormal";
  findButton_->setText(QString::fromStdString(langCurrent().getValue("SearchDialog", item, item)));
}

// Keeps the earlier search texts without duplicates, the latest on top: with a, b, c in the list,
// searching for c gives c, a, b. Letter case counts, so "Foo" and "foo" are two entries. A text of
// blanks only is searched for but not kept.
void FindDialog::addSearchPattern(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  const int present = searchText_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (present == 0) {
    searchText_->setEditText(text);
    return;
  }
  if (present > 0) searchText_->removeItem(present);
  searchText_->insertItem(0, text);
  searchText_->setCurrentIndex(0);
  // Removing and inserting items can change the edit field, so the text is put back last.
  searchText_->setEditText(text);
}

// Leaves the mode alone only while the caret's line holds the remembered hit. The document is
// compared as well, since the same position exists in other documents too.
void FindDialog::caretLineChanged(int line) {
  Scin& scin = code_.scintilla();
  // The dialog's own hit moves the caret too; the search goes on from there.
  if (hitPos_ >= 0 && scin.getCurrentDocumentName() == hitDocument_ && scin.getLineFromPos(hitPos_) == line) return;
  setFirstSearchMode(true);
}

// While a search is under way it simply goes on, and both arguments are ignored. Otherwise the
// selected word, or without one the text in the field, is prepared, and only list mode opens the
// dialog for it. The enabled state of the replace field stands for replace mode and is handed back
// so that the mode stays as it was.
void FindDialog::showNext(const std::string& selectedWord, bool searchNow) {
  if (!firstSearchMode_) {
    runSearch(SEARCHACTION_SELECT, true);
    return;
  }
  const QString text = selectedWord.empty() ? searchText_->currentText() : QString::fromStdString(selectedWord);
  if (listMode_->isChecked()) {
    showFor(text.toStdString(), replaceText_->isEnabled());
  } else {
    setSearchText(text);
    setReplaceMode(replaceText_->isEnabled());
    direction_->setCurrentIndex(0);
    setFirstSearchMode(true);
  }
  // find() takes its text from the combo box, so the box has to be filled before this.
  if (searchNow && !text.isEmpty()) find();
}

// An empty text keeps what the field holds. Results of an earlier listing are dropped, and the
// next Find begins a new search downwards.
void FindDialog::showFor(const std::string& text, bool replaceLayout) {
  if (!text.empty()) setSearchText(QString::fromStdString(text));
  setReplaceMode(replaceLayout);
  direction_->setCurrentIndex(0);
  forgetResults();
  setFirstSearchMode(true);
  // The button that had the keyboard when the dialog closed (Close, clicked) would get it back as the
  // dialog shows and become the default: Return in "Find what" would close the dialog instead of finding.
  searchText_->setFocus();
  show();
  raise();
  // The dialog takes the keyboard: what the user types next is the text to find, not code.
  activateWindow();
  searchText_->setFocus();
  if (searchText_->lineEdit()) searchText_->lineEdit()->selectAll();
  findButton_->setDefault(true);
}

void FindDialog::forgetResults() {
  results_->clear();
  count_->clear();
}

void FindDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // The keys go back to the code, whichever way the dialog was closed; without a window manager nothing
  // gives the window the activation back, and its shortcuts went nowhere until a click into the editor.
  // The main window may count as active still (a box closed before the dialog gave it the activation)
  // while the display gives the keys to no window once the dialog is gone: it takes them itself.
  QWidget* active = QApplication::activeWindow();
  // The focus goes to the code when no window is active, or when the active one is this dialog or
  // the code's own window. Another active window keeps the keyboard, and a code view that is not
  // visible does not take it.
  if ((active && active != this && active != code_.window()) || !code_.isVisible()) return;
  bringWindowToFront(*code_.window());
  code_.setFocus();
}

void FindDialog::setSearchText(const QString& text) { searchText_->setEditText(text); }
void FindDialog::setReplaceText(const QString& text) { replaceText_->setEditText(text); }
// Scope values count from 1 and the buttons from 0, so a value of 2 checks scopes_[1], Document.
void FindDialog::setScope(Scope scope) { scopes_[scope - 1]->setChecked(true); }
// Goes through the check box so that its toggled handler shows the result list and disables
// replacing.
void FindDialog::setListMode(bool on) { listMode_->setChecked(on); }
void FindDialog::setWholeWord(bool on) { wholeWord_->setChecked(on); }
void FindDialog::setMatchCase(bool on) { matchCase_->setChecked(on); }

void FindDialog::setReplaceMode(bool on) {
  replaceText_->setEnabled(on);
  replaceButton_->setEnabled(on);
  replaceAllButton_->setEnabled(on);
  if (on) listMode_->setChecked(false);
}

int FindDialog::flags() const {
  return (wholeWord_->isChecked() ? SEARCHTYPE_WHOLEWORD : 0) | (matchCase_->isChecked() ? SEARCHTYPE_MATCHCASE : 0);
}

// An index of -1, with nothing chosen, counts as Down.
int FindDialog::order() const {
  const bool down = direction_->currentIndex() <= 0;
  if (down) return firstSearchMode_ ? SEARCHORDER_DOWN : SEARCHORDER_DOWNAGAIN;
  return firstSearchMode_ ? SEARCHORDER_UP : SEARCHORDER_UPAGAIN;
}

// Gives the number of digits of the largest line, at least 1 and at most 6. For 120 the limit
// passes 9 and 99 and stops at 999, which makes 3.
int FindDialog::lineNumberWidth(int largestLine) {
  int width = 1;
  for (int limit = 9; largestLine > limit && width < 6; limit = limit * 10 + 9) ++width;
  return width;
}

QString FindDialog::padLineNumber(int line, int width) {
  return QString::number(line).rightJustified(width, QLatin1Char('0'));
}

void FindDialog::message(const std::string& text) {
  lastMessage_ = text;
  showMessage(lastMessage_, MB_ICONINFORMATION, "Find");
}

// Puts back the file and selection that runSearch noted before it searched. The file is looked up
// by name instead of being kept as a pointer, so if it is no longer found the view stays as it is.
void FindDialog::returnToStart() {
  if (!isProjectLoaded()) return;
  jSourceFile* file = getProject()->getSourceFileByNameInternal(startFile_);
  if (!file) return;
  if (file != code_.currentSourceFile()) {
    file->LastViewMode = EDITMODE_TEXT;
    code_.showSourceFile(file, false);
  }
  code_.setSel(startSelStart_, startSelLength_, false);
}

void FindDialog::find() {
  results_->clear();
  if (listMode_->isChecked()) {
    searchToList();
    return;
  }
  runSearch(SEARCHACTION_SELECT, true);
}

void FindDialog::replace() {
  Scin& scin = code_.scintilla();
  // Only the hit found last is replaced, and only while it is still selected with the search text in
  // it; otherwise Replace first finds the next hit.
  const bool onHit = hitPos_ >= 0 && scin.getCurrentDocumentName() == hitDocument_ && scin.getSelStart() == hitPos_ &&
                     scin.getSelEnd() == hitPos_ + hitLength_ && hitText_ == searchText_->currentText() &&
                     scin.getCharsFrom(hitPos_, hitLength_ - 1).compare(hitText_, matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
  if (!onHit) {
    runSearch(SEARCHACTION_SELECT, true);
    return;
  }
  scin.replaceSel(replaceText_->currentText());
  // The text at this position is no longer the hit, so it must not be taken for one should the
  // next search find nothing.
  hitPos_ = -1;
  code_.syncText();
  // Without rememberStart a search that finds nothing more does not call returnToStart(), so the
  // caret is not sent back once the last hit has been replaced.
  runSearch(SEARCHACTION_SELECT, false);
}

void FindDialog::replaceAll() { runSearch(SEARCHACTION_REPLACEALL, true); }

// Returns the number of replacements when replacing all, otherwise the answer of SearchTxt, which
// is negative when there is no hit. An empty search text gives -1 and changes nothing. With
// rememberStart the present file and selection are noted first, so that returnToStart() can go
// back to them if the search fails.
int FindDialog::runSearch(int action, bool rememberStart) {
  Scin& scin = code_.scintilla();
  const QString text = searchText_->currentText();
  if (text.isEmpty()) return -1;
  if (rememberStart) {
    jSourceFile* shown = code_.currentSourceFile();
    startFile_ = shown ? shown->NameInternal() : std::string();
    startSelStart_ = scin.getSelStart();
    startSelLength_ = scin.getSelEnd() - scin.getSelStart();
  }
  if (firstSearchMode_) addSearchPattern(text);
  const int scope = scopes_[0]->isChecked() ? SEARCHPOS_SELECTION : scopes_[2]->isChecked() ? SEARCHPOS_ALLDOCUMENTS
                                                                                           : SEARCHPOS_DOCUMENT;
  // Read before the mode is switched off below: order() depends on it, and a first search would
  // otherwise be run as a continued one.
  int searchOrder = order();
  int result = -1;
  if (action == SEARCHACTION_REPLACEALL) {
    // One undo step per document, and a count that a replacement containing the search text cannot
    // drive on forever: each document is replaced in one pass over its target.
    result = 0;
    const QString shown = scin.getCurrentDocumentName();
    QStringList documents;
    // The document now shown is the only one taken for the other scopes, and for the project scope
    // too when no project is loaded.
    if (scope == SEARCHPOS_ALLDOCUMENTS && isProjectLoaded()) {
      jProject& project = *getProject();
      for (int i = 1; i <= project.getSourceFileCount(); ++i) {
        const QString name = QString::fromStdString(project.getSourceFileIDX(i)->NameInternal());
        if (scin.isDocKey(name)) documents << name;
      }
    } else {
      documents << shown;
    }
    // The former state is restored at the end instead of plain true, so a caller that had switched
    // redrawing off keeps it off.
    const bool redraw = scin.Redraw();
    scin.setRedraw(false);
    for (const QString& name : documents) {
      if (name != scin.getCurrentDocumentName()) scin.setDocument(name);
      int inTarget = SEARCHORDER_INTARGET;
      scin.BeginUndoAction();
      // The loop itself walks the documents, so each call is kept to the current one; only a
      // selection keeps its narrower scope.
      const int n = scin.SearchTxt(text, replaceText_->currentText(), scope == SEARCHPOS_SELECTION ? scope : SEARCHPOS_DOCUMENT,
                                   0, 0, flags(), SEARCHACTION_REPLACEALL, inTarget);
      scin.EndUndoAction();
      // A negative answer must not lower the sum: 3, -1 and 2 make 5.
      if (n > 0) result += n;
    }
    if (scin.getCurrentDocumentName() != shown) scin.setDocument(shown);
    scin.setRedraw(redraw);
    setFirstSearchMode(false);
    if (result <= 0) {
      if (rememberStart) returnToStart();
      message(langCurrent().getMessage("SEARCH_NOTFOUND", text.toStdString()));
    } else {
      jProject* project = getProject();
      // Whatever the scope was, all project files that have a document in the editor are
      // synchronised. The project is tested here because replacing in the shown document works
      // without one.
      for (int i = 1; project && i <= project->getSourceFileCount(); ++i) {
        jSourceFile* file = project->getSourceFileIDX(i);
        if (scin.isDocKey(QString::fromStdString(file->NameInternal()))) file->syncWithScintilla();
      }
      message(langCurrent().getMessage("SEARCH_REPLACE_ELEMENTS") + "\r\n" +
              langCurrent().getMessage("SEARCH_REPLACE_ELEMENTS_COUNT", std::to_string(result)));
    }
    setFirstSearchMode(true);
    return result;
  }
  result = scin.SearchTxt(text, replaceText_->currentText(), scope, 0, 0, flags(), action, searchOrder);
  const bool wasFirst = firstSearchMode_;
  // Comes after the search because the caret moving during it can reach caretLineChanged(), which
  // would compare with the previous hit and turn the mode on again.
  setFirstSearchMode(false);
  if (result < 0) {
    hitPos_ = -1;
    if (rememberStart) returnToStart();
    // wasFirst tells two cases apart: the text was not found at all, or there is no further hit
    // after earlier ones.
    message(wasFirst ? langCurrent().getMessage("SEARCH_NOTFOUND", text.toStdString())
                     : langCurrent().getMessage("SEARCH_REPLACE_ELEMENTS"));
    setFirstSearchMode(true);
    return result;
  }
  // The hit is recorded before showSourceFile below, so that a caret move caused by it is compared
  // with this hit and not with the one before.
  hitDocument_ = scin.getCurrentDocumentName();
  hitPos_ = scin.getSelStart();
  hitLength_ = scin.getSelEnd() - scin.getSelStart();
  hitText_ = text;
  if (isProjectLoaded()) {
    jSourceFile* file = getProject()->getSourceFileByNameInternal(hitDocument_.toStdString());
    // A search through the project can end in a file that the code view does not show. The hit's
    // selection and scroll position are stored in that file first, so they are in place when
    // showSourceFile is called.
    if (file && file != code_.currentSourceFile()) {
      file->LastViewMode = EDITMODE_TEXT;
      file->LastSelPosStart = scin.getSelStart();
      file->LastSelPosEnd = scin.getSelEnd();
      file->LastScrollPos = scin.getFirstVisibileLine();
      code_.showSourceFile(file, false);
    }
  }
  return result;
}

// Leaves the hit remembered by runSearch as it is, so a listing does not change what replace()
// compares with.
void FindDialog::searchToList() {
  Scin& scin = code_.scintilla();
  const QString text = searchText_->currentText();
  const int scope = scopes_[0]->isChecked() ? SEARCHPOS_SELECTION : scopes_[2]->isChecked() ? SEARCHPOS_ALLDOCUMENTS
                                                                                           : SEARCHPOS_DOCUMENT;
  int searchOrder = order();
  const QList<SearchHit> hits = scin.SearchTxtToList(text, {}, scope, 0, 0, flags(), SEARCHACTION_NONE, searchOrder);
  int largest = 0;
  for (const SearchHit& hit : hits) largest = std::max(largest, hit.LineNumber + 1);
  const int width = lineNumberWidth(largest);
  for (const SearchHit& hit : hits) {
    jSourceFile* file = isProjectLoaded() ? getProject()->getSourceFileByNameInternal(hit.DocumentName.toStdString()) : nullptr;
    // A row needs its project file for the Module column and for jumpTo(), so without a project
    // the list stays empty.
    if (!file) continue;
    QString line = hit.LineText;
    const int leading = static_cast<int>(line.size() - QString(line).remove(QRegularExpression("^ +")).size());
    line = line.trimmed();
    // The hit's column refers to the untrimmed line, so the blanks taken off its start are
    // subtracted: column 70 behind 8 blanks becomes 62.
    const int column = hit.Column - leading;
    // For column 80 this is mid(59): the first 59 characters give way to the dots.
    if (column > kShortenColumn) line = "..." + line.mid(column - 20 - 1);
    line.remove('\r').remove('\n');
    auto* row = new QTreeWidgetItem(results_, {QString::fromStdString(file->Name()), padLineNumber(hit.LineNumber + 1, width), line});
    row->setData(1, kHiddenRole, hit.Position);
    // The length is counted in UTF-8 bytes, not in characters: "für" has three characters but
    // gives 4.
    row->setData(2, kHiddenRole, static_cast<int>(text.toUtf8().size()));
  }
  for (int c = 0; c < 3; ++c) results_->resizeColumnToContents(c);
  // Counts the rows and not the hits, since hits without a project file were left out.
  count_->setText(QString::number(results_->topLevelItemCount()));
}

// The Module text doubles as the key of the file: it is the Name() that searchToList wrote, so
// showing anything else in that column would break the jump. Without a current row, a loaded
// project or a matching file nothing happens.
void FindDialog::jumpTo() {
  QTreeWidgetItem* row = results_->currentItem();
  if (!row || !isProjectLoaded()) return;
  jSourceFile* file = getProject()->getSourceFile(row->text(0).toStdString());
  if (!file) return;
  file->LastViewMode = EDITMODE_TEXT;
  code_.showSourceFile(file, false);
  // setSel is given only a position and a length, so the right file has to be shown before it.
  code_.setSel(row->data(1, kHiddenRole).toInt(), row->data(2, kHiddenRole).toInt(), false);
}

}  // namespace zantro::editor
