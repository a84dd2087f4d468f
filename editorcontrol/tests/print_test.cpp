/*
 * Prints documents to PDF files in a temporary directory and checks the page count that
 * printToPrinter returns. The main test also reads the file back with the external programs
 * pdftotext and pdfinfo, which must be installed for it to pass. Page capacity is measured rather
 * than assumed, since it depends on fonts and printer metrics.
 */
#include "fixture.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

namespace {

// Pages in the result are separated by form feeds, which callers split on. If the program cannot
// start, the result is empty.
QString pdfText(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 if the program gives no "Pages:" line, so a failed run cannot pass for a page count.
int pdfPages(const QString &pdf) {
  QProcess p;
  p.start("pdfinfo", {pdf});
  p.waitForFinished(30000);
  for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

void pdfPrinter(QPrinter &printer, const QString &path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
}

QString numberedLines(int n) {
  QString t;
  for (int i = 1; i <= n; ++i) t += QStringLiteral("Source line %1\r\n").arg(i);
  return t;
}

}  // namespace

TEST(Printing, aThreePageSourceGivesThreePdfPagesStartingWithItsFirstLine) {
  QTemporaryDir dir;
  auto s = shownControl();
  s->addDocument("A");

  // How many lines one page holds, read from a first printout.
  s->setText(numberedLines(400));
  QPrinter probe(QPrinter::HighResolution);
  pdfPrinter(probe, dir.filePath("probe.pdf"));
  const int probePages = s->printToPrinter(probe, 0, PRINTCOLOUR_NORMAL, PRINTWRAP_WORD);
  // Only a full first page shows how many lines fit; with a single page the count would just be
  // the length of the source.
  ASSERT_GT(probePages, 1);
  const QString firstPage = pdfText(dir.filePath("probe.pdf")).split('\f').first();
  const int perPage = static_cast<int>(firstPage.count("Source line"));
  ASSERT_GT(perPage, 10);

  // Two and a half pages keep the total clear of a page boundary: with 60 lines a page this makes
  // 150 lines, the last 30 on page three.
  s->setText(numberedLines(perPage * 2 + perPage / 2));
  QPrinter printer(QPrinter::HighResolution);
  const QString pdf = dir.filePath("source.pdf");
  pdfPrinter(printer, pdf);
  EXPECT_EQ(s->printToPrinter(printer, 0, PRINTCOLOUR_NORMAL, PRINTWRAP_WORD), 3);
  EXPECT_EQ(pdfPages(pdf), 3);
  const QStringList pages = pdfText(pdf).split('\f');
  EXPECT_TRUE(pages.first().contains("Source line 1\n") || pages.first().trimmed().startsWith("Source line 1"));
  EXPECT_TRUE(pages[2].contains(QStringLiteral("Source line %1").arg(perPage * 2 + perPage / 2)));
}

TEST(Printing, aPageOnWhichNoLineFitsEndsTheMeasuringInsteadOfLoopingForEver) {
  QTemporaryDir dir;
  auto s = shownControl();
  s->addDocument("A");
  s->setText(numberedLines(20));
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, dir.filePath("tiny.pdf"));
  // Paper barely larger than the margins: not one line fits.
  printer.setPageSize(QPageSize(QSizeF(15, 15), QPageSize::Millimeter));
  // Set after pdfPrinter, which chooses A4, so that the tiny paper is the one in force when
  // printing starts.
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  EXPECT_EQ(s->printToPrinter(printer, 0, PRINTCOLOUR_NORMAL, PRINTWRAP_WORD), 0);
}

TEST(Printing, anEmptyDocumentPrintsNoPages) {
  QTemporaryDir dir;
  auto s = shownControl();
  s->addDocument("A");
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, dir.filePath("empty.pdf"));
  EXPECT_EQ(s->printToPrinter(printer, 0, PRINTCOLOUR_NORMAL, PRINTWRAP_WORD), 0);
}
