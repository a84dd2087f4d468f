#include "platform/jarindex.h"
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using zantro::platform::jarEntryNames;
using zantro::platform::openSharedJar;
using zantro::platform::zJarTree;
using zantro::platform::zZipLib;

namespace {

fs::path freshFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("zantro-jarindex-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

void writeJar(const fs::path& jar, const std::vector<std::string>& names) {
    zZipLib zip;
    ASSERT_TRUE(zip.createZipFile(jar.string()));
    for (const std::string& name : names) ASSERT_TRUE(zip.addFileToZipAsString(name, "x"));
    ASSERT_TRUE(zip.closeZipFile());
}

std::vector<std::string> subFolders(const zJarTree& tree, int32_t folder) {
    std::vector<std::string> names;
    for (int32_t f = tree.firstSubFolder(folder); f != zJarTree::kNone; f = tree.nextSibling(f))
        names.emplace_back(tree.folderName(f));
    return names;
}

std::vector<std::string> files(const zJarTree& tree, int32_t folder) {
    std::vector<std::string> names;
    for (int32_t f = tree.firstFile(folder); f != zJarTree::kNone; f = tree.nextFile(f))
        names.emplace_back(tree.entryName(size_t(tree.fileEntry(f))));
    return names;
}

}  // namespace

TEST(JarIndex, sharesOneReadingAndRereadsAJarThatWasRewritten) {
    fs::path folder = freshFolder();
    fs::path jar = folder / "lib.jar";
    writeJar(jar, {"a/A.class"});
    auto first = openSharedJar(jar.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->names(), std::vector<std::string>{"a/A.class"});
    EXPECT_EQ(openSharedJar(jar.string()), first);  // the same reading, not a second one

    writeJar(jar, {"a/A.class", "b/B.class"});
    fs::last_write_time(jar, fs::last_write_time(jar) + std::chrono::seconds(5));
    EXPECT_EQ(jarEntryNames(jar.string()), (std::vector<std::string>{"a/A.class", "b/B.class"}));
    fs::remove_all(folder);
}

TEST(JarIndex, answersTheOpenErrorForMissingAndBrokenJars) {
    fs::path folder = freshFolder();
    std::string error;
    EXPECT_FALSE(openSharedJar((folder / "none.jar").string(), &error));
    EXPECT_FALSE(error.empty());
    fs::path broken = folder / "broken.jar";
    { std::ofstream(broken) << "no zip at all"; }
    error.clear();
    EXPECT_TRUE(jarEntryNames(broken.string(), &error).empty());
    EXPECT_FALSE(error.empty());
    fs::remove_all(folder);
}

TEST(JarIndex, treeFindsFilesAndFoldersIgnoringCaseInArchiveOrder) {
    fs::path folder = freshFolder();
    fs::path jar = folder / "lib.jar";
    // Twins in letter case keep their first spelling; manifests and names with empty parts stay out.
    writeJar(jar, {"z/Y.class", "META-INF/MANIFEST.MF", "a/b/C.class", "A/B/c.CLASS", "a/D.class", "R.class",
                   "z/x/W.class", "/abs.class", "a//e.class", "A/f.png"});
    auto opened = openSharedJar(jar.string());
    ASSERT_TRUE(opened);
    const zJarTree& tree = opened->tree();
    EXPECT_EQ(tree.entryCount(), 10u);
    EXPECT_EQ(subFolders(tree, zJarTree::kRoot), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(files(tree, zJarTree::kRoot), std::vector<std::string>{"R.class"});
    int32_t a = tree.findFolder("A/");
    ASSERT_NE(a, zJarTree::kNone);
    EXPECT_EQ(tree.folderName(a), "a");
    EXPECT_EQ(subFolders(tree, a), std::vector<std::string>{"b"});
    EXPECT_EQ(files(tree, a), (std::vector<std::string>{"a/D.class", "A/f.png"}));
    EXPECT_EQ(files(tree, tree.findFolder("a/B/")), std::vector<std::string>{"a/b/C.class"});
    EXPECT_EQ(tree.folderCount(), 4);  // z, z/x, a, a/b
    EXPECT_EQ(tree.findFolder("META-INF/"), zJarTree::kNone);
    EXPECT_EQ(tree.findFolder("a"), zJarTree::kNone);
    EXPECT_EQ(tree.findFolder(""), zJarTree::kRoot);

    EXPECT_EQ(tree.entryName(size_t(tree.findFile("A/B/C.class"))), "a/b/C.class");
    EXPECT_EQ(tree.findFile("META-INF/MANIFEST.MF"), zJarTree::kNone);
    EXPECT_EQ(tree.findFile("/abs.class"), zJarTree::kNone);
    EXPECT_EQ(tree.findFile("a//e.class"), zJarTree::kNone);
    EXPECT_EQ(tree.findFile("a/b/"), zJarTree::kNone);
    EXPECT_EQ(tree.findFile(""), zJarTree::kNone);
    fs::remove_all(folder);
}

TEST(JarIndex, readsAStoredJarDirectlyAndADeflatedOneThroughTheZipLayerAlike) {
    fs::path folder = freshFolder();
    std::vector<uint8_t> big(100000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    for (int level : {0, 6}) {
        fs::path jar = folder / ("lib" + std::to_string(level) + ".jar");
        {
            zZipLib zip;
            zip.setCompressionLevel(level);
            ASSERT_TRUE(zip.createZipFile(jar.string()));
            ASSERT_TRUE(zip.addFileToZipAsString("a/Small.class", "small"));
            ASSERT_TRUE(zip.addFileToZip("a/Big.class", big, 0));
            ASSERT_TRUE(zip.addFileToZipAsString("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"));
            ASSERT_TRUE(zip.closeZipFile());
        }
        EXPECT_EQ(std::system(("unzip -tq " + jar.string() + " >/dev/null 2>&1").c_str()), 0);
        auto opened = openSharedJar(jar.string());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->isReadDirectly(), level == 0);
        std::vector<uint8_t> out;
        ASSERT_TRUE(opened->readEntry("a/Big.class", out, nullptr));
        EXPECT_EQ(out, big);
        ASSERT_TRUE(opened->readEntry("META-INF/MANIFEST.MF", out, nullptr));  // not in the tree, still readable
        EXPECT_EQ(std::string(out.begin(), out.end()), "Manifest-Version: 1.0\n");
        std::string error;
        EXPECT_FALSE(opened->readEntry("a/small.class", out, &error));  // exact names only
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
    fs::remove_all(folder);
}

// The central directory is read through a window far smaller than the class library's directory: entries
// that straddle the window's edge (long names among short ones) are read whole, and every one is found.
TEST(JarIndex, aStoredJarWithADirectoryOfManyWindowsFindsEveryEntry) {
    fs::path folder = freshFolder();
    fs::path jar = folder / "many.jar";
    std::vector<std::string> names;
    for (int i = 0; i < 6000; ++i) {
        std::string name = "pkg" + std::to_string(i % 37) + "/C" + std::to_string(i);
        // Every 97th name is long, so names of many lengths meet the window's edge.
        if (i % 97 == 0) name += std::string(size_t(200 + i % 900), 'x');
        names.push_back(name + ".class");
    }
    {
        zZipLib zip;
        zip.setCompressionLevel(0);
        ASSERT_TRUE(zip.createZipFile(jar.string()));
        for (const std::string& name : names) ASSERT_TRUE(zip.addFileToZipAsString(name, name.substr(0, 40)));
        ASSERT_TRUE(zip.closeZipFile());
    }
    auto opened = openSharedJar(jar.string());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isReadDirectly());
    EXPECT_EQ(opened->names(), names);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < names.size(); i += 251) {
        EXPECT_NE(opened->tree().findFile(names[i]), zJarTree::kNone) << names[i];
        ASSERT_TRUE(opened->readEntry(names[i], out, nullptr)) << names[i];
        EXPECT_EQ(std::string(out.begin(), out.end()), names[i].substr(0, 40));
    }
    fs::remove_all(folder);
}

TEST(JarIndex, aDamagedStoredJarFailsItsReadsClearly) {
    fs::path folder = freshFolder();
    fs::path jar = folder / "lib.jar";
    {
        zZipLib zip;
        zip.setCompressionLevel(0);
        ASSERT_TRUE(zip.createZipFile(jar.string()));
        ASSERT_TRUE(zip.addFileToZipAsString("A.class", "first entry"));
        ASSERT_TRUE(zip.addFileToZipAsString("B.class", "second entry"));
        ASSERT_TRUE(zip.closeZipFile());
    }
    // Spoil the first local header: the directory still lists the entry, its read must fail.
    {
        std::fstream file(jar, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0);
        file.write("XXXX", 4);
    }
    auto opened = openSharedJar(jar.string());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->isReadDirectly());
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(opened->readEntry("A.class", out, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    ASSERT_TRUE(opened->readEntry("B.class", out, &error));
    EXPECT_EQ(std::string(out.begin(), out.end()), "second entry");
    fs::remove_all(folder);
}
