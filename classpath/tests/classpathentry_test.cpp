/*
 * Exercises the tree of folders and files that a class path entry builds from a jar or a folder,
 * together with the look-ups, pattern searches, tree rows and packing that work on it. The tests
 * write their input into a temporary folder or build nodes by hand, open an entry on it, then
 * question its root item. Files and folders are counted from 1, and look-ups ignore letter case
 * while the stored spelling is kept. An item remembers what it has already shown or listed, so the
 * order of calls matters. The later tests therefore open the same jar twice and compare an
 * untouched entry with a listed one.
 */
#include "classpath/classpathentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "fixtures.h"
#include "platform/runtimejar.h"
#include "platform/zip.h"

using namespace zantro;
using namespace zantro::testing;

namespace {

// A null item gives an empty list, so a folder that was not found shows up as a failed comparison
// instead of a crash. The false passed to getFileItem keeps the ".class" ending in the names.
std::vector<std::string> fileNames(zClassPathItem* item) {
    std::vector<std::string> names;
    for (int32_t i = 1; item && i <= item->getFileCount(); ++i) names.push_back(item->getFileItem(i, false));
    return names;
}

std::vector<std::string> folderNames(zClassPathItem* item) {
    std::vector<std::string> names;
    for (int32_t i = 1; item && i <= item->getDirCount(); ++i) names.push_back(item->getDirItem(i));
    return names;
}

// Keeps the labels and their order only; Tag and Key are checked separately where they matter.
std::vector<std::string> texts(const std::vector<ClassTreeNode>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.Text);
    return out;
}

// a/B.class, a/B$1.class, a/img.png and C.class in a jar made by `jar cf` (with its manifest).
void makeSampleJar(const TempFolder& t) {
    writeFile(t.dir / "src" / "a" / "B.class", "class B bytes");
    writeFile(t.dir / "src" / "a" / "B$1.class", "inner class bytes");
    writeFile(t.dir / "src" / "a" / "img.png", "png");
    writeFile(t.dir / "src" / "C.class", "class C");
    // The names are packed in this order, which the tree keeps for a jar. The single quotes stop a
    // shell from expanding $1 in the inner class's name. A failed ASSERT leaves only this helper,
    // so the tests assert again when they open the jar.
    ASSERT_TRUE(jarOf(t.dir / "src", "../sample.jar", "a/B.class 'a/B$1.class' a/img.png C.class"));
}

}  // namespace

TEST(ClassPathEntry, jarTreeKeepsEveryFileButFolderEntriesAndManifests) {
    TempFolder t;
    makeSampleJar(t);
    zClasspath entry;
    ASSERT_TRUE(entry.setClasspathAsJar(t / "sample.jar"));
    zClassPathItem* root = entry.getFirstItem();
    EXPECT_EQ(fileNames(root), std::vector<std::string>{"C.class"});
    EXPECT_EQ(folderNames(root), std::vector<std::string>{"a"});  // META-INF held only the manifest
    zClassPathItem* a = root->getDirItemObj(1);
    EXPECT_EQ(fileNames(a), (std::vector<std::string>{"B.class", "B$1.class", "img.png"}));
    // Left at its default, the second argument drops the ending: "B.class" comes back as "B".
    EXPECT_EQ(a->getFileItem(1), "B");
    // An index past the last folder gives null, not an error.
    EXPECT_EQ(root->getDirItemObj(2), nullptr);

    // A tree view shows folders and outer classes only, once until reset.
    EXPECT_EQ(texts(root->MySelf2Node("", nullptr)), (std::vector<std::string>{"a", "C.class"}));
    // The given prefix goes in front of each name to make the row's Tag. B$1.class and img.png get
    // no row, though both are in the folder's file list.
    std::vector<ClassTreeNode> rows = a->MySelf2Node("/a", nullptr);
    ASSERT_EQ(texts(rows), std::vector<std::string>{"B.class"});
    EXPECT_EQ(rows[0].Tag, "/a/B.class");
    // A row's key is the folder's myGUIID, an underscore and the file's index from 1. B.class is
    // the first file of a, hence "_1"; a search takes the same form of key as its starting point.
    EXPECT_EQ(rows[0].Key, a->myGUIID + "_1");
    // The root's rows were already handed out above, so a second call gives none until
    // setTreeNodeNotDone clears that state.
    EXPECT_TRUE(root->MySelf2Node("", nullptr).empty());
    root->setTreeNodeNotDone();
    EXPECT_EQ(root->MySelf2Node("", nullptr).size(), 2u);
}

TEST(ClassPathEntry, jarClassesAreFoundIgnoringCaseSearchedByPatternAndRead) {
    TempFolder t;
    makeSampleJar(t);
    zClasspath entry;
    ASSERT_TRUE(entry.setClasspathAsJar(t / "sample.jar"));
    EXPECT_TRUE(entry.isClassDefined("a/B.class"));
    EXPECT_TRUE(entry.isClassDefined("A/b.CLASS"));
    EXPECT_TRUE(entry.isClassDefined("a/B$1.class"));
    EXPECT_FALSE(entry.isClassDefined("a/D.class"));
    // Paths are relative to the entry's root, so a leading slash makes the look-up fail.
    EXPECT_FALSE(entry.isClassDefined("/a/B.class"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(entry.getClass("a/b.class", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "class B bytes");
    ASSERT_TRUE(entry.getClass("a/B$1.class", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "inner class bytes");
    EXPECT_FALSE(entry.getClass("a/none.class", bytes));

    // An incremental search: each hit's key continues after it, depth first.
    Search_Classpath search;
    // Set to true, this makes hits count from the very first file. Left unset, files are passed
    // over until the one named by Found_Item_Selected_GUID has been reached.
    search.Found_Item_Selected_Done = true;
    ASSERT_TRUE(entry.getFirstItem()->searchClass("b*.class", search));
    EXPECT_EQ(search.Found_Index, 1);
    // The path runs from the hit outwards: the file, its folder, then the entry's own name, which
    // is the jar's path.
    EXPECT_EQ(search.Found_Item_Path, (std::vector<std::string>{"B.class", "a", t / "sample.jar"}));
    Search_Classpath next;
    // Names the previous hit, B.class at index 1 of a, so the search resumes at index 2 and finds
    // B$1.class. The lower-case pattern matches both names because case is ignored.
    next.Found_Item_Selected_GUID = search.Found_Item->myGUIID + "_1";
    ASSERT_TRUE(entry.getFirstItem()->searchClass("b*.class", next));
    EXPECT_EQ(next.Found_Item->getFileItem(next.Found_Index, false), "B$1.class");
    Search_Classpath unstarted;  // no key and not started: nothing counts
    EXPECT_FALSE(entry.getFirstItem()->searchClass("*.class", unstarted));
}

TEST(ClassPathEntry, pathWalksFindPackagesAndClasses) {
    zClassPathItem root;
    // The leading slash makes the first part of the path empty; that gives null even though
    // missing folders may be created.
    EXPECT_EQ(root.getHiveItemByName("/java/lang/", true), nullptr);
    // The trailing slash marks lang as a folder. With true, the missing folders java and lang are
    // made on the way.
    zClassPathItem* lang = root.getHiveItemByName("java/lang/", true);
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->MyFolderName, "lang");
    // The first argument is the name shown in the folder, the second the full path, which
    // findFilePath later returns in this spelling whatever case it was asked in.
    lang->addFile("String.class", "java/lang/String.class");
    // When the path ends in a file, the item returned is the folder holding it.
    EXPECT_EQ(root.getHiveItemByName("java/lang/String.class", false), lang);
    EXPECT_EQ(root.getHiveItemByName("java/lang", false), nullptr);  // java holds no file "lang"
    EXPECT_EQ(root.findFilePath("JAVA/LANG/string.class"), "java/lang/String.class");

    // Parts are given innermost first, followed by their count. A class hit gives its full name
    // joined by '#' without the ending, while a folder hit is reported through ClassDir.
    NamespaceOrClass hit = root.getClassPathItemOrFile({"String", "lang", "java"}, 3);
    EXPECT_TRUE(hit.Found);
    EXPECT_EQ(hit.ClassName, "java#lang#String");
    hit = root.getClassPathItemOrFile({"lang", "java"}, 2);
    EXPECT_EQ(hit.ClassDir, lang);
    EXPECT_FALSE(root.getClassPathItemOrFile({"Nope", "lang", "java"}, 3).Found);
    // A count larger than the list must come back as not found, not read beyond its end.
    EXPECT_FALSE(root.getClassPathItemOrFile({}, 1).Found);
    EXPECT_EQ(root.getClassListFromNode(""), std::vector<std::string>{"/java/lang/String.class"});
}

// java/util holds the class Random and the package random: the path's letter case tells which is meant.
TEST(ClassPathEntry, aClassSpeltExactlyWinsOverAFolderOfAnotherCase) {
    zClassPathItem root;
    zClassPathItem* util = root.getHiveItemByName("java/util/", true);
    ASSERT_NE(util, nullptr);
    util->addFile("Random.class", "java/util/Random.class");
    // Compared without case, Random.class and this folder share a name, so both are candidates for
    // each look-up below.
    zClassPathItem* random = root.getHiveItemByName("java/util/random/", true);
    ASSERT_NE(random, nullptr);
    random->addFile("RandomGenerator.class", "java/util/random/RandomGenerator.class");

    NamespaceOrClass hit = root.getClassPathItemOrFile({"Random", "util", "java"}, 3);
    EXPECT_TRUE(hit.Found);
    // A null ClassDir shows that the hit is the class and not the package.
    EXPECT_EQ(hit.ClassDir, nullptr);
    EXPECT_EQ(hit.ClassName, "java#util#Random");
    hit = root.getClassPathItemOrFile({"random", "util", "java"}, 3);
    EXPECT_EQ(hit.ClassDir, random);
    hit = root.getClassPathItemOrFile({"RANDOM", "util", "java"}, 3);  // neither spelt so: the package
    EXPECT_EQ(hit.ClassDir, random);
}

// Links back up the tree (a/up -> .., a/top -> ../..) made the walk grow without end; each folder is
// walked once along a path, and a linked folder elsewhere is still followed.
TEST(ClassPathEntry, aFolderLinkedBackUpIsNotWalkedRoundAndRound) {
    TempFolder t;
    writeFile(t.dir / "cp" / "a" / "B.class", "b");
    writeFile(t.dir / "elsewhere" / "C.class", "c");
    // A relative link is resolved from the folder that holds it: from cp/a, ".." is cp and "../.."
    // is the temporary folder, which contains cp again. Both therefore lead back to folders above
    // a.
    fs::create_directory_symlink("..", t.dir / "cp" / "a" / "up");
    fs::create_directory_symlink("../..", t.dir / "cp" / "a" / "top");
    fs::create_directory_symlink(t.dir / "elsewhere", t.dir / "cp" / "linked");
    zClasspath entry;
    entry.setClasspathAsDir(t / "cp");
    EXPECT_TRUE(entry.isClassDefined("a/B.class"));
    // A linked folder goes by the link's name, so the class is found under linked and not under
    // elsewhere.
    EXPECT_TRUE(entry.isClassDefined("linked/C.class"));
    EXPECT_EQ(folderNames(entry.getFirstItem()), (std::vector<std::string>{"a", "linked"}));
}

TEST(ClassPathEntry, folderTreeHoldsClassFilesAndShowsOuterClassesOnly) {
    TempFolder t;
    writeFile(t.dir / "cp" / "a" / "B.class", "b");
    writeFile(t.dir / "cp" / "a" / "B$1.class", "b1");
    writeFile(t.dir / "cp" / "a" / "readme.txt", "r");
    fs::create_directories(t.dir / "cp" / "e");
    zClasspath entry;
    entry.setClasspathAsDir(t / "cp");
    zClassPathItem* root = entry.getFirstItem();
    // The folder e has no class files and gets no node.
    EXPECT_EQ(folderNames(root), std::vector<std::string>{"a"});
    zClassPathItem* a = root->getDirItemObj(1);
    // For a folder on disk the names come sorted, and '$' sorts before '.', so B$1.class precedes
    // B.class. In a jar the entries' own order is kept instead.
    EXPECT_EQ(fileNames(a), (std::vector<std::string>{"B$1.class", "B.class"}));
    EXPECT_EQ(texts(a->MySelf2Node("/a", nullptr)), std::vector<std::string>{"B.class"});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(entry.getClass("A/b.class", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "b");
    ASSERT_TRUE(entry.getClass("a/B$1.class", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "b1");
    EXPECT_FALSE(entry.isClassDefined("a/readme.txt"));
    Search_Classpath search;
    search.Found_Item_Selected_Done = true;
    // The '?' stands for exactly one character, here the '$'.
    ASSERT_TRUE(root->searchClass("B?1.class", search));
    EXPECT_EQ(search.Found_Item_Path, (std::vector<std::string>{"B$1.class", "a", t / "cp"}));

    platform::zZipLib out;
    ASSERT_TRUE(out.createZipFile(t / "out.jar"));
    ASSERT_TRUE(entry.writeToZip(out));
    ASSERT_TRUE(out.closeZipFile());
    // An independent tool reads the archive back and checks every entry's checksum, so the result
    // does not rest on zZipLib reading its own output.
    EXPECT_EQ(run("unzip -t " + shellQuoted(t / "out.jar")), 0);
    platform::zZipLib check;
    ASSERT_TRUE(check.openZip(t / "out.jar"));
    // Packing takes more than the tree shows: readme.txt is copied although isClassDefined denies
    // it. The empty folder e leaves no entry.
    EXPECT_EQ(check.entryNames(), (std::vector<std::string>{"a/B$1.class", "a/B.class", "a/readme.txt"}));
}

TEST(ClassPathEntry, foldersDifferingOnlyInCaseShareOneNode) {
    TempFolder t;
    platform::zZipLib out;
    ASSERT_TRUE(out.createZipFile(t / "case.jar"));
    ASSERT_TRUE(out.addFileToZip("a/X.class", std::vector<uint8_t>{1}, 0));
    ASSERT_TRUE(out.addFileToZip("A/Y.class", std::vector<uint8_t>{2}, 0));
    ASSERT_TRUE(out.closeZipFile());
    zClasspath entry;
    ASSERT_TRUE(entry.setClasspathAsJar(t / "case.jar"));
    // The folders a and A become one node that lists the files of both, in the jar's order.
    ASSERT_EQ(entry.getFirstItem()->getDirCount(), 1);
    EXPECT_EQ(fileNames(entry.getFirstItem()->getDirItemObj(1)), (std::vector<std::string>{"X.class", "Y.class"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(entry.getClass("a/Y.class", bytes));  // read under its own name A/Y.class
    EXPECT_EQ(bytes, std::vector<uint8_t>{2});

    // Packing copies both under their own names.
    ASSERT_TRUE(out.createZipFile(t / "out.jar"));
    std::string error;
    ASSERT_TRUE(entry.writeToZip(out, &error)) << error;
    ASSERT_TRUE(out.closeZipFile());
    platform::zZipLib check;
    ASSERT_TRUE(check.openZip(t / "out.jar"));
    EXPECT_EQ(check.entryNames(), (std::vector<std::string>{"a/X.class", "A/Y.class"}));
}

TEST(ClassPathEntry, aMissingJarIsKeptWithItsErrorAndDefinesNothing) {
    TempFolder t;
    writeFile(t.dir / "bad.jar", "not a zip");
    // One path does not exist and the other exists but is no zip; both must end in the same error
    // state and still keep their path in Name.
    for (std::string path : {t / "none.jar", t / "bad.jar"}) {
        zClasspath entry;
        EXPECT_FALSE(entry.setClasspathAsJar(path));
        EXPECT_TRUE(entry.bInternalError);
        EXPECT_EQ(entry.ErrorNote, "Could not open!");
        EXPECT_EQ(entry.Name, path);
        EXPECT_FALSE(entry.isClassDefined("a/B.class"));
        platform::zZipLib out;
        ASSERT_TRUE(out.createZipFile(t / "out.jar"));
        // An entry that could not be opened has nothing to copy, and that counts as success, so it
        // does not stop the packing of other entries.
        EXPECT_TRUE(entry.writeToZip(out));
        out.closeZipFile();
    }
}

// A class file larger than any compiler writes is refused by the size the library gives for it, before
// it is read: a jar entry of 200 MB was inflated whole (400 MB) only to be no class.
TEST(ClassPathEntry, aClassFileLargerThanAnyCompilerWritesIsNotRead) {
    TempFolder t;
    // One byte over 64 MB: (64 << 20) + 1 = 67108865. The same number is expected in the error
    // text below.
    constexpr uintmax_t kOverTheLimit = (uintmax_t(64) << 20) + 1;
    fs::create_directories(t.dir / "src" / "a");
    {
        // The unnamed stream creates an empty file and closes it at the end of the statement;
        // resize_file needs the file to exist.
        std::ofstream(t.dir / "src" / "a" / "Huge.class");
    }
    fs::resize_file(t.dir / "src" / "a" / "Huge.class", kOverTheLimit);  // sparse: no disk for the zeros
    writeFile(t.dir / "src" / "a" / "Small.class", "small");
    ASSERT_TRUE(jarOf(t.dir / "src", "../deflated.jar", "a"));
    // The 0 in c0f stores the entries uncompressed, so the limit is tested both for an entry that
    // must be inflated and for one that is only copied.
    ASSERT_TRUE(run("cd " + shellQuoted((t.dir / "src").string()) + " && jar c0f ../stored.jar a") == 0);
    struct Case {
        const char* what;
        bool jar;
        std::string path;
    };
    const Case cases[] = {
        {"a compressed jar", true, t / "deflated.jar"},
        {"a jar of stored entries", true, t / "stored.jar"},
        {"a folder", false, t / "src"},
    };
    for (const Case& c : cases) {
        zClasspath entry;
        if (c.jar) ASSERT_TRUE(entry.setClasspathAsJar(c.path)) << c.what;
        else ASSERT_TRUE(entry.setClasspathAsDir(c.path)) << c.what;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(entry.getClass("a/Huge.class", bytes, &error)) << c.what;
        EXPECT_NE(error.find("a/Huge.class holds " + std::to_string(kOverTheLimit) + " bytes"), std::string::npos)
            << c.what << ": " << error;
        // The buffer was new, so finding it empty shows that no part of the refused file was
        // handed over.
        EXPECT_TRUE(bytes.empty()) << c.what;
        // A refusal concerns that one class only: the same entry must still read its neighbour.
        EXPECT_TRUE(entry.getClass("a/Small.class", bytes, &error)) << c.what << ": " << error;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "small") << c.what;
    }
}

TEST(ClassPathEntry, packingCopiesInnerClassesOfJarsAndFoldersIntoAJarThatRuns) {
    TempFolder t;
    makeSampleJar(t);
    writeFile(t.dir / "classes" / "Hello.java",
              "public class Hello { public static void main(String[] a) { Runnable r = new Runnable() {"
              " public void run() { System.out.println(\"hello from \" + getClass().getName()); } }; r.run(); } }");
    // The anonymous Runnable makes the compiler write Hello$1.class next to Hello.class, which
    // gives the folder an inner class that the program needs in order to run.
    ASSERT_TRUE(javac(t.dir / "classes", "Hello.java"));
    // Packing a folder copies files other than classes too, so the source would otherwise turn up
    // among the names compared below.
    fs::remove(t.dir / "classes" / "Hello.java");
    // This manifest must be left out when the folder is packed; the list of names below has no
    // META-INF entry.
    writeFile(t.dir / "classes" / "META-INF" / "MANIFEST.MF", "Manifest-Version: 1.0\n");

    zClasspath jar, folder;
    ASSERT_TRUE(jar.setClasspathAsJar(t / "sample.jar"));
    folder.setClasspathAsDir(t / "classes");
    platform::zZipLib out;
    ASSERT_TRUE(out.createZipFile(t / "out.jar"));
    std::string error;
    // Both entries are written into one open archive, which is closed only after the last of them.
    ASSERT_TRUE(jar.writeToZip(out, &error)) << error;
    ASSERT_TRUE(folder.writeToZip(out, &error)) << error;
    ASSERT_TRUE(out.closeZipFile()) << out.lastError();
    EXPECT_EQ(run("unzip -t " + shellQuoted(t / "out.jar")), 0);

    platform::zZipLib check;
    ASSERT_TRUE(check.openZip(t / "out.jar"));
    std::vector<std::string> names = check.entryNames();
    // Sorting removes the dependence on the order of writing. Capitals sort before small letters,
    // so C.class and Hello come ahead of a/.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"C.class", "Hello$1.class", "Hello.class", "a/B$1.class", "a/B.class", "a/img.png"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(check.getZippedFile("Hello$1.class", bytes));
    EXPECT_EQ(bytes, readFile(t.dir / "classes" / "Hello$1.class"));  // byte for byte
    // Starting from / keeps loose class files in the working folder out of play. The pipeline's
    // status is that of grep, which must match a whole line (-x), and the backslash before $1
    // makes the dollar sign literal.
    EXPECT_EQ(run("cd / && java -cp " + shellQuoted(t / "out.jar") + " Hello | grep -qx 'hello from Hello\\$1'"), 0);
}

TEST(ClassPathEntry, signatureFilesAndManifestsNeverTravel) {
    // The names vary in case and place: signer.rsa is in small letters, and a/notes.mf lies
    // outside META-INF. "x/" is a folder entry, which carries no data.
    for (const char* name : {"META-INF/MANIFEST.MF", "META-INF/SIGNER.SF", "META-INF/signer.rsa", "x/", "a/notes.mf"})
        EXPECT_TRUE(isPackingExcluded(name)) << name;
    // Being in META-INF is not enough to be left out, since service files must travel; nor is
    // "rsa" in a name when it is not the ending.
    for (const char* name : {"a/B.class", "META-INF/services/x.Y", "rsa.txt"}) EXPECT_FALSE(isPackingExcluded(name)) << name;
}

namespace {

// Lists every folder's files, as a tree view or a class search does before any look-up.
void listAll(zClassPathItem* item) {
    if (!item) return;
    // The count itself is not needed: asking for it is what makes the folder list its files.
    item->getFileCount();
    for (int32_t i = 1; i <= item->getDirCount(); ++i) listAll(item->getDirItemObj(i));
}

// A jar of one-byte files under these names, in this order.
void makeJar(const std::string& path, std::initializer_list<const char*> names) {
    platform::zZipLib out;
    ASSERT_TRUE(out.createZipFile(path));
    for (const char* name : names) ASSERT_TRUE(out.addFileToZip(name, std::vector<uint8_t>{1}, 0));
    ASSERT_TRUE(out.closeZipFile());
}

// Joins the answers of three look-ups into one string, so that two entries can be compared at
// once. For a/B.class it reads "1|a/B.class|1|a#B|-": defined, stored path, found, class name, and
// "-" for no folder. Folders are compared by name because each entry has its own nodes and the
// pointers differ.
std::string answerOf(zClasspath& entry, const std::string& path, const std::vector<std::string>& reversedParts) {
    zClassPathItem* root = entry.getFirstItem();
    const NamespaceOrClass hit = root->getClassPathItemOrFile(reversedParts, int32_t(reversedParts.size()));
    return std::to_string(root->isClassfileDefined(path)) + "|" + root->findFilePath(path) + "|" + std::to_string(hit.Found) + "|" +
           hit.ClassName + "|" + (hit.ClassDir ? hit.ClassDir->MyFolderName : "-");
}

}  // namespace

// A class looked up in a jar folder whose files were never listed is answered from the jar's index; the
// answers must be those of a folder listed first (same files, first spelling, same paths).
TEST(ClassPathEntry, aClassLookedUpInAJarFolderNotYetListedIsFoundAsInAListedOne) {
    TempFolder t;
    // Holds names that clash once case is ignored: a/B.class with a/b.class, the folders a and A,
    // and the folder a/sub with the class a/Sub.class.
    makeJar(t / "look.jar", {"a/B.class", "a/b.class", "A/C.class", "a/sub/D.class", "a/Sub.class", "E.class", "a/F$1.class", "a/G.txt"});
    struct Case {
        std::string path;
        std::vector<std::string> reversedParts;
    };
    // Beside ordinary hits and misses these include odd forms: an empty path, a trailing slash
    // after a file, an empty part, and a part that itself contains a slash. The path and the parts
    // need not name the same thing, as each feeds its own look-up.
    const std::vector<Case> cases = {
        {"a/B.class", {"B", "a"}},         {"A/b.CLASS", {"b", "A"}},      {"a/C.class", {"c", "a"}},
        {"a/sub/D.class", {"D", "sub", "a"}}, {"a/Sub.class", {"Sub", "a"}}, {"a/sub/", {"sub", "a"}},
        {"E.class", {"E"}},                {"e.class", {"e"}},             {"a/F$1.class", {"F$1", "a"}},
        {"a/G.txt", {"G", "a"}},           {"a/X.class", {"X", "a"}},      {"a/", {"a"}},
        {"a/sub/D.class/", {"", "a"}},     {"", {""}},                     {"x/B.class", {"B", "x"}},
        {"a/sub", {"sub/D", "a"}},
    };
    zClasspath listed;
    ASSERT_TRUE(listed.setClasspathAsJar(t / "look.jar"));
    listAll(listed.getFirstItem());
    for (const Case& c : cases) {
        // Opened anew for each case, because an earlier look-up may already have made folders in
        // the tree and the answer would then not come from an untouched entry.
        zClasspath fresh;
        ASSERT_TRUE(fresh.setClasspathAsJar(t / "look.jar"));
        EXPECT_EQ(answerOf(fresh, c.path, c.reversedParts), answerOf(listed, c.path, c.reversedParts)) << c.path;
    }

    // Every class of the class library's java/lang, asked for in capitals.
    std::string error;
    const std::string library = platform::runtimeClassLibraryJar(ZANTRO_TEST_JAVA_HOME, &error);
    ASSERT_FALSE(library.empty()) << error;
    zClasspath whole;
    ASSERT_TRUE(whole.setClasspathAsJar(library));
    // Only this folder of the library is listed, by fileNames below; it is the reference for every
    // look-up in the loop.
    zClassPathItem* lang = whole.getFirstItem()->getClassPathItem({"lang", "java"}, 2);
    ASSERT_NE(lang, nullptr);
    const std::vector<std::string> files = fileNames(lang);
    // Guards against a loop that passes because it has little or nothing to compare.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        // Cuts the six characters of ".class": "String.class" has 12, leaving "String".
        std::string upper = file.substr(0, file.size() - 6);
        // Only a to z are changed, by 32 ('a' 97 becomes 'A' 65), so digits and the '$' of inner
        // classes stay as they are.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch; });
        zClasspath fresh;
        ASSERT_TRUE(fresh.setClasspathAsJar(library));
        EXPECT_EQ(answerOf(fresh, "java/lang/" + upper + ".class", {upper, "LANG", "java"}),
                  answerOf(whole, "java/lang/" + upper + ".class", {upper, "LANG", "java"})) << file;
    }
}

namespace {

// Every file below an item by listing it, files of a folder before its sub-folders.
void listedFiles(zClassPathItem* item, const std::string& prefix, std::vector<std::string>& out) {
    // Unlike fileNames, this needs an item that is not null; the folders it descends into have
    // indexes within getDirCount.
    for (int32_t i = 1; i <= item->getFileCount(); ++i) out.push_back(prefix + item->getFileItem(i, false));
    for (int32_t i = 1; i <= item->getDirCount(); ++i) listedFiles(item->getDirItemObj(i), prefix + item->getDirItem(i) + "/", out);
}

std::vector<std::string> visitedFiles(zClassPathItem* item) {
    std::vector<std::string> out;
    // The starting prefix "/" must equal the one given to listedFiles, or the two lists would
    // differ in every name.
    item->visitFiles("/", [&](const std::string& name) { out.push_back(name); });
    return out;
}

}  // namespace

// The files of a jar read from its index come in the order and spelling listing them gives, also when
// some folders were made or looked into before, or a folder was added by name.
TEST(ClassPathEntry, visitingAJarsFilesGivesWhatListingThemGives) {
    TempFolder t;
    makeJar(t / "walk.jar", {"z/Q.class", "a/B.class", "A/b.class", "A/C.class", "a/sub/D.class", "E.class", "a/F$1.class", "b/x/y/G.class"});
    // Each step brings the tree into a different state before the walk, from untouched to partly
    // listed or added to by hand. Names added by hand are not in the jar's index, so the walk has
    // to merge both sources.
    const std::vector<std::function<void(zClassPathItem&)>> before = {
        [](zClassPathItem&) {},
        [](zClassPathItem& root) { root.isClassfileDefined("a/sub/D.class"); },                  // folders made, files unlisted
        [](zClassPathItem& root) { root.getHiveItemByName("a/", false)->getFileCount(); },     // one folder listed
        [](zClassPathItem& root) { root.getHiveItemByName("a/new/", true); },                   // a folder added by name
        [](zClassPathItem& root) { root.getHiveItemByName("a/", false)->addFile("H.class", "a/H.class"); },
    };
    for (size_t i = 0; i < before.size(); ++i) {
        zClasspath walked, listed;
        ASSERT_TRUE(walked.setClasspathAsJar(t / "walk.jar"));
        ASSERT_TRUE(listed.setClasspathAsJar(t / "walk.jar"));
        // The same step is applied to both entries; only then is listing one of them a fair
        // reference for visiting the other.
        before[i](*walked.getFirstItem());
        before[i](*listed.getFirstItem());
        std::vector<std::string> expected;
        listedFiles(listed.getFirstItem(), "/", expected);
        EXPECT_EQ(visitedFiles(walked.getFirstItem()), expected) << i;
    }
    std::vector<std::string> sample;
    zClasspath plain;
    ASSERT_TRUE(plain.setClasspathAsJar(t / "walk.jar"));
    listedFiles(plain.getFirstItem(), "/", sample);
    // Eight entries give seven files: A/b.class repeats a/B.class when case is ignored, and the
    // first spelling stays. A/C.class moves under a. E.class is sixth in the jar but comes first,
    // as a folder's files precede its sub-folders, and folders follow their first appearance, so z
    // stands before a.
    EXPECT_EQ(sample, (std::vector<std::string>{"/E.class", "/z/Q.class", "/a/B.class", "/a/C.class", "/a/F$1.class", "/a/sub/D.class", "/b/x/y/G.class"}));

    // The framework jar, as the Implements list is filled from it.
    zClasspath framework, frameworkListed;
    ASSERT_TRUE(framework.setClasspathAsJar(programDir() + "/Zantro.jar"));
    ASSERT_TRUE(frameworkListed.setClasspathAsJar(programDir() + "/Zantro.jar"));
    std::vector<std::string> expected;
    listedFiles(frameworkListed.getFirstItem(), "/", expected);
    // Without a minimum, two empty lists would also count as equal.
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(visitedFiles(framework.getFirstItem()), expected);
}
