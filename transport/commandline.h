#pragma once
// The one rule by which a parameter text becomes an argument vector, the way the Windows command line
// splits it for a program: blanks (spaces and tabs) separate arguments; a double quote starts or ends a
// quoted part in which blanks are kept; inside a quoted part "" gives one literal quote; 2n backslashes
// before a quote give n backslashes (and the quote groups), 2n+1 give n backslashes and a literal quote;
// backslashes anywhere else are kept as they are. An empty quoted part ("") is an empty argument.
#include <QString>
#include <QStringList>

namespace zantro {

// The arguments of a parameter text, in order; an empty or all-blank text gives none.
QStringList splitCommandLine(const QString& text);

}  // namespace zantro
