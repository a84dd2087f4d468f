#pragma once
// BrevlinBox: the owner-drawn list box of the IDE's dialogs and colour picker. Items carry a text, an
// optional colour swatch, a bold flag and a data value; the control paints everything itself (gradients,
// selections, grid lines, focus frames, a standard or a flat vertical scroll bar) and raises its events
// as Qt signals. Colours are OLE colours: 0x00BBGGRR or a system colour 0x800000nn.

#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "listbox/scrollbarservice.h"

class QPainter;
class QScrollBar;
class QTimer;

namespace zantro::listbox {

class CompleteTextTip;

class BrevlinBox : public QWidget {
  Q_OBJECT

 public:
  enum GradientDirectionEnum : int32_t {
    Fill_None = 0,
    Fill_Horizontal = 1,
    Fill_HorizontalMiddleOut = 2,
    Fill_Vertical = 3,
    Fill_VerticalMiddleOut = 4,
    Fill_DownwardDiagonal = 5,
    Fill_UpwardDiagonal = 6,
  };
  enum AppearanceEnum : int32_t { Appearance_Flat = 0, Appearance_3D = 1 };
  enum BorderEnum : int32_t { Border_None = 0, Border_FixedSingle = 1 };
  enum SortOrderEnum : int32_t { Sort_None = 0, Sort_Ascending = -1, Sort_Desending = 1 };
  enum SelectionStyleEnum : int32_t { Style_Normal = 0, Style_XP = 1 };
  enum ScrollBarOrienationEnum : int32_t { Scroll_Horizontal = 0, Scroll_Vertical = 1, Scroll_Both = 2 };
  enum ScrollBarStyleEnum : int32_t { Style_Regular = 1, Style_Flat = 0 };
  enum EFSScrollBarConstants : int32_t { efsHorizontal = 0, efsVertical = 1 };

  // Window messages the scroll and mouse handler understands (the platform's numbers).
  static constexpr int32_t WM_MOUSEMOVE = 0x200;
  static constexpr int32_t WM_MOUSEWHEEL = 0x20A;
  static constexpr int32_t WM_MOUSEHOVER = 0x2A1;
  static constexpr int32_t WM_MOUSELEAVE = 0x2A3;
  static constexpr int32_t WM_HSCROLL = 0x114;
  static constexpr int32_t WM_VSCROLL = 0x115;
  // Button code of a selection move made by the keyboard, as the MouseDown event carries it.
  static constexpr short kKeyboardButton = 999;
  // Width of the vertical scroll bar, standard or flat.
  static constexpr int kScrollBarWidth = 17;

  // A list box with the published defaults, in the container's font, refreshed once.
  explicit BrevlinBox(QWidget* parent = nullptr);
  // Drops the items and detaches the scroll bars.
  ~BrevlinBox() override;

  // Handler of the scroll, wheel and mouse-tracking messages of the control window.
  void zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, int32_t lng_hWnd, int32_t uMsg,
                      int32_t wParam, int32_t lParam);

  // Number of items.
  int32_t ListCount() const;
  // Bold flag of item vIndex (false for no such item).
  bool ListBold(int32_t vIndex) const;
  // Sets the bold flag of item vIndex and repaints; false when there is no such item.
  bool setListBold(int32_t vIndex, bool value);
  // Data value of item vIndex; 0 for no such item or no number.
  int32_t ListData(int32_t vIndex) const;
  // The item font.
  QFont Font() const;
  // Sets the item font; the row height grows to the font's text height; then Refresh.
  void setFont(const QFont& font);
  // Text colour of unselected items.
  int32_t ForeColor() const { return mForeColor; }
  // Sets the text colour of unselected items and repaints.
  void setForeColor(int32_t value);
  // Background colour.
  int32_t BackColor() const { return mBackColor; }
  // Sets the background colour and repaints.
  void setBackColor(int32_t value);
  // Selection colour.
  int32_t SelColor() const { return mSelColor; }
  // Sets the selection colour and repaints.
  void setSelColor(int32_t value);
  // Text colour of selected items.
  int32_t SelForeColor() const { return mSelForeColor; }
  // Sets the text colour of selected items and repaints.
  void setSelForeColor(int32_t value);
  // Frame look: 0 flat, 1 3D.
  int32_t Appearance() const { return mAppearance; }
  // Sets the frame look and repaints.
  void setAppearance(int32_t value);
  // Frame: 0 none, 1 single.
  int32_t BorderStyle() const { return mBorderStyle; }
  // Sets the frame and repaints.
  void setBorderStyle(int32_t value);
  // The current item; -1 for an empty list.
  int32_t ListIndex() const;
  // Makes `value` the current and only selected item, scrolls it into view, raises SelChange.
  void setListIndex(int32_t value);
  // Text of the current item; "" for an empty list or a current item outside the list.
  QString Text() const;
  // Text of item vIndex; "" for no such item.
  QString List(int32_t vIndex) const;
  // Replaces the text of item vIndex without repainting; false when there is no such item.
  bool setList(int32_t vIndex, const QString& text);
  // Whether the selection spans the icon column.
  bool FullRowSelect() const { return mFullRowSelect; }
  // Sets whether the selection spans the icon column and repaints.
  void setFullRowSelect(bool value);
  // Whether several items may be selected.
  bool MultiSelect() const { return mMultiSelect; }
  // Sets multiple selection; the selection becomes the current item; repaints.
  void setMultiSelect(bool value);
  // Number of entries in the selection.
  int32_t SelCount() const { return static_cast<int32_t>(mSelection.size()); }
  // Whether the current item gets a dotted frame.
  bool FocusRectangle() const { return mFocusRectangle; }
  // Sets the dotted frame of the current item and repaints.
  void setFocusRectangle(bool value);
  // Whether colour swatches are drawn.
  bool ShowIcon() const { return mShowIcon; }
  // Sets whether colour swatches are drawn and repaints.
  void setShowIcon(bool value);
  // Item order: 0 none, -1 ascending, 1 descending.
  int32_t SortOrder() const { return mSortOrder; }
  // Sorts the items by the new order and repaints.
  void setSortOrder(int32_t value);
  // Whether a focused selection frames its icon cell.
  bool IconFocus() const { return mIconFocus; }
  // Sets the icon-cell focus frame and repaints.
  void setIconFocus(bool value);
  // Horizontal text alignment: 0 left, 1 centred, 2 right.
  int32_t TextAlignment() const { return mTextAlignment; }
  // Sets the text alignment and repaints.
  void setTextAlignment(int32_t value);
  // Whether a line is drawn above every row.
  bool GridLines() const { return mGridLines; }
  // Sets the grid lines and repaints.
  void setGridLines(bool value);
  // Colour of the grid lines.
  int32_t GridColor() const { return mGridColor; }
  // Sets the grid colour and repaints.
  void setGridColor(int32_t value);
  // Requested row height in pixels.
  int32_t RowHeight() const { return mRowHeight; }
  // Sets the row height, at least the font's text height; then Refresh.
  void setRowHeight(int32_t value);
  // Background gradient direction (GradientDirectionEnum).
  int32_t BackGradient() const { return mBackGradient; }
  // Sets the background gradient and repaints.
  void setBackGradient(int32_t value);
  // Selection gradient direction (GradientDirectionEnum).
  int32_t SelGradient() const { return mSelGradient; }
  // Sets the selection gradient and repaints.
  void setSelGradient(int32_t value);
  // Second colour of the background gradient.
  int32_t BackGradientCol() const { return mBackGradientCol; }
  // Sets the second background gradient colour and repaints.
  void setBackGradientCol(int32_t value);
  // Second colour of the selection gradient.
  int32_t SelGradientCol() const { return mSelGradientCol; }
  // Sets the second selection gradient colour and repaints.
  void setSelGradientCol(int32_t value);
  // Item index at position vSelIndex of the selection; nothing for a position outside it.
  std::optional<int32_t> SelItem(int32_t vSelIndex) const;
  // Selection look: 0 plain, 1 XP (blended fills and frame).
  int32_t SelectionStyle() const { return mSelectionStyle; }
  // Sets the selection look and repaints.
  void setSelectionStyle(int32_t value);
  // Whether the scroll bar is the flat one.
  bool FlatScrollBar() const { return mFlatScrollBar; }
  // Switches between the standard and the flat scroll bar; then Refresh.
  void setFlatScrollBar(bool value);
  // Whether the bar hides while all rows fit.
  bool AutoHideScrollBars() const { return mAutoHideScrollBars; }
  // Sets whether the bar hides while all rows fit; then Refresh.
  void setAutoHideScrollBars(bool value);
  // Reduces the selection to the current item and repaints.
  void ClearSelection();
  // Selects every item and repaints.
  void SelectAll();
  // Adds an item (vIndex -1 appends, else inserts at vIndex); nothing is repainted; false for a bad index.
  bool AddItem(const QString& vText, int32_t vIndex = -1, int32_t vColor = -1, bool vBold = false,
               int32_t vData = -1);
  // Removes item vIndex (-1: the current item), sorts and refreshes; false for a bad index.
  bool Remove(int32_t vIndex = -1);
  // Removes every item and empties the selection; then Refresh.
  void Clear();
  // Recomputes the rows and the scroll bar, sorts the items and repaints.
  void Refresh();
  // Word wrap of sText into lines narrower than lLength pixels; empty for an empty text.
  QStringList SplitToLines(const QString& sText, int32_t lLength, bool bFilterLines = true) const;
  // Whether a line may break before Char (anything but a letter A-Z, a-z or "_").
  static bool IsDelim(const QString& Char);
  // Mix of two colours: Alpha 255 gives oColorFrom, 0 gives oColorTo.
  static int32_t BlendColor(int32_t oColorFrom, int32_t oColorTo, int32_t Alpha = 128);
  // An OLE colour as RGB; -1 when it names no colour.
  static int32_t TranslateColor(int32_t oClr, int32_t hPal = 0);

  // The container's run mode; in design mode an empty list shows a sample row.
  bool UserMode() const { return mUserMode; }
  // Sets the container's run mode and repaints.
  void setUserMode(bool value);
  // The persisted properties that differ from their defaults, by their persisted names.
  QVariantMap WriteProperties() const;
  // Loads the persisted properties (missing names take their defaults); then Refresh.
  void ReadProperties(const QVariantMap& bag);

  // The vertical scroll position: the index of the item in the first row.
  int32_t topIndex() const;
  // Number of whole rows the surface holds.
  int32_t visibleRows() const { return mVisibleRows; }
  // The scroll information of bar 0 (horizontal) or 1 (vertical).
  const ScrollInfo& scrollInfo(int bar) const { return mScroll.info(bar); }
  // Whether bar 0 or 1 is shown.
  bool scrollBarVisible(int bar) const { return mScroll.visible(bar); }
  // Whether bar 0 or 1 takes input.
  bool scrollBarEnabled(int bar) const { return mScroll.enabled(bar); }
  // The drawing surface as it was last painted (inner size, without frame and bar).
  const QImage& surface() const { return mSurface; }
  // The inner drawing area in widget coordinates.
  QRect innerRect() const;
  // The vertical bar's area in widget coordinates (empty when it is hidden).
  QRect scrollBarRect() const;
  // The floating complete-text tip window.
  QWidget* completeTextTip() const;
  // The row whose complete text the tip shows (1-based); -100 when none.
  int32_t tipRow() const { return mTipRow; }

 signals:
  // The mouse moved into the control.
  void MouseEnter();
  // The mouse left the control.
  void MouseLeave();
  // The surface was clicked.
  void MouseClick();
  // The selection or the current item changed.
  void SelChange();
  // The surface was double-clicked.
  void DbClick();
  // A mouse button was released over an item list with a valid current item.
  void MouseUp(short Button, short Shift, float X, float Y);
  // The mouse moved over the surface.
  void MouseMove(short Button, short Shift, float X, float Y);
  // A click or a keyboard move (Button 999, X the new index) changed the current item.
  void MouseDown(short Button, short Shift, float X, float Y);
  // The container's change notification: a property (or ListBold, ListIndex) was set.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Persisted;
  static const QList<Persisted>& persistedProperties();
  QFont ambientFont() const;

  // Stores a property, notifies the container and repaints.
  template <class T>
  void letAndRedraw(T& field, T value, const char* name) {
    field = value;
    emit PropertyChanged(QString::fromLatin1(name));
    Redraw();
  }

  // Surface
  int frameWidth() const;
  int innerWidth() const;
  int innerHeight() const;
  QFont surfaceFont() const;
  int textHeight(const QString& text) const;
  int textWidth(const QString& text) const;
  double rowPitch() const;
  void Redraw();
  void paintRow(QPainter& p, int32_t f, int y, double pitch, int32_t frameColor, int32_t currentFill,
                int32_t otherFill);
  void fillGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2, int32_t direction,
                    bool swap) const;
  void bitmapGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2,
                      int32_t direction) const;
  void drawFocusRect(QPainter& p, int left, int top, int right, int bottom) const;
  void drawFrame(QPainter& p) const;
  void drawFlatScrollBar(QPainter& p) const;
  void ShowCompleteText(int32_t row);
  void hideTip();
  void sortItems();

  // Input and selection
  void handleMouseDown(short button, short shift, double x, double y, Qt::KeyboardModifiers keys);
  void handleMouseMove(short button, short shift, double x, double y, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers keys);
  void handleMouseUp(short button, short shift, double x, double y);
  void handleKeyDown(int keyCode, Qt::KeyboardModifiers keys);
  bool SelectIndexAt(int32_t a);
  void scrollIntoView(int32_t v);
  void selectRange();
  void OrderSelection();
  bool pumpMessages(int waitMs = 0);

  // Scroll bars
  void AttachWindow();
  void configureVerticalBar();
  void setBarVisible(int bar, bool v);
  void syncScrollBar();
  void layoutChildren();
  void hookMessage(int32_t uMsg, int32_t wParam);
  void onScrollBarAction(int action);
  struct FlatBarParts;
  FlatBarParts flatBarParts() const;
  bool flatBarShown() const;
  void flatBarPress(const QPoint& pos);
  void flatBarRepeat();
  void flatBarDrag(const QPoint& pos);

  // Properties start at the persisted set's defaults (set by the constructor).
  QStringList mItems;
  QList<int32_t> mSelection;
  int32_t mListIndex = -1;
  int32_t mRowHeight = {};
  int32_t mVisibleRows = 0;
  bool mPointerInsideY = false;
  bool mHasFocus = false;
  int32_t mTextLeft = 0;
  int32_t mTipRow = -100;
  int32_t mBackColor = {};
  int32_t mForeColor = {};
  QFont mFont;
  int32_t mSelColor = {};
  bool mFullRowSelect = {};
  int32_t mSortOrder = {};
  int32_t mSelForeColor = {};
  bool mIconFocus = {};
  bool mGridLines = {};
  int32_t mGridColor = {};
  int32_t mBackGradient = {};
  int32_t mSelGradient = {};
  bool mMultiSelect = {};
  int32_t mAnchor = 0;
  int32_t mBackGradientCol = {};
  int32_t mSelGradientCol = {};
  int32_t mTextAlignment = {};
  bool mShowIcon = {};
  bool mFocusRectangle = {};
  int32_t mSelectionStyle = {};
  bool mFlatScrollBar = {};
  bool mAutoHideScrollBars = {};
  bool mMouseInside = false;
  int32_t mLastMoveIndex = 0;
  int32_t mAppearance = {};
  int32_t mBorderStyle = {};
  bool mUserMode = true;
  bool mSurfaceBold = false;
  // The surface's pen colour, which a selected row's frame sets and later lines without a colour use.
  int32_t mPenColor = static_cast<int32_t>(0x80000012u);

  QImage mSurface;
  ScrollBarService mScroll;
  QScrollBar* mBar = nullptr;
  CompleteTextTip* PicComplete = nullptr;
  // Flat bar: the part held down (0 none, 1 up arrow, 2 down arrow, 3 page up, 4 page down, 5 thumb).
  int mFlatPressed = 0;
  int mFlatDragOffset = 0;
  QPoint mFlatPressPos;
  // A press on the item area began; the surface then receives the moves and the release.
  bool mPressInList = false;
  QTimer* mFlatRepeat = nullptr;
};

}  // namespace zantro::listbox
