#include "ide/window/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "designer/views/lazyicon.h"

namespace zantro::ide {

namespace {

// The icons are made when first painted: the style reads every size of a standard picture from its files
// (and looks in the icon theme first), which for the menus' icons alone was about a sixth of the IDE's
// start, and most of them wait in menus that are not open.
QIcon standard(QStyle::StandardPixmap pixmap) {
  return designer::lazyIcon([pixmap] { return QApplication::style()->standardIcon(pixmap); });
}

// A small drawn badge for commands the style has no picture for: a rounded square in the command's
// colour with one or two letters.
QIcon drawBadge(const QString& text, QColor colour) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(130));
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(2.5, 4.5, 27, 23), 5, 5);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(text.size() > 1 ? 13 : 17);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(2, 4, 28, 24), Qt::AlignCenter, text);
  return QIcon(pixmap);
}

// A triangle (run) or square (stop) glyph, the shapes people know from every player and IDE.
QIcon drawGlyph(bool triangle, QColor colour) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(140));
  painter.setBrush(colour);
  if (triangle) {
    QPolygonF shape{QPointF(9, 5), QPointF(27, 16), QPointF(9, 27)};
    painter.drawPolygon(shape);
  } else {
    painter.drawRoundedRect(QRectF(7.5, 7.5, 17, 17), 2, 2);
  }
  return QIcon(pixmap);
}

QIcon badge(const QString& text, QColor colour) {
  return designer::lazyIcon([text, colour] { return drawBadge(text, colour); });
}

QIcon glyph(bool triangle, QColor colour) {
  return designer::lazyIcon([triangle, colour] { return drawGlyph(triangle, colour); });
}

}  // namespace

QIcon commandIcon(int number) {
  switch (number) {
    case 1: return standard(QStyle::SP_FileIcon);
    case 2: return standard(QStyle::SP_DialogOpenButton);
    case 3: return standard(QStyle::SP_DialogSaveButton);
    case 4: return standard(QStyle::SP_DialogCloseButton);
    case 5: return badge("X", QColor(0x6b, 0x7b, 0x8c));
    case 6: return badge("C", QColor(0x6b, 0x7b, 0x8c));
    case 7: return badge("V", QColor(0x6b, 0x7b, 0x8c));
    case 8: return standard(QStyle::SP_TrashIcon);
    case 9: return standard(QStyle::SP_ArrowBack);
    case 10: return standard(QStyle::SP_ArrowForward);
    case 11: return standard(QStyle::SP_FileDialogContentsView);
    case 12: return badge("P", QColor(0x55, 0x60, 0x70));
    case 13: return glyph(true, QColor(0x2e, 0xa0, 0x43));
    case 14: return glyph(false, QColor(0xd0, 0x3b, 0x3b));
    case 15: return standard(QStyle::SP_BrowserStop);
    case 16: return standard(QStyle::SP_FileDialogDetailedView);
    case 17: return badge("B", QColor(0x3c, 0x78, 0xd8));
    case 18: return badge("B+", QColor(0x3c, 0x78, 0xd8));
    case 19: return badge("B-", QColor(0x3c, 0x78, 0xd8));
    case 20: return badge("D", QColor(0x8e, 0x6c, 0xc0));
    case 21: return standard(QStyle::SP_MediaSeekBackward);
    case 22: return standard(QStyle::SP_MediaSeekForward);
    case 23: return standard(QStyle::SP_BrowserReload);
    case 24: return standard(QStyle::SP_DirLinkIcon);
    case 25: return badge("\u25cf", QColor(0xc0, 0x39, 0x2b));
    case 26: return standard(QStyle::SP_FileDialogInfoView);
    case 27: return standard(QStyle::SP_DirHomeIcon);
    case 28: return standard(QStyle::SP_MessageBoxQuestion);
    case 29: return badge("A", QColor(0x2a, 0x9d, 0x8f));
    case 31: return badge("'", QColor(0x5f, 0x8d, 0x3f));
    case 32: return badge("''", QColor(0x9a, 0x8b, 0x3f));
    case 33: return standard(QStyle::SP_ArrowDown);
    case 35: return standard(QStyle::SP_MessageBoxInformation);
    case 36: return badge("?", QColor(0x8e, 0x6c, 0xc0));
    case 37: return badge("J", QColor(0xd9, 0x82, 0x2b));
    case 38: return standard(QStyle::SP_ArrowUp);
    case 39: return standard(QStyle::SP_DirOpenIcon);
    case 41: return standard(QStyle::SP_ArrowRight);
    case 44: return standard(QStyle::SP_DesktopIcon);
    default: return QIcon();
  }
}

QIcon explorerIcon(int number) {
  switch (number) {
    case 1: return badge("P", QColor(0x3c, 0x78, 0xd8));          // the project
    case 2: return standard(QStyle::SP_DirClosedIcon);           // a folder, closed
    case 3: return standard(QStyle::SP_DirOpenIcon);             // a folder, open
    case 4: return badge("C", QColor(0xd9, 0x82, 0x2b));          // class
    case 5: return badge("M", QColor(0x5f, 0x8d, 0x3f));          // module
    case 6: return badge("F", QColor(0x3c, 0x78, 0xd8));          // form
    case 7: return badge("I", QColor(0x8e, 0x6c, 0xc0));          // interface
    case 8: return badge("U", QColor(0x2a, 0x9d, 0x8f));          // user control
    case 9: return badge("A", QColor(0x2a, 0x7d, 0xb0));          // applet
    case 10: return standard(QStyle::SP_FileIcon);               // resource in the project folder
    case 11: return standard(QStyle::SP_MessageBoxWarning);      // resource whose file is gone
    case 12: return badge("M", QColor(0x3c, 0x78, 0xd8));         // MDI form
    case 13: return badge("c", QColor(0x3c, 0x78, 0xd8));         // MDI child
    case 14: return badge("D", QColor(0x3c, 0x78, 0xd8));         // dialog
    case 15: return badge("\u25a6", QColor(0x55, 0x60, 0x70));     // designer view
    case 16: return badge("{}", QColor(0x55, 0x60, 0x70));         // code view
    case 17: return badge("C", QColor(0x6b, 0x7b, 0x8c));          // copy file name
    case 18: return standard(QStyle::SP_DialogSaveButton);        // save file as
    case 19: return standard(QStyle::SP_FileDialogNewFolder);     // add
    case 20: return standard(QStyle::SP_TrashIcon);               // delete
    case 21: return standard(QStyle::SP_FileLinkIcon);            // add file
    case 22: return standard(QStyle::SP_FileLinkIcon);            // resource outside the project folder
    default: return QIcon();
  }
}

}  // namespace zantro::ide
