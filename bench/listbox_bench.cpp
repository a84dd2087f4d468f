// Figures of the list box on the offscreen platform: a repaint of the rows in view for short and huge
// lists (the paint must not grow with the number of items), a full-surface diagonal gradient, and the
// sort of a large list by Refresh.
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "listbox/brevlinbox.h"

using zantro::listbox::BrevlinBox;

namespace {

// Median microseconds of `runs` calls of `work`.
template <class F>
double medianMicros(int runs, F&& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work(i);
    times.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void fill(BrevlinBox& box, int count) {
  box.Clear();
  for (int i = 0; i < count; ++i)
    box.AddItem(QStringLiteral("Entry %1").arg(QRandomGenerator::global()->bounded(1000000)), -1, 0x00336699, false, i);
  box.Refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BrevlinBox box;
  box.resize(400, 600);
  box.setShowIcon(true);
  box.setGridLines(true);
  box.show();

  for (int count : {100, 100000, 1000000}) {
    fill(box, count);
    const double us = medianMicros(51, [&](int i) { box.setListIndex(i % count); });
    std::printf("repaint of %d rows in view, %7d items: %8.1f us\n", box.visibleRows(), count, us);
  }
  box.setBackGradient(BrevlinBox::Fill_DownwardDiagonal);
  const double gradient = medianMicros(51, [&](int i) { box.setListIndex(i); });
  std::printf("repaint with a diagonal background gradient (400x600): %8.1f us\n", gradient);
  box.setBackGradient(BrevlinBox::Fill_None);

  fill(box, 100000);
  box.setSortOrder(BrevlinBox::Sort_Ascending);
  fill(box, 100000);
  const double sort = medianMicros(5, [&](int) {
    box.setSortOrder(BrevlinBox::Sort_Desending);
    box.setSortOrder(BrevlinBox::Sort_Ascending);
  });
  std::printf("sorting 100000 items both ways: %8.1f ms\n", sort / 1000.0);
  return 0;
}
