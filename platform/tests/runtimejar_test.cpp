/*
 * Checks how the class library of a JDK becomes one jar: gathered from its jmods, extracted from
 * its module image, or simply lib/rt.jar where that exists. Each test points XDG_CACHE_HOME at a
 * fresh folder, so no jar of an earlier run can be taken for a new result. The first two tests
 * find a real JDK through PATH and skip without a suitable one; the third builds its folders
 * itself.
 */
#include "platform/runtimejar.h"
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using zantro::platform::runtimeClassLibraryJar;
using zantro::platform::zZipLib;

namespace {

// Two random numbers in the name keep test runs at the same time apart. The caller removes the
// folder.
fs::path freshFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("zantro-rtjar-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// The home of the JDK whose javac is on the path.
fs::path jdkHome() {
    const char* path = std::getenv("PATH");
    // getenv answers null for an unset variable, which a std::string must not be built from; it
    // counts as an empty path.
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        size_t c = rest.find(':');
        // On the last element c is npos, and substr(0, npos) takes all that is left.
        fs::path javac = fs::path(rest.substr(0, c)) / "javac";
        rest = c == std::string::npos ? "" : rest.substr(c + 1);
        // With an error code, a folder that cannot be looked into is passed over instead of
        // throwing.
        std::error_code ec;
        // canonical follows links such as /usr/bin/javac to the real <home>/bin/javac; only from
        // there do two steps up reach the JDK's home.
        if (fs::exists(javac, ec)) return fs::canonical(javac).parent_path().parent_path();
    }
    return {};
}

// Points the cache at a fresh folder for one test.
struct CacheFolder {
    // Initialised before the constructor body runs, so the folder exists when the variable is set
    // to it.
    fs::path dir = freshFolder();
    std::string old;
    bool hadOld = false;
    CacheFolder() {
        // The text is copied because setenv may invalidate the pointer getenv gave. hadOld tells a
        // variable set to "" from one that was not set.
        if (const char* v = std::getenv("XDG_CACHE_HOME")) { old = v; hadOld = true; }
        setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    }
    ~CacheFolder() {
        if (hadOld) setenv("XDG_CACHE_HOME", old.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
        fs::remove_all(dir);
    }
};

// Looks for classes from more than one module, which shows that the modules were merged. A failed
// ASSERT leaves only this function; the calling test goes on.
void expectLibraryJar(const std::string& jar) {
    zZipLib zip;
    ASSERT_TRUE(zip.openZip(jar)) << zip.lastError();
    for (const char* name : {"java/lang/String.class", "java/lang/Object.class", "javax/swing/JButton.class",
                             "java/awt/datatransfer/Clipboard.class", "java/util/Date.class"})
        EXPECT_TRUE(zip.hasEntry(name)) << name;
    // Each module has its own module-info.class at its root, and one jar has room for only one of
    // that name.
    EXPECT_FALSE(zip.hasEntry("module-info.class"));
    // unzip checks every entry's checksum independently of zZipLib.
    EXPECT_EQ(std::system(("unzip -tq " + jar + " >/dev/null 2>&1").c_str()), 0);
}

// The packages of the JDK's modules beyond Java SE's are listed beside the jar (the JVM defines no class of
// the class path in them), and none of the library's own.
void expectOtherModulePackages(const std::string& jar) {
    const std::vector<std::string> packages = zantro::platform::otherModulePackages(jar);
    for (const char* package : {"sun/misc/", "jdk/jfr/", "com/sun/net/httpserver/"})
        EXPECT_NE(std::find(packages.begin(), packages.end(), package), packages.end()) << package;
    // rfind from position 0 can match only at the start, so this tests for a prefix without
    // searching the whole name.
    for (const std::string& package : packages) EXPECT_NE(package.rfind("java/", 0), 0u) << package;
    EXPECT_TRUE(zantro::platform::otherModulePackages("/no/such/library.jar").empty());
}

}  // namespace

TEST(RuntimeJar, gathersTheModulesOfAJdkOnceAndReusesTheCachedJar) {
    fs::path home = jdkHome();
    if (home.empty() || !fs::is_directory(home / "jmods")) GTEST_SKIP() << "no JDK with jmods";
    CacheFolder cache;
    std::string error;
    // The home is given with a trailing slash here and without one below; both spellings must lead
    // to the same cached jar.
    std::string jar = runtimeClassLibraryJar(home.string() + "/", &error);
    ASSERT_FALSE(jar.empty()) << error;
    EXPECT_EQ(fs::path(jar).parent_path(), cache.dir / "zantro");
    expectLibraryJar(jar);
    auto stamp = fs::last_write_time(jar);
    EXPECT_EQ(runtimeClassLibraryJar(home.string(), &error), jar);
    // An unchanged write time shows that the second call did not write the jar again.
    EXPECT_EQ(fs::last_write_time(jar), stamp);
    for (const auto& e : fs::directory_iterator(cache.dir / "zantro"))  // no temp left
        EXPECT_TRUE(e.path() == fs::path(jar) || e.path() == fs::path(jar + ".packages")) << e.path();
    expectOtherModulePackages(jar);
}

TEST(RuntimeJar, extractsTheModuleImageWhenAJdkHasNoJmods) {
    fs::path real = jdkHome();
    if (real.empty() || !fs::exists(real / "bin" / "jimage") || !fs::exists(real / "lib" / "modules")) GTEST_SKIP() << "no module image";
    CacheFolder cache;
    fs::path home = cache.dir / "jdk";
    fs::create_directories(home);
    // Linking only bin and lib leaves this home without a jmods folder, so the classes must come
    // from lib/modules.
    fs::create_directory_symlink(real / "bin", home / "bin");
    fs::create_directory_symlink(real / "lib", home / "lib");
    // The made-up version must turn up in the jar's name, which shows it was read from this
    // release file and not from the linked JDK.
    std::ofstream(home / "release") << "JAVA_VERSION=\"99.0.1\"\n";
    std::string error;
    std::string jar = runtimeClassLibraryJar(home.string(), &error);
    ASSERT_FALSE(jar.empty()) << error;
    EXPECT_NE(jar.find("runtime-99.0.1-"), std::string::npos);
    expectLibraryJar(jar);
    expectOtherModulePackages(jar);
}

TEST(RuntimeJar, answersRtJarOfAnOldJdkAndFailsClearlyWithoutClasses) {
    CacheFolder cache;
    fs::path old = cache.dir / "jdk8";
    fs::create_directories(old / "lib");
    // One byte is no archive, so the path must be answered without the jar being opened as one.
    std::ofstream(old / "lib" / "rt.jar") << "x";
    std::string error;
    EXPECT_EQ(runtimeClassLibraryJar(old.string(), &error), (old / "lib" / "rt.jar").string());
    EXPECT_TRUE(error.empty());

    fs::path empty = cache.dir / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(runtimeClassLibraryJar(empty.string(), &error), "");
    EXPECT_FALSE(error.empty());
    // Cleared so that the check below sees the text of the next call, not the one left by the
    // last.
    error.clear();
    EXPECT_EQ(runtimeClassLibraryJar((cache.dir / "none").string(), &error), "");
    EXPECT_FALSE(error.empty());
    // A caller that wants no text may pass null.
    EXPECT_EQ(runtimeClassLibraryJar("", nullptr), "");
}
