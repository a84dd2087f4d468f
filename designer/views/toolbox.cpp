/*
 * Fills the tool list from the type table and turns a click or activation into pinChosen with the
 * entry's tag. The tag travels in each item's Qt::UserRole data, so list position and table row
 * stay independent. Icons are painted from a table of short text marks, and the pane's minimum
 * width is recomputed whenever the entries or the font change.
 */
#include "designer/views/toolbox.h"

#include <QDockWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "designer/controltypes.h"
#include "designer/views/lazyicon.h"
#include "foundation/language.h"

namespace zantro::designer {

namespace {

struct Glyph {
  int32_t icon;
  const char* text;
  QRgb colour;
};

// Short marks per icon number; the exact pictures are ours to choose.
const Glyph kGlyphs[] = {
    {1, "\u2196", 0x404040}, {2, "\u2263", 0x2e7d32}, {3, "ab|", 0x1565c0}, {4, "\u2611", 0x1565c0},
    {5, "[xy]", 0x6d4c41},   {6, "A", 0x37474f},      {7, "\u2261", 0x00838f}, {8, "\u25c9", 0x1565c0},
    {9, "\u25a3", 0x8e24aa},  {10, "\u25ac", 0x2e7d32}, {11, "\u21d4", 0x546e7a}, {12, "\u2500o", 0x546e7a},
    {13, "\u2293", 0x6d4c41}, {14, "abl", 0x0d47a1},  {15, "Tm", 0xc62828}, {16, "WS", 0x5d4037},
    {17, "UC", 0xef6c00},     {18, "\u25be", 0x00838f}, {19, "\u25ad", 0x1565c0}, {20, "rtf", 0x0d47a1},
    {21, "***", 0x0d47a1},    {22, "\u2026", 0x5d4037}, {23, "DB", 0x5d4037},    {24, "\u25a6", 0x2e7d32},
    {25, "\u2502\u2502", 0x546e7a}, {26, "\u25cb", 0x8e24aa}, {29, "12\u2195", 0x0d47a1},
};

// The entries' icons are drawn when the toolbox first paints them: it is hidden while no form is designed.
QIcon toolEntryIcon(int32_t icon) {
  return lazyIcon([icon] { return QIcon(toolIcon(icon)); });
}

}  // namespace

void drawToolIcon(QPainter& painter, int32_t icon, int32_t x, int32_t y) {
  const Glyph* glyph = nullptr;
  // A number without a row, such as 27, leaves glyph null and is drawn as a grey box with "?".
  for (const Glyph& g : kGlyphs)
    if (g.icon == icon) glyph = &g;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The box spans 1.5 to 23.5, so its one-pixel outline covers 1 to 24 and stays inside the 25 x
  // 25 icon.
  QRectF box(x + 1.5, y + 1.5, 22, 22);
  QColor colour = glyph ? QColor(glyph->colour) : QColor(0x60, 0x60, 0x60);
  painter.setPen(QPen(colour.darker(120), 1));
  painter.setBrush(colour.lighter(185));
  painter.drawRoundedRect(box, 3, 3);
  QFont f = painter.font();
  // The size counts UTF-8 bytes, not characters: "abl" has 3 and gets 12 pixels, "[xy]" has 4 and
  // gets 9, and two box-drawing bars have 6 and also get 9.
  f.setPixelSize(glyph && std::string_view(glyph->text).size() > 3 ? 9 : 12);
  f.setBold(true);
  painter.setFont(f);
  painter.setPen(colour.darker(110));
  painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(glyph ? glyph->text : "?"));
  painter.restore();
}

QPixmap toolIcon(int32_t icon) {
  QPixmap pixmap(25, 25);
  // A new pixmap starts with undefined contents, and the rounded box leaves the corners unpainted.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  drawToolIcon(p, icon, 0, 0);
  return pixmap;
}

Toolbox::Toolbox(QWidget* parent) : QListWidget(parent) {
  setIconSize(QSize(25, 25));
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Q_EMIT pinChosen(tagOf(item)); });
  // Activation covers the keyboard; a double click can emit the same tag more than once.
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Q_EMIT pinChosen(tagOf(item)); });
  refreshGUIObjects();
}

void Toolbox::refreshGUIObjects() {
  // Deletes the old items, so pointers obtained earlier from Item() dangle after a refresh.
  clear();
  auto* pointer = new QListWidgetItem(toolEntryIcon(1), "Pointer", this);
  pointer->setData(Qt::UserRole, -1);
  for (int32_t i = 0; i <= getTypeCount(); ++i) {
    TObject row = getTypeByIndex(i);
    if (row.OBaseObject || row.empty()) continue;
    auto* item = new QListWidgetItem(toolEntryIcon(row.OImage), QString::fromStdString(row.OToolName), this);
    // Stores the table row, since skipped rows shift positions: if only row 0 is skipped, row 1 is
    // Item(2) but keeps tag 1.
    item->setData(Qt::UserRole, i);
  }
  // Selecting in code emits neither itemClicked nor itemActivated, so a rebuild sends no
  // pinChosen.
  setCurrentItem(pointer);
  fitWidth();
}

void Toolbox::fitWidth() {
  // Every tool name shows whole ("CommandButton", "PasswordField"): the pane is at least as wide as the
  // longest entry beside the scroll bar.
  setMinimumWidth(sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}

QListWidgetItem* Toolbox::Item(int i) const { return i >= 1 && i <= count() ? item(i - 1) : nullptr; }

// A null item gives -1, the same as "Pointer".
int Toolbox::tagOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : -1; }

void Toolbox::setLanguage() {
  QFont f = font();
  const LanguageFont chosen = langCurrent().getFontWithCharset({0, f.family().toStdString()});
  if (!chosen.faceName.empty()) f.setFamily(QString::fromStdString(chosen.faceName));
  setFont(f);
  // Must follow setFont, because the column's width hint depends on the font.
  fitWidth();
  if (auto* pane = qobject_cast<QDockWidget*>(parentWidget()))
    pane->setWindowTitle(QString::fromStdString(langCurrent().getValue("MainForm", "lblToolBoxTitle", "Tools")));
}

}  // namespace zantro::designer
