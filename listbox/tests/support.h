#pragma once
// Shared set-up of the list-box tests: a shown box of a known inner size and font, and a recorder of
// its events in the order they were raised.

#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>
#include <ostream>

#include "listbox/brevlinbox.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zantro::listbox::test {

// A font small enough that a row of 15 pixels keeps its height.
inline QFont smallFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(10);
  return f;
}

// A shown box without a frame whose item area is `innerWidth` x `innerHeight` once its bar is shown.
inline std::unique_ptr<BrevlinBox> makeBox(int innerWidth, int innerHeight, int items = 0) {
  auto box = std::make_unique<BrevlinBox>();
  box->setBorderStyle(BrevlinBox::Border_None);
  box->setFont(smallFont());
  box->setRowHeight(15);
  box->resize(innerWidth + BrevlinBox::kScrollBarWidth, innerHeight);
  box->show();
  (void)QTest::qWaitForWindowExposed(box.get());
  for (int i = 0; i < items; ++i) box->AddItem(QStringLiteral("Item %1").arg(i), -1, -1, false, i * 10);
  box->Refresh();
  return box;
}

// Every event of a box as a short text: "SelChange", "MouseDown 999 0 4 0", ...
class EventLog : public QObject {
 public:
  // With `tracking` the log also takes MouseEnter and MouseLeave, which simulated clicks raise on the way.
  explicit EventLog(BrevlinBox& box, bool tracking = false) {
    connect(&box, &BrevlinBox::SelChange, this, [this] { events << QStringLiteral("SelChange"); });
    if (tracking) {
      connect(&box, &BrevlinBox::MouseEnter, this, [this] { events << QStringLiteral("MouseEnter"); });
      connect(&box, &BrevlinBox::MouseLeave, this, [this] { events << QStringLiteral("MouseLeave"); });
    }
    connect(&box, &BrevlinBox::MouseClick, this, [this] { events << QStringLiteral("MouseClick"); });
    connect(&box, &BrevlinBox::DbClick, this, [this] { events << QStringLiteral("DbClick"); });
    auto mouse = [this](const char* name) {
      return [this, name](short b, short s, float x, float y) {
        events << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(b).arg(s).arg(x).arg(y);
      };
    };
    connect(&box, &BrevlinBox::MouseDown, this, mouse("MouseDown"));
    connect(&box, &BrevlinBox::MouseUp, this, mouse("MouseUp"));
  }
  // The events since the last take, and a fresh start.
  QStringList take() {
    QStringList out = events;
    events.clear();
    return out;
  }
  QStringList events;
};

// The centre of item row `row` (0-based, counted from the first visible row) in widget coordinates.
inline QPoint rowPoint(const BrevlinBox& box, int row) {
  const QRect inner = box.innerRect();
  const double pitch = static_cast<double>(inner.height()) / box.visibleRows();
  return QPoint(inner.x() + 40, inner.y() + static_cast<int>((row + 0.5) * pitch));
}

}  // namespace zantro::listbox::test
