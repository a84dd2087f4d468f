/*
 * Exercises zClassPathHandler on small project documents, checking both what it answers and what
 * it writes back into the XML. Each test parses a pugi document, sets the built-in jar paths, then
 * calls loadClassPathByXML, which builds the class path entries and appends default class names as
 * Implements elements. The handler goes on working with the caller's document after the load, so
 * implementsNames can read the effect of later edits straight from it. In every test the document
 * is declared before the handler and so outlives it. A RecordingUi in scope collects what the
 * handler reports, such as a runtime jar that is not there.
 */
#include "classpath/classpathhandler.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

#include "fixtures.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"
#include "recording_ui.h"

using namespace zantro;
using namespace zantro::testing;

namespace {

// A failed lookup is recorded with its reason through a non-fatal check and an empty path is
// returned, so the calling test carries on and may report further failures.
std::string runtimeJar() {
    std::string error;
    std::string jar = platform::runtimeClassLibraryJar(ZANTRO_TEST_JAVA_HOME, &error);
    EXPECT_FALSE(jar.empty()) << error;
    return jar;
}

std::string frameworkJar() { return programDir() + "/Zantro.jar"; }

// Only direct children of the root are read, in document order. An element without a Name gives an
// empty string, because pugixml returns that for a missing attribute.
std::vector<std::string> implementsNames(const pugi::xml_document& doc) {
    std::vector<std::string> names;
    for (pugi::xml_node n : doc.document_element().children("Implements")) names.push_back(n.attribute("Name").value());
    return names;
}

}  // namespace

TEST(ClassPathHandler, aProjectWithoutClassPathElementsHasTheTwoBuiltInEntriesFirst) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<?xml version=\"1.0\"?><!-- project --><Project><Param Name=\"(Name)\" Value=\"P\"/></Project>"));
    zClassPathHandler cp;
    cp.setBuiltInPaths(frameworkJar(), runtimeJar());
    cp.loadClassPathByXML(&doc);
    ASSERT_EQ(cp.getClassPathCount(), 2);
    // IDs start at 1, with the framework before the runtime library. Lookups take the first match,
    // so this order decides which jar supplies a class found in both.
    EXPECT_EQ(cp.getClassPathByID(1)->Name, frameworkJar());
    EXPECT_EQ(cp.getClassPathByID(2)->Name, runtimeJar());
    EXPECT_TRUE(cp.getClassPathByID(1)->isFramework());
    EXPECT_TRUE(cp.getClassPathByID(2)->isFramework());
    EXPECT_GT(cp.ImportClassesCount, 100);

    // Classes of the framework and the fixed list are listed, appended to Project, without inner classes.
    EXPECT_TRUE(cp.getXMLImplementClassNameByStr("/VBA/VBArray"));
    EXPECT_TRUE(cp.getXMLImplementClassNameByStr("java/lang/String"));
    EXPECT_TRUE(cp.getXMLImplementClassNameByStr("/java/util/Iterator"));
    std::vector<std::string> names = implementsNames(doc);
    // The count of one also guards against a class being appended twice during the load. The last
    // name shows that the fixed list goes in after the framework's classes.
    EXPECT_EQ(std::count(names.begin(), names.end(), "/java/util/Date"), 1);
    EXPECT_EQ(names.back(), "/java/util/Iterator");
    EXPECT_TRUE(cp.bChanges);

    // The framework hides nothing of the runtime it does not hold; lookups take the first entry.
    zClasspath* from = nullptr;
    std::vector<uint8_t> bytes;
    // Class names are accepted with '#' or '/' as separator and with or without the .class suffix.
    // The entry that supplied the bytes is handed back in from.
    ASSERT_TRUE(cp.getClass("java#lang#Object", from, bytes));
    EXPECT_EQ(from, cp.getClassPathByID(2));
    // The size is tested first, so an empty result fails the check instead of being indexed. CA FE
    // are the first two bytes of every Java class file.
    EXPECT_EQ(bytes.size() > 4 && bytes[0] == 0xCA && bytes[1] == 0xFE, true);
    ASSERT_TRUE(cp.getClass("VBA/VBVariant.class", from, bytes));
    EXPECT_EQ(from, cp.getClassPathByID(1));
    EXPECT_FALSE(cp.getClass("no/such/Class", from, bytes));
    // The hive runs from the inside out: the class file, its packages from innermost to outermost,
    // then the jar that holds it. Backslashes separate packages just as slashes do.
    EXPECT_EQ(cp.getHiveFromPath("java\\lang\\String.class"),
              (std::vector<std::string>{"String.class", "lang", "java", runtimeJar()}));

    Search_Classpath search;
    search.Found_Item_Selected_Done = true;
    ASSERT_TRUE(cp.searchClass("VBArrayInt*", search));
    EXPECT_EQ(search.Found_Classpath, cp.getClassPathByID(1));
    // The found path is also ordered leaf first, so front() is the file name and not the package.
    EXPECT_EQ(search.Found_Item_Path.front(), "VBArrayInteger.class");
}

TEST(ClassPathHandler, classesTheProjectListsAlreadyAreNotListedAgainInEitherSpelling) {
    // Loads a project with the given Implements elements and returns the names the document holds
    // afterwards. Only the names leave the lambda; the handler is destroyed before the document it
    // was given.
    const auto load = [](const std::string& implementsXml) {
        auto doc = std::make_unique<pugi::xml_document>();
        EXPECT_TRUE(doc->load_string(("<Project><Param Name=\"(Name)\" Value=\"P\"/>" + implementsXml + "</Project>").c_str()));
        zClassPathHandler cp;
        cp.setBuiltInPaths(frameworkJar(), runtimeJar());
        cp.loadClassPathByXML(doc.get());
        return implementsNames(*doc);
    };
    const std::vector<std::string> plain = load("");
    const std::vector<std::string> listed =
        load("<Implements Name=\"VBA/VBArray\"/><Implements Name=\"/java/util/Date\"/><Implements Name=\"a/Own\"/>");
    const auto count = [](const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    };
    ASSERT_EQ(count(plain, "/VBA/VBArray"), 1);
    EXPECT_EQ(count(listed, "/VBA/VBArray"), 0);
    EXPECT_EQ(count(listed, "VBA/VBArray"), 1);
    EXPECT_EQ(count(listed, "/java/util/Date"), 1);
    EXPECT_EQ(count(listed, "java/util/Date"), 0);
    // The project's own entries first, then every default class once, in the order of a fresh project.
    ASSERT_EQ(listed.size(), plain.size() + 1);
    std::vector<std::string> appended(listed.begin() + 3, listed.end());
    std::vector<std::string> expected;
    for (const std::string& name : plain) {
        if (name != "/VBA/VBArray" && name != "/java/util/Date") expected.push_back(name);
    }
    EXPECT_EQ(appended, expected);
}

TEST(ClassPathHandler, projectEntriesFollowAsFoldersJarsOrJarsMovedBesideTheProject) {
    TempFolder t;
    writeFile(t.dir / "classes" / "p" / "Q.class", "q");
    writeFile(t.dir / "project" / "lib.jar.src" / "r" / "S.class", "s");
    ASSERT_TRUE(jarOf(t.dir / "project" / "lib.jar.src", "../lib.jar", "r/S.class"));
    pugi::xml_document doc;
    // The three entries cover a folder that exists, a jar whose listed path is gone but whose file
    // name is found in the project folder, and a jar found nowhere.
    std::string xml = "<Project><ClassPath Name=\"" + (t / "classes") + "\"/><ClassPath Name=\"" + (t / "old/place/lib.jar") +
                      "\"/><ClassPath Name=\"" + (t / "gone.jar") + "\"/></Project>";
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    RecordingUi ui;
    zClassPathHandler cp;
    cp.setBuiltInPaths(frameworkJar(), t / "no-runtime.jar");
    cp.setProjectFolder(t / "project");
    cp.loadClassPathByXML(&doc);
    // Only the missing runtime jar is reported. The missing project jar is silent here and shows
    // up as bInternalError on its entry.
    ASSERT_EQ(ui.messages, std::vector<std::string>{"ERROR: " + (t / "no-runtime.jar") + " not found!"});
    // The missing runtime jar takes no ID, so the count is the framework plus three project
    // entries and the first project entry is number 2. The jar that was not found still keeps its
    // place as number 4.
    ASSERT_EQ(cp.getClassPathCount(), 4);
    EXPECT_FALSE(cp.getClassPathByID(2)->isJar());
    EXPECT_EQ(cp.getClassPathByID(3)->Name, t / "project/lib.jar");
    EXPECT_TRUE(cp.getClassPathByID(4)->bInternalError);
    EXPECT_EQ(cp.getClassPathFromClassname("p/Q.class"), cp.getClassPathByID(2));
    EXPECT_EQ(cp.getClassPathFromClassname("r/S.class"), cp.getClassPathByID(3));

    // The duplicate test uses the path where the jar was found, not the old one written in the
    // project. For folders a trailing slash makes no difference.
    EXPECT_EQ(cp.addClasspathAsJar(t / "project/lib.jar"), nullptr);  // already listed
    EXPECT_EQ(cp.addClasspathAsFolder(t / "classes/"), nullptr);
    EXPECT_EQ(cp.getClasspath(t / "classes"), cp.getClassPathByID(2));
    EXPECT_TRUE(cp.removeClasspath(t / "classes"));
    EXPECT_FALSE(cp.removeClasspath(t / "classes"));
    EXPECT_EQ(cp.getClassPathCount(), 3);
    // The folder has to be back on the class path before packing, since p/Q.class is expected in
    // the packed jar below.
    EXPECT_NE(cp.addClasspathAsFolder(t / "classes"), nullptr);  // re-read after removal

    // Packing the references leaves the runtime library out and keeps the first of equal names.
    platform::zZipLib out;
    ASSERT_TRUE(out.createZipFile(t / "out.jar"));
    std::string error;
    // The entry for gone.jar is still listed at this point, so an entry in error must not make
    // packing fail.
    ASSERT_TRUE(cp.packReferences(out, &error)) << error;
    // The archive has to be closed before it is read back, because a zip file keeps its directory
    // at the end.
    ASSERT_TRUE(out.closeZipFile());
    EXPECT_EQ(run("unzip -t " + shellQuoted(t / "out.jar")), 0);
    platform::zZipLib check;
    ASSERT_TRUE(check.openZip(t / "out.jar"));
    EXPECT_TRUE(check.hasEntry("VBA/VBArray.class"));
    EXPECT_TRUE(check.hasEntry("r/S.class"));
    EXPECT_TRUE(check.hasEntry("p/Q.class"));
    EXPECT_FALSE(check.hasEntry("java/lang/Object.class"));
}

TEST(ClassPathHandler, implementsListAcceptsClassNamesOnlyAndNeverQueriesWithOutsideText) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Project/>"));
    zClassPathHandler h;
    h.setBuiltInPaths("", "");
    {
        RecordingUi ui;
        h.loadClassPathByXML(&doc);
    }
    // The cases run in order on one handler, so each answer depends on the earlier ones. After
    // "/a/B.class" is added, the same name again and "a/B" are both refused as the same class. The
    // name with both kinds of quote must be accepted as plain text; XPath 1.0 has no way to write
    // it as a single string literal.
    struct Case {
        const char* name;
        bool added;
    } cases[] = {{"/a/B$C", false}, {"/a/b.txt", false}, {"/a/B.class", true}, {"/a/B.class", false},
                 {"a/B", false},     {"/a/\"q'x", true},  {"/a/B.CLASS", false}};
    for (const Case& c : cases) EXPECT_EQ(h.addXMLClassByClassName(c.name), c.added) << c.name;
    EXPECT_TRUE(h.getXMLImplementClassNameByStr("a/B"));
    EXPECT_TRUE(h.getXMLImplementClassNameByStr("/a/\"q'x"));
    EXPECT_TRUE(h.getXMLImplementClassNameByLeftSubStr("/a/\"q"));
    // Matches the default /java/lang/String appended by the load. A prefix is compared with its
    // leading slash, so "java/la" finds nothing, whereas whole names match with or without it.
    EXPECT_TRUE(h.getXMLImplementClassNameByLeftSubStr("/java/la"));
    EXPECT_FALSE(h.getXMLImplementClassNameByLeftSubStr("java/la"));
    // Added as "/a/B.class" and removed as "a/B.class": removal treats the spellings as one class,
    // as adding does. A second removal finds nothing and answers false.
    EXPECT_TRUE(h.removeXMLClassByClassName("a/B.class"));
    EXPECT_FALSE(h.getXMLImplementClassNameByStr("/a/B"));
    EXPECT_FALSE(h.removeXMLClassByClassName("/a/B"));

    EXPECT_TRUE(h.addXMLClassPathByClassPathName("C:\\libs\\x.jar"));
    // Backslashes are turned into slashes before storing and comparing, so this is the path just
    // added and is refused.
    EXPECT_FALSE(h.addXMLClassPathByClassPathName("C:/libs/x.jar"));
    EXPECT_EQ(h.getXMLImplementClassPathName(0), "C:/libs/x.jar");
    EXPECT_EQ(h.getXMLImplementClassPathCount(), 1);
    EXPECT_TRUE(h.removeXMLClassPathByClassPathName("C:\\libs\\x.jar"));
    EXPECT_EQ(h.getXMLImplementClassPathCount(), 0);
    // An index past the end gives an empty name instead of failing. Unlike class path IDs, these
    // indexes start at 0.
    EXPECT_EQ(h.getXMLImplementClassPathName(5), "");
}

TEST(ClassPathHandler, duplicatesAreRewrittenOnlyOnceFourOrMorePiledUp) {
    // Builds seven names with a leading slash, then repeats the first few without it. The number
    // of repeats is therefore the number of surplus elements, and it must not exceed seven if each
    // is to match a name.
    auto listOf = [](int repeats) {
        std::string xml = "<Project>";
        for (int i = 0; i < 7; ++i) xml += "<Implements Name=\"/p/C" + std::to_string(i) + "\"/>";
        for (int i = 0; i < repeats; ++i) xml += "<Implements Name=\"p/C" + std::to_string(i) + "\"/>";
        return xml + "</Project>";
    };
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(listOf(3).c_str()));
    zClassPathHandler h;
    h.setBuiltInPaths("", "");
    RecordingUi ui;
    h.loadClassPathByXML(&doc);
    h.cleanXMLClassPath();
    // 18 default names were added to 10 elements of 7 distinct names: 28 elements, 25 distinct.
    EXPECT_EQ(h.getXMLImplementClassCount(), 28);

    pugi::xml_document doc2;
    ASSERT_TRUE(doc2.load_string(listOf(4).c_str()));
    zClassPathHandler h2;
    h2.setBuiltInPaths("", "");
    h2.loadClassPathByXML(&doc2);
    // Four repeats make 11 + 18 = 29 elements for 25 distinct names, which reaches the limit of
    // four surplus ones. No clean call is needed here, as the load itself does the rewrite.
    EXPECT_EQ(h2.getXMLImplementClassCount(), 25);
    // The rewrite keeps the order of first appearance but drops the leading slash: "/p/C0" becomes
    // "p/C0", in the handler's answers and in the document alike.
    EXPECT_EQ(h2.getXMLImplementClassName(0), "p/C0");
    EXPECT_EQ(implementsNames(doc2).front(), "p/C0");
    EXPECT_EQ(h2.getXMLImplementClassNameList().size(), 25u);
}

TEST(ClassPathHandler, theImplementsListNamesEachClassOnceInItsFirstSpellingAndOrder) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Project><Implements Name=\"/p/Zeta\"/><Implements Name=\"p/alpha\"/><Implements Name=\"P/ZETA\"/>"
                                "<Implements Name=\"/\"/><Implements Name=\"\"/><Implements/><Implements Name=\"/p/ALPHA\"/>"
                                "<Implements Name=\"p/Zeta2\"/><Implements Name=\"p/zet\"/><Implements Name=\"/q/\xC3\x84\"/>"
                                "<Implements Name=\"q/\xC3\xA4\"/></Project>"));
    zClassPathHandler h;
    h.setBuiltInPaths("", "");
    RecordingUi ui;
    h.loadClassPathByXML(&doc);
    const std::vector<std::string> names = h.getXMLImplementClassNameList();
    // Letters beyond ASCII are told apart by case: the two q names are two classes.
    const std::vector<std::string> first = {"p/Zeta", "p/alpha", "p/Zeta2", "p/zet", "q/\xC3\x84", "q/\xC3\xA4"};
    ASSERT_GE(names.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(first.size())), first);
    std::set<std::string> folded;
    // Covers the appended default names too, not just the project's own. The check needs toLower
    // to leave letters beyond ASCII alone, or the two q names would collide here.
    for (const std::string& name : names) EXPECT_TRUE(folded.insert(toLower(name)).second) << name;
}

TEST(ClassPathHandler, heldImplementsNamesAnswerAsTheDocumentDoesThroughAddsRemovalsAndRewrites) {
    // One run of edits on two handlers: one asks the document every time, one holds the names (nested,
    // as an import started by an import does). Every answer and the final list must be the same.
    struct Step {
        enum { Add, Remove, Clean } what;
        const char* name;
    };
    // The steps mix spellings of the same class, so a held set that compared names differently
    // from the document would give itself away. Removing a name and adding it again shows whether
    // the set follows removals, and the clean in the middle whether it survives a rewrite of the
    // elements.
    const Step steps[] = {
        {Step::Add, "/q/A"},       {Step::Add, "q/A"},     {Step::Add, "/q/A.class"}, {Step::Add, "p/C1"},
        {Step::Add, "/p/C2"},      {Step::Add, "/q/B$In"}, {Step::Remove, "q/A"},     {Step::Add, "q/A"},
        {Step::Add, "/q/A"},       {Step::Clean, ""},      {Step::Add, "/p/C3"},      {Step::Add, "p/C3"},
        {Step::Remove, "/p/C1"},   {Step::Add, "/p/C1"},   {Step::Add, "/p/C1"},
    };
    const char* xml =
        "<Project><Implements Name=\"/p/C0\"/><Implements Name=\"p/C1\"/><Implements Name=\"p/C1\"/>"
        "<Implements Name=\"p/C1\"/><Implements Name=\"p/C1\"/><Implements/></Project>";
    RecordingUi ui;
    const auto run = [&](bool hold, std::vector<int>& answers) {
        auto doc = std::make_unique<pugi::xml_document>();
        EXPECT_TRUE(doc->load_string(xml));
        zClassPathHandler h;
        h.setBuiltInPaths("", "");
        h.loadClassPathByXML(doc.get());
        if (hold) {
            // Holds are counted: two are taken here, one is given back after the fifth step and
            // the other after the last, so the remaining steps run under a single hold.
            h.holdImplementsNames();
            h.holdImplementsNames();
        }
        for (const Step& s : steps) {
            if (s.what == Step::Add) answers.push_back(h.addXMLClassByClassName(s.name));
            else if (s.what == Step::Remove) answers.push_back(h.removeXMLClassByClassName(s.name));
            else answers.push_back(h.cleanXMLClassPath());
            // The address comparison picks out the fifth step, which works because the loop takes
            // each step by reference.
            if (hold && &s == &steps[4]) h.releaseImplementsNames();  // the inner run ends; the outer holds on
        }
        if (hold) h.releaseImplementsNames();
        // This name was added in the fifth step, under both holds. Asking again after the last
        // release shows whether that addition really reached the document.
        answers.push_back(h.addXMLClassByClassName("/p/C2"));  // released: the document answers again
        return implementsNames(*doc);
    };
    std::vector<int> asked, held;
    const std::vector<std::string> listAsked = run(false, asked);
    const std::vector<std::string> listHeld = run(true, held);
    EXPECT_EQ(held, asked);
    EXPECT_EQ(listHeld, listAsked);
    // Equal runs could still be wrong in the same way, so this pins the result itself. The class
    // is added, removed and added again, and the last attempt with a slash is refused, which
    // leaves one element in whichever spelling.
    EXPECT_EQ(std::count(listAsked.begin(), listAsked.end(), "/q/A") + std::count(listAsked.begin(), listAsked.end(), "q/A"), 1);
}
