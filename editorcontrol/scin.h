#pragma once
// The code-editor control: one Qt widget around a QScintilla editing component. It keeps several named
// documents, styles them (BASIC dialect, XML, CSS), carries markers, hidden lines and the debug stop line,
// shows completion lists and call tips, searches and prints. Text is UTF-8 inside the component; every
// position and length is a byte position, which is also the compiler's source offset. Lines and
// positions are 0-based. Colours are 0x00BBGGRR.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class QsciScintillaBase;

namespace zantro::editorcontrol {

// The columns of one step of indentation (the Tab key's) and of a tab character's stop.
constexpr int kIndentWidth = 3;

// A document of the component, as an opaque value (never 0 for a registered document).
using DocPtr = std::intptr_t;

// Style numbers of the component's lexers and its predefined styles.
enum SCE_BASIC : int {
  SCE_B_DEFAULT = 0, SCE_B_COMMENT = 1, SCE_B_NUMBER = 2, SCE_B_KEYWORD = 3, SCE_B_STRING = 4,
  SCE_B_PREPROCESSOR = 5, SCE_B_OPERATOR = 6, SCE_B_IDENTIFIER = 7, SCE_B_DATE = 8, SCE_B_STRINGEOL = 9,
  SCE_B_KEYWORD2 = 10, SCE_B_KEYWORD3 = 11, SCE_B_KEYWORD4 = 12, SCE_B_ANT = 13, SCE_B_ASM = 14,
  SCE_B_LABEL = 15, SCE_B_ERROR = 16, SCE_B_HEXNUMBER = 17, SCE_B_BINNUMBER = 18,
  SCE_H_DEFAULT = 0, SCE_H_TAG = 1, SCE_H_TAGUNKNOWN = 2, SCE_H_ATTRIBUTE = 3, SCE_H_ATTRIBUTEUNKNOWN = 4,
  SCE_H_NUMBER = 5, SCE_H_DOUBLESTRING = 6, SCE_H_SINGLESTRING = 7, SCE_H_OTHER = 8, SCE_H_COMMENT = 9,
  SCE_H_ENTITY = 10, SCE_H_TAGEND = 11, SCE_H_XMLSTART = 12, SCE_H_XMLEND = 13, SCE_H_CDATA = 17,
  SCE_H_VALUE = 19, SCE_H_XCCOMMENT = 20,
  SCE_CSS_DEFAULT = 0, SCE_CSS_TAG = 1, SCE_CSS_CLASS = 2, SCE_CSS_PSEUDOCLASS = 3,
  SCE_CSS_UNKNOWN_PSEUDOCLASS = 4, SCE_CSS_OPERATOR = 5, SCE_CSS_UNKNOWN_IDENTIFIER = 7, SCE_CSS_VALUE = 8,
  SCE_CSS_COMMENT = 9, SCE_CSS_ID = 10,
  STYLE_DEFAULT = 32, STYLE_LINENUMBER = 33, STYLE_BRACELIGHT = 34, STYLE_BRACEBAD = 35,
  STYLE_CONTROLCHAR = 36, STYLE_INDENTGUIDE = 37, STYLE_TOOLTIP = 38
};

// The component's style messages.
enum SCI_STYLE : int {
  SCI_STYLECLEARALL = 2050, SCI_STYLESETFORE = 2051, SCI_STYLESETBACK = 2052, SCI_STYLESETBOLD = 2053,
  SCI_STYLESETITALIC = 2054, SCI_STYLESETSIZE = 2055, SCI_STYLESETFONT = 2056, SCI_STYLESETEOLFILLED = 2057,
  SCI_STYLERESETDEFAULT = 2058, SCI_STYLESETUNDERLINE = 2059, SCI_STYLESETCASE = 2060
};

// Codes of the control's notification records: the component's own and the control's additions.
enum SCI_EVENT : int {
  SCEN_CONTEXTMENU = 123, SCEN_SETFOCUS = 999, SCN_CHARADDED = 2001, SCN_UPDATEUI = 2007,
  SCN_MODIFIED = 2008, SCN_MARGINCLICK = 2010, SCN_DWELLSTART = 2016, SCN_DWELLEND = 2017,
  SCN_CALLTIPCLICK = 2021, SCN_DBGSTOPLINECHANGE = 3010, SCN_OPENAUTOCOMPLETE = 3011
};

// Which range a search covers.
enum SearchPosType : int {
  SEARCHPOS_RANGE = 0, SEARCHPOS_SELECTION = 1, SEARCHPOS_DOCUMENT = 2, SEARCHPOS_ALLDOCUMENTS = 3
};
// Search flags, the component's own bits.
enum SearchTypeFlags : int { SEARCHTYPE_PLAIN = 0, SEARCHTYPE_WHOLEWORD = 2, SEARCHTYPE_MATCHCASE = 4 };
// What a search does with a hit.
enum SearchActionType : int {
  SEARCHACTION_NONE = 0, SEARCHACTION_SELECT = 1, SEARCHACTION_REPLACE = 2, SEARCHACTION_REPLACEALL = 3
};
// Direction of a search, and whether it starts anew or continues from the previous hit.
enum SearchOrderType : int {
  SEARCHORDER_INTARGET = 0, SEARCHORDER_NEXT = 1, SEARCHORDER_DOWN = 2, SEARCHORDER_DOWNAGAIN = 3,
  SEARCHORDER_UP = 4, SEARCHORDER_UPAGAIN = 5
};
// Printing: what to print (the whole document is always printed), colour mode and wrap mode (the
// component's own numbers).
enum PrintWhatType : int { PRINTWHAT_ALL = 0, PRINTWHAT_SELECTION = 1 };
enum PrintColourModeType : int {
  PRINTCOLOUR_NORMAL = 0, PRINTCOLOUR_INVERTLIGHT = 1, PRINTCOLOUR_BLACKONWHITE = 2,
  PRINTCOLOUR_COLOURONWHITE = 3, PRINTCOLOUR_COLOURONWHITEDEFAULTBG = 4
};
enum PrintWrapModeType : int { PRINTWRAP_NONE = 0, PRINTWRAP_WORD = 1, PRINTWRAP_CHAR = 2 };

// The word range around a position; WordEnd is -1 on the last line of a text without a final line end.
struct WordBounds {
  int WordStart = 0;
  int WordEnd = 0;
};

// One hit of SearchTxtToList.
struct SearchHit {
  QString DocumentName;  // document the hit is in
  int LineNumber = 0;    // line of the hit
  int Position = 0;      // position of the hit's start
  QString LineText;      // the whole line, line end included
  int Column = 0;        // Position minus the line's start
};

// The record of one open document; the control owns it.
struct cDocument {
  QString DocName;         // name under which the host opened the document
  DocPtr DocPointer = 0;   // the component's document
  bool DocLocked = false;  // Locked state when the document was created
  bool DocStyled = false;  // carries manual marks that an edit clears
};

class ScinPrivate;

class Scin : public QWidget {
  Q_OBJECT

 public:
  explicit Scin(QWidget *parent = nullptr);
  ~Scin() override;

  // --- frame ---
  long SendMsg(int Msg, long p1, long p2);  // sends a numeric message to the component, returns its result
  long SendMsgI(SCI_STYLE Msg, SCE_BASIC p1, long p2);  // the same with the style enums
  long SendMsgStringString(int Msg, QString &p1, QString &p2);  // sends two texts; both come back
  // ^ as the message left them; a message that writes into a text needs it sized for the answer
  QsciScintillaBase *hWndSCI() const;   // the editing component
  QWidget *hWndCtrl();                  // the control itself
  QsciScintillaBase *getSCIHandle() const;  // the editing component
  bool Redraw() const;                  // whether the component repaints
  void setRedraw(bool v);               // switches repainting; switching it on repaints at once
  void setFocusToScintilla();           // gives the component the focus state
  void grabFocus();                     // asks the component for its focus state
  void requestAutoCompletion();         // raises OpenAutoCompletion, as Ctrl+Space does
  // Keys that would edit the text do nothing until the user clicks into it or moves the caret with a key
  // (or the keyboard goes to another widget by the user's hand); commands and caret moves work as usual.
  void setTypingHeld(bool held);
  bool typingHeld() const;
  // How often the user has clicked into the text or pressed a key in it that is not a command (a key
  // held back, or dropped while the text is read-only, counts not); a change since a moment means the
  // user worked in the text since.
  int userTouches() const;
  // userTouches() as it was at the user's last click or key in the document shown (0: none there): a
  // value above a moment's count means the user worked in this very document since.
  int userTouchesAtLastInShownDocument() const;

  // --- documents ---
  bool isDocKey(const QString &sName) const;   // whether a document has this name
  DocPtr addDocument(const QString &sName);    // new current document; 0 when the name exists
  void setDocument(const QString &s);          // makes the named document current
  DocPtr getCurrentDocument() const;           // the component's current document
  QString getCurrentDocumentName() const;      // its name, "" when it is not registered
  int getCurrentDocumentIndex() const;         // its index from 1, 0 when not registered
  cDocument *getCurrentDocumentCls();          // its record (the initial document's when not registered)
  bool removeDocument(const QString &s);       // closes the named document
  bool removeDocumentByIndex(int i);           // closes document i (from 1)
  bool removeDocumentByDocPtr(DocPtr ptrDoc);  // closes the document with this pointer
  void clearDocuments();                       // closes every document
  bool changeDocumentName(const QString &OldName, const QString &NewName);  // renames in place
  int getPrevDocument() const;                 // index of the previous document (wrapping), 0 when none
  int getNextDocument() const;                 // index of the next document (wrapping), 0 when none
  int GotoPrevDocument();                      // shows the previous document; returns 0
  int GotoNextDocument();                      // shows the next document; returns 0
  std::optional<QString> getTextByRef(const QString &InternalName);  // text of a document; none when unknown
  bool Locked() const;                         // read-only state
  void setLocked(bool v);                      // sets the read-only state of the shown document
  bool Styled();                               // whether the current document carries manual marks
  void setStyled(bool v);                      // sets that flag

  // --- text, selection, positions, undo, clipboard ---
  int getCharAt(int pos);                      // byte at pos (0 to 255), 0 beyond the end
  int getStyleAt(int pos);                     // style number at pos
  int getLineTextLen(int line);                // line length, line end included
  int getLineCount();                          // number of lines
  int getCurrentPos();                         // caret position
  void gotoPos(int pos);                       // moves the caret and scrolls to it
  void gotoLine(int line);                     // moves the caret to a line start and scrolls to it
  int getLineFromPos(int pos);                 // line of a position
  int getPosFromLine(int line);                // start position of a line
  int getPosFromPoint(int x, int y);           // position nearest a point of the component
  int getPointXFromPos(int pos);               // x of a position
  int getPointYFromPos(int pos);               // y of a position
  int getSelStart();                           // selection start
  int getSelEnd();                             // selection end
  void setSel(int pos, int length);            // anchor at pos, caret at pos + length
  int getFirstVisibileLine();                  // first line on screen
  int getLinesOnScreen();                      // number of lines that fit on screen
  void scrollRelative(int x, int y);           // scrolls by columns and lines
  void setSavePoint();                         // marks the text unmodified
  bool isModified();                           // whether the text changed since the save point
  void Undo();                                 // undoes one step
  void Redo();                                 // redoes one step
  bool canUndo();                              // whether there is something to undo
  bool canRedo();                              // whether there is something to redo
  void setCanUndo(bool b);                     // switches undo collection
  void CutText();                              // cuts the selection
  void ClearText();                            // deletes the selection
  void CopyText();                             // copies the selection
  void PasteText();                            // pastes; an open completion list follows the word
  void setText(const QString &s);              // replaces the whole text
  void replaceSel(const QString &Text);        // replaces the selection
  void addText(const QString &s, int pos = -1);  // inserts at pos (-1: the caret, which stays in front)
  QString getText();                           // the whole text
  QString getLineText(int line);               // a line, line end included
  QString getTextLen();                        // text length in bytes, as decimal text
  QString getLenStartSpace(int line);          // indentation width (tab = 4), as decimal text
  QString getCharsFrom(int pos, int length);   // the bytes pos … pos + length, as text
  int getCurrentLine();                        // line of the caret
  void setCurrentPos(int pos);                 // caret to pos, no selection
  bool isSel(int pos);                         // whether pos lies in the selection (ends included)
  bool isLineVisible(int line);                // whether the line is on screen
  void setFirstVisibileLine(int l);            // scrolls the line to the top
  void setSelAndMakeVisible(int pos, int length);  // selects, centring the line when it is off screen
  void replaceChars(int fromPos, int length, const QString &Text);  // replaces a range, keeps the selection
  void removeChars(int fromPos, int ToPos);    // deletes a range, adjusting the selection
  void BeginUndoAction();                      // opens an undo group
  void EndUndoAction();                        // closes an undo group
  int getUndoActions() const;                  // undo groups open

  // --- styling ---
  void setZantroMode(long DefaultColor = 0, long CommentColor = 0x008000, long OperatorColor = 0,
                     long KeyWordColor = 0x820C0C, long LabelColor = 0x0040C0, long ErrorColor = 0,
                     long NumberColor = 0, long StringColor = 0, long IdentifierColor = 0);  // BASIC dialect
  void setXMLMode();  // XML colouring
  void setCSSMode(long DefaultColor = 0, long TagColor = 0xFF0000, long OperatorColor = 0x000080,
                  long IDColor = 0xC08080, long ClassColor = 0x0000FF, long ValueColor = 0x3C3C3C,
                  long CommentColor = 0x008000);  // CSS colouring
  void setDefaultColor(long MarginBackColor = 0, long MarginForeColor = 0x8C8C8C,
                       long DefaultBackColor = 0xFFFFFF, long DefaultForeColor = 0,
                       long SelBackColor = 0x6A240A, long SelForeColor = 0xFFFFFF);  // base colours
  void setFont(const QString &DefaultFont, int DefaultFontSize, const QString &EditorFont,
               int EditorFontSize);           // fonts of the default and call-tip styles and of the text
  bool LineNumberMargin();                    // whether line numbers are shown
  void setLineNumberMargin(bool v);           // shows or hides line numbers
  void setKeyWords(int id, const QString &Words);  // keyword list id (blank-separated, lower case)
  void setStyle(int fromPos, int length);     // marks a range (indicator 0); an edit clears the marks
  void clearDocumentStyle();                  // clears every mark of the document

  // --- markers, hidden lines, debug line ---
  int getLineMarkNum(int line);               // marker mask of a line
  bool isMarkLine(int line);                  // whether the line has a breakpoint marker
  bool isFlagLine(int line);                  // whether the line has a bookmark flag
  int setMarkLine(int line);                  // toggles the breakpoint marker; new handle or 0
  int setFlagPoint(int line);                 // toggles the bookmark flag; new handle or 0
  int getLineFromFlagHandle(int FlagHandle);  // line of a marker handle, -1 when gone
  void hideLines(int fromLine1, int toLine1, int fromLine2, int toLine2);  // hides up to two ranges
  void showHiddenLines();                     // shows hidden ranges again
  bool isHiddenLineMode() const;              // true when nothing is hidden
  int getCurrentDebugLine() const;            // debug stop line, -1 for none
  int setCurrentDebugLine(int iLine);         // marks the debug stop line; returns it
  int setCurrentDebugLineByOffset(int iPosition);  // marks the line of a position; returns it
  void clearCurrentDebugLine();               // removes the debug stop line
  int getTextHeight();                        // height of the whole text in pixels
  int getTextHeightLine(int line);            // height of a line in pixels

  // --- completion list and call tips ---
  void showListbox(const QString &s, int lShowDelay = 1);  // opens the completion list after a delay
  void selectListItem(const QString &s);      // selects the first item starting with s, 1 ms later
  void selectListItemCurrentWord(const WordBounds &sCurrentStruct);  // selects the word at the caret
  bool isAutolistActive();                    // whether the completion list is open
  WordBounds getCurrentCharStartEnd(int RefStartPos = -1,
                                    const QString &DelimiterList = QStringLiteral(".x x(x)x,x#"));
  // ^ word range around a position; delimiters are joined by "x"
  QString getCurrentWord();                   // word at the caret
  QString getBeforeCurrentWord();             // word before the caret's position
  QString getWordByPos(int pos);              // word at a position, with operators as delimiters
  void showTooltip(const QString &s, int pos = -1, const QString &LineDelimiter = QStringLiteral("_"));
  // ^ shows a call tip; parts between two "#" become highlightable, "{~}" shows "#"
  void showToolTipAry(const QStringList &s, int nr);  // paged call tip, showing page nr
  void showTooltipAryNr();                    // shows the current page again
  void setTooltipPos(int i);                  // highlights part i of the tip (-1: none)
  void hideTooltip();                         // closes the call tip
  void closeToolTip();                        // closes the call tip
  bool isTooltipActive();                     // whether a call tip is shown
  void setToolTipWidthOffset(int v);          // width allowance for wrapping call tips
  QString shownToolTipText() const;           // the text of the last call tip shown
  WordBounds shownToolTipHighlight() const;   // the highlighted byte range of the shown call tip

  // --- printing ---
  void printToDevice(int WhatToPrint, int Magnification, int ColourMode, int WrapMode);
  // ^ asks for a printer and prints the current document
  int printToPrinter(QPrinter &printer, int Magnification, int ColourMode, int WrapMode);
  // ^ prints the current document on a set-up printer; returns the number of pages

  // --- search ---
  int SearchTxt(const QString &SearchText, const QString &ReplaceText, int PosType, int fromPos, int ToPos,
                int SearchType, int SearchAction, int &SearchOrder, bool RefBackToTheLine = false);
  // ^ one search step: the hit's position, the number of replacements for replace all, or -1
  QList<SearchHit> SearchTxtToList(const QString &SearchText, const QString &ReplaceText, int PosType,
                                   int fromPos, int ToPos, int SearchType, int SearchAction,
                                   int &SearchOrder, bool RefBackToTheLine = false);
  // ^ every hit of a search in search order; document, selection and scroll position are kept

 signals:
  void ChangeHiddenMode(bool Active);          // hidden lines were hidden or shown again
  void ChangeDocument(const QString &DocName);  // the current document changed
  void ChangeCurrentDebugLine(int line);       // an edit moved the debug stop line
  void OpenAutoCompletion();                   // the user asked for the completion list
  void DWellEvent(bool startDWell, int pos);   // the mouse rests on the text, or moved on
  void ToolTipClick(int pos);                  // a click in the call tip (1 up arrow, 2 down arrow)
  void ContextMenu();                          // a context-menu request, 50 ms later
  void CharAdded(int character);               // a character was typed
  void MarginClick(int line);                  // a click in the symbol margin
  void Modified(int code);                     // text was inserted (1) or deleted (2)
  // The same change with its place: length bytes inserted (code 1, text holds them) or deleted (code 2) at
  // position; raised just before Modified, while text is still valid.
  void TextChanged(int code, int position, int length, const char *text);
  void ChangeLine(int NewLine);                // the caret moved to another line
  void OnSetFocusEvent(int wParam, int lParam);  // the control received the focus
  void HeldKeyDropped();                       // a key that would edit was held back (see setTypingHeld) or
                                               // met read-only text (see setLocked)
  void TypingHeldChanged(bool held);           // typing was held back, or takes effect again

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  friend class ScinPrivate;
  std::unique_ptr<ScinPrivate> d;
};

}  // namespace zantro::editorcontrol
