#pragma once
// The colour popup under a colour cell of the property grid: the 21 named system colours in a list box
// and a button for the full colour dialog. A choice is written through the grid (system colours as the
// signed decimal of their 0x800000nn code) and closes the popup; so does losing the foreground.
#include <QWidget>

#include <cstdint>

class QPushButton;
class QStandardItem;
class QTimer;

namespace zantro::listbox {
class BrevlinBox;
}

namespace zantro::designer {

class PropertyGrid;

struct SystemColourEntry {
  const char* text;
  uint32_t code;
};
// The list's entries in their order.
extern const SystemColourEntry kSystemColourEntries[21];

class ColorPicker : public QWidget {
  Q_OBJECT
 public:
  explicit ColorPicker(PropertyGrid* grid);
  ~ColorPicker() override;
  void setLanguage();
  // Binds the grid's colour item and selects the entry of its stored colour (none for an RGB colour).
  void setPropertyItem(QStandardItem* item);
  // Closes when forced or when the popup is no longer the active window.
  void UnloadOnLostFocus(bool force);
  // A release over the list: writes the selected entry's colour unless it is the item's already.
  void chooseFromList();
  listbox::BrevlinBox* list() const { return list_; }
  // The entry chosen (by the binding or the mouse); -1 for none.
  int selectedEntry() const { return selected_; }
  void selectEntry(int index);
  QPushButton* button() const { return button_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showColorDialog();

  PropertyGrid* grid_;
  listbox::BrevlinBox* list_;
  QPushButton* button_;
  QTimer* unloadTimer_;
  QStandardItem* item_ = nullptr;
  bool closing_ = false;
  int selected_ = -1;
  bool wasActive_ = false;
  bool wasShown_ = false;
  bool dialogOpen_ = false;
};

}  // namespace zantro::designer
