/*
 * Checks how source files and the project that holds them behave, through their public calls and
 * the bytes left on disk. The usual path builds a file in memory or writes XML under dir, loads
 * it, changes it, then compares getters, the XML document or the saved file. Saving writes nothing
 * while the change flag is false, so tests that assign Source raise the flag before they save.
 * Tests on a whole project look files up by name or internal name and check that its file elements
 * follow renames and removals. HashedIndex and the name rules are tested alone, without the
 * fixture.
 */
#include "foundation/strings.h"
#include "project/safe_names.h"
#include "project_test_support.h"

namespace zantro::testing {
namespace {

TEST_F(ProjectTest, newSourceFileHoldsAnEmptyCdataAndFiveProperties) {
  jSourceFile file;
  pugi::xml_node root = file.XMLMem();
  ASSERT_TRUE(root.child("Source"));
  // The CDATA node has to exist even while there is no text, so a new file already has the shape a
  // saved one has.
  EXPECT_EQ(root.child("Source").first_child().type(), pugi::node_cdata);
  jPropHandler& props = file.getProperties();
  ASSERT_EQ(props.getCount(), 5);
  EXPECT_EQ(props.Value("(SuperClass)"), "java/lang/Object");
  EXPECT_EQ(props.Value("(Type)"), "Module");
  EXPECT_EQ(props.Value("(Access)"), "Public");
  EXPECT_EQ(props.Value("(Namespace)"), "");
}

TEST_F(ProjectTest, sourceTextWithACdataTerminatorReadsBackUnchanged) {
  jSourceFile file;
  file.setName("Module1");
  // A CDATA section ends at the first "]]>", so text holding that sequence has to be split over
  // several sections. The line ends at both edges show that nothing is trimmed on the way out or
  // back in.
  file.Source = "\r\nx = \"]]>\" & \"]]]]>\"\r\n";
  file.setInternalChanged(true);
  ASSERT_TRUE(file.save(dir));
  std::string bytes = readFile(dir + "Module1.jsrc");
  int sections = 0;
  // Counts section openings, resuming one character past the last hit. The text holds the
  // terminator twice, once inside "]]]]>", and one split for each gives 2 + 1 = 3 sections.
  for (std::size_t at = bytes.find("<![CDATA["); at != std::string::npos; at = bytes.find("<![CDATA[", at + 1)) {
    ++sections;
  }
  EXPECT_EQ(sections, 3);
  jSourceFile again;
  ASSERT_TRUE(again.load(dir + "Module1.jsrc"));
  EXPECT_EQ(again.Source, file.Source);
  EXPECT_EQ(again.Name(), "Module1");
}

TEST_F(ProjectTest, savingAFileWithoutSourceElementCreatesIt) {
  writeFile(dir + "in/Module1.jsrc",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Param Name=\"(Name)\" Value=\"Module1\"/>"
            "</SourceFile>");
  jSourceFile file;
  ASSERT_TRUE(file.load(dir + "in/Module1.jsrc"));
  // A missing Source element is no load error; it reads as empty text.
  EXPECT_EQ(file.Source, "");
  file.Source = "a\r\nb";
  file.setInternalChanged(true);
  ASSERT_TRUE(file.save(dir));
  // The stored document begins with a Param, so this shows that the new element is put in front of
  // the parameters rather than appended after them.
  EXPECT_EQ(xpath(dir + "Module1.jsrc", "name(/SourceFile/*[1])"), "Source");
  jSourceFile again;
  ASSERT_TRUE(again.load(dir + "Module1.jsrc"));
  EXPECT_EQ(again.Source, "a\r\nb");
}

TEST_F(ProjectTest, loadingTurnsBareLineFeedsIntoCrLfOnlyWhenNoCrLfIsThere) {
  struct Case {
    const char* stored;
    const char* loaded;
  } cases[] = {{"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb\nc", "a\r\nb\nc"}, {"", ""}};
  // The first text has no CR LF, so both of its line feeds are converted. The second already has
  // one after "a", so the bare line feed after "b" stays as it is. Empty text stays empty.
  for (const Case& c : cases) {
    writeFile(dir + "M.jsrc", std::string("<SourceFile><Source><![CDATA[") + c.stored +
                                  "]]></Source><Param Name=\"(Name)\" Value=\"M\"/></SourceFile>");
    jSourceFile file;
    ASSERT_TRUE(file.load(dir + "M.jsrc"));
    EXPECT_EQ(file.Source, c.loaded) << c.stored;
  }
}

TEST_F(ProjectTest, sourceFilesNamingAPathAreRefused) {
  const char* names[] = {"../x", "a/b", "1Form", "x y", ""};
  for (const char* name : names) {
    // The namespace is a valid one here, so a refusal can come from the name alone.
    writeFile(dir + "M.jsrc", std::string("<SourceFile><Source/><Param Name=\"(Name)\" Value=\"") + name +
                                  "\"/><Param Name=\"(NameSpace)\" Value=\"ok.pkg\"/></SourceFile>");
    jSourceFile file;
    std::string error;
    bool loaded = file.load(dir + "M.jsrc", &error);
    // The comparison is true just for the empty name, which is the one entry that must load. The
    // others fail on a path separator, a leading digit or a space.
    EXPECT_EQ(loaded, *name == '\0') << name << ": " << error;
  }
  // Now the namespace is the bad value and no name is given at all.
  writeFile(dir + "M.jsrc", "<SourceFile><Param Name=\"(NameSpace)\" Value=\"../../etc\"/></SourceFile>");
  jSourceFile file;
  EXPECT_FALSE(file.load(dir + "M.jsrc"));

  // A name set later is checked by the property rules and again when the file is written.
  jSourceFile named;
  named.setName("Good");
  named.setName("../evil");
  // A refused name leaves the earlier one in place, so callers have to read Name() back to learn
  // whether the change was taken.
  EXPECT_EQ(named.Name(), "Good");
}

TEST_F(ProjectTest, renamingAFileKeepsItsElementAndKeyInStep) {
  jProject* project = getProject();
  auto form = project->createForm();
  auto other = project->createForm();
  ASSERT_EQ(form->Name(), "Form1");
  form->setName("Main");
  // Lookup ignores letter case, and the key has to move with the name: the new name finds the form
  // and the old one finds nothing.
  EXPECT_EQ(project->getSourceFile("main"), form.get());
  EXPECT_EQ(project->getSourceFile("Form1"), nullptr);
  // Exactly one element under the new file name means the existing element was updated, with no
  // second one added.
  EXPECT_EQ(fileElementCount(project, "Main.jsrc"), 1);
  form->setName("Form2");  // taken by the other file
  EXPECT_EQ(form->Name(), "Main");
  // The other form is still reachable under the name that was refused, and a package prefix before
  // the slash does not hinder the lookup.
  EXPECT_EQ(project->getSourceFile("pkg/Form2"), other.get());
}

TEST_F(ProjectTest, internalNamesStayUniqueSoRemovingOneFileKeepsTheOther) {
  jProject* project = getProject();
  // With false as the last argument numbering starts at once, so these two become Module1 and
  // Module2.
  auto a = project->createModule("", "Module", false);
  auto b = project->createModule("", "Module", false);
  EXPECT_NE(a->NameInternal(), b->NameInternal());
  // Files made outside a project must also get distinct internal names, since they may be added to
  // one later.
  jSourceFile first;
  jSourceFile second;
  EXPECT_NE(first.NameInternal(), second.NameInternal());
  // The shared pointer a keeps the object alive after the project lets go of it.
  project->removeSourceFile(a.get());
  ASSERT_EQ(project->getSourceFileCount(), 1);
  // Positions count from 1, and the remaining file moves up into the first one.
  EXPECT_EQ(project->getSourceFileIDX(1), b.get());
  EXPECT_EQ(fileElementCount(project, "Module1.jsrc"), 0);
  EXPECT_EQ(fileElementCount(project, "Module2.jsrc"), 1);
}

// Past a few hundred files most of them are found through the sorted part of the index, the newest ones
// through its tail: every one is found under any letter case, by its internal name, and not after it left.
TEST_F(ProjectTest, sourceFilesAreFoundByNameWithoutCaseAndByInternalNameAmongMany) {
  jProject* project = getProject();
  // Holding shared pointers keeps removed files alive, so their addresses stay valid and cannot be
  // reused by another file during the comparisons.
  std::vector<std::shared_ptr<jSourceFile>> files;
  // Numbering starts at 1, so files[i] is named Module(i + 1); files[149], for example, is
  // Module150.
  for (int i = 0; i < 300; ++i) files.push_back(project->createModule("", "Module", false));
  struct Case {
    int file;
    std::string asked;
  };
  for (const Case& c : {Case{0, "module1"}, Case{0, "MODULE1"}, Case{149, "mOdUlE150"}, Case{299, "Module300"}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(project->getSourceFile(c.asked), files[c.file].get());
    EXPECT_EQ(project->getSourceFile("pkg/" + c.asked), files[c.file].get());
  }
  // Module0 and Module301 lie just outside the range in use. The trailing space and the missing
  // letter show that names are neither trimmed nor matched in part.
  for (const char* absent : {"Module301", "Module0", "Module1 ", "Modul1", ""}) EXPECT_EQ(project->getSourceFile(absent), nullptr);
  for (const auto& file : files) EXPECT_EQ(project->getSourceFileByNameInternal(file->NameInternal()), file.get());
  // Unlike names, internal names are compared with their letter case.
  EXPECT_EQ(project->getSourceFileByNameInternal(toUpper(files[5]->NameInternal())), nullptr);
  // A name that differs only in case is taken.
  files[6]->setName("MODULE8");
  // files[6] was created as Module7 and files[7] as Module8, so the rename collides and both keep
  // their names.
  EXPECT_EQ(files[6]->Name(), "Module7");
  EXPECT_EQ(project->getSourceFile("module8"), files[7].get());
  // Removed files are no longer found, the others still are; a renamed file is found under its new name.
  std::string gone = files[100]->NameInternal();
  // The internal name was copied beforehand, so it can still be asked for once the file has left.
  // One removal is from the middle and one is the newest file, which covers both parts of the
  // index.
  project->removeSourceFile(files[100].get());
  project->removeSourceFile(files[299].get());
  EXPECT_EQ(project->getSourceFile("Module101"), nullptr);
  EXPECT_EQ(project->getSourceFile("Module300"), nullptr);
  EXPECT_EQ(project->getSourceFileByNameInternal(gone), nullptr);
  EXPECT_EQ(project->getSourceFile("Module102"), files[101].get());
  files[10]->setName("Renamed");
  EXPECT_EQ(project->getSourceFile("renamed"), files[10].get());
  EXPECT_EQ(project->getSourceFile("Module11"), nullptr);
  // 300 files less the two removed; the rename does not alter the count.
  EXPECT_EQ(project->getSourceFileCount(), 298);
}

// Items of one hash are met in the order added, whether they lie in the sorted part or in the tail.
TEST(HashedIndexTest, itemsOfOneHashAreMetInTheOrderAddedAcrossMerges) {
  HashedIndex<int> index;
  // Sized once up front, because the index is given addresses into this vector and a reallocation
  // would leave them dangling.
  std::vector<int> items(1000);
  for (int i = 0; i < 1000; ++i) {
    items[i] = i;
    index.add(static_cast<uint32_t>(i % 7), &items[i]);
  }
  for (uint32_t hash = 0; hash < 7; ++hash) {
    std::vector<int> met;
    bool any = false;
    // The callback decides when the search ends: false moves on to the next item of that hash,
    // true makes the current item the result. Returning false throughout therefore visits them
    // all.
    index.find(hash, [&met](int* item) { met.push_back(*item); return false; }, &any);
    EXPECT_TRUE(any);
    // 1000 = 142 * 7 + 6, so hashes 0 to 5 have 143 items and hash 6 has 142.
    ASSERT_EQ(met.size(), hash < 1000 % 7 ? 143u : 142u);
    EXPECT_TRUE(std::is_sorted(met.begin(), met.end()));
    EXPECT_EQ(met.front(), static_cast<int>(hash));
  }
  // Starts as true so that the check below proves find writes the flag even when the hash has no
  // items.
  bool any = true;
  EXPECT_EQ(index.find(7, [](int*) { return true; }, &any), nullptr);
  EXPECT_FALSE(any);
  // Hash 3 holds 3, 10, 17 and so on. 500 is among them but is not greater than 500, so the first
  // accepted item is 507.
  EXPECT_EQ(*index.find(3, [](int* item) { return *item > 500; }), 507);
  // The second argument tells whether letter case is ignored. Names that differ in case must share
  // a hash when it is true, or the lookup by name would miss them.
  EXPECT_EQ(projectKeyHash("Module1", true), projectKeyHash("mODULE1", true));
  EXPECT_NE(projectKeyHash("Module1", false), projectKeyHash("mODULE1", false));
  index.clear();
  EXPECT_EQ(index.find(3, [](int*) { return true; }), nullptr);
}

TEST_F(ProjectTest, typeWordsAndWindowTypes) {
  jSourceFile file;
  file.setTyp(GUIClassFile);
  EXPECT_EQ(file.SuperClass(), "VB/Form");
  // A form's super class is fixed by its type, so the property is locked against editing.
  EXPECT_FALSE(file.getProperties().ValueObj("(SuperClass)")->bCanEdit);
  EXPECT_EQ(file.LastViewMode, EDITMODE_OBJECTS);
  file.setTyp(ClassFile);
  // Changing back to a plain class leaves the super class as the form type set it; the view mode
  // does follow the type.
  EXPECT_EQ(file.SuperClass(), "VB/Form");
  EXPECT_EQ(file.LastViewMode, EDITMODE_TEXT);
  // Type words are matched without regard to case. In the other direction, a number that is no
  // type gives an empty string.
  EXPECT_EQ(jSourceFile::getSourceFileTypesByString("module"), ClassFile);
  EXPECT_EQ(jSourceFile::getSourceFileTypesByString("Usercontrol"), GUIClassFileComponent);
  EXPECT_EQ(jSourceFile::getSourceFileTypeStringByType(9), "");
}

TEST_F(ProjectTest, packageNamesBecomeSlashPaths) {
  struct Case {
    const char* stored;
    const char* package;
  } cases[] = {{"", ""}, {"a.b", "a/b/"}, {"a\\b/", "a/b/"}, {"com\\my app", "com/myapp/"}, {"x#y", "x/y/"}};
  // Dots, backslashes and the # sign turn into slashes and spaces are dropped, so com\my app
  // becomes com/myapp/. A non-empty result ends in one slash, which is not doubled when the stored
  // value already has it; an empty value stays empty.
  for (const Case& c : cases) {
    jSourceFile file;
    file.getProperties().ValueObj("(NameSpace)")->setValue(c.stored);
    EXPECT_EQ(file.PackageName(), c.package) << c.stored;
  }
}

TEST_F(ProjectTest, formsGetTheirDefaultSizeWhenItIsZero) {
  jSourceFile file;
  file.setTyp(GUIClassFile);
  pugi::xml_node width = file.XMLMem().append_child("Param");
  width.append_attribute("Name") = "Width";
  // Three zeros still count as zero, so a comparison with the text "0" would not be enough.
  width.append_attribute("Value") = "000";
  pugi::xml_node height = file.XMLMem().append_child("Param");
  height.append_attribute("Name") = "Height";
  height.append_attribute("Value") = "10";
  file.finalSourceFile();
  // The pugi handles refer to nodes inside the file's document, so they show what finalSourceFile
  // changed in place. Height is not zero and keeps its value.
  EXPECT_STREQ(width.attribute("Value").value(), "400");
  EXPECT_STREQ(height.attribute("Value").value(), "10");
  // Filling in the default size is not an edit, so the file does not ask to be saved.
  EXPECT_FALSE(file.InternalChanged());
}

TEST_F(ProjectTest, unchangedFileIsNotWritten) {
  jSourceFile file;
  file.setName("Quiet");
  // Cleared after the name is set, so that save finds nothing to do whatever setName did to the
  // flag.
  file.setInternalChanged(false);
  // Having nothing to write counts as success.
  EXPECT_TRUE(file.save(dir));
  EXPECT_FALSE(std::filesystem::exists(dir + "Quiet.jsrc"));
}

TEST_F(ProjectTest, breakpointHandlesAreKeptOnceEach) {
  jSourceFile file;
  file.setBreakpoint(7, true);
  file.setBreakpoint(7, true);
  file.setBreakpoint(9, true);
  file.setBreakpoint(7, false);
  file.setBreakpoint(42, false);
  // Setting 7 twice keeps it once, so one removal is enough to drop it. Removing 42, which was
  // never set, changes nothing, and 9 is left.
  EXPECT_EQ(file.getBreakpoints().size(), 1u);
  EXPECT_EQ(file.getMarkerFromLine(123), 0);
}

TEST(SafeNames, identifiersNamespacesAndPlainFileNames) {
  EXPECT_TRUE(isValidIdentifier("Module_1"));
  EXPECT_TRUE(isValidIdentifier("_x"));
  EXPECT_FALSE(isValidIdentifier("1x"));
  EXPECT_FALSE(isValidIdentifier("a.b"));
  // One character over the limit is refused even though every character is allowed.
  EXPECT_FALSE(isValidIdentifier(std::string(kMaxNameLength + 1, 'a')));
  EXPECT_TRUE(isValidNamespace(""));
  // A trailing slash is accepted, but the empty part between two dots in the next check is not.
  EXPECT_TRUE(isValidNamespace("com.my.app/"));
  EXPECT_FALSE(isValidNamespace("a..b"));
  EXPECT_FALSE(isValidNamespace("../x"));
  EXPECT_TRUE(isPlainFileName("my-logo.png"));
  EXPECT_FALSE(isPlainFileName(".."));
  EXPECT_FALSE(isPlainFileName("a/b"));
  EXPECT_FALSE(isPlainFileName("a\\b"));
  // There is no separator here, but on Windows a letter and colon name a drive, so the colon is
  // refused too.
  EXPECT_FALSE(isPlainFileName("C:x"));
  // The extension is matched without regard to case.
  EXPECT_TRUE(isValidSourceFileName("Form1.JSRC"));
  EXPECT_FALSE(isValidSourceFileName("../Form1.jsrc"));
}

}  // namespace
}  // namespace zantro::testing

namespace zantro::testing {
namespace {

TEST_F(ProjectTest, renamingAUserControlRenamesItsUsesInEveryForm) {
  jProject* project = getProject();
  auto control = project->createComponent();
  auto form = project->createForm();
  // The control is placed inside a frame, so the rename has to search nested objects and not just
  // the top level of the form.
  pugi::xml_node frame = form->XMLMem().append_child("Object");
  frame.append_attribute("Type") = "VB/Frame";
  pugi::xml_node inner = frame.append_child("Object");
  inner.append_attribute("Type") = "Usercontrol1";
  form->finalSourceFile();
  // Makes sure the flag seen at the end comes from the rename and not from the setup.
  ASSERT_FALSE(form->InternalChanged());

  control->setName("Gauge");
  EXPECT_STREQ(inner.attribute("Type").value(), "Gauge");
  EXPECT_STREQ(frame.attribute("Type").value(), "VB/Frame");
  // The form's document was altered, so it must be flagged; otherwise save would skip it and the
  // file on disk would keep the old type name.
  EXPECT_TRUE(form->InternalChanged());
}

TEST_F(ProjectTest, anOutsideFileTakesTheFirstFreeName) {
  jProject* project = getProject();
  // With true as the last argument the first module gets the bare name, so Module and Module2 are
  // taken before the outside file arrives.
  project->createModule("", "Module", true);
  project->createModule("", "Module", true);
  writeFile(dir + "elsewhere/Module.jsrc",
            "<SourceFile><Source/><Param Name=\"(Name)\" Value=\"Module\"/></SourceFile>");
  ASSERT_TRUE(project->addSourceFileByPath(dir + "elsewhere/Module.jsrc", false, true));
  // The stored name Module is taken and so is Module2, which makes 3 the first free number.
  EXPECT_EQ(project->getSourceFileIDX(3)->Name(), "Module3");
  EXPECT_EQ(fileElementCount(project, "Module3.jsrc"), 1);
}

// Stands in for the compiler's side of a source file. It reports that a class exists and records
// what the file sets in plain members the test can read; it starts as compiled, so a reset is
// visible.
class FakeLink : public SourceCompileLink {
 public:
  bool hasClass() const override { return true; }
  bool classCompiled() const override { return compiled; }
  void setClassNotInCache(bool value) override { notInCache = value; }
  void setClassCompiled(bool value) override { compiled = value; }
  bool compiled = true;
  bool notInCache = false;
};

TEST_F(ProjectTest, anEditMarksTheCompiledClassForRecompiling) {
  // Set before getProject so that the project is created with a tree to fill.
  window.withTree = true;
  jProject* project = getProject();
  project->createConsole();  // a loaded project refreshes its tree on changes
  jSourceFile* module = project->getSourceFile("Module1");
  FakeLink link;
  module->Handler = &link;
  // The file and the project both start out as cached, so the changes checked below can come from
  // the edit alone.
  module->setNotInCache(false);
  project->SomeFilesNotInCache = false;
  project->refreshGUI(false);
  EXPECT_EQ(window.tree.nodes[window.tree.findText("Module1")].color, kTreeColorCompiled);

  // One call has to reach the link, the project's flag and the tree. No refreshGUI follows it, so
  // the node's new colour must come from the change itself.
  module->setInternalChanged(true);
  EXPECT_TRUE(link.notInCache);
  EXPECT_FALSE(link.compiled);
  EXPECT_TRUE(project->SomeFilesNotInCache);
  EXPECT_EQ(window.tree.nodes[window.tree.findText("Module1")].color, kTreeColorNotCompiled);
  // The link is a local object while the module belongs to the project, which outlives this
  // function, so the pointer must not be left behind.
  module->Handler = nullptr;
}

// A command-line build keeps only the parameters of a plain source; whatever is asked of the file after
// that (values, the bag, the document, the saved bytes) must be what the editor's full load gives.
TEST_F(ProjectTest, aBuildLoadKeepsOnlyThePlainParametersAndAnswersLikeAFullLoad) {
  const std::string plain = "<Source><![CDATA[Public Sub f()\r\nEnd Sub\r\n]]></Source>";
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  struct Case {
    std::string document;
    // True where the build load is expected to keep just the parameters, which shows as a file
    // without a property bag.
    bool paramsOnly;
  } cases[] = {
      {decl + "<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/><Param Name=\"(SuperClass)\" "
       "Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"com.example\"/><Param Name=\"(Type)\" "
       "Value=\"Module\"/><Param Name=\"(Access)\" Value=\"Friend\"/></SourceFile>", true},
      // no declaration, a type word to normalise, no access, a parameter the bag does not know, one twice
      {"<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/><Param Name=\"Width\" Value=\"5\"/>"
       "<Param Name=\"(Type)\" Value=\"module\"/><Param Name=\"(Name)\" Value=\"N\"/></SourceFile>", true},
      {decl + "<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/></SourceFile>", true},
      {decl + "<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/><Param Name=\"(Type)\" "
       "Value=\"Interface\"/></SourceFile>", true},
      // anything more is kept as the document it is
      {decl + "<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/><Param Name=\"(Type)\" "
       "Value=\"Form\"/></SourceFile>", false},
      {decl + "<SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\" Tag=\"x\"/></SourceFile>", false},
      {decl + "<SourceFile>" + plain + "<!-- note --><Param Name=\"(Name)\" Value=\"M\"/></SourceFile>", false},
      {decl + "<SourceFile><Param Name=\"(Name)\" Value=\"M\"/>" + plain + "</SourceFile>", false},
      {"<?xml version=\"1.0\"?><SourceFile>" + plain + "<Param Name=\"(Name)\" Value=\"M\"/></SourceFile>", false},
      {decl + "<SourceFile Kind=\"x\">" + plain + "<Param Name=\"(Name)\" Value=\"M\"/></SourceFile>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    writeFile(dir + "in/M.jsrc", c.document);
    // The mode is session-wide and is switched between the two loads, so the same bytes are read
    // once the editor's way and once the build's way.
    session().bBuildMode = false;
    jSourceFile full(nullptr, jSourceFile::ForLoad{});
    ASSERT_TRUE(full.load(dir + "in/M.jsrc"));
    session().bBuildMode = true;
    jSourceFile kept(nullptr, jSourceFile::ForLoad{});
    ASSERT_TRUE(kept.load(dir + "in/M.jsrc"));
    EXPECT_EQ(!kept.hasPropertyBag(), c.paramsOnly);
    EXPECT_EQ(kept.Name(), full.Name());
    EXPECT_EQ(kept.SuperClass(), full.SuperClass());
    EXPECT_EQ(kept.PackageName(), full.PackageName());
    EXPECT_EQ(kept.Access(), full.Access());
    EXPECT_EQ(kept.Typ(), full.Typ());
    EXPECT_EQ(kept.Source, full.Source);
    EXPECT_EQ(kept.InternalChanged(), full.InternalChanged());
    // Repeated after the getters, which have to answer from the kept parameters without making a
    // bag.
    EXPECT_EQ(!kept.hasPropertyBag(), c.paramsOnly) << "reading values made the bag";
    // Asking for the properties makes the bag, so from here on the two files are compared entry by
    // entry, order and editability included.
    jPropHandler& keptBag = kept.getProperties();
    jPropHandler& fullBag = full.getProperties();
    ASSERT_EQ(keptBag.getCount(), fullBag.getCount());
    for (int i = 1; i <= fullBag.getCount(); ++i) {
      EXPECT_EQ(keptBag.NameID(i), fullBag.NameID(i));
      EXPECT_EQ(keptBag.ValueID(i), fullBag.ValueID(i));
      EXPECT_EQ(keptBag.ReadStandardValueByID(i), fullBag.ReadStandardValueByID(i));
      EXPECT_EQ(keptBag.ReadBoolean(i, E_CANEDIT), fullBag.ReadBoolean(i, E_CANEDIT));
    }
    // A value set after the bag was made lands in the document like any other.
    kept.setAccess(PrivateClass);
    full.setAccess(PrivateClass);
    // Raised on both files so that neither save is skipped as unchanged.
    kept.setInternalChanged(true);
    full.setInternalChanged(true);
    // Both files have the same name, so they need separate folders or the second save would
    // overwrite the first.
    std::filesystem::create_directories(dir + "kept");
    std::filesystem::create_directories(dir + "full");
    ASSERT_TRUE(kept.save(dir + "kept/"));
    ASSERT_TRUE(full.save(dir + "full/"));
    EXPECT_EQ(readFile(dir + "kept/" + kept.getFilename()), readFile(dir + "full/" + full.getFilename()));
  }
}

}  // namespace
}  // namespace zantro::testing
