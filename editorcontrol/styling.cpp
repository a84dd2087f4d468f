// Styling modes, default colours and fonts, line numbers, keyword lists and the manual marks.

#include "editorcontrol/scin_p.h"

namespace zantro::editorcontrol {

namespace {

// One row of the colour tables below, so that a mode can send all its foreground colours in one
// loop.
struct StyleColour {
  int style;
  long colour;
};

}  // namespace

// Copies the default style over every other style, which drops the fonts, colours, bold and letter
// case set on them. A caller has to put the stored settings back afterwards.
void ScinPrivate::clearAllStyles() const { send(SCI_STYLECLEARALL, 0, 0); }

// Sends the stored fonts and colours through the public setters again, which only write the same
// values back into the fields. With withBasicMode the call goes on into setZantroMode, which
// clears the styles and comes back here with false, so the recursion ends after one level.
void ScinPrivate::reapplySettings(bool withBasicMode) {
  q.setFont(defaultFont, defaultFontSize, editorFont, editorFontSize);
  q.setDefaultColor(marginBackColor, marginForeColor, defaultBackColor, defaultForeColor, selBackColor,
                    selForeColor);
  // Colours hold blue in the high byte: 0x820C0C is a dark blue for keywords, 0x0040C0 (red C0,
  // green 40) an orange brown for labels, 0x008000 green for comments.
  if (withBasicMode) q.setZantroMode(0, 0x008000, 0, 0x820C0C, 0x0040C0, 0, 0, 0, 0);
}

// The values are kept as well as sent, because each change of mode clears the styles and needs
// them again.
void Scin::setFont(const QString &DefaultFont, int DefaultFontSize, const QString &EditorFont,
                   int EditorFontSize) {
  d->defaultFont = DefaultFont;
  d->defaultFontSize = DefaultFontSize;
  d->editorFont = EditorFont;
  d->editorFontSize = EditorFontSize;
  const QByteArray defaultName = DefaultFont.toUtf8(), editorName = EditorFont.toUtf8();
  // The component measures a tab in spaces of the default style: that style takes the editor's font, so
  // a tab is drawn as wide as the indent typed with the Tab key. The member list keeps the default font
  // (it is set on the list when it opens).
  for (int s = 0; s <= 127; ++s) {
    // Only the tooltip style takes the default font. STYLE_DEFAULT is 32 and so lies inside the
    // loop, where it gets the editor font.
    const bool isDefault = s == STYLE_TOOLTIP;
    d->sendBytes(SCI_STYLESETFONT, s, isDefault ? defaultName : editorName);
    d->send(SCI_STYLESETSIZE, s, isDefault ? DefaultFontSize : EditorFontSize);
  }
}

void Scin::setDefaultColor(long MarginBackColor, long MarginForeColor, long DefaultBackColor,
                           long DefaultForeColor, long SelBackColor, long SelForeColor) {
  d->marginBackColor = MarginBackColor;
  d->marginForeColor = MarginForeColor;
  d->defaultBackColor = DefaultBackColor;
  d->defaultForeColor = DefaultForeColor;
  d->selBackColor = SelBackColor;
  d->selForeColor = SelForeColor;
  d->send(SCI_STYLESETFORE, STYLE_LINENUMBER, MarginForeColor);
  d->send(SCI_STYLESETBACK, STYLE_DEFAULT, DefaultBackColor);
  // The 1 switches the given selection colour on; with 0 the component would ignore the colour
  // passed here.
  d->send(Sci::SCI_SETSELFORE, 1, SelForeColor);
  d->send(Sci::SCI_SETSELBACK, 1, SelBackColor);
  // A new background in STYLE_DEFAULT reaches other styles only through a clear, so the lexer
  // styles 0 to 30 are set one by one.
  for (int s = 0; s <= 30; ++s) d->send(SCI_STYLESETBACK, s, DefaultBackColor);
  // Indentation is typed as spaces. Tab characters already in a text are shown with stops one
  // indent step apart, since both widths are kIndentWidth.
  d->send(Sci::SCI_SETUSETABS, 0, 0);
  d->send(Sci::SCI_SETINDENT, kIndentWidth, 0);
  d->send(Sci::SCI_SETTABWIDTH, kIndentWidth, 0);
}

void Scin::setZantroMode(long DefaultColor, long CommentColor, long OperatorColor, long KeyWordColor,
                         long LabelColor, long ErrorColor, long NumberColor, long StringColor,
                         long IdentifierColor) {
  // The order matters: the clear would wipe anything set before it, so the stored settings and
  // then the mode's own colours follow. Passing false keeps reapplySettings from calling this
  // method again.
  d->clearAllStyles();
  d->reapplySettings(false);
  d->setLexer(Sci::SCLEX_VB);
  d->send(SCI_STYLESETFORE, STYLE_TOOLTIP, 0);
  // Nine colours serve sixteen styles: the four keyword lists share one, as do closed and unclosed
  // strings, and decimal and hex numbers. A style that is not listed keeps the foreground it got
  // from the clear.
  const StyleColour colours[] = {
      {SCE_B_DEFAULT, DefaultColor},  {SCE_B_IDENTIFIER, IdentifierColor}, {SCE_B_COMMENT, CommentColor},
      {SCE_B_PREPROCESSOR, DefaultColor}, {SCE_B_OPERATOR, OperatorColor}, {SCE_B_STRING, StringColor},
      {SCE_B_STRINGEOL, StringColor}, {SCE_B_KEYWORD, KeyWordColor},       {SCE_B_KEYWORD2, KeyWordColor},
      {SCE_B_KEYWORD3, KeyWordColor}, {SCE_B_KEYWORD4, KeyWordColor},      {SCE_B_ASM, DefaultColor},
      {SCE_B_LABEL, LabelColor},      {SCE_B_ERROR, ErrorColor},           {SCE_B_NUMBER, NumberColor},
      {SCE_B_HEXNUMBER, NumberColor},
  };
  for (const StyleColour &c : colours) d->send(SCI_STYLESETFORE, c.style, c.colour);
  // Keywords of the first list show with their first letter in upper case, whatever was typed.
  d->send(SCI_STYLESETCASE, SCE_B_KEYWORD, Sci::SC_CASE_CAMEL);
}

// Takes no colours from the caller, unlike the other two modes; only the fonts and the default
// colours follow the stored settings.
void Scin::setXMLMode() {
  d->clearAllStyles();
  d->reapplySettings(false);
  d->setLexer(Sci::SCLEX_XML);
  // Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  constexpr long red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00, magenta = 0xFF00FF;
  const StyleColour colours[] = {
      {SCE_H_DEFAULT, red},        {SCE_H_XMLSTART, blue},           {SCE_H_XMLEND, blue},
      {SCE_H_TAG, blue},           {SCE_H_TAGUNKNOWN, blue},         {SCE_H_ATTRIBUTE, green},
      {SCE_H_VALUE, blue},         {SCE_H_CDATA, blue},              {SCE_H_OTHER, blue},
      {SCE_H_NUMBER, magenta},     {SCE_H_ATTRIBUTEUNKNOWN, blue},   {SCE_H_DOUBLESTRING, blue},
      {SCE_H_SINGLESTRING, blue},  {SCE_H_COMMENT, blue},            {SCE_H_ENTITY, blue},
      {SCE_H_XCCOMMENT, blue},     {SCE_H_TAGEND, blue},
  };
  for (const StyleColour &c : colours) d->send(SCI_STYLESETFORE, c.style, c.colour);
}

void Scin::setCSSMode(long DefaultColor, long TagColor, long OperatorColor, long IDColor, long ClassColor,
                      long ValueColor, long CommentColor) {
  // Style numbers are shared between lexers. Without the clear, the camel case that setZantroMode
  // puts on style 3 (SCE_B_KEYWORD) would show on CSS pseudo-classes, which use number 3 too.
  d->clearAllStyles();
  d->reapplySettings(false);
  d->setLexer(Sci::SCLEX_CSS);
  d->send(SCI_STYLESETFORE, SCE_CSS_DEFAULT, DefaultColor);
  d->send(SCI_STYLESETBOLD, SCE_CSS_DEFAULT, 1);
  // Pseudo-classes, known or not, take the class colour, and unknown identifiers take the ID
  // colour.
  const StyleColour colours[] = {
      {SCE_CSS_TAG, TagColor},     {SCE_CSS_OPERATOR, OperatorColor},           {SCE_CSS_CLASS, ClassColor},
      {SCE_CSS_PSEUDOCLASS, ClassColor}, {SCE_CSS_UNKNOWN_PSEUDOCLASS, ClassColor}, {SCE_CSS_ID, IDColor},
      {SCE_CSS_UNKNOWN_IDENTIFIER, IDColor},
  };
  for (const StyleColour &c : colours) d->send(SCI_STYLESETFORE, c.style, c.colour);
  d->send(SCI_STYLESETBOLD, SCE_CSS_ID, 1);
  d->send(SCI_STYLESETBOLD, SCE_CSS_UNKNOWN_IDENTIFIER, 1);
  d->send(SCI_STYLESETFORE, SCE_CSS_VALUE, ValueColor);
  d->send(SCI_STYLESETBOLD, SCE_CSS_VALUE, 1);
  d->send(SCI_STYLESETFORE, SCE_CSS_COMMENT, CommentColor);
}

// No flag is kept: the width of margin 0 is the state, and zero means hidden.
bool Scin::LineNumberMargin() { return d->send(Sci::SCI_GETMARGINWIDTHN, 0, 0) != 0; }

void Scin::setLineNumberMargin(bool v) {
  if (!v) {
    d->send(Sci::SCI_SETMARGINWIDTHN, 0, 0);
    return;
  }
  // Clicks on the numbers send no margin notification.
  d->send(Sci::SCI_SETMARGINSENSITIVEN, 0, 0);
  d->send(Sci::SCI_SETMARGINWIDTHN, 0, 40);
  // Markers stay in the symbol margin; the line-number margin shows numbers only.
  d->send(Sci::SCI_SETMARGINMASKN, 0, 0);
  d->send(Sci::SCI_SETMARGINTYPEN, 0, 1);
}

// An id outside the keyword table is ignored without a report. Setting the same words twice raises
// the generation once, but the shown document gets its settings applied both times.
void Scin::setKeyWords(int id, const QString &Words) {
  if (id < 0 || id >= static_cast<int>(d->view.keywords.size())) return;
  const QByteArray words = Words.toUtf8();
  if (words != d->view.keywords[id]) {
    d->view.keywords[id] = words;
    ++d->view.generation;
  }
  // The keywords belong to each document: the shown one is restyled now, the others when shown.
  d->applyViewSettings(true);
}

// Marks length bytes from fromPos with indicator 0, which is drawn over the text and leaves the
// lexer's colours alone.
void Scin::setStyle(int fromPos, int length) {
  // Filling and clearing act on whichever indicator was selected last, so the selection has to
  // come first.
  d->send(Sci::SCI_SETINDICATORCURRENT, 0);
  d->send(Sci::SCI_INDICATORFILLRANGE, fromPos, length);
  setStyled(true);
}

// Removes indicator 0 from the whole text; marks made with other indicators stay.
void Scin::clearDocumentStyle() {
  d->send(Sci::SCI_SETINDICATORCURRENT, 0);
  d->send(Sci::SCI_INDICATORCLEARRANGE, 0, d->textLength());
}

}  // namespace zantro::editorcontrol
