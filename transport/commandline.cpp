/*
 * Splits in one left-to-right pass. A run of backslashes is taken whole, because its meaning
 * depends on the character after it, while quotes only switch whether blanks end an argument.
 */
#include "transport/commandline.h"

namespace zantro {

QStringList splitCommandLine(const QString& text) {
  QStringList args;
  QString current;
  bool inArgument = false;  // something (even an empty quoted part) belongs to the current argument
  bool quoted = false;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == u'\\') {
      qsizetype slashes = 0;
      while (i < n && text[i] == u'\\') {
        ++slashes;
        ++i;
      }
      inArgument = true;
      if (i < n && text[i] == u'"') {
        current.append(QString(slashes / 2, u'\\'));
        // Three backslashes before a quote: 3 / 2 appends one, and the odd one makes the quote
        // literal, so it is consumed here and does not toggle quoted.
        if (slashes % 2 == 1) {
          current.append(u'"');
          ++i;
        }
        // An even count leaves the quote to the grouping rule below.
      } else {
        current.append(QString(slashes, u'\\'));
      }
      continue;
    }
    if (c == u'"') {
      inArgument = true;
      // Only inside a quoted part: "a""b" gives a"b, and the part stays open after the pair.
      if (quoted && i + 1 < n && text[i + 1] == u'"') {
        current.append(u'"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    if (!quoted && (c == u' ' || c == u'\t')) {
      if (inArgument) {
        args.append(current);
        current.clear();
        inArgument = false;
      }
      ++i;
      continue;
    }
    current.append(c);
    inArgument = true;
    ++i;
  }
  if (inArgument) args.append(current);
  return args;
}

}  // namespace zantro
