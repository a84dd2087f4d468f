#include "designer/views/previews.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>

#include "designer/designtools.h"
#include "foundation/strings.h"

namespace zantro::designer {

QColor oleColorOf(const std::string& text, const QColor& fallback) {
  if (trim(text).empty()) return fallback;
  const int32_t rgb = oleColorToRGB(colorTextValue(text));
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

PreviewControl::PreviewControl(QWidget* widget, std::map<std::string, Apply> properties)
    : widget_(widget), properties_(std::move(properties)) {}

PreviewControl::~PreviewControl() {
  if (widget_) widget_->deleteLater();
}

int32_t PreviewControl::getGeometry(std::string_view name) {
  if (name == "Left") return left_;
  if (name == "Top") return top_;
  if (name == "Width") return width_;
  if (name == "Height") return height_;
  return 0;
}

void PreviewControl::setGeometry(std::string_view name, int32_t value) {
  if (name == "Left") left_ = value;
  if (name == "Top") top_ = value;
  if (name == "Width") width_ = std::max(0, value);
  if (name == "Height") height_ = std::max(0, value);
  if (widget_) widget_->resize(width_, height_);
}

bool PreviewControl::setProperty(std::string_view name, std::string_view value) {
  auto found = properties_.find(std::string(name));
  if (found == properties_.end() || !widget_) return false;
  if (!found->second(widget_, std::string(value))) return false;
  values_[found->first] = std::string(value);
  return true;
}

bool PreviewControl::getProperty(std::string_view name, std::string& value) {
  if (!knows(name)) return false;
  auto found = values_.find(std::string(name));
  value = found == values_.end() ? std::string() : found->second;
  return true;
}

bool PreviewControl::render(QPainter& painter, const QPoint& at) {
  if (!widget_ || width_ <= 0 || height_ <= 0) return false;
  widget_->resize(width_, height_);
  widget_->ensurePolished();
  // A hidden widget lays out its children only when asked.
  if (QLayout* layout = widget_->layout()) layout->activate();
  widget_->render(&painter, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return true;
}

namespace {

using Map = std::map<std::string, PreviewControl::Apply>;

bool toBool(const std::string& v) {
  std::string low = toLower(trim(v));
  if (low == "true") return true;
  if (low == "false" || low.empty()) return false;
  return leadingNumber(low) != 0;
}

void setColorRole(QWidget* w, QPalette::ColorRole role, const std::string& v) {
  QPalette p = w->palette();
  if (trim(v).empty()) {
    // No colour of its own: the style's, in each state. Taken from the widget's current colour it would be
    // the greyed one whenever the control is made while the window is disabled (a project loading), and
    // kept for good.
    const QPalette own = QApplication::palette(w);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      p.setColor(g, role, own.color(g, role));
  } else {
    p.setColor(role, oleColorOf(v, p.color(QPalette::Active, role)));
  }
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// Properties every kind shares: colours, font and the enabled state.
Map common() {
  Map m;
  m["BackColor"] = [](QWidget* w, const std::string& v) {
    setColorRole(w, QPalette::Window, v);
    setColorRole(w, QPalette::Base, v);
    setColorRole(w, QPalette::Button, v);
    return true;
  };
  m["ForeColor"] = [](QWidget* w, const std::string& v) {
    setColorRole(w, QPalette::WindowText, v);
    setColorRole(w, QPalette::Text, v);
    setColorRole(w, QPalette::ButtonText, v);
    return true;
  };
  m["FontName"] = [](QWidget* w, const std::string& v) {
    QFont f = w->font();
    if (!trim(v).empty()) f.setFamily(QString::fromStdString(v));
    w->setFont(f);
    return true;
  };
  m["FontSize"] = [](QWidget* w, const std::string& v) {
    const double size = readPropertyNumber(v);
    if (size <= 0 || size > 500) return false;
    QFont f = w->font();
    f.setPointSizeF(size);
    w->setFont(f);
    return true;
  };
  // The three style flags of the font.
  auto flag = [](void (QFont::*set)(bool)) {
    return [set](QWidget* w, const std::string& v) {
      QFont f = w->font();
      (f.*set)(toBool(v));
      w->setFont(f);
      return true;
    };
  };
  m["FontBold"] = flag(&QFont::setBold);
  m["FontItalic"] = flag(&QFont::setItalic);
  m["FontUnderline"] = flag(&QFont::setUnderline);
  m["Enabled"] = [](QWidget* w, const std::string& v) {
    w->setEnabled(toBool(v));
    return true;
  };
  return m;
}

template <class W, class F>
void text(Map& m, const char* name, F setter) {
  m[name] = [setter](QWidget* w, const std::string& v) {
    auto* typed = qobject_cast<W*>(w);
    if (!typed) return false;
    setter(typed, QString::fromStdString(v));
    return true;
  };
}

// A plain panel that shows the caption, for kinds without a closer Qt widget.
class Panel : public QFrame {
 public:
  Panel() {
    setFrameShape(QFrame::Box);
    label_ = new QLabel(this);
    label_->move(4, 2);
  }
  void setCaption(const QString& caption) {
    label_->setText(caption);
    label_->adjustSize();
  }
  void setPicture(const QPixmap& picture) {
    picture_ = picture;
    label_->setVisible(picture.isNull());
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
  }

 private:
  QLabel* label_;
  QPixmap picture_;
};

}  // namespace

std::shared_ptr<IPreviewControl> createPreviewControl(const TObject& type, const std::string& name, QWidget* host,
                                                      bool mdiForm) {
  if (type.OComID.empty()) return nullptr;
  if (mdiForm && !type.OBaseObject) return nullptr;
  Map m = common();
  QWidget* w = nullptr;
  const std::string& kind = type.OName;
  if (type.OBaseObject) {
    auto* form = new QWidget;
    form->setAutoFillBackground(true);
    w = form;
  } else if (kind == "Command" || kind == "ToggleButton") {
    auto* b = new QPushButton;
    b->setCheckable(kind == "ToggleButton");
    text<QAbstractButton>(m, "Caption", [](QAbstractButton* x, const QString& t) { x->setText(QString(t).replace("&&", "\x01").remove('&').replace("\x01", "&")); });
    m["Value"] = [](QWidget* x, const std::string& v) {
      static_cast<QPushButton*>(x)->setChecked(toBool(v));
      return true;
    };
    w = b;
  } else if (kind == "Text" || kind == "Password" || kind == "Spinner") {
    auto* e = new QLineEdit;
    if (kind == "Password") e->setEchoMode(QLineEdit::Password);
    text<QLineEdit>(m, "Text", [](QLineEdit* x, const QString& t) { x->setText(t); });
    m["Alignment"] = [](QWidget* x, const std::string& v) {
      const int a = static_cast<int>(leadingNumber(v));
      static_cast<QLineEdit*>(x)->setAlignment(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
      return true;
    };
    w = e;
  } else if (kind == "RichTextBox" || kind == "ZTGrid" || kind == "Tree") {
    if (kind == "Tree") {
      auto* t = new QTreeWidget;
      t->setHeaderHidden(true);
      w = t;
    } else {
      auto* e = new QTextEdit;
      text<QTextEdit>(m, "Text", [](QTextEdit* x, const QString& t) { x->setPlainText(t); });
      w = e;
    }
  } else if (kind == "Label") {
    auto* l = new QLabel;
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    text<QLabel>(m, "Caption", [](QLabel* x, const QString& t) { x->setText(t); });
    m["Alignment"] = [](QWidget* x, const std::string& v) {
      const int a = static_cast<int>(leadingNumber(v));
      static_cast<QLabel*>(x)->setAlignment(Qt::AlignTop | (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
      return true;
    };
    w = l;
  } else if (kind == "CheckBox" || kind == "OptionBox") {
    QAbstractButton* b = kind == "CheckBox" ? static_cast<QAbstractButton*>(new QCheckBox) : new QRadioButton;
    text<QAbstractButton>(m, "Caption", [](QAbstractButton* x, const QString& t) { x->setText(t); });
    m["Value"] = [](QWidget* x, const std::string& v) {
      static_cast<QAbstractButton*>(x)->setChecked(toBool(v));
      return true;
    };
    w = b;
  } else if (kind == "Frame") {
    auto* g = new QGroupBox;
    text<QGroupBox>(m, "Caption", [](QGroupBox* x, const QString& t) { x->setTitle(t); });
    w = g;
  } else if (kind == "List") {
    auto* l = new QListWidget;
    m["List"] = [](QWidget* x, const std::string& v) {
      auto* list = static_cast<QListWidget*>(x);
      list->clear();
      for (const QString& item : QString::fromStdString(v).split('|', Qt::SkipEmptyParts)) list->addItem(item);
      return true;
    };
    w = l;
  } else if (kind == "ComboBox") {
    auto* c = new QComboBox;
    c->setEditable(true);
    text<QComboBox>(m, "Text", [](QComboBox* x, const QString& t) { x->setEditText(t); });
    w = c;
  } else if (kind == "ProgressBar") {
    auto* p = new QProgressBar;
    p->setValue(30);
    m["Value"] = [](QWidget* x, const std::string& v) {
      static_cast<QProgressBar*>(x)->setValue(static_cast<int>(leadingNumber(v)));
      return true;
    };
    w = p;
  } else if (kind == "Slider") {
    w = new QSlider(Qt::Horizontal);
  } else if (kind == "ScrollBar") {
    w = new QScrollBar(Qt::Horizontal);
  } else if (kind == "TabStrip") {
    auto* t = new QTabBar;
    t->addTab(QString::fromStdString(name.empty() ? "Tab1" : "Tab1"));
    w = t;
  } else {
    auto* p = new Panel;
    p->setCaption(QString::fromStdString(type.OToolName.empty() ? type.OName : type.OToolName));
    if (kind == "Picture") {
      // As the built picture box draws it: the picture unscaled at the top-left corner, nothing when the
      // file cannot be read.
      m["Picture"] = [](QWidget* x, const std::string& v) {
        static_cast<Panel*>(x)->setPicture(QPixmap(QString::fromStdString(v)));
        return true;
      };
    }
    m["Caption"] = [](QWidget* x, const std::string& v) {
      static_cast<Panel*>(x)->setCaption(QString::fromStdString(v));
      return true;
    };
    w = p;
  }
  w->setObjectName(QString::fromStdString(name));
  w->setAttribute(Qt::WA_DontShowOnScreen);
  if (host) {
    // Owned by the host, but a window of its own: rendering a hidden widget first lays out every widget of
    // its window, and as a plain child of the surface each preview drawn walked all the others, so a frame
    // of a form with thousands of controls cost the square of their number. Palette and font still come
    // from the host, as for a child.
    w->setParent(host, w->windowFlags() | Qt::Window);
    w->setAttribute(Qt::WA_WindowPropagation);
    w->hide();
  }
  auto preview = std::make_shared<PreviewControl>(w, std::move(m));
  // What a new object reads as its defaults: the widget's own state, never a made-up False.
  const QFont font = w->font();
  preview->seed("Enabled", "True");
  preview->seed("FontName", font.family().toStdString());
  preview->seed("FontSize", formatPropertyNumber(font.pointSizeF() > 0 ? font.pointSizeF() : 8.25));
  preview->seed("FontBold", font.bold() ? "True" : "False");
  preview->seed("FontItalic", font.italic() ? "True" : "False");
  preview->seed("FontUnderline", font.underline() ? "True" : "False");
  preview->seed("Value", "False");
  return preview;
}

}  // namespace zantro::designer
