#pragma once
// The property grid pane: an object list over a two-column grid of categories and property items,
// bound to one property bag at a time (the project's, a source file's or a designed object's). Values
// travel between grid and bag in both directions, each direction guarded against running inside
// itself; editing a cell writes the bag, which updates the preview and marks the file changed.
#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QStandardItemModel>
#include <QWidget>

class QComboBox;
class QTreeView;

namespace zantro {
class cGUIMaster;
class cGUIObject;
class jPropHandler;
class jSourceFile;
}  // namespace zantro

namespace zantro::designer {

class PropertyGrid : public QWidget {
  Q_OBJECT
 public:
  enum ItemKind { KindText = 0, KindNumber = 1, KindBool = 2, KindColor = 3, KindChoice = 8, KindCategory = 10 };
  enum ButtonId { IB_RESOURCE = 1234, IB_CLASSFIND = 2345, IB_FONT = 3456, IB_DEBUGAPP = 4545 };
  enum Roles { KindRole = Qt::UserRole + 1, StoredColorRole, ChoicesRole, ButtonRole, MaskRole };

  explicit PropertyGrid(QWidget* parent = nullptr);
  ~PropertyGrid() override;

  void setSourceFile(jSourceFile* src, cGUIMaster* master);
  jSourceFile* getCurrentSourceFile() const { return file_; }
  cGUIMaster* currentMaster() const { return master_; }
  void setGUIObject(cGUIObject* object);
  void setPropertyHandler(jPropHandler* bag, bool remember);
  void refreshMyPropGUI() { setPropertyHandler(bag_, true); }
  // Bag to grid (push) or grid to bag (pull).
  void refreshMyProp(bool push);
  // Sets the bag's property named by the item's caption, then pushes.
  void SetValueFromExt(QStandardItem* item, const std::string& value);
  bool ChangeItemInProcess() const { return changeInProcess_; }
  jPropHandler* myProp() const { return bag_; }
  // The interface language's font for the object list and the grid, its title for the pane.
  void setLanguage();

  // The value item (second column) of the first item with that caption, categories in order.
  QStandardItem* findItemByCaption(const QString& caption) const;
  QString getItemValue(QStandardItem* item) const;
  void setItemValue(QStandardItem* item, const QString& text);
  QStringList categories() const;
  // Makes the row of the property with that caption the current one, in view, and gives the grid the keys.
  void markProperty(const QString& caption);
  QString captionOf(QStandardItem* item) const;
  // The colour the object has for the property until it is given one ("&H80000005&"), as the grid writes it;
  // empty for a property without such a default.
  QString defaultColourText(const QString& property) const;
  // A cell edited in place by the user, as the grid's editor commits it.
  void editCell(const QString& caption, const QString& text);
  // The in-place button of an item (the colour cell's own button for a colour item).
  void pressButton(QStandardItem* item);

  QTreeView* view() const { return view_; }
  QComboBox* objectList() const { return objectList_; }
  QStandardItemModel* model() { return &model_; }

  // The designer of the form now shown: synchronisation waits while it is busy.
  std::function<cGUIMaster*()> currentDesigner;
  // The declaration pass after a rename.
  std::function<void()> preCompile;
  // The class finder: a preselected class name in, the chosen one out (empty when cancelled).
  std::function<std::string(const std::string&)> findClass;
  // Adds a resource file to the project; its key, empty when cancelled.
  std::function<std::string()> addResource;
  // The keys of the project's resources.
  std::function<std::vector<std::string>()> resourceKeys;
  // When the colour popup closed last (ms of getTickCountAbs).
  static int32_t lastColorPickerClose;
  // The choice of a resource picker that names no resource; the empty value shows as it.
  static const QString kNoResource;
  // Whether the grid's text of the item and the bag's value say the same (an empty resource shows as
  // kNoResource).
  static bool sameValue(QStandardItem* item, const QString& shown, const QString& stored);

  // The font the font dialog of the name cell `item` opens with: the bag's name, size and style, the
  // default font's for what is empty; none without the font cells.
  std::optional<QFont> fontDialogPreset(QStandardItem* item);

 Q_SIGNALS:
  void ChangeSelectedObject(const QString& name);

 private:
  int getItemKind(int32_t index) const;
  void refreshObjectList(bool force);
  QStandardItem* addCategory(const QString& caption);
  QStandardItem* addItem(QStandardItem* category, const QString& caption, int kind, const std::string& value);
  void finishItem(QStandardItem* item, int32_t index, bool projectLayout);
  void refreshResourceList(QStandardItem* item);
  void cellValueChanged(QStandardItem* item);
  // A number typed outside its property's range: the cell shows the property's value again, a message
  // names the range, and true is returned.
  bool refuseOutOfRange(QStandardItem* item);
  // A (Name) that cannot name the object (no identifier, a keyword, a name the form already gives another
  // kind of object, another file's name) is refused with the rule, and the cell shows the old name again.
  bool refuseBadName(QStandardItem* item);
  void openColorPicker(QStandardItem* item);
  void openFontDialog(QStandardItem* item);
  void bind(jPropHandler* bag);

  QComboBox* objectList_;
  QTreeView* view_;
  QStandardItemModel model_;
  jPropHandler* bag_ = nullptr;
  int bagToken_ = 0;
  jSourceFile* file_ = nullptr;
  cGUIMaster* master_ = nullptr;
  std::string listKey_;
  int listCount_ = 0;
  bool pushGuard_ = false;
  bool pullGuard_ = false;
  bool filling_ = false;
  bool building_ = false;
  bool changeInProcess_ = false;
};

}  // namespace zantro::designer
