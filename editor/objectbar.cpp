#include "editor/objectbar.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

#include "classfile/class.h"
#include "classfile/method.h"
#include "classfile/variable.h"
#include "compiler/context/context.h"
#include "compiler/driver/compiler.h"
#include "foundation/language.h"
#include "foundation/strings.h"
#include "foundation/types.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

namespace {

constexpr int kLineRole = Qt::UserRole;
constexpr int kPlainRole = Qt::UserRole + 1;

// The two fixed entries in the language of the user interface.
std::string generalText() { return langCurrent().getValue("MainForm", "(General)", "(General)"); }
QString declarationsText() {
  return QString::fromStdString(langCurrent().getValue("MainForm", "(Declarations)", "(Declarations)"));
}

// The pin in its released (standing) and pressed (lying flat, pushed in) form, 16 x 16.
QIcon pinIcon(bool pressed) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  if (!pressed) {
    p.drawLine(QPointF(8, 10), QPointF(8, 15));  // needle
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(5, 1, 6, 6), 1, 1);  // head
    p.drawRect(QRectF(3, 7, 10, 3));              // collar
  } else {
    p.drawLine(QPointF(1, 8), QPointF(6, 8));
    p.setBrush(QColor(40, 140, 40));
    p.drawRoundedRect(QRectF(9, 5, 6, 6), 1, 1);
    p.drawRect(QRectF(6, 3, 3, 10));
  }
  return QIcon(pixmap);
}

std::string lowerCase(std::string_view text) { return toLower(text); }

std::string withoutMarks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
  return text;
}

// Entries are matched by the comparison form of their signature, so blanks, parameter names and
// package paths do not count.
std::string entryKey(const std::string& text) {
  if (text.empty()) return {};
  return normalizeSignatureText(text);
}

jClassPtr classOf(jSourceFile* file) {
  if (!file || !isProjectLoaded()) return nullptr;
  cSrcHandler* context = theCompiler().contextOf(*file);
  return context ? context->Class() : nullptr;
}

// The name of the class's own object, by the file's type; empty for modules and interfaces.
std::string ownObjectName(jSourceFile* file) {
  switch (file->Typ()) {
    case GUIClassFile:
    case GUIClassFileDialog:
    case GUIClassFileMDI:
    case GUIClassFileMDIChild:
      return "Form";
    case GUIClassFileApplet:
      return "Applet";
    case GUIClassFileComponent:
      return "Usercontrol";
    default:
      return {};
  }
}

// The events the runtime raises on a window by name (Form_Load, Form_Unload …): the window classes of
// the framework declare no methods for them, so the bar lists them from here.
struct WindowEvent {
  const char* name;        // behind the "_"
  const char* descriptor;  // of the procedure that handles it
  const char* entry;       // as the bar shows it
};
constexpr WindowEvent kWindowEvents[] = {
    // Load first: the entry the list shows when the form is chosen, whose procedure a form most often has.
    {"Load", "()V", "Load()"},
    {"Initialize", "()V", "Initialize()"},
    {"QueryUnload", "(II)V", "QueryUnload(Cancel As Integer, UnloadMode As Integer)"},
    {"Unload", "(I)V", "Unload(Cancel As Integer)"},
    {"Activate", "()V", "Activate()"},
    {"Deactivate", "()V", "Deactivate()"},
    {"Resize", "()V", "Resize()"},
    {"Paint", "()V", "Paint()"},
    {"Click", "()V", "Click()"},
    {"DblClick", "()V", "DblClick()"},
    {"MouseDown", "(IIFF)V", "MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)"},
    {"MouseUp", "(IIFF)V", "MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single)"},
    {"KeyDown", "(II)V", "KeyDown(KeyCode As Integer, Shift As Integer)"},
    {"KeyUp", "(II)V", "KeyUp(KeyCode As Integer, Shift As Integer)"},
    {"KeyPress", "(I)V", "KeyPress(KeyAscii As Integer)"},
};

// The pictures in front of the procedure list's entries, 16 x 16.
QIcon drawEntryIcon(CodeEditCombo::EntryKind kind) {
  if (kind == CodeEditCombo::EntryPlain) return {};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  switch (kind) {
    case CodeEditCombo::EntryProcedure:  // a violet block
      p.setBrush(QColor(150, 70, 200));
      p.drawRect(QRectF(3.5, 4.5, 9, 7));
      break;
    case CodeEditCombo::EntryProperty:  // a hand-written card
      p.setBrush(QColor(250, 250, 250));
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.drawLine(QPointF(5, 6), QPointF(11, 6));
      p.drawLine(QPointF(5, 9), QPointF(11, 9));
      break;
    case CodeEditCombo::EntryEvent: {  // a yellow flash
      QPainterPath flash;
      flash.moveTo(9, 1);
      flash.lineTo(4, 9);
      flash.lineTo(8, 9);
      flash.lineTo(6, 15);
      flash.lineTo(12, 6);
      flash.lineTo(8, 6);
      flash.closeSubpath();
      p.setBrush(QColor(240, 200, 30));
      p.drawPath(flash);
      break;
    }
    default:
      break;
  }
  return QIcon(pixmap);
}

// Drawn once a kind and shared by every entry: a module of many procedures drew and copied one picture
// an entry each time its list was filled.
QIcon entryIcon(CodeEditCombo::EntryKind kind) {
  // Never destroyed: a picture must not outlive the application that drew it.
  static auto* drawn = new std::map<CodeEditCombo::EntryKind, QIcon>;
  auto it = drawn->find(kind);
  if (it == drawn->end()) it = drawn->emplace(kind, drawEntryIcon(kind)).first;
  return it->second;
}

jMethodPtr findEventProcedure(const jClass& cls, const std::string& prefix, const std::string& name, std::string desc,
                              bool isArray) {
  if (isArray && !desc.empty()) desc = "(I" + desc.substr(1);
  const std::string wanted = lowerCase(prefix + name);
  for (const jMethodPtr& m : cls.getMethodHiveSimple())
    if (m && lowerCase(m->CPName()) == wanted && m->CPDesc() == desc) return m;
  return nullptr;
}

// A list that runs a step of its owner's before it drops down.
class PreparedCombo : public QComboBox {
 public:
  PreparedCombo(QWidget* parent, std::function<void()> prepare) : QComboBox(parent), prepare_(std::move(prepare)) {}
  void showPopup() override {
    prepare_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> prepare_;
};

}  // namespace

// Both lists are read from the class model, which the editor's analysis declares from the text as it
// stood at some key (a line half typed) and which no edit declares on its own: before a list drops down
// and before a chosen object's events are listed, what was typed since is declared.
CodeEditCombo::CodeEditCombo(QWidget* parent)
    : QWidget(parent),
      cboObjects_(new PreparedCombo(this, [this] { declareTypedText(); })),
      cboMethods_(new PreparedCombo(this, [this] {
        declareTypedText();
        // A declaration refills the procedure list and leaves its entry to the reselection timer; the list
        // opening now marks the entry the bar shows at once: an open list does not follow a later
        // selection, it would mark no entry or the first, and Enter would take that.
        if (tmrCboMethods_.isActive()) reselect();
      })) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  cboObjects_->setObjectName(QStringLiteral("cboObjects"));
  cboMethods_->setObjectName(QStringLiteral("cboMethods"));
  cboObjects_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  layout->addWidget(cboObjects_, 1);
  layout->addWidget(cboMethods_, 2);
  cmdPinMethod_ = new QToolButton(this);
  cmdPinMethod_->setObjectName(QStringLiteral("cmdPinMethod"));
  cmdPinMethod_->setIconSize(QSize(16, 16));
  cmdPinMethod_->setAutoRaise(true);
  cmdPinMethod_->setIcon(pinIcon(false));
  layout->addWidget(cmdPinMethod_, 0);
  connect(cmdPinMethod_, &QToolButton::clicked, this, &CodeEditCombo::pinClicked);
  tmrCboMethods_.setSingleShot(true);
  tmrCboMethods_.setInterval(50);
  connect(&tmrCboMethods_, &QTimer::timeout, this, &CodeEditCombo::reselect);
  connect(cboObjects_, &QComboBox::currentIndexChanged, this, [this] { objectPicked(true); });
  // A choice of the user comes as an activation, also when it is the entry already shown (the
  // reselection timer selects the first event of a newly chosen object): that choice, too, creates or
  // finds the procedure. A change made by the bar itself only gives the editor the focus back.
  connect(cboMethods_, &QComboBox::currentIndexChanged, this, [this] {
    if (internalChange_ && !binding_) Q_EMIT selected();
  });
  connect(cboMethods_, &QComboBox::activated, this, &CodeEditCombo::procedurePicked);
  tmrCboMethods_.start();
}

std::vector<std::string> CodeEditCombo::objectNames() const {
  std::vector<std::string> names{generalText()};
  // A form of thousands of controls has thousands of names: each looked up in a set, not in the list.
  std::unordered_set<std::string> listed{names.front()};
  auto add = [&](const std::string& name) {
    if (listed.insert(name).second) names.push_back(name);
  };
  jClassPtr cls = classOf(file_);
  if (!cls) return names;
  for (const auto& field : cls->getFieldHive().items())
    if (field && field->bWithEvents) add(field->CPName());
  const std::string own = ownObjectName(file_);
  if (!own.empty()) add(own);
  else if (file_->Typ() == ClassFile) add("Class");
  return names;
}

void CodeEditCombo::setSourceFile(jSourceFile* file) {
  if (file == file_) return;
  binding_ = true;
  lastProcedureKey_.clear();
  file_ = file;
  refresh(true);
  binding_ = false;
}

void CodeEditCombo::refresh(bool selectObject) {
  if (refreshBusy_) return;
  declareCutClasses();
  setRedraw(false);
  refreshBusy_ = true;
  internalChange_ = true;
  const std::vector<std::string> names = objectNames();
  bool same = cboObjects_->count() == static_cast<int>(names.size());
  std::unordered_set<std::string> lowered;
  if (same)
    for (const std::string& n : names) lowered.insert(lowerCase(n));
  for (int i = 0; same && i < cboObjects_->count(); ++i)
    same = lowered.count(lowerCase(cboObjects_->itemText(i).toStdString())) != 0;
  if (!same) {
    cboObjects_->clear();
    for (const std::string& name : names) cboObjects_->addItem(QString::fromStdString(name));
  }
  if (selectObject) {
    if (cboObjects_->currentIndex() < 0 && cboObjects_->count() > 0) cboObjects_->setCurrentIndex(0);
    else objectPicked(true);
  }
  internalChange_ = false;
  setRedraw(true);
  refreshBusy_ = false;
}

void CodeEditCombo::setRedraw(bool state) {
  if (state == redrawState_) return;
  redrawState_ = state;
  setUpdatesEnabled(state);
  if (!state) return;
  update();
  refresh(true);
}

void CodeEditCombo::setLanguage() {
  for (QComboBox* box : {cboObjects_, cboMethods_}) {
    QFont font = box->font();
    const LanguageFont chosen = langCurrent().getFontWithCharset({0, font.family().toStdString()});
    if (!chosen.faceName.empty()) font.setFamily(QString::fromStdString(chosen.faceName));
    box->setFont(font);
  }
}

void CodeEditCombo::setPinMode(bool pinned) {
  pinned_ = pinned;
  cmdPinMethod_->setIcon(pinIcon(pinned));
}

void CodeEditCombo::pinClicked() {
  if (pinned_) {
    Q_EMIT pinMethod(false, QString());
    return;
  }
  const int i = cboMethods_->currentIndex();
  if (i < 0) return;
  const QString procedure = cboMethods_->itemData(i, kPlainRole).toString();
  const QString object = cboObjects_->currentText();
  if (object.compare(QString::fromStdString(generalText()), Qt::CaseInsensitive) == 0) Q_EMIT pinMethod(true, procedure);
  else Q_EMIT pinMethod(true, object + QStringLiteral("_") + procedure);
}

void CodeEditCombo::clear() {
  for (QComboBox* box : {cboObjects_, cboMethods_}) {
    const bool was = internalChange_;
    internalChange_ = true;
    box->clear();
    box->addItem(QStringLiteral("(N/A)"));
    box->setCurrentIndex(0);
    internalChange_ = was;
  }
}

void CodeEditCombo::declareTypedText() {
  if (!file_ || !isProjectLoaded() || refreshBusy_ || binding_) return;
  jCompiler& compiler = theCompiler();
  if (compiler.CompileProcess) return;
  file_->syncWithScintilla();
  if (!file_->NotInCache() && !compiler.declaredForAnalysis(*file_)) return;
  // The pass refills the bar; the object the user chose stays chosen, and the focus stays where it is.
  const QString chosen = cboObjects_->currentText();
  binding_ = true;
  compiler.PreCompile(false, 0, 3);
  declareCutClasses();
  const int i = cboObjects_->findText(chosen);
  if (i >= 0 && i != cboObjects_->currentIndex()) {
    const bool was = internalChange_;
    internalChange_ = true;
    cboObjects_->setCurrentIndex(i);
    internalChange_ = was;
  }
  binding_ = false;
}

void CodeEditCombo::declareCutClasses() {
  if (!file_ || !isProjectLoaded() || refreshBusy_) return;
  jCompiler& compiler = theCompiler();
  if (compiler.CompileProcess || !compiler.declarationCut()) return;
  // The editor's analysis pass reads past compile errors; it refills the bar when it is done.
  const bool was = binding_;
  binding_ = true;
  compiler.PreCompile(false, 1, 3);
  binding_ = was;
}

void CodeEditCombo::objectPicked(bool raiseSelected) {
  if (!internalChange_) declareTypedText();
  if (file_) {
    const bool was = internalChange_;
    internalChange_ = true;
    fillProcedures(true);
    internalChange_ = was;
  }
  if (raiseSelected && !binding_) Q_EMIT selected();
}

void CodeEditCombo::addEntry(const QString& text, bool bold, int line, const QString& plain, EntryKind kind) {
  cboMethods_->addItem(entryIcon(kind), text);
  const int i = cboMethods_->count() - 1;
  if (bold) {
    QFont font = cboMethods_->font();
    font.setBold(true);
    cboMethods_->setItemData(i, font, Qt::FontRole);
  }
  cboMethods_->setItemData(i, line, kLineRole);
  cboMethods_->setItemData(i, plain, kPlainRole);
}

void CodeEditCombo::fillProcedures(bool restartTimer) {
  if (!isProjectLoaded()) return;
  if (cboMethods_->currentIndex() >= 0)
    lastProcedureKey_ = entryKey(cboMethods_->currentData(kPlainRole).toString().toStdString());
  cboMethods_->clear();
  methodKeys_.clear();
  jClassPtr cls = classOf(file_);
  if (cls && cboObjects_->currentIndex() > 0) {
    const std::string objectName = cboObjects_->currentText().toStdString();
    const std::string own = ownObjectName(file_);
    const bool isOwn = !own.empty() && lowerCase(own) == lowerCase(objectName);
    bool isArray = false;
    std::string prefix;
    std::vector<jMethodPtr> events;
    if (!isOwn) {
      jVariablePtr field = cls->getFieldByHash(getHash(objectName));
      if (field) {
        isArray = field->iWithEventsIndex >= 0;
        jClassPtr ref = field->objRefClass();
        jClassPtr eventSource = ref ? ref->SuperClass() : nullptr;
        if (eventSource) {
          prefix = field->CPName();
          for (const auto& e : eventSource->getMethodHiveEvent().items()) events.push_back(e);
        }
      } else if (objectName == "Class") {
        jMethodPtr m = findEventProcedure(*cls, "Class", "_Initialize", "()V", false);
        // The entry reads "Initialize"; its procedure is made with an empty parameter list.
        addEntry(QStringLiteral("Initialize"), true, m ? m->StartSrcLine : kMissing, QStringLiteral("Initialize()"),
                 EntryEvent);
      }
    } else if (jClassPtr super = cls->SuperClass()) {
      super->transferMethodPoolToSimple();
      events = super->getMethodHiveSimple();
    }
    for (const jMethodPtr& em : events) {
      if (!em) break;
      const bool counts = isOwn ? lowerCase(em->CPName()).rfind(lowerCase(own) + "_", 0) == 0 : em->isEvent;
      if (!counts) continue;
      std::string text = withoutMarks(em->getMetDescAsString(false, false, isArray));
      if (isOwn) text = text.substr(std::min(text.size(), own.size() + 1));
      if (!text.empty() && text.front() == '_') text.erase(0, 1);
      jMethodPtr m = findEventProcedure(*cls, prefix, em->CPName(), em->CPDesc(), isArray);
      const QString plain = QString::fromStdString(text);
      if (cboMethods_->findText(plain) >= 0) continue;
      addEntry(plain, m != nullptr, m ? m->StartSrcLine : kMissing, plain, EntryEvent);
    }
    if (isOwn && own == "Form") {
      for (const WindowEvent& e : kWindowEvents) {
        const QString plain = QString::fromLatin1(e.entry);
        if (cboMethods_->findText(plain) >= 0) continue;
        jMethodPtr m = findEventProcedure(*cls, own, std::string("_") + e.name, e.descriptor, false);
        addEntry(plain, m != nullptr, m ? m->StartSrcLine : kMissing, plain, EntryEvent);
      }
    }
  } else if (cls) {
    addEntry(declarationsText(), true, 0, QString(), EntryPlain);
    jMethodPtr init = cls->getInitVarMethod();
    for (const jMethodPtr& m : cls->getMethodHiveSimple()) {
      if (!m || m == init || m->isConstructor || m->isEvent || m->isOptionalChild) continue;
      const std::string text = withoutMarks(m->getMetDescAsString(false, true, false));
      if (text.find('_') != std::string::npos) continue;
      const QString plain = QString::fromStdString(text);
      addEntry(plain, true, m->StartRealSrcLine, plain, m->isProperty ? EntryProperty : EntryProcedure);
    }
  }
  // Filling selects the first entry on its own; the selection is the reselection timer's choice.
  const bool was = internalChange_;
  internalChange_ = true;
  cboMethods_->setCurrentIndex(-1);
  internalChange_ = was;
  if (restartTimer) tmrCboMethods_.start();
}

void CodeEditCombo::procedurePicked() {
  if (internalChange_) return;
  const int i = cboMethods_->currentIndex();
  if (i >= 0) {
    const QVariant data = cboMethods_->itemData(i, kLineRole);
    if (data.isValid()) {
      const int line = data.toInt();
      if (line != kMissing) {
        Q_EMIT gotoProcedure(line);
      } else {
        Q_EMIT createProcedure(cboObjects_->currentText(), QStringLiteral("_") + cboMethods_->itemData(i, kPlainRole).toString());
      }
    }
    if (!binding_) Q_EMIT selected();
  }
  if (tmrCboMethods_.isActive()) {
    const bool was = internalChange_;
    internalChange_ = true;
    fillProcedures(true);
    internalChange_ = was;
  }
}

void CodeEditCombo::reselect() {
  tmrCboMethods_.stop();
  internalChange_ = true;
  if (cboMethods_->count() == 0) cboMethods_->addItem(QStringLiteral("N/A"));
  if (cboMethods_->currentIndex() >= 0) {
    internalChange_ = false;
    return;
  }
  cboMethods_->setCurrentIndex(std::max(0, methodIndex(lastProcedureKey_)));
  internalChange_ = false;
}

void CodeEditCombo::setSelection(const std::string& header) {
  declareCutClasses();
  std::string object = generalText();
  std::string procedure;
  bool declarations = false;
  if (header.empty()) {
    declarations = true;
  } else if (header.find('_') == std::string::npos) {
    procedure = entryKey(header);
  } else {
    const size_t cut = header.find('_');
    object = header.substr(0, cut);
    procedure = entryKey(header.substr(cut + 1));
  }
  object = lowerCase(object);
  if (object.empty() || (procedure.empty() && !declarations)) return;
  for (int i = 0; i < cboObjects_->count(); ++i) {
    if (lowerCase(cboObjects_->itemText(i).toStdString()) != object) continue;
    if (cboObjects_->currentIndex() != i) cboObjects_->setCurrentIndex(i);
    break;
  }
  if (declarations) return;
  const int i = methodIndex(procedure);
  if (i >= 0 && cboMethods_->currentIndex() != i) {
    internalChange_ = true;
    cboMethods_->setCurrentIndex(i);
    internalChange_ = false;
  }
}

int CodeEditCombo::methodIndex(const std::string& key) {
  // Every move of the caret to another line asks: the keys of a list of many thousand procedures are
  // made once a filling, not once a question.
  if (methodKeys_.empty() || methodKeysFor_ != cboMethods_->count()) {
    methodKeys_.clear();
    methodKeysFor_ = cboMethods_->count();
    for (int i = 0; i < methodKeysFor_; ++i)
      methodKeys_.emplace(entryKey(cboMethods_->itemData(i, kPlainRole).toString().toStdString()), i);
  }
  const auto it = methodKeys_.find(key);
  return it == methodKeys_.end() ? -1 : it->second;
}

}  // namespace zantro::editor
