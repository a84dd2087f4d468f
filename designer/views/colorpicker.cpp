#include "designer/views/colorpicker.h"

#include <QColorDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItem>
#include <QTimer>

#include "designer/designtools.h"
#include "designer/views/previews.h"
#include "designer/views/propertygrid.h"
#include "foundation/language.h"
#include "foundation/strings.h"
#include "listbox/brevlinbox.h"

namespace zantro::designer {

const SystemColourEntry kSystemColourEntries[21] = {
    {"Desktop", 0x80000001u},
    {"Title.Active.Backcolor", 0x80000002u},
    {"Title.Active.Forecolor", 0x80000009u},
    {"Title.Inactive.Backcolor", 0x80000003u},
    {"Title.Inactive.Forecolor", 0x80000013u},
    {"Window.Backcolor", 0x80000005u},
    {"Window.Forecolor", 0x80000008u},
    {"Window.Border", 0x80000006u},
    {"Control.Backcolor", 0x8000000Fu},
    {"Control.Forecolor", 0x80000012u},
    {"Control.Disabled", 0x80000011u},
    {"Border.Active", 0x8000000Au},
    {"Border.Inactive", 0x8000000Bu},
    {"Shadow.Dark", 0x80000015u},
    {"Shadow.Light", 0x80000016u},
    {"Selection.Backcolor", 0x8000000Du},
    {"Selection.Forecolor", 0x8000000Eu},
    {"Menu.Backcolor", 0x80000004u},
    {"Menu.Forecolor", 0x80000007u},
    {"Tooltip.Backcolor", 0x80000018u},
    {"Tooltip.Forecolor", 0x80000017u},
};

namespace {
// Twips of the popup's layout at 15 twips per pixel.
int px(int twips) { return roundHalfEven(twips / 15.0); }
}  // namespace

ColorPicker::ColorPicker(PropertyGrid* grid)
    : QWidget(grid, Qt::Popup),
      grid_(grid),
      list_(new listbox::BrevlinBox(this)),
      button_(new QPushButton("Select Color", this)),
      unloadTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(px(2685), px(2640));
  button_->setGeometry(px(1300), px(15), px(1335), px(280));
  // The button is narrow at 15 twips per pixel: its caption gets a small font so it fits.
  QFont small = button_->font();
  small.setPixelSize(10);
  button_->setFont(small);
  list_->setGeometry(0, px(345), px(2655), px(2295));
  list_->setFont(QFont("Arial", 9));
  list_->setSelColor(static_cast<int32_t>(0x8000000Du));
  list_->setSelForeColor(static_cast<int32_t>(0x8000000Eu));
  list_->setFullRowSelect(true);
  list_->setRowHeight(18);
  list_->setFocusRectangle(false);
  list_->setShowIcon(true);
  list_->setFlatScrollBar(true);
  for (const SystemColourEntry& e : kSystemColourEntries) {
    const int32_t code = static_cast<int32_t>(e.code);
    list_->AddItem(QString::fromUtf8(e.text), -1, oleColorToRGB(code), false, code);
  }
  setLanguage();
  list_->Refresh();
  connect(list_, &listbox::BrevlinBox::MouseDown, this, [this](short, short, float, float) { selected_ = list_->ListIndex(); });
  connect(list_, &listbox::BrevlinBox::MouseUp, this, [this](short, short, float, float) { chooseFromList(); });
  connect(button_, &QPushButton::clicked, this, [this] {
    showColorDialog();
    UnloadOnLostFocus(false);
  });
  // A popup window: a click elsewhere or another application taking the foreground hides it, and
  // hiding closes it (hideEvent); the timer looks after a popup that lost the activation otherwise.
  unloadTimer_->setInterval(10);
  connect(unloadTimer_, &QTimer::timeout, this, [this] { UnloadOnLostFocus(false); });
  unloadTimer_->start();
}

ColorPicker::~ColorPicker() = default;

void ColorPicker::setLanguage() {
  button_->setText(QString::fromStdString(langCurrent().getValue("MainForm", "cmdColorDialog", "Show ColorDialog")));
}

void ColorPicker::setPropertyItem(QStandardItem* item) {
  item_ = item;
  list_->setListIndex(-1);
  selected_ = -1;
  const int32_t stored = colorTextValue(item ? item->data(PropertyGrid::StoredColorRole).toString().toStdString() : "");
  for (int32_t i = 0; i < list_->ListCount(); ++i) {
    if (list_->ListData(i) == stored) {
      list_->setListIndex(i);
      selected_ = i;
      break;
    }
  }
  list_->setSelectionStyle(listbox::BrevlinBox::Style_Normal);
}

void ColorPicker::selectEntry(int index) {
  list_->setListIndex(index);
  selected_ = index;
}

void ColorPicker::chooseFromList() {
  if (!item_) return;
  // With no entry selected a release writes nothing (the list would report 0, black).
  if (selected_ < 0) return;
  const int32_t chosen = list_->ListData(selected_);
  if (chosen == colorTextValue(item_->data(PropertyGrid::StoredColorRole).toString().toStdString())) return;
  grid_->SetValueFromExt(item_, std::to_string(chosen));
  UnloadOnLostFocus(true);
}

void ColorPicker::showColorDialog() {
  unloadTimer_->stop();
  dialogOpen_ = true;
  hide();
  move(x(), y() - 100);
  const QColor initial = oleColorOf(item_ ? item_->text().toStdString() : "", Qt::white);
  const QColor chosen = QColorDialog::getColor(initial, grid_);
  if (chosen.isValid() && item_) {
    const int32_t rgb = chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
    grid_->SetValueFromExt(item_, std::to_string(rgb));
  }
  dialogOpen_ = false;
  UnloadOnLostFocus(true);
}

void ColorPicker::UnloadOnLostFocus(bool force) {
  if (closing_) return;
  // Offscreen and under some window managers a popup is never the active window; it then counts as
  // in the foreground while it is shown.
  if (!force && isVisible() && (isActiveWindow() || !wasActive_)) return;
  if (!force && !isVisible() && !wasShown_) return;
  closing_ = true;
  unloadTimer_->stop();
  PropertyGrid::lastColorPickerClose = getTickCountAbs();
  grid_->refreshMyProp(false);
  close();
}

void ColorPicker::keyPressEvent(QKeyEvent* event) {
  // Enter takes the entry the arrow keys moved to, as a release of the mouse over an entry does; the
  // list itself leaves the key to its window.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QWidget::keyPressEvent(event);
    return;
  }
  selected_ = list_->ListIndex();
  chooseFromList();
}

void ColorPicker::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) wasActive_ = true;
}

void ColorPicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  wasShown_ = true;
  // A popup gives its keys to its focus: the list takes the arrow keys from the start.
  list_->setFocus(Qt::PopupFocusReason);
}

void ColorPicker::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!dialogOpen_) UnloadOnLostFocus(true);
}

}  // namespace zantro::designer
