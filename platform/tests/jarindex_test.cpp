#include "platform/jarindex.h"
#include "platform/zip.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <thread>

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

// A class path of more jars than a process may hold descriptors for: past a number of jars each one opens
// its file for every read, so the open descriptors stay bounded and every jar, stored or deflated, still
// answers its entries.
TEST(JarIndex, manyJarsStayReadableWithoutADescriptorEach) {
    fs::path folder = freshFolder();
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = openDescriptors();
    std::vector<std::shared_ptr<zantro::platform::zSharedJar>> jars;
    for (int i = 0; i < 600; ++i) {
        fs::path jar = folder / ("lib" + std::to_string(i) + ".jar");
        zZipLib zip;
        zip.setCompressionLevel(i % 2 == 0 ? 0 : 6);
        ASSERT_TRUE(zip.createZipFile(jar.string()));
        ASSERT_TRUE(zip.addFileToZipAsString("p/C" + std::to_string(i) + ".class", "class " + std::to_string(i)));
        ASSERT_TRUE(zip.closeZipFile());
        jars.push_back(openSharedJar(jar.string()));
        ASSERT_TRUE(jars.back()) << i;
    }
    EXPECT_LT(openDescriptors() - before, 300);
    ASSERT_TRUE(jars.back()->isOpenedPerRead());
    for (int i : {0, 1, 598, 599}) {
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(jars[size_t(i)]->readEntry("p/C" + std::to_string(i) + ".class", out, &error)) << i << " " << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), "class " + std::to_string(i));
        EXPECT_FALSE(jars[size_t(i)]->readEntry("p/Missing.class", out, &error)) << i;
    }
    EXPECT_LT(openDescriptors() - before, 300) << "a read per jar gives its descriptor back";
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

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    return text;
}

// The tree a jar's names make, worked out the plain way: each kept file in archive order, each folder
// at the first file below it, every lookup by the lower-case path.
struct PlainTree {
    struct Folder {
        std::string path;
        std::vector<std::string> subs, files;
    };
    std::vector<Folder> folders{Folder{}};
    std::map<std::string, size_t> folderByPath;          // lower-case path -> folder
    std::map<std::string, std::string> fileByPath;       // lower-case path -> the kept spelling

    explicit PlainTree(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::string low = lower(name);
            if (name.empty() || name.back() == '/' || name.front() == '/' || name.find("//") != std::string::npos) continue;
            if (low.size() >= 3 && low.compare(low.size() - 3, 3, ".mf") == 0) continue;
            if (!fileByPath.emplace(low, name).second) continue;
            size_t parent = 0;
            for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
                const std::string prefix = name.substr(0, slash + 1);
                auto [at, added] = folderByPath.emplace(lower(prefix), folders.size());
                if (added) {
                    folders.push_back(Folder{prefix, {}, {}});
                    folders[parent].subs.push_back(name.substr(folders[parent].path.size(), slash - folders[parent].path.size()));
                }
                parent = at->second;
            }
            folders[parent].files.push_back(name);
        }
    }
};

// Names that come back to earlier folders, go deeper and shallower, twins in letter case, folder entries,
// manifests, empty parts, long names and names whose folder differs only in case.
std::vector<std::string> mixedNames() {
    std::vector<std::string> names;
    std::mt19937 random(7);
    const char* roots[] = {"java/", "Java/", "javax/", "a/", "a/b/", "A/b/c/", "", "jdk/internal/misc/", "x/y/z/w/v/"};
    const char* tails[] = {"C.class", "c.class", "D$1.class", "MANIFEST.MF", "x.Mf", "", "/e.class", "ReallyLongName", "f.png"};
    for (int i = 0; i < 3000; ++i) {
        std::string name = std::string(roots[random() % std::size(roots)]);
        if (random() % 4 == 0) name += "p" + std::to_string(random() % 30) + "/";
        if (random() % 9 == 0) name += "Q" + std::to_string(random() % 5) + "/";
        std::string tail = tails[random() % std::size(tails)];
        if (tail == "ReallyLongName") tail = std::string(40 + random() % 300, 'L') + ".class";
        else if (tail.ends_with(".class") && random() % 2) tail = std::to_string(random() % 50) + tail;
        names.push_back(name + tail);
        if (random() % 25 == 0) names.push_back(lower(names.back()));
        if (random() % 40 == 0) names.push_back("/" + names.back());
    }
    // An archive holds each exact name once (folder entries cannot be written here).
    std::set<std::string> seen;
    std::erase_if(names, [&](const std::string& n) { return n.empty() || n.back() == '/' || !seen.insert(n).second; });
    return names;
}

void expectFoldersAsPlain(const zJarTree& tree, const PlainTree& plain) {
    EXPECT_EQ(tree.folderCount(), int32_t(plain.folders.size()) - 1);
    for (const PlainTree::Folder& f : plain.folders) {
        int32_t found = tree.findFolder(lower(f.path));
        ASSERT_NE(found, zJarTree::kNone) << f.path;
        EXPECT_EQ(tree.findFolder(f.path), found);
        EXPECT_EQ(subFolders(tree, found), f.subs) << f.path;
        EXPECT_EQ(files(tree, found), f.files) << f.path;
    }
}

void expectLookupsAsPlain(const zJarTree& tree, const PlainTree& plain, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto kept = plain.fileByPath.find(lower(name));
        int32_t found = tree.findFile(name);
        if (kept == plain.fileByPath.end()) {
            EXPECT_EQ(found, zJarTree::kNone) << name;
            continue;
        }
        ASSERT_NE(found, zJarTree::kNone) << name;
        EXPECT_EQ(tree.entryName(size_t(found)), kept->second);
        EXPECT_EQ(tree.findFile(lower(name)), found);
    }
    for (const char* absent : {"java/", "java/Z.class", "a/b/c/C.class/", "nothere/C.class", "a/b"}) {
        if (!plain.fileByPath.count(lower(absent))) {
            EXPECT_EQ(tree.findFile(absent), zJarTree::kNone) << absent;
        }
    }
    EXPECT_EQ(tree.findFolder("nothere/"), zJarTree::kNone);
}

}  // namespace

// A folder's files are sorted out (twins in letter case dropped) when it is first looked into, by a
// listing or by a lookup, by one thread or by several at once: the answers are the plain reading's.
TEST(JarIndex, treeOfManyMixedNamesAnswersAsThePlainReadingOfThem) {
    const std::vector<std::string> names = mixedNames();
    const PlainTree plain(names);
    fs::path folder = freshFolder();
    const fs::path written = folder / "mixed.jar";
    writeJar(written, names);
    struct Reading {
        const char* name;
        bool lookUpFirst;
        int threads;
    };
    for (const Reading& reading : {Reading{"folders listed first", false, 1}, Reading{"files looked up first", true, 1},
                                   Reading{"four threads at once", false, 4}}) {
        SCOPED_TRACE(reading.name);
        // A jar of its own each time: the tree of a jar opened before is shared, its folders sorted already.
        const fs::path jar = folder / (std::string(reading.name) + ".jar");
        fs::copy_file(written, jar);
        auto opened = openSharedJar(jar.string());
        ASSERT_TRUE(opened);
        const zJarTree& tree = opened->tree();
        std::vector<std::thread> threads;
        for (int t = 0; t < reading.threads; ++t) {
            threads.emplace_back([&, t] {
                if (reading.lookUpFirst || t % 2 == 1) expectLookupsAsPlain(tree, plain, names);
                expectFoldersAsPlain(tree, plain);
                expectLookupsAsPlain(tree, plain, names);
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    fs::remove_all(folder);
}

namespace {

uint32_t crc32Of(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A stored jar written byte by byte, so that a local header can carry what no jar tool of ours writes:
// an extra field of its own length, a name spelled longer than the directory's.
struct HandMadeEntry {
    std::string name;
    std::string data;
    size_t localExtra = 0;  // 0, or at least the 4 bytes of a block's head
    std::string localName;  // "" = the name
};

std::string handMadeJar(const std::vector<HandMadeEntry>& entries) {
    std::string jar, directory;
    for (const HandMadeEntry& e : entries) {
        const std::string& local = e.localName.empty() ? e.name : e.localName;
        const uint32_t at = uint32_t(jar.size());
        put32(jar, 0x04034b50);
        put16(jar, 10), put16(jar, 0), put16(jar, 0), put16(jar, 0), put16(jar, 0x21);
        put32(jar, crc32Of(e.data)), put32(jar, uint32_t(e.data.size())), put32(jar, uint32_t(e.data.size()));
        put16(jar, uint32_t(local.size())), put16(jar, uint32_t(e.localExtra));
        // The extra field is one block of an id no tool knows, as zip tools write their own.
        std::string extra;
        if (e.localExtra >= 4) {
            put16(extra, 0x9999), put16(extra, uint32_t(e.localExtra - 4));
            extra += std::string(e.localExtra - 4, '\0');
        }
        jar += local + extra + e.data;
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 10), put16(directory, 0), put16(directory, 0), put16(directory, 0),
            put16(directory, 0x21);
        put32(directory, crc32Of(e.data)), put32(directory, uint32_t(e.data.size())),
            put32(directory, uint32_t(e.data.size()));
        put16(directory, uint32_t(e.name.size())), put16(directory, 0), put16(directory, 0), put16(directory, 0),
            put16(directory, 0);
        put32(directory, 0), put32(directory, at);
        directory += e.name;
    }
    const uint32_t directoryAt = uint32_t(jar.size());
    jar += directory;
    put32(jar, 0x06054b50);
    put16(jar, 0), put16(jar, 0), put16(jar, uint32_t(entries.size())), put16(jar, uint32_t(entries.size()));
    put32(jar, uint32_t(directory.size())), put32(jar, directoryAt), put16(jar, 0);
    return jar;
}

}  // namespace

// Entries of a stored jar are read with their header in one go when it holds little besides the name: a
// header with a longer extra field or name than expected, an empty entry, a large one and the last one
// before the directory all come back with exactly their bytes.
TEST(JarIndex, storedEntriesReadWholeWhateverTheirLocalHeadersCarry) {
    std::string large(300000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 13);
    const std::vector<HandMadeEntry> entries = {
        {"a/Plain.class", "plain bytes"},
        {"a/Extra10.class", "ten extra", 10},
        {"a/Extra64.class", "sixty-four extra", 64},
        {"a/Extra65.class", "sixty-five extra", 65},
        {"a/Extra300.class", "three hundred extra", 300},
        {"a/LongerName.class", "the local name is longer", 0, "a/LongerName.class.local-spelling-of-it"},
        {"a/Empty.class", ""},
        {"a/Large.class", large, 20},
        {"a/Last.class", "right before the directory", 4},
    };
    fs::path folder = freshFolder();
    fs::path jar = folder / "hand.jar";
    std::ofstream(jar, std::ios::binary) << handMadeJar(entries);
    // Sound for unzip, but for a warning about the name one header spells differently (status 1).
    EXPECT_LE(WEXITSTATUS(std::system(("unzip -tq " + jar.string() + " >/dev/null 2>&1").c_str())), 1);
    auto opened = openSharedJar(jar.string());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->isReadDirectly());
    for (const HandMadeEntry& e : entries) {
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        ASSERT_TRUE(opened->readEntry(e.name, out, &error)) << e.name << ": " << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), e.data) << e.name;
    }
    fs::remove_all(folder);
}
