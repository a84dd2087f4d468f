#include "foundation/javalookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "foundation/files.h"
#include "platform/javainstall.h"
#include "test_support.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

// A fake Java home: bin/java, optionally bin/javac, a release file and a class library.
fs::path makeHome(const fs::path& root, const std::string& name, const std::string& version, bool kit,
                  const char* library) {
  fs::path home = root / name;
  fs::create_directories(home / "bin");
  std::ofstream(home / "bin" / "java") << "#!/bin/sh\n";
  if (kit) std::ofstream(home / "bin" / "javac") << "#!/bin/sh\n";
  if (!version.empty()) std::ofstream(home / "release") << "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"" << version << "\"\n";
  if (library) {
    fs::create_directories((home / library).parent_path());
    if (std::string(library) == "jmods/") {
      fs::create_directories(home / "jmods");
    } else {
      std::ofstream(home / library) << "x";
    }
  }
  return home;
}

std::string slash(const fs::path& p) { return fs::canonical(p).string() + "/"; }

TEST(FoundationJava, versionTestReadsTheLeadingNumber) {
  struct Case {
    const char* version;
    bool qualifies;
  };
  for (const Case& c : {Case{"1.3", false}, Case{"1.4", true}, Case{"1.6.0_20", true}, Case{"1.10", false},
                        Case{"10", true}, Case{"17.0.15", true}, Case{"", false}, Case{"abc", false}}) {
    EXPECT_EQ(javaVersionQualifies(c.version), c.qualifies) << c.version;
  }
}

TEST(FoundationJava, installationsComeFromJavaHomeThenTheJvmFolderWithReleaseVersions) {
  auto root = testing::freshTempFolder();
  makeHome(root / "jvm", "b-jdk", "17.0.2", true, "jmods/");
  makeHome(root / "jvm", "a-jre", "1.8.0_392", false, "lib/rt.jar");
  fs::create_directories(root / "jvm" / "not-java");
  fs::path named = makeHome(root, "mine", "21", true, "lib/modules");
  fs::create_symlink(root / "jvm" / "b-jdk", root / "jvm" / "c-link");

  platform::JavaSearchPlaces places;
  places.javaHome = named.string();
  places.path = "";
  places.jvmFolder = (root / "jvm").string();
  auto found = platform::findJavaInstallations(places);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].home, slash(named));
  EXPECT_EQ(found[0].source, platform::JavaSource::JavaHome);
  EXPECT_EQ(found[0].version, "21");
  EXPECT_EQ(found[1].home, slash(root / "jvm" / "a-jre"));
  EXPECT_FALSE(found[1].isDevelopmentKit);
  EXPECT_EQ(found[2].version, "17.0.2");
  EXPECT_TRUE(found[2].isDevelopmentKit);
  fs::remove_all(root);
}

TEST(FoundationJava, anOldCurrentKitIsSkippedUnlessOtherKitsAreTried) {
  auto root = testing::freshTempFolder();
  fs::path old = makeHome(root, "old", "1.3.1", true, "lib/rt.jar");
  fs::path jre = makeHome(root, "jre", "1.8.0", false, nullptr);
  fs::path kit = makeHome(root, "kit", "11.0.1", true, "jmods/");
  std::vector<platform::JavaInstallationInfo> list;
  for (const fs::path& home : {old, jre, kit}) {
    platform::JavaInstallationInfo info;
    info.home = slash(home);
    info.version = platform::readJavaReleaseVersion(info.home);
    info.isDevelopmentKit = fileExists(info.home + "bin/javac");
    list.push_back(info);
  }
  JavaLookup lookup(list);
  EXPECT_EQ(lookup.getJDKHome(false), "");
  EXPECT_EQ(lookup.getJDKHome(true), slash(kit));
  EXPECT_EQ(lookup.javaVersion(), "11.0.1");
  // A runtime without any class library is passed over.
  EXPECT_EQ(lookup.getJREHome(), slash(kit));
  EXPECT_EQ(lookup.getWebStartHome(), "");
  fs::remove_all(root);
}

// Lists the entries of a jar with the system's unzip.
std::string jarListing(const std::string& jar) {
  std::string command = "unzip -l '" + jar + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string listing;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) listing.append(buffer, n);
  ::pclose(pipe);
  return listing;
}

void expectUsableRuntime(const JavaRuntimePaths& java) {
  EXPECT_TRUE(fileExists(java.javaLauncher)) << java.javaLauncher;
  EXPECT_TRUE(fileExists(java.jvmLibrary)) << java.jvmLibrary;
  ASSERT_TRUE(fileExists(java.classLibrary)) << java.error;
  std::string listing = jarListing(java.classLibrary);
  EXPECT_NE(listing.find(" java/lang/String.class\n"), std::string::npos);
  EXPECT_NE(listing.find(" java/awt/Frame.class\n"), std::string::npos);
}

TEST(FoundationJava, thisMachinesJavaYieldsAClassLibraryJarWithStringAndFrame) {
  JavaRuntimePaths java = JavaLookup::fromMachine().detect();
  ASSERT_FALSE(java.jdkHome.empty());
  const char* javaHome = std::getenv("JAVA_HOME");
  if (!javaHome || !*javaHome) {
    EXPECT_EQ(java.jdkHome, fs::canonical("/usr/lib/jvm/java-17-openjdk-amd64").string() + "/");
  }
  expectUsableRuntime(java);
}

TEST(FoundationJava, javaHomeWinsAndAKitWithoutJmodsStillYieldsAClassLibrary) {
  const std::string named = "/usr/lib/jvm/temurin-25-jdk-amd64";
  if (!fs::exists(named + "/bin/java") || fs::exists(named + "/jmods")) GTEST_SKIP() << "no kit without jmods here";
  platform::JavaSearchPlaces places = platform::JavaSearchPlaces::fromEnvironment();
  places.javaHome = named;
  JavaRuntimePaths java = JavaLookup(platform::findJavaInstallations(places)).detect();
  EXPECT_EQ(java.jdkHome, fs::canonical(named).string() + "/");
  EXPECT_EQ(java.jreHome, java.jdkHome);
  expectUsableRuntime(java);
}

}  // namespace
}  // namespace zantro
