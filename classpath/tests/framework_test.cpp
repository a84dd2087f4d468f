/*
 * Collects the class names found in Zantro.jar, generates a Java program that loads each by name,
 * and runs it on a real JVM with full verification, so bytecode the verifier rejects fails the
 * test. The same program prints three VBA.Strings results as one line for grep to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "platform/zip.h"

using namespace zantro::testing;

// Every class of the framework jar loads and verifies on the JVM, and its Like operator matches.
TEST(FrameworkJar, everyClassVerifiesOnTheJvmAndLikeMatches) {
    TempFolder t;
    std::string jar = programDir() + "/Zantro.jar";
    zantro::platform::zZipLib zip;
    ASSERT_TRUE(zip.openZip(jar)) << jar;
    std::string names;
    for (const std::string& entry : zip.entryNames()) {
        if (!entry.ends_with(".class")) continue;
        // Drops the six characters of ".class"; with the slashes replaced, VBA/Strings.class
        // becomes VBA.Strings, the form Class.forName takes.
        std::string name = entry.substr(0, entry.size() - 6);
        std::replace(name.begin(), name.end(), '/', '.');
        // The comma left after the last name is legal in a Java array initialiser.
        names += "\"" + name + "\",";
    }
    // Searching with the quotes matches whole names, so VBA.VBArrayVariant cannot stand in for
    // VBA.VBArray.
    for (const char* required : {"VBA.VBVariant", "VBA.Strings", "VBA.VBArray", "VBA.IVBArray", "VBA.VBParamArray",
                                 "VBA.VBEnumClass", "VBA.VBTypeClass", "VBA.Interaction", "VBA.Conversion", "VBA.IResource",
                                 "VBA.DateTime", "VBA.VBArrayVariant", "VB.Usercontrol", "VB.IZantroControl"})
        EXPECT_NE(names.find("\"" + std::string(required) + "\""), std::string::npos) << required;
    writeFile(t.dir / "Check.java",
              "public class Check { public static void main(String[] a) throws Exception {"
              " for (String n : new String[] {" + names + "}) Class.forName(n);"
              " System.out.println(VBA.Strings.StrCompPattern(\"b12.class\", \"[a-c]#*.class\") + \" \""
              " + VBA.Strings.StrCompPattern(\"x\", \"[!x]\") + \" \" + VBA.Strings.StrCat(\"a\", null)); } }");
    ASSERT_TRUE(javac(t.dir, "Check.java", "-cp " + shellQuoted(jar)));
    // The pipe's status is grep's, so an exception in Check shows up as the missing output line.
    EXPECT_EQ(run("cd " + shellQuoted(t.dir.string()) + " && java -Xverify:all -Djava.awt.headless=true -cp " +
                  shellQuoted(jar) + ":. Check | grep -qx 'true false a'"),
              0);
}
