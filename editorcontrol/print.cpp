// Printing of the current document: the component lays the text out page by page on the printer.

#include "editorcontrol/scin_p.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zantro::editorcontrol {

namespace {

struct Page {
  int start;
  int end;
};

}  // namespace

void Scin::printToDevice(int WhatToPrint, int Magnification, int ColourMode, int WrapMode) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  if (dialog.exec() != QDialog::Accepted) return;
  printToPrinter(printer, Magnification, ColourMode, WrapMode);
}

int Scin::printToPrinter(QPrinter &printer, int Magnification, int ColourMode, int WrapMode) {
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("Source"));
  QPainter painter;
  if (!painter.begin(&printer)) return 0;

  // A margin of 400 twips from the paper's edge on every side.
  const int pageWidth = printer.width() > 0 ? printer.width() : 1000;
  const int pageHeight = printer.height() > 0 ? printer.height() : 1000;
  const int mx = 400 * printer.logicalDpiX() / 1440;
  const int my = 400 * printer.logicalDpiY() / 1440;
  const QRect area(mx, my, std::max(1, pageWidth - 2 * mx), std::max(1, pageHeight - 2 * my));

  d->send(Sci::SCI_SETPRINTMAGNIFICATION, static_cast<unsigned long>(Magnification));
  d->send(Sci::SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(ColourMode));
  d->send(Sci::SCI_SETPRINTWRAPMODE, static_cast<unsigned long>(WrapMode));

  // Measure first, so that the pages are known before any is drawn. A page on which not even one line
  // fits makes no progress; measuring stops there instead of running for ever.
  const int n = d->textLength();
  std::vector<Page> pages;
  for (int from = 0; from < n;) {
    const long next = d->sci->SendScintilla(Sci::SCI_FORMATRANGE, 0, &painter, area, from, n);
    if (next <= from) break;
    pages.push_back({from, static_cast<int>(next)});
    from = static_cast<int>(next);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

  for (size_t j = 0; j < pages.size(); ++j) {
    if (j > 0) printer.newPage();
    d->sci->SendScintilla(Sci::SCI_FORMATRANGE, 1, &painter, area, pages[j].start, pages[j].end);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  d->sci->SendScintilla(Sci::SCI_FORMATRANGE, 1, static_cast<void *>(nullptr));
  painter.end();
  return static_cast<int>(pages.size());
}

}  // namespace zantro::editorcontrol
