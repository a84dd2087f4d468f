#include "fixture.h"

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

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
