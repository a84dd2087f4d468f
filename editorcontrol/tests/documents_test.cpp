/*
 * Checks how the control keeps several named documents: adding, removing, renaming and switching
 * them, reading one that is not shown, and freeing their memory. Each test fills a control with
 * the documents it needs and compares names, indexes and text. Where events matter, an EventLog is
 * attached after the setup, so it holds only what the tested calls raise.
 */
#include "fixture.h"

#include <Qsci/qsciscintillabase.h>

#include <malloc.h>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

// C is current because it was added last. It has no following document, so B before it is shown.
TEST(Documents, removingTheCurrentLastDocumentShowsThePreviousAndRaisesOneChangeDocument) {
  auto s = shownControl();
  ASSERT_NE(s->addDocument("A"), 0);
  ASSERT_NE(s->addDocument("B"), 0);
  ASSERT_NE(s->addDocument("C"), 0);
  EventLog log(*s);
  EXPECT_TRUE(s->removeDocument("C"));
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
  EXPECT_EQ(log.only("ChangeDocument"), QStringList{"ChangeDocument B"});
}

// Removing A, the first document, shows the following one, B. Removing the last one left gives an
// empty name and an event without a name.
TEST(Documents, removalOrderFollowsTheDocumentedNeighbours) {
  auto s = shownControl();
  s->addDocument("A");
  s->addDocument("B");
  s->addDocument("C");
  s->setDocument("A");
  EventLog log(*s);
  s->removeDocument("A");
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
  s->removeDocument("C");  // not current: no event
  EXPECT_EQ(log.only("ChangeDocument"), QStringList{"ChangeDocument B"});
  s->removeDocument("B");
  EXPECT_EQ(s->getCurrentDocumentName(), "");
  EXPECT_EQ(log.only("ChangeDocument").last(), "ChangeDocument");
}

// The refused call returns 0 and does not switch to the existing A either.
TEST(Documents, addingAnExistingNameChangesNothing) {
  auto s = shownControl();
  s->addDocument("A");
  s->addDocument("B");
  EXPECT_EQ(s->addDocument("A"), 0);
  EXPECT_EQ(s->getCurrentDocumentName(), "B");
}

// Indexes start at 1, and 0 means there is no document. With three documents, next from C (3)
// gives 1 and previous from A (1) gives 3.
TEST(Documents, indexesWrapAndRenamingKeepsThePlace) {
  auto s = shownControl();
  EXPECT_EQ(s->getNextDocument(), 0);
  EXPECT_EQ(s->getPrevDocument(), 0);
  s->addDocument("A");
  s->addDocument("B");
  s->addDocument("C");
  EXPECT_EQ(s->getNextDocument(), 1);
  s->setDocument("A");
  EXPECT_EQ(s->getPrevDocument(), 3);
  EXPECT_FALSE(s->changeDocumentName("B", "C"));
  EXPECT_TRUE(s->changeDocumentName("B", "Renamed"));
  EXPECT_FALSE(s->isDocKey("B"));
  EXPECT_TRUE(s->isDocKey("Renamed"));
  s->setDocument("Renamed");
  EXPECT_EQ(s->getCurrentDocumentIndex(), 2);
}

TEST(Documents, textByReferenceTellsAMissingDocumentFromAnEmptyOne) {
  auto s = shownControl();
  s->addDocument("Empty");
  s->addDocument("Full");
  s->setText("Sub Main()");
  EventLog log(*s);
  // Qt compares a null and an empty QString as equal, so this checks for a value being present,
  // not for which of the two it is.
  EXPECT_EQ(s->getTextByRef("Empty"), std::optional<QString>(QString()));
  EXPECT_EQ(s->getTextByRef("Full"), std::optional<QString>("Sub Main()"));
  EXPECT_EQ(s->getTextByRef("Missing"), std::nullopt);
  EXPECT_EQ(s->getCurrentDocumentName(), "Full");
  EXPECT_TRUE(log.lines.isEmpty());
  // A document that is not shown is read without a visible switch: the view stays where it was.
  s->setSel(2, 3);
  // The selection runs from 2 to 5. The empty document has no such positions, so a switch that
  // lost the selection would show here.
  EXPECT_EQ(s->getTextByRef("Empty"), std::optional<QString>(QString()));
  EXPECT_EQ(s->getSelStart(), 2);
  EXPECT_EQ(s->getSelEnd(), 5);
}

TEST(Documents, eachDocumentKeepsItsOwnTextAndUndoHistory) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("alpha");
  s->addDocument("B");
  s->setText("beta");
  s->setDocument("A");
  EXPECT_EQ(s->getText(), "alpha");
  EXPECT_TRUE(s->canUndo());
  s->Undo();
  EXPECT_EQ(s->getText(), "");
  s->setDocument("B");
  EXPECT_EQ(s->getText(), "beta");
}

TEST(Documents, newDocumentsAreUtf8WithCrLfLineEnds) {
  auto s = shownControl();
  s->addDocument("A");
  EXPECT_EQ(s->SendMsg(QsciScintillaBase::SCI_GETCODEPAGE, 0, 0), 65001);
  EXPECT_EQ(s->SendMsg(QsciScintillaBase::SCI_GETEOLMODE, 0, 0), 0);
  s->setLocked(true);
  s->addDocument("B");
  // The lock of the control passes to a document added later, and setText then has no effect on
  // it.
  EXPECT_TRUE(s->getCurrentDocumentCls()->DocLocked);
  s->setText("ignored");
  EXPECT_EQ(s->getText(), "");
}

TEST(Documents, removedDocumentsAreFreedWhateverWasShownWhenTheyWereAdded) {
  auto s = shownControl();
  const QString text(200 * 1024, QLatin1Char('x'));
  // Counts the bytes in use from malloc, for the process and not just the control, so the limit
  // below needs some slack.
  auto heapInUse = [] { return mallinfo2().uordblks; };
  // One round first, so that caches of the component are warm.
  s->addDocument("warm");
  s->setText(text);
  s->removeDocument("warm");
  const size_t before = heapInUse();
  for (int round = 0; round < 30; ++round) {
    s->addDocument("A");
    s->setText(text);
    s->addDocument("B");  // added while A is shown
    // A is removed while B is shown, and B while it is shown itself, so both ways of removal run
    // in each round.
    s->removeDocument("A");
    s->removeDocument("B");
  }
  const size_t after = heapInUse();
  // One text of 204,800 bytes left behind per round would add up to 6,144,000 bytes after 30
  // rounds, well above the 2,097,152 allowed.
  EXPECT_LT(after, before + 2 * 1024 * 1024) << "grew by " << (after - before) << " bytes";
}
