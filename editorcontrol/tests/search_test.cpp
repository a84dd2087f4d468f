/*
 * Checks searching, replacing and hit lists over a selection, one document or all documents.
 * SearchTxt returns the position of a hit, the number of replacements for a replace-all, or -1 if
 * nothing was found. The control remembers the last hit and where a search began, so the order of
 * calls within a test matters: a replace or an "again" search depends on the call before it. Most
 * tests go through the two helpers below; those over several documents call the control directly.
 */
#include "fixture.h"

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

namespace {

// One search step with the arguments the find dialog passes.
int search(Scin &s, const QString &text, int posType, int action, int order, const QString &replacement = {},
           int flags = SEARCHTYPE_PLAIN) {
  // SearchTxt changes the order it is given, but here that reaches only the local copy, so callers
  // pass the "again" order themselves.
  return s.SearchTxt(text, replacement, posType, 0, 0, flags, action, order);
}

// Leaves the caret at 0 with nothing selected, which is where the searches start unless a test
// moves it.
std::unique_ptr<Scin> documentWith(const QString &text) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(text);
  s->setSel(0, 0);
  return s;
}

}  // namespace

TEST(Search, replaceAllCountsEveryHitAndNeverFindsItsOwnReplacement) {
  struct Case {
    const char *text, *find, *replacement;
    int posType, order, count;
    const char *result;
  };
  // The search must go on right behind each replacement. In "aXa" the first "a" becomes "aa" and
  // the search resumes at 2, so the new text is not hit again. In "abab" the text shrinks to "bab"
  // and the next hit is at 1; resuming at the old end, 2, would miss it. No hit gives -1, not 0.
  const Case cases[] = {
      {"aXa", "a", "aa", SEARCHPOS_DOCUMENT, SEARCHORDER_INTARGET, 2, "aaXaa"},
      {"aXa", "a", "aa", SEARCHPOS_DOCUMENT, SEARCHORDER_DOWN, 2, "aaXaa"},
      {"abab", "ab", "b", SEARCHPOS_DOCUMENT, SEARCHORDER_INTARGET, 2, "bb"},
      {"Sub sub SUB", "sub", "Function", SEARCHPOS_DOCUMENT, SEARCHORDER_INTARGET, 3, "Function Function Function"},
      {"xyz", "a", "b", SEARCHPOS_DOCUMENT, SEARCHORDER_INTARGET, -1, "xyz"},
  };
  for (const Case &c : cases) {
    auto s = documentWith(c.text);
    EXPECT_EQ(search(*s, c.find, c.posType, SEARCHACTION_REPLACEALL, c.order, c.replacement), c.count) << c.text;
    EXPECT_EQ(s->getText(), c.result) << c.text;
  }
}

TEST(Search, replaceAllInTheSelectionLeavesTheTextAfterItAlone) {
  auto s = documentWith("a a a|a a a");
  s->setSel(0, 5);
  // The end of the range has to grow with the text: after two replacements the third "a" stands at
  // 6, beyond the original end 5, and must still be replaced, while those behind the bar must not.
  EXPECT_EQ(search(*s, "a", SEARCHPOS_SELECTION, SEARCHACTION_REPLACEALL, SEARCHORDER_INTARGET, "aa"), 3);
  EXPECT_EQ(s->getText(), "aa aa aa|a a a");
  // The same with a forward search order: a first hit behind the selection is no hit.
  s->setText("b|a");
  s->setSel(0, 1);
  EXPECT_EQ(search(*s, "a", SEARCHPOS_SELECTION, SEARCHACTION_REPLACEALL, SEARCHORDER_DOWN, "c"), -1);
  EXPECT_EQ(s->getText(), "b|a");
}

TEST(Search, replaceReplacesOnlyTheHitTheLastSearchSelected) {
  auto s = documentWith("one two one");
  // A selection that is not the last hit is not replaced; the next hit is selected instead.
  s->setSel(4, 3);
  EXPECT_EQ(search(*s, "one", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACE, SEARCHORDER_DOWN, "1"), 8);
  EXPECT_EQ(s->getText(), "one two one");
  EXPECT_EQ(s->getSelStart(), 8);
  EXPECT_EQ(s->getSelEnd(), 11);
  // Now the selection is the hit of the previous call, so it is replaced. The result is the place
  // of the replacement, 8, although another "one" remains at 0.
  EXPECT_EQ(search(*s, "one", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACE, SEARCHORDER_DOWN, "1"), 8);
  EXPECT_EQ(s->getText(), "one two 1");
  // The selection moved by hand: it is the same place but no longer the hit's text.
  s->setText("abc abc");
  s->setSel(0, 0);
  EXPECT_EQ(search(*s, "abc", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWN), 0);
  // Starts where the hit starts but covers only "ab", so nothing is replaced and the search moves
  // on to the hit at 4.
  s->setSel(0, 2);
  EXPECT_EQ(search(*s, "abc", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACE, SEARCHORDER_DOWN, "x"), 4);
  EXPECT_EQ(s->getText(), "abc abc");
}

TEST(Search, replaceAfterASearchThatFoundNothingChangesNothing) {
  auto s = documentWith("abc");
  EXPECT_EQ(search(*s, "zzz", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWN), -1);
  EXPECT_EQ(search(*s, "zzz", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACE, SEARCHORDER_DOWN, "y"), -1);
  EXPECT_EQ(s->getText(), "abc");
}

TEST(Search, findWrapsOnceAndStopsBackAtItsStart) {
  auto s = documentWith("hit ... end");
  s->setSel(8, 0);
  EXPECT_EQ(search(*s, "hit", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWN), 0);
  EXPECT_EQ(s->getSelStart(), 0);
  EXPECT_EQ(s->getSelEnd(), 3);
  s->setSel(1, 1);  // the caller moved the selection; the continued search ends here
  // The round began at 8 and has already wrapped. No other hit lies between the selection and 8,
  // so the result is -1 instead of the hit at 0 again, and the selection stays as it was.
  EXPECT_EQ(search(*s, "hit", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWNAGAIN), -1);
  EXPECT_EQ(s->getSelStart(), 1);
  EXPECT_EQ(s->getSelEnd(), 2);
}

TEST(Search, newSearchesFindAHitRightAtTheCaret) {
  auto s = documentWith("Sub Main\r\nEnd Sub");
  EXPECT_EQ(search(*s, "Sub", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWN), 0);
  // Continuing must step past the hit just selected, or it would return 0 for ever.
  EXPECT_EQ(search(*s, "Sub", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWNAGAIN), 14);
  s->setSel(3, 0);
  EXPECT_EQ(search(*s, "Sub", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_UP), 0);
}

TEST(Search, anEmptySearchTextFindsNothingAndLeavesTheCaretAtTheStart) {
  auto s = documentWith("abc");
  s->setSel(2, 0);
  EXPECT_EQ(search(*s, "", SEARCHPOS_DOCUMENT, SEARCHACTION_SELECT, SEARCHORDER_DOWN), -1);
  EXPECT_EQ(s->getCurrentPos(), 0);
}

TEST(Search, wholeWordAndMatchCaseFlagsReachTheComponent) {
  auto s = documentWith("Dim dimension, DIM");
  // With both flags nothing matches: the only lower-case "dim" is the beginning of "dimension".
  // Without the case flag "Dim" and "DIM" count, which makes two.
  EXPECT_EQ(search(*s, "dim", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACEALL, SEARCHORDER_INTARGET, "x",
                   SEARCHTYPE_WHOLEWORD | SEARCHTYPE_MATCHCASE), -1);
  EXPECT_EQ(search(*s, "dim", SEARCHPOS_DOCUMENT, SEARCHACTION_REPLACEALL, SEARCHORDER_INTARGET, "x",
                   SEARCHTYPE_WHOLEWORD), 2);
  EXPECT_EQ(s->getText(), "x dimension, x");
}

TEST(Search, theListHoldsEveryHitOfEveryDocumentAndRestoresTheView) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("key one\r\nkey two");
  s->addDocument("B");
  s->setText("none here");
  s->addDocument("C");
  s->setText("a key\r\n");
  s->setDocument("B");
  s->setSel(2, 3);
  // Connected after the setup, so the log holds only what the listing itself raises; its visits to
  // other documents must stay silent.
  EventLog log(*s);
  int order = SEARCHORDER_DOWN;
  const QList<SearchHit> hits =
      s->SearchTxtToList("key", "", SEARCHPOS_ALLDOCUMENTS, 0, 0, SEARCHTYPE_PLAIN, SEARCHACTION_NONE, order);
  QStringList found;
  for (const SearchHit &h : hits)
    found << QStringLiteral("%1:%2:%3:%4:%5").arg(h.DocumentName).arg(h.LineNumber).arg(h.Position).arg(h.Column)
                 .arg(h.LineText.trimmed());
  // Each entry is document, line, position, column and text, with numbers from 0. The walk starts
  // in the current document B, which has no hit, goes on to C and wraps to A. "key one" and its
  // line end take 9 characters, hence position 9.
  EXPECT_EQ(found, (QStringList{"C:0:2:2:a key", "A:0:0:0:key one", "A:1:9:0:key two"}));
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
  EXPECT_EQ(s->getSelStart(), 2);
  EXPECT_EQ(s->getSelEnd(), 5);
  EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(",").toStdString();

  int none = 7;
  EXPECT_TRUE(s->SearchTxtToList("zzz", "", SEARCHPOS_DOCUMENT, 0, 0, 0, 0, none).isEmpty());
  // The order is set even when nothing is found.
  EXPECT_EQ(none, SEARCHORDER_DOWN);
}

TEST(Search, findInAllDocumentsMovesToTheDocumentOfTheHitAndTurnsTheOrderIntoAgain) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("start");
  s->addDocument("B");
  s->setText("the target");
  s->setDocument("A");
  s->setSel(0, 0);
  int order = SEARCHORDER_DOWN;
  EXPECT_EQ(s->SearchTxt("target", "", SEARCHPOS_ALLDOCUMENTS, 0, 0, 0, SEARCHACTION_SELECT, order), 4);
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
  EXPECT_EQ(order, SEARCHORDER_DOWNAGAIN);
  // The only hit is already selected, so a further round through both documents ends with -1.
  EXPECT_EQ(s->SearchTxt("target", "", SEARCHPOS_ALLDOCUMENTS, 0, 0, 0, SEARCHACTION_SELECT, order), -1);
}

TEST(Search, replaceAllInAllDocumentsMakesOnePassAndEndsInTheStartDocument) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("x");
  s->addDocument("B");
  s->setText("x x");
  s->addDocument("C");
  s->setText("y x");
  s->setDocument("B");
  s->setSel(0, 0);
  int order = SEARCHORDER_INTARGET;
  // Two hits in B, one in C and one in A make 4. The replacement contains the search text, so
  // visiting a document twice would raise the count and double its text again.
  EXPECT_EQ(s->SearchTxt("x", "xx", SEARCHPOS_ALLDOCUMENTS, 0, 0, 0, SEARCHACTION_REPLACEALL, order), 4);
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
  EXPECT_EQ(s->getTextByRef("A"), std::optional<QString>("xx"));
  EXPECT_EQ(s->getTextByRef("B"), std::optional<QString>("xx xx"));
  EXPECT_EQ(s->getTextByRef("C"), std::optional<QString>("y xx"));
}
