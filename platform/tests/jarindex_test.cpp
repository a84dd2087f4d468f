#include "platform/jarindex.h"
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using zantro::platform::jarEntryNames;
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

TEST(JarIndex, sharesOneReadingAndRereadsAJarThatWasRewritten) {
    fs::path folder = freshFolder();
    fs::path jar = folder / "lib.jar";
    writeJar(jar, {"a/A.class"});
    auto first = jarEntryNames(jar.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::vector<std::string>{"a/A.class"});
    EXPECT_EQ(jarEntryNames(jar.string()), first);  // the same reading, not a second one

    writeJar(jar, {"a/A.class", "b/B.class"});
    fs::last_write_time(jar, fs::last_write_time(jar) + std::chrono::seconds(5));
    auto second = jarEntryNames(jar.string());
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (std::vector<std::string>{"a/A.class", "b/B.class"}));
    fs::remove_all(folder);
}

TEST(JarIndex, answersTheOpenErrorForMissingAndBrokenJars) {
    fs::path folder = freshFolder();
    std::string error;
    EXPECT_FALSE(jarEntryNames((folder / "none.jar").string(), &error));
    EXPECT_FALSE(error.empty());
    fs::path broken = folder / "broken.jar";
    { std::ofstream(broken) << "no zip at all"; }
    error.clear();
    EXPECT_FALSE(jarEntryNames(broken.string(), &error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(folder);
}

}  // namespace
