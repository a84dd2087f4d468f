/*
 * Checks zZipLib by writing and reading archives in temporary folders, with unzip, jar, javac and
 * java as outside judges of the result. The write tests follow the order the class needs, create,
 * add, close, and then read the file back, look for it on disk or run it. The failure tests pin
 * what is answered when a step goes wrong. The packing of dates is checked on its own, without an
 * archive.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using zantro::platform::dateToDosDateTime;
using zantro::platform::zZipLib;

namespace {

// The folder is removed by the last line of each test, so a failed ASSERT leaves it behind for a
// look.
fs::path freshFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("zantro-zip-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// Answers 0 when the command succeeds; for a pipe that is the status of its last command, here
// grep. The redirection also binds only to the last command of a chain.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ZipDate, packsDosDateAndTimeWithSecondsHalved) {
    // Date: (2009 - 1980) << 9 | 3 << 5 | 15 = 0x3A6F. Time: 12 << 11 | 30 << 5 | 22 = 0x63D6.
    EXPECT_EQ(dateToDosDateTime(2009, 3, 15, 12, 30, 44), 0x3A6F63D6u);
    // 45 / 2 is 22 as well, so an odd second is stored as the even one before it.
    EXPECT_EQ(dateToDosDateTime(2009, 3, 15, 12, 30, 45), 0x3A6F63D6u);
    EXPECT_EQ(dateToDosDateTime(1970, 1, 1, 0, 0, 0), dateToDosDateTime(1980, 1, 1, 0, 0, 0));
}

TEST(ZipWrite, writtenJarPassesUnzipAndReadsBackInOrderWithItsDates) {
    fs::path dir = freshFolder();
    std::string jar = (dir / "out.jar").string();
    zZipLib out;
    ASSERT_TRUE(out.createZipFile(jar));
    uint32_t when = dateToDosDateTime(2009, 3, 15, 12, 30, 44);
    EXPECT_TRUE(out.addFileToZip("META-INF/MANIFEST.MF", bytes("Manifest-Version: 1.0\r\n\r\n"), when));
    EXPECT_TRUE(out.addFileToZip("a/B.class", bytes(std::string(5000, 'x')), when));
    EXPECT_TRUE(out.addFileToZip("a/Empty.txt", std::vector<uint8_t>{}, when));  // adds nothing
    EXPECT_FALSE(out.addFileToZip("a/B.class", bytes("again"), when));           // refused duplicate
    EXPECT_TRUE(out.addFileToZipAsString("t.txt", "text"));
    // The refused duplicate above does not count as a failed add, so the archive can still be
    // completed.
    ASSERT_TRUE(out.closeZipFile()) << out.lastError();
    EXPECT_EQ(run("unzip -t " + jar), 0);
    EXPECT_EQ(run("unzip -l " + jar + " | grep -q '2009-03-15 12:30 *a/B.class'"), 0);

    zZipLib in;
    ASSERT_TRUE(in.openZip(jar));
    // Empty.txt is absent because empty data makes no entry, and a/B.class appears once, with its
    // first content.
    EXPECT_EQ(in.entryNames(), (std::vector<std::string>{"META-INF/MANIFEST.MF", "a/B.class", "t.txt"}));
    in.setToFirstFolder();
    EXPECT_EQ(in.getNextFolder(), "META-INF/MANIFEST.MF");
    EXPECT_EQ(in.getNextFolder(), "a/B.class");
    EXPECT_EQ(in.getNextFolder(), "t.txt");
    EXPECT_EQ(in.getNextFolder(), "");
    // Rewinding must work even after the enumeration has run past its end.
    EXPECT_EQ(in.setToFirstFolder(), 0);
    EXPECT_EQ(in.getNextFolder(), "META-INF/MANIFEST.MF");
    std::vector<uint8_t> data;
    ASSERT_TRUE(in.getZippedFile("a/B.class", data));
    EXPECT_EQ(data, bytes(std::string(5000, 'x')));
    EXPECT_FALSE(in.getZippedFile("a/b.class", data));  // names are exact
    // data still held the 5000 bytes of the read before; a failed read must not leave them there.
    EXPECT_TRUE(data.empty());
    fs::remove_all(dir);
}

TEST(ZipWrite, anArchiveWithoutEntriesIsStillAValidZip) {
    fs::path dir = freshFolder();
    std::string jar = (dir / "empty.jar").string();
    zZipLib out;
    ASSERT_TRUE(out.createZipFile(jar));
    // closeZipFile takes its own path here, writing the file itself once libzip has closed an
    // archive with no entries.
    ASSERT_TRUE(out.closeZipFile());
    zZipLib in;
    ASSERT_TRUE(in.openZip(jar));
    EXPECT_EQ(in.getNextFolder(), "");
    fs::remove_all(dir);
}

TEST(ZipWrite, failuresAreAnsweredAsFailure) {
    fs::path dir = freshFolder();
    zZipLib out;
    EXPECT_TRUE(out.closeZipFile());  // nothing open
    // The missing folder is reported at creation, though nothing would be written before closing.
    EXPECT_FALSE(out.createZipFile((dir / "missing" / "out.jar").string()));
    EXPECT_FALSE(out.lastError().empty());
    EXPECT_FALSE(out.addFileToZip("a.txt", bytes("x"), 0));
    ASSERT_TRUE(out.createZipFile((dir / "out.jar").string()));
    // A name ending in a slash would be a folder. Unlike a duplicate, this marks the whole archive
    // as failed.
    EXPECT_FALSE(out.addFileToZip("folder/", bytes("x"), 0));
    EXPECT_FALSE(out.closeZipFile());  // an add failed: the jar is not written as if complete
    // libzip creates the file only on a successful close, so discarding leaves nothing on disk.
    EXPECT_FALSE(fs::exists(dir / "out.jar"));
    fs::remove_all(dir);
}

TEST(ZipRead, missingFilesAndNonArchivesDoNotOpen) {
    fs::path dir = freshFolder();
    writeFile(dir / "plain.jar", "this is no zip file at all");
    zZipLib in;
    EXPECT_FALSE(in.openZip((dir / "none.jar").string()));
    EXPECT_FALSE(in.openZip((dir / "plain.jar").string()));
    EXPECT_FALSE(in.lastError().empty());
    // After a failed open the reading calls answer as for no archive at all, without touching
    // libzip.
    EXPECT_EQ(in.getNextFolder(), "");
    std::vector<uint8_t> data;
    EXPECT_FALSE(in.getZippedFile("a", data));
    fs::remove_all(dir);
}

TEST(ZipRead, readsAnArchiveBehindAHeader) {
    fs::path dir = freshFolder();
    writeFile(dir / "src" / "p" / "Q.class", std::string(3000, 'q'));
    ASSERT_EQ(run("cd " + (dir / "src").string() + " && jar cf ../plain.jar p/Q.class"), 0);
    std::vector<uint8_t> jarBytes = readFile(dir / "plain.jar");
    // The length is given because the header's last byte is zero, where a plain string would end.
    std::ofstream(dir / "m.jmod", std::ios::binary).write("JM\x01\x00", 4).write(
        reinterpret_cast<const char*>(jarBytes.data()), std::streamsize(jarBytes.size()));

    zZipLib module;
    // The offsets stored in the jar count from its own first byte. Skipping 4 bytes makes them
    // right again.
    ASSERT_TRUE(module.openZip((dir / "m.jmod").string(), 4)) << module.lastError();
    std::vector<uint8_t> data;
    ASSERT_TRUE(module.getZippedFile("p/Q.class", data));
    EXPECT_EQ(data.size(), 3000u);
    fs::remove_all(dir);
}

TEST(ZipWrite, aJarWrittenHereRunsOnTheJvm) {
    fs::path dir = freshFolder();
    writeFile(dir / "Hello.java", "public class Hello { public static void main(String[] a) { System.out.println(\"hi from jar\"); } }");
    ASSERT_EQ(run("cd " + dir.string() + " && javac Hello.java"), 0);
    zZipLib out;
    ASSERT_TRUE(out.createZipFile((dir / "out.jar").string()));
    // Main-Class is what lets java -jar below start without a class name.
    ASSERT_TRUE(out.addFileToZipAsString("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: Hello\r\n\r\n"));
    ASSERT_TRUE(out.addFileToZip("Hello.class", readFile(dir / "Hello.class"), zantro::platform::dosDateTimeNow()));
    ASSERT_TRUE(out.closeZipFile());
    // With the class file gone and the JVM started in /, Hello can be found only inside the jar.
    fs::remove(dir / "Hello.class");
    EXPECT_EQ(run("cd / && java -cp " + (dir / "out.jar").string() + " Hello | grep -qx 'hi from jar'"), 0);
    EXPECT_EQ(run("cd / && java -jar " + (dir / "out.jar").string() + " | grep -qx 'hi from jar'"), 0);
    fs::remove_all(dir);
}
