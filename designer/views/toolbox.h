#pragma once
// The toolbox pane: "Pointer" and the designable control types of the type table (built-in controls
// first, the project's own after them), each with its 25 x 25 icon. Choosing an entry sets the pin of
// the design surface: the type the next drag creates, -1 for the selection pointer.
#include <QListWidget>

#include <cstdint>

class QPainter;

namespace zantro::designer {

// The tool icon of a number of the type table (1 is the pointer), drawn by hand, 25 x 25.
QPixmap toolIcon(int32_t icon);
void drawToolIcon(QPainter& painter, int32_t icon, int32_t x, int32_t y);

class Toolbox : public QListWidget {
  Q_OBJECT
 public:
  explicit Toolbox(QWidget* parent = nullptr);
  // Rebuilds the entries from the type table; "Pointer" is selected afterwards.
  void refreshGUIObjects();
  // Entry i counted from 1 (1 is "Pointer"); nullptr outside.
  QListWidgetItem* Item(int i) const;
  // The entry's tag: its row of the type table, -1 for "Pointer".
  static int tagOf(const QListWidgetItem* item);
  // The interface language's font for the entries and its title for the pane that holds the toolbox.
  void setLanguage();

 Q_SIGNALS:
  void pinChosen(int tag);

 private:
  void fitWidth();
};

}  // namespace zantro::designer
