/*
 * Shows one property bag as a two-column tree, a caption beside its value under category rows, and
 * carries changes both ways between cells and bag. Picking a file or an object ends in
 * setPropertyHandler, which binds the bag and builds the rows anew. A user's edit raises
 * itemChanged, passes the checks in cellValueChanged and is then written to the bag by
 * refreshMyProp(false); a change in the bag comes back through its handler as refreshMyProp(true).
 * While building_ or filling_ is set, the signals raised by the grid's own writes to the tree or
 * the object list are ignored.
 */
#include "designer/views/propertygrid.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "compiler/context/keywords.h"
#include "designer/designtools.h"
#include "designer/guimaster.h"
#include "designer/views/colorpicker.h"
#include "designer/views/previews.h"
#include "foundation/controlcolours.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/propbag.h"
#include "foundation/strings.h"
#include "project/safe_names.h"
#include "project/source_file.h"

namespace zantro::designer {

// One value for all grids: pressButton compares the present tick count with it before it opens
// another colour picker.
int32_t PropertyGrid::lastColorPickerClose = 0;
// The text a resource cell shows for an empty value. sameValue takes the two as equal, so showing
// it writes nothing to the bag.
const QString PropertyGrid::kNoResource = QStringLiteral("Nothing");

namespace {

// A colour as the grid's colour cells write it in hexadecimal ("&H80000005&").
std::string hexText(uint32_t value) {
  // Two characters of prefix, eight digits, the closing "&" and the terminating zero make 12, so
  // 16 is enough for each 32-bit value.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "&H%08X&", value);
  return buffer;
}

// A colour cell's text as classic writes a colour, whatever form the property holds it in: "-2147483646"
// and "&H80000002" show as "&H80000002&", "16711680" as "&H00FF0000&". A text that is no colour shows as
// it is, so that the user sees what the file holds.
QString shownColour(const QString& stored) {
  // The blank text is tested on its own, so a property without a colour comes back as it is and is
  // not turned into a number.
  if (!colourTextTakes(stored.toStdString()) || stored.trimmed().isEmpty()) return stored;
  const std::optional<double> value = readDesignedNumber(stored.toStdString(), true);
  if (!value) return stored;
  // The way through int64_t is needed because converting a negative double straight to an unsigned
  // type is undefined. -2147483646 becomes 2147483650 modulo 2^32, which prints as "&H80000002&".
  return QString::fromStdString(hexText(static_cast<uint32_t>(static_cast<int64_t>(*value))));
}

// Reads the words in any case and with blanks around them; an empty text is false. Any other text
// counts by its leading number, so "-1" is true and "0" is false.
bool toBoolText(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == "true") return true;
  if (t == "false" || t.isEmpty()) return false;
  return leadingNumber(t.toStdString()) != 0;
}

// An in-place editor with the item's button beside it.
class ButtonEditor : public QWidget {
 public:
  // Takes over the editor by making itself its parent, so both are destroyed together. The focus
  // proxy hands the focus the view gives to this wrapper on to the editor inside; without it
  // typing would not reach the field.
  ButtonEditor(QWidget* editor, const QString& caption, std::function<void()> pressed, QWidget* parent)
      : QWidget(parent), editor_(editor) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    editor->setParent(this);
    layout->addWidget(editor, 1);
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setObjectName("inPlaceButton");
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, std::move(pressed));
    setFocusProxy(editor);
  }
  QWidget* editor() const { return editor_; }

 private:
  QWidget* editor_;
};

// Makes and serves the editors of the value column. The view knows only the widget createEditor
// returned, which is either the bare field or a ButtonEditor around it, so the two data methods
// unwrap it first.
class PropertyDelegate : public QStyledItemDelegate {
 public:
  explicit PropertyDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // The cell's roles decide the editor: a fixed list for booleans and choices, a line edit for the
  // rest, and a button beside it when the cell has a button role or holds a colour. No editor is
  // made outside column 1.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (index.column() != 1) return nullptr;
    const int kind = index.data(PropertyGrid::KindRole).toInt();
    QWidget* editor = nullptr;
    if (kind == PropertyGrid::KindBool || kind == PropertyGrid::KindChoice) {
      auto* box = new QComboBox(parent);
      box->addItems(kind == PropertyGrid::KindBool ? QStringList{"True", "False"}
                                                   : index.data(PropertyGrid::ChoicesRole).toStringList());
      editor = box;
    } else {
      auto* line = new QLineEdit(parent);
      // The pattern takes an optional minus, digits and one separator of either sort, so "-12,5"
      // can be typed and "1e3" cannot. An empty text also matches; ranges are checked later, in
      // refuseOutOfRange.
      if (kind == PropertyGrid::KindNumber)
        line->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*([.,][0-9]*)?"), line));
      const QString mask = index.data(PropertyGrid::MaskRole).toString();
      if (!mask.isEmpty()) line->setInputMask(mask);
      // The font name changes only through the font dialog of the cell's button.
      if (index.siblingAtColumn(0).data().toString() == "FontName") line->setReadOnly(true);
      editor = line;
    }
    const int button = index.data(PropertyGrid::ButtonRole).toInt();
    QWidget* shown = editor;
    if (button != 0 || kind == PropertyGrid::KindColor) {
      QStandardItem* item = grid_->model()->itemFromIndex(index);
      PropertyGrid* grid = grid_;
      shown = new ButtonEditor(editor, kind == PropertyGrid::KindColor ? "\u25be" : "...",
                               [grid, item] { grid->pressButton(item); }, parent);
    }
    // A choice taken from the list (a click, or Return in it) is the cell's value at once: the focus stays
    // in the box, and a save or a start that comes next must find it in the property, not only in the box.
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // createEditor is const but emitting commitData is not, hence the cast. The signal must name
      // the outer widget, since the view finds the cell by the editor it was given and does not
      // know a box inside a wrapper.
      auto* self = const_cast<PropertyDelegate*>(this);
      connect(box, &QComboBox::activated, shown, [self, shown] { Q_EMIT self->commitData(shown); });
    }
    return shown;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* b = dynamic_cast<ButtonEditor*>(editor)) editor = b->editor();
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // The cell's choices may have grown while its editor was open (the button added a resource and chose
      // it): without the new one the editor would commit an empty choice over it.
      const QStringList choices = index.data(PropertyGrid::KindRole).toInt() == PropertyGrid::KindBool
                                      ? QStringList{"True", "False"}
                                      : index.data(PropertyGrid::ChoicesRole).toStringList();
      QStringList shown;
      for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
      // The list is refilled only when it differs from the cell's choices, which spares an
      // unchanged box the loss of its selection.
      if (shown != choices) {
        box->clear();
        box->addItems(choices);
      }
      // The match ignores case, so a stored "true" selects "True". A text that is not in the list
      // gives -1, which leaves the box without a selection.
      box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(text);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* b = dynamic_cast<ButtonEditor*>(editor)) editor = b->editor();
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor)) text = box->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor)) text = line->text();
    // An editor closed without a change writes nothing, so no edit is reported for merely passing
    // through a cell.
    if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
  }

 private:
  PropertyGrid* grid_;
};

// These lists sort the rows into categories in setPropertyHandler. "(Name)" stands in both the
// object and the version list; whether the bag is the project's decides which of them is asked.
const char* const kObjectCaptions[] = {"(Name)", "(NameSpace)", "(SuperClass)", "(Type)", "(Access)"};
const char* const kPositionCaptions[] = {"Width", "Height", "Top", "Left"};
const char* const kFontCaptions[] = {"FontSize",      "FontBold",       "FontItalic", "FontName",
                                     "FontUnderline", "FontStrikethru", "Font"};
const char* const kVersionCaptions[] = {"(Name)", "Author", "Copyright", "Description", "Company", "Comment", "Version"};
const char* const kDebuggerCaptions[] = {"Debug", "Debug Host", "Debug Port", "Parameter", "JVM Options",
                                         "Debug Start", "Debug App Param", "Debug Type", "Debug Options", "Debug Param"};

// Compares whole names and minds their case; the list's length is taken from the array's type, so
// a list can grow without a count to update.
template <size_t N>
bool among(const std::string& name, const char* const (&list)[N]) {
  for (const char* c : list)
    if (name == c) return true;
  return false;
}

// The names of the object list may carry layout markup (the project's own entry always does); the list
// shows their text, the markup's tags left out, and bold where the markup asks for it.
QString captionText(const std::string& caption) {
  // "<TextBlock FontWeight='Bold'>Main</TextBlock>" gives "Main". A "<" that is never closed drops
  // all the text after it, and runs of blanks shrink to one.
  QString text;
  bool inTag = false;
  for (QChar c : QString::fromStdString(caption)) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) text += c;
  }
  return text.simplified();
}

// The shown text loses its markup, but the entry's data keeps the full caption, and that data is
// what the list's change signal sends on. Bold needs both the weight attribute and a TextBlock tag
// in the caption.
void addCaption(QComboBox* list, const std::string& caption) {
  list->addItem(captionText(caption), QString::fromStdString(caption));
  if (caption.find("FontWeight='Bold'") != std::string::npos && caption.find("<TextBlock") != std::string::npos) {
    QFont bold = list->font();
    bold.setBold(true);
    list->setItemData(list->count() - 1, bold, Qt::FontRole);
  }
}

}  // namespace

PropertyGrid::PropertyGrid(QWidget* parent)
    : QWidget(parent), objectList_(new QComboBox(this)), view_(new QTreeView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(objectList_);
  layout->addWidget(view_, 1);
  model_.setColumnCount(2);
  model_.setHorizontalHeaderLabels({"Property", "Value"});
  view_->setModel(&model_);
  view_->setItemDelegate(new PropertyDelegate(this));
  view_->setAlternatingRowColors(false);
  view_->setUniformRowHeights(true);
  // With all triggers on, making a value cell current is enough to open its editor. Code that only
  // wants to select a row therefore picks column 0, whose cells are not editable.
  view_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  view_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  view_->header()->resizeSection(0, 120);
  view_->header()->setStretchLastSection(true);
  view_->setIndentation(12);
  // The model raises this for a change of any role, not only of the text, so cells that are being
  // filled must be covered by building_.
  connect(&model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (building_ || item->column() != 1) return;
    cellValueChanged(item);
  });
  // Clearing the list reports index -1, which is no choice of an object.
  connect(objectList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_ || index < 0) return;
    Q_EMIT ChangeSelectedObject(objectList_->itemData(index).toString());
  });
}

// The handler registered with the bag captures this grid, so it has to be removed before the grid
// is gone.
PropertyGrid::~PropertyGrid() { bind(nullptr); }

void PropertyGrid::setLanguage() {
  for (QWidget* w : {static_cast<QWidget*>(objectList_), static_cast<QWidget*>(view_)}) {
    QFont f = w->font();
    // Each widget asks with its own present family; an empty answer leaves that family as it is.
    const LanguageFont chosen = langCurrent().getFontWithCharset({0, f.family().toStdString()});
    if (!chosen.faceName.empty()) f.setFamily(QString::fromStdString(chosen.faceName));
    w->setFont(f);
  }
  if (auto* pane = qobject_cast<QDockWidget*>(parentWidget()))
    pane->setWindowTitle(QString::fromStdString(langCurrent().getValue("MainForm", "lblPropertiesTitle", "Properties")));
}

// The token belongs to the old bag, so it is handed back there before bag_ changes. A token of 0
// stands for no handler, and binding null leaves the grid listening to nothing.
void PropertyGrid::bind(jPropHandler* bag) {
  if (bag_ && bagToken_) bag_->removeValueChangeHandler(bagToken_);
  bagToken_ = 0;
  bag_ = bag;
  if (bag_) bagToken_ = bag_->addValueChangeHandler([this](const std::string&, const std::string&, const std::string&) {
    refreshMyProp(true);
  });
}

// The order of the tests matters, as the first flag that is set wins: a property with both the
// colour flag and a combo list is a colour. It needs a bound bag and an id from 1 to its count.
int PropertyGrid::getItemKind(int32_t i) const {
  if (bag_->ReadBoolean(i, E_COLORPICKER)) return KindColor;
  if (bag_->ReadBoolean(i, E_NUMFILTER)) return KindNumber;
  if (bag_->ReadBoolean(i, E_BOOLVALUE)) return KindBool;
  if (bag_->ReadBoolean(i, E_FILEOPEN)) return KindChoice;
  if (!bag_->ReadComboListByID(i).empty()) return KindChoice;
  return KindText;
}

QStringList PropertyGrid::categories() const {
  QStringList out;
  for (int r = 0; r < model_.rowCount(); ++r) out << model_.item(r, 0)->text();
  return out;
}

// Gives the default colour of the shown object's kind in hexadecimal, or an empty text when the
// bag, the class or the table row is missing. setItemValue shows it for a colour that is not set,
// without storing it.
QString PropertyGrid::defaultColourText(const QString& property) const {
  if (!bag_) return {};
  // The framework's class of the object shown: a designed control's, or the window's of its file.
  std::string kind;
  if (bag_->getPropertyType() == P_SOURCEFILE && file_) {
    const SourceFileKind* window = sourceFileKind(file_->Typ());
    kind = window ? window->javaClass : "";
  } else if (bag_->getPropertyType() == P_GUIOBJECT && master_) {
    for (int32_t i = 1; i <= master_->getObjCount(); ++i) {
      // The object is recognised by the identity of its bag, not by its name, because the controls
      // of an array share one name.
      cGUIObject* o = master_->getObjByID(i);
      if (o && o->getProperties() == bag_) kind = o->GetTObject().OJavaID;
    }
  }
  // Only classes whose name starts with "VB/" have rows in the table, which is keyed without that
  // prefix: "VB/TextBox" is looked up as "TextBox".
  if (kind.rfind("VB/", 0) != 0) return {};
  kind.erase(0, 3);
  for (const ControlDefaultColour& row : kControlDefaultColours)
    if (row.kind == kind && row.property == property.toStdString()) return QString::fromStdString(hexText(row.colour));
  return {};
}

// Works from either cell of a row. A top-level item has no parent item, so its caption is read
// from the model itself.
QString PropertyGrid::captionOf(QStandardItem* item) const {
  if (!item) return {};
  QStandardItem* parent = item->parent();
  QStandardItem* caption = parent ? parent->child(item->row(), 0) : model_.item(item->row(), 0);
  return caption ? caption->text() : QString();
}

// Returns the value cell, not the caption's. Only the children of categories are searched, so the
// property "Version" or "Font" is found although a category has the same name. The match minds
// case, and null means the object has no such row.
QStandardItem* PropertyGrid::findItemByCaption(const QString& caption) const {
  for (int r = 0; r < model_.rowCount(); ++r) {
    QStandardItem* category = model_.item(r, 0);
    for (int c = 0; c < category->rowCount(); ++c)
      if (category->child(c, 0)->text() == caption) return category->child(c, 1);
  }
  return nullptr;
}

void PropertyGrid::markProperty(const QString& caption) {
  QStandardItem* value = findItemByCaption(caption);
  if (!value) return;
  // The caption's cell: the value's would open its editor at once.
  const QModelIndex row = value->index().siblingAtColumn(0);
  view_->setCurrentIndex(row);
  view_->scrollTo(row);
  view_->setFocus(Qt::OtherFocusReason);
}

// Gives the value as the bag should hold it, which can differ from the cell's text. A colour
// answers with its stored form, since the cell may show a rewritten form or a default that was
// never set.
QString PropertyGrid::getItemValue(QStandardItem* item) const {
  if (!item) return {};
  const int kind = item->data(KindRole).toInt();
  if (kind == KindCategory) return {};
  if (kind == KindColor) return item->data(StoredColorRole).toString();
  QString text = item->text();
  if (captionOf(item) == "FontSize" && !text.trimmed().isEmpty()) {
    // Sizes are read with either decimal separator and written with "." whatever the locale.
    text = QString::fromStdString(formatPropertyNumber(readPropertyNumber(text.toStdString())));
  }
  return text;
}

// Without the second case an empty resource shown as "Nothing" would look edited at each refresh,
// and "Nothing" would be written over the empty value.
bool PropertyGrid::sameValue(QStandardItem* item, const QString& shown, const QString& stored) {
  if (shown == stored) return true;
  return item && item->data(ButtonRole).toInt() == IB_RESOURCE && stored.isEmpty() && shown == kNoResource;
}

// Shows a value from the bag in the form of its kind without counting as an edit. The former
// building_ is put back instead of false, because setPropertyHandler calls this, through
// finishItem, while it is still building.
void PropertyGrid::setItemValue(QStandardItem* item, const QString& text) {
  if (!item) return;
  const int kind = item->data(KindRole).toInt();
  const bool wasBuilding = building_;
  building_ = true;
  if (text.isEmpty() && item->data(ButtonRole).toInt() == IB_RESOURCE) {
    item->setText(kNoResource);
  } else if (kind == KindBool) {
    item->setText(toBoolText(text) ? "True" : "False");
  } else if (kind == KindColor) {
    // The stored form is kept exactly as given, even when empty, and getItemValue reads it from
    // here. With "" stored, the cell can still show a default such as "&H80000005&".
    item->setData(text, StoredColorRole);
    // A colour the object is not given shows the one it has, its kind's default (a system colour), and
    // stays unstored: showing a property is no edit of it.
    const QString shown = text.trimmed().isEmpty() ? defaultColourText(captionOf(item)) : text;
    item->setText(shownColour(shown));
    item->setData(oleColorOf(shown.toStdString(), Qt::transparent), Qt::DecorationRole);
  } else if (kind != KindCategory) {
    item->setText(text);
  }
  building_ = wasBuilding;
}

// Returns the caption cell, because property rows are attached as children of column 0. The kind
// set on both cells makes getItemValue answer with an empty text for them.
QStandardItem* PropertyGrid::addCategory(const QString& caption) {
  auto* name = new QStandardItem(caption);
  auto* value = new QStandardItem;
  QFont bold = font();
  bold.setBold(true);
  name->setFont(bold);
  for (QStandardItem* i : {name, value}) {
    i->setEditable(false);
    i->setData(KindCategory, KindRole);
    i->setBackground(palette().color(QPalette::AlternateBase));
  }
  model_.appendRow({name, value});
  return name;
}

// Lays down only the raw text and the kind, and returns the value cell; finishItem adds button,
// choices and the shown form once the row is in its category.
QStandardItem* PropertyGrid::addItem(QStandardItem* category, const QString& caption, int kind,
                                     const std::string& value) {
  auto* name = new QStandardItem(caption);
  name->setEditable(false);
  auto* cell = new QStandardItem(QString::fromStdString(value));
  cell->setData(kind, KindRole);
  const QColor window = oleColorOf("-2147483643", Qt::white);  // the window background system colour
  name->setBackground(window);
  cell->setBackground(window);
  category->appendRow({name, cell});
  return cell;
}

// The item must already be in its category, since its caption is found through its parent. A cell
// holds one button role, so a later assignment wins: the font button over the class finder, and
// that over the resource button.
void PropertyGrid::finishItem(QStandardItem* item, int32_t i, bool projectLayout) {
  const std::string name = bag_->ReadPropertyNameByID(i);
  const bool fileOpen = bag_->ReadBoolean(i, E_FILEOPEN);
  if (fileOpen) {
    if (projectLayout && name == "Debug App") {
      if (QString::fromStdString(bag_->ValueID(i)) != item->text()) SetValueFromExt(item, bag_->ValueID(i));
      item->setData(IB_DEBUGAPP, ButtonRole);
    } else {
      // An empty value shows as "Nothing" and stays empty: showing a property is no edit of it.
      item->setData(IB_RESOURCE, ButtonRole);
      if (!sameValue(item, item->text(), QString::fromStdString(bag_->ValueID(i)))) SetValueFromExt(item, bag_->ValueID(i));
    }
  }
  if (!projectLayout && bag_->ReadBoolean(i, E_CLASSFIND)) item->setData(IB_CLASSFIND, ButtonRole);
  if (!projectLayout && bag_->ReadBoolean(i, E_FONTOPEN)) item->setData(IB_FONT, ButtonRole);
  setItemValue(item, QString::fromStdString(bag_->ValueID(i)));
  if (fileOpen && !(projectLayout && name == "Debug App")) {
    refreshResourceList(item);
  } else if (!fileOpen) {
    // The choices come as one text split at "|", so "A|B|C" gives three entries.
    const std::string combo = bag_->ReadComboListByID(i);
    if (!combo.empty()) item->setData(QString::fromStdString(combo).split('|'), ChoicesRole);
  }
  item->setEditable(bag_->ReadBoolean(i, E_CANEDIT));
}

// "Nothing" always comes first, and it is the sole choice when no resourceKeys callback is set.
void PropertyGrid::refreshResourceList(QStandardItem* item) {
  QStringList choices{kNoResource};
  if (resourceKeys)
    for (const std::string& key : resourceKeys()) choices << QString::fromStdString(key);
  item->setData(choices, ChoicesRole);
}

// Shows the given bag, or empties the tree for null. The order counts: the new bag is bound before
// the object list is refreshed, as the list selects the bound object, and the current caption is
// read before the rows holding it are removed.
void PropertyGrid::setPropertyHandler(jPropHandler* bag, bool remember) {
  building_ = true;
  view_->setUpdatesEnabled(false);
  // The name is noted in the file so that setSourceFile can come back to the same object when the
  // file is shown again.
  if (bag && file_ && remember) file_->setLastSelectedObject(bag->getPropertyHandlerNameType(false));
  bind(bag);
  refreshObjectList(false);
  QString remembered;
  // The selected property is kept by caption from one object to the next: with "Caption" selected,
  // the next object opens on its own "Caption" if it has one, otherwise on "(Name)".
  if (QModelIndex current = view_->currentIndex(); current.isValid())
    remembered = model_.data(current.siblingAtColumn(0)).toString();
  model_.removeRows(0, model_.rowCount());
  QStandardItem* select = nullptr;
  if (bag_) {
    const bool project = bag_->getPropertyType() == P_PROJECTFILE;
    std::map<QString, QStandardItem*> cats;
    // The list sets the order of the groups on screen. Each category name chosen below must appear
    // here, because looking up a missing one would yield a null item to which rows cannot be
    // added.
    for (const char* c : project ? std::vector<const char*>{"Version", "Debugger", "Project"}
                                 : std::vector<const char*>{"Object", "Main", "Position", "Colors", "Font"})
      cats[c] = addCategory(c);
    for (int32_t i = 1; i <= bag_->getCount(); ++i) {
      const std::string name = bag_->ReadPropertyNameByID(i);
      const QString caption = QString::fromStdString(name);
      int kind = getItemKind(i);
      QString category;
      if (project) {
        if (among(name, kVersionCaptions)) category = "Version";
        else if (name == "Debug App") category = "Debugger", kind = KindText;
        else if (among(name, kDebuggerCaptions)) category = "Debugger";
        else category = "Project";
      } else if (among(name, kObjectCaptions)) {
        category = "Object";
      } else if (among(name, kPositionCaptions)) {
        category = "Position";
      } else if (among(name, kFontCaptions) || name == "Version") {
        category = "Font";
        if (name == "Version") kind = KindText;
      } else {
        category = kind == KindColor ? "Colors" : "Main";
      }
      QStandardItem* item = addItem(cats[category], caption, kind, bag_->ReadPropertyValueByID(i));
      // Two digits, two digits and three digits between fixed dots; the character after ";" is
      // shown for a blank position.
      if (!project && name == "Version") item->setData("00.00.000;_", MaskRole);
      if (kind == KindColor) {
        const QString stored = QString::fromStdString(bag_->ReadPropertyValueByID(i));
        item->setData(stored, StoredColorRole);
        item->setText(shownColour(stored));
      }
      if (!project && name == "(Name)") select = item;
      finishItem(item, i, project);
    }
    // A class or module has no position, colours or font: a group without properties is not shown.
    for (int r = model_.rowCount() - 1; r >= 0; --r)
      if (!model_.item(r, 0)->hasChildren()) model_.removeRow(r);
    view_->expandAll();
    if (!remembered.isEmpty())
      if (QStandardItem* again = findItemByCaption(remembered)) select = again;
    if (select) view_->setCurrentIndex(select->index().siblingAtColumn(0));
  }
  view_->setUpdatesEnabled(true);
  building_ = false;
}

// A null object unbinds the bag and empties the grid.
void PropertyGrid::setGUIObject(cGUIObject* object) { setPropertyHandler(object ? object->getProperties() : nullptr, true); }

// For the file already shown only the master is taken over, and the object on display stays. A new
// file opens on the object last selected in it, found without regard to case, or on the file's own
// properties when that object is not there.
void PropertyGrid::setSourceFile(jSourceFile* src, cGUIMaster* master) {
  const bool same = src == file_;
  file_ = src;
  master_ = src ? master : nullptr;
  if (!src) {
    refreshObjectList(false);
    return;
  }
  if (same) return;
  jPropHandler* shown = &src->getProperties();
  if (master_) {
    const std::string last = toLower(src->LastSelectedObject());
    for (int32_t i = 1; i <= master_->getObjCount(); ++i) {
      jPropHandler* bag = master_->getObjByID(i)->getProperties();
      if (bag && toLower(bag->getPropertyHandlerNameType(false)) == last) {
        shown = bag;
        break;
      }
    }
  }
  // The choice is recorded only when the file has no last object yet, so a recorded name that was
  // not found this time is not overwritten.
  setPropertyHandler(shown, src->LastSelectedObject().empty());
}

// Rebuilds the entries only when needed, then selects the bound object. A renamed control leaves
// both the form's name and the count unchanged, so cellValueChanged has to pass force to get the
// new name listed.
void PropertyGrid::refreshObjectList(bool force) {
  bool rebuild = true;
  if (!file_) {
    listKey_.clear();
    listCount_ = 0;
  } else if (master_) {
    // The list is taken as current when it was built for the same designed form with the same
    // number of objects.
    if (listCount_ == master_->getObjCount() && !listKey_.empty() && listKey_ == master_->NameInternal()) rebuild = false;
    listKey_ = master_->NameInternal();
    listCount_ = master_->getObjCount();
  }
  if (force) rebuild = true;
  const int remembered = objectList_->currentIndex();
  filling_ = true;
  if (rebuild) {
    objectList_->clear();
    objectList_->setEnabled(false);
  }
  // The project's own properties are a single entry in a disabled list, as there is no other
  // object to switch to.
  if (bag_ && bag_->isProjectPropertyObject()) {
    if (rebuild) {
      objectList_->clear();
      addCaption(objectList_, bag_->getPropertyHandlerNameType(true));
    }
    objectList_->setCurrentIndex(0);
  } else if (bag_ && file_) {
    if (rebuild) {
      objectList_->setEnabled(true);
      if (master_ && master_->getObjCount() > 0) {
        for (int32_t i = 1; i <= master_->getObjCount(); ++i) {
          jPropHandler* bag = master_->getObjByID(i)->getProperties();
          if (!bag) continue;
          objectList_->addItem(QString::fromStdString(bag->getPropertyHandlerNameType(true)),
                               QString::fromStdString(bag->getPropertyHandlerNameType(true)));
        }
      } else {
        objectList_->addItem(QString::fromStdString(bag_->getPropertyHandlerNameType(true)),
                             QString::fromStdString(bag_->getPropertyHandlerNameType(true)));
      }
    }
    // The bound object is looked up by its shown name first; failing that the former position is
    // kept if it still exists, and at last the first entry is taken.
    int select = -1;
    const QString last = QString::fromStdString(bag_->getPropertyHandlerNameType(true));
    for (int i = 0; i < objectList_->count() && select < 0; ++i)
      if (!last.isEmpty() && objectList_->itemText(i) == last) select = i;
    if (select < 0 && remembered >= 0 && remembered < objectList_->count()) select = remembered;
    if (select < 0 && objectList_->count() > 0) select = 0;
    objectList_->setCurrentIndex(select);
  }
  filling_ = false;
}

// With push the bag's values go to the cells, without it the cells' values go to the bag. Only
// rows that differ are touched, which ends the exchange: after one edit the bag's handler calls
// back with push, finds both sides equal and stops.
void PropertyGrid::refreshMyProp(bool push) {
  if (currentDesigner)
    if (cGUIMaster* m = currentDesigner(); m && m->inProcess) return;
  if (!bag_) return;
  // Each direction has its own guard. A pull writes to the bag, whose handler must still be able
  // to push, so that other properties changed along with the edited one are shown; one common
  // guard would block that.
  bool& guard = push ? pushGuard_ : pullGuard_;
  if (guard) return;
  guard = true;
  for (int32_t i = 1; i <= bag_->getCount(); ++i) {
    QStandardItem* item = findItemByCaption(QString::fromStdString(bag_->ReadPropertyNameByID(i)));
    if (!item) continue;
    const QString bagValue = QString::fromStdString(bag_->ValueID(i));
    if (sameValue(item, getItemValue(item), bagValue)) continue;
    if (push) {
      setItemValue(item, bagValue);
      // Showing a value can bring it into normal form, and the bag then takes that form over: "-1"
      // in a boolean shows as "True", which differs from "-1", so "True" is written back.
      if (!sameValue(item, getItemValue(item), QString::fromStdString(bag_->ValueID(i)))) {
        std::string v = getItemValue(item).toStdString();
        bag_->setValueID(i, v);
      }
    } else {
      std::string v = getItemValue(item).toStdString();
      bag_->setValueID(i, v);

      // The bag may keep something other than what it was given; the cell then shows what the bag
      // really holds.
      if (!sameValue(item, getItemValue(item), QString::fromStdString(bag_->ValueID(i))))
        setItemValue(item, QString::fromStdString(bag_->ValueID(i)));
    }
    // Writing a value runs the bag's handlers, which may have unbound the grid; the loop's
    // condition would then read through a null bag.
    if (!bag_) break;
  }
  guard = false;
}

// Writes to the bag by name and then shows the result. The cell is filled under building_, so the
// checks made on a user's typing are not run here.
void PropertyGrid::SetValueFromExt(QStandardItem* item, const std::string& value) {
  if (!bag_ || !item) return;
  bag_->setValue(captionOf(item).toStdString(), value);
  refreshMyProp(true);
}

// Returns true when the text was refused, the old value shown again and the user told. Properties
// without a known range pass. It must run before the pull, while the bag still holds the old value
// that is put back.
bool PropertyGrid::refuseOutOfRange(QStandardItem* item) {
  if (!bag_ || !item) return false;
  const std::string name = captionOf(item).toStdString();
  // A colour cell keeps its last value aside: what was typed is the cell's text.
  const bool colour = item->data(KindRole).toInt() == KindColor;
  const std::string text = trim(colour ? item->text().toStdString() : getItemValue(item).toStdString());
  std::string message;
  PropertyRange range;
  if (colour) {
    if (colourTextTakes(text)) return false;
    message = langCurrent().getMessage("GUIEDITOR_PROPERTY_COLOUR", name, hexText(kMaxRgbColour),
                                       hexText(0x80000000u), hexText(maxSystemColour()), text);
  } else {
    if (!propertyRange(name, range) || propertyRangeTakes(range, text)) return false;
    message = langCurrent().getMessage(range.whole ? "GUIEDITOR_PROPERTY_WHOLE_RANGE" : "GUIEDITOR_PROPERTY_RANGE",
                                       name, formatPropertyNumber(range.min), formatPropertyNumber(range.max), text);
  }
  setItemValue(item, QString::fromStdString(bag_->Value(name)));
  showMessage(message, MB_ICONINFORMATION, "Zantro");
  return true;
}

// Checks a new "(Name)" of a file or a control and returns true when it was refused and the old
// name restored. The tests run from the form of the name over keywords to names in use, and the
// first that fails gives the message.
bool PropertyGrid::refuseBadName(QStandardItem* item) {
  if (!bag_ || !item || bag_->isProjectPropertyObject()) return false;
  if (captionOf(item).toLower() != "(name)") return false;
  const std::string old = bag_->Value("(Name)");
  const std::string name = getItemValue(item).toStdString();
  // A name that was not changed is not tested, so an object that already carries a name against
  // the rules can still be edited.
  if (name == old) return false;
  std::string message;
  if (!isValidIdentifier(name) || name.size() > kMaxNameLength) {
    message = langCurrent().getMessage("GUIEDITOR_NAME_RULE", name, std::to_string(kMaxNameLength));
  } else if (keywordCode(name) != BK_UNDEFINED) {
    message = langCurrent().getMessage("GUIEDITOR_NAME_KEYWORD", name);
  } else if (bag_->getPropertyType() == P_SOURCEFILE && bag_->owner() && bag_->owner()->isSourceFileNameTaken(name)) {
    message = langCurrent().getMessage("GUIEDITOR_NAME_FILE_TAKEN", name);
  } else if (master_) {
    // A control of the same kind under the same name makes a control array; anything else of that name in
    // the form (the form itself, a control of another kind) would be two things of one name.
    std::string kind;
    // Finds the class of the control being renamed; it stays empty when the bag is not one of the
    // form's objects.
    for (int32_t i = 1; i <= master_->getObjCount(); ++i) {
      cGUIObject* o = master_->getObjByID(i);
      if (o && o->getProperties() == bag_) kind = o->GetTObject().OJavaID;
    }
    const bool isControl = bag_->getPropertyType() == P_GUIOBJECT;
    if (isControl && file_ && equalsNoCase(name, file_->Name())) {
      message = langCurrent().getMessage("GUIEDITOR_NAME_FORM_TAKEN", name);
    }
    for (int32_t i = 1; i <= master_->getObjCount() && message.empty(); ++i) {
      cGUIObject* o = master_->getObjByID(i);
      jPropHandler* other = o ? o->getProperties() : nullptr;
      // The object's own bag is skipped; otherwise changing only the case of a name, such as
      // "text1" to "Text1", could clash with itself.
      if (!other || other == bag_ || other->getPropertyType() != P_GUIOBJECT) continue;
      if (!equalsNoCase(other->Value("(Name)"), name)) continue;
      // A second button named like the first passes here, while a text box given that button's
      // name is refused.
      if (isControl && o->GetTObject().OJavaID == kind) continue;
      message = langCurrent().getMessage("GUIEDITOR_NAME_FORM_TAKEN", name);
    }
  }
  if (message.empty()) return false;
  setItemValue(item, QString::fromStdString(old));
  showMessage(message, MB_ICONINFORMATION, "Zantro");
  return true;
}

// Takes in one edit by the user: the checks come first, so a refused text never reaches the bag.
// An exception from the bag or a callback is shown as a message, and changeInProcess_ is cleared
// all the same.
void PropertyGrid::cellValueChanged(QStandardItem* item) {
  if (refuseOutOfRange(item) || refuseBadName(item)) return;
  changeInProcess_ = true;
  try {
    const QString caption = captionOf(item).toLower();
    // A colour taken is the cell's value, and its square shows it at once, typed in any form.
    if (item->data(KindRole).toInt() == KindColor) setItemValue(item, item->text().trimmed());
    refreshMyProp(false);
    // These two properties can change how the object is named in the list, so the list is rebuilt
    // after the bag has the new value.
    if (caption == "(name)" || caption == "index") {
      if (preCompile) preCompile();
      refreshObjectList(true);
    }
  } catch (const std::exception& e) {
    showMessage(std::string("[ERROR] ValueChanged - ") + e.what(), MB_ICONCRITICAL);
  }
  changeInProcess_ = false;
}

// Setting the text outside of building_ raises itemChanged, so the value passes the same checks as
// one typed by the user. An unknown caption does nothing.
void PropertyGrid::editCell(const QString& caption, const QString& text) {
  if (QStandardItem* item = findItemByCaption(caption)) item->setText(text);
}

void PropertyGrid::pressButton(QStandardItem* item) {
  if (!item) return;
  const int kind = item->data(KindRole).toInt();
  if (kind == KindColor) {
    // A press within 100 ticks of the last close opens no picker, so the click that closed one
    // does not bring it straight back.
    if (std::abs(getTickCountAbs() - lastColorPickerClose) > 100) openColorPicker(item);
    return;
  }
  switch (item->data(ButtonRole).toInt()) {
    case IB_RESOURCE: {
      const QString caption = captionOf(item);
      const std::string key = addResource ? addResource() : std::string();
      // Adding the resource declares the project again, which may have built the grid anew.
      item = findItemByCaption(caption);
      if (!item) return;
      // The choices are refreshed before the value is set, so that an open editor already has the
      // new key in its list when the value reaches the cell.
      refreshResourceList(item);
      if (!key.empty() && bag_) bag_->setValue(caption.toStdString(), key);
      view_->setCurrentIndex(item->index());
      return;
    }
    case IB_DEBUGAPP: {
      const QString file = QFileDialog::getOpenFileName(this, {}, {}, "All Files (*)");
      // A cancelled dialog returns an empty name, and the property keeps its value.
      if (!file.isEmpty() && bag_) bag_->setValue(captionOf(item).toStdString(), file.toStdString());
      view_->setCurrentIndex(item->index());
      return;
    }
    case IB_CLASSFIND: {
      // The finder is given the present class name; an empty answer, or no finder at all, leaves
      // the cell as it is.
      const std::string chosen = findClass ? findClass(getItemValue(item).toStdString()) : std::string();
      if (!chosen.empty()) SetValueFromExt(item, chosen);
      return;
    }
    case IB_FONT: openFontDialog(item); return;
    default: return;
  }
}

void PropertyGrid::openColorPicker(QStandardItem* item) {
  auto* picker = new ColorPicker(this);
  const QRect cell = view_->visualRect(item->index());
  const QPoint origin = view_->viewport()->mapToGlobal(QPoint(0, 0));
  // visualRect counts from the viewport, so the viewport's global corner is added. With that
  // corner at x = 100, the cell's right edge at 300 and a picker 200 wide, left is 100 + 300 - 15
  // - 200 = 185.
  int left = origin.x() + cell.right() - 15 - picker->width();
  int top = origin.y() + cell.bottom();
  QScreen* screen = this->screen();
  // When the picker would reach below the screen's height it goes above the cell: a top of 1000
  // and a height of 150 exceed 1080, so its lower edge is put at the cell's top.
  if (screen && top + picker->height() > screen->geometry().height()) top = origin.y() + cell.top() - picker->height();
  picker->move(left, top);
  picker->show();
  picker->setPropertyItem(item);
}

// Builds the font the dialog starts with from the cells; the item passed in supplies the family.
// Size, italic and bold rows are required and a missing one gives no font, while underline and
// strikethrough are used only where the object has them.
std::optional<QFont> PropertyGrid::fontDialogPreset(QStandardItem* item) {
  QStandardItem* size = findItemByCaption("FontSize");
  QStandardItem* italic = findItemByCaption("FontItalic");
  QStandardItem* bold = findItemByCaption("FontBold");
  if (!item || !size || !italic || !bold || !bag_) return std::nullopt;
  // An empty name or size is the font a control without one shows, not a face of size 1.
  QFont preset = defaultControlFont();
  const QString family = getItemValue(item).trimmed();
  if (!family.isEmpty()) preset.setFamily(family);
  const double points = readPropertyNumber(getItemValue(size).toStdString());
  preset.setPointSizeF(points > 0 ? points : kDefaultFontPoints);
  preset.setItalic(toBoolText(getItemValue(italic)));
  preset.setBold(toBoolText(getItemValue(bold)));
  if (QStandardItem* underline = findItemByCaption("FontUnderline")) preset.setUnderline(toBoolText(getItemValue(underline)));
  if (QStandardItem* strikeOut = findItemByCaption("FontStrikethru")) preset.setStrikeOut(toBoolText(getItemValue(strikeOut)));
  return preset;
}

// A preset exists only with a bound bag, so bag_ is used below without another test. Nothing is
// written when the dialog is cancelled.
void PropertyGrid::openFontDialog(QStandardItem* item) {
  const std::optional<QFont> preset = fontDialogPreset(item);
  if (!preset) return;
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, *preset, this);
  if (!ok) return;
  bag_->setValue("FontName", chosen.family().toStdString());
  // Rounded to four decimals, so that a size the dialog returns as 8.249999 is stored as 8.25.
  bag_->setValue("FontSize", formatPropertyNumber(std::round(chosen.pointSizeF() * 10000) / 10000));
  bag_->setValue("FontItalic", chosen.italic() ? "True" : "False");
  bag_->setValue("FontBold", chosen.bold() ? "True" : "False");
  // The dialog's Underline and Strikeout, where the object has those properties.
  if (bag_->isProperty("FontUnderline")) bag_->setValue("FontUnderline", chosen.underline() ? "True" : "False");
  if (bag_->isProperty("FontStrikethru")) bag_->setValue("FontStrikethru", chosen.strikeOut() ? "True" : "False");
  // Writes the family to the property whose button was pressed as well, and then brings all the
  // cells up to date.
  SetValueFromExt(item, chosen.family().toStdString());
}

}  // namespace zantro::designer
