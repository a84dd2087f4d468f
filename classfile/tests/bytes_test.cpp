// Byte writer, IEEE encoding, modified UTF-8 and the constant pool: the worked bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "classfile/constantpool.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/ieee.h"
#include "classfile/mutf8.h"
#include "testsupport.h"

namespace zantro {
namespace {

using testing::hex;

// One row of the integer table: value is written into fields bytes, most significant byte first,
// and bytes is the expected content as spaced hex pairs.
struct IntegerCase {
    int64_t value;
    int fields;
    const char* bytes;
};

// Writing keeps the low bytes of the 64-bit value. 300 is 0x12C, so one byte holds just 2C. Going
// the other way the sign fills the extra bytes: -2 in eight bytes is seven times FF and then FE,
// while 7 in six bytes gets five leading zeros.
TEST(ByteWriter, appendsIntegersBigEndianInTwosComplement) {
    const IntegerCase cases[] = {
        {300, 1, "2C"}, {-1, 2, "FF FF"}, {1, 4, "00 00 00 01"}, {5, 1, "05"},
        {-1, 4, "FF FF FF FF"}, {0xCAFEBABE, 4, "CA FE BA BE"}, {-2, 8, "FF FF FF FF FF FF FF FE"},
        {7, 6, "00 00 00 00 00 07"},
    };
    for (const auto& c : cases) {
        cFileWriter w;
        // A new writer per row keeps the bytes of one case out of the next comparison.
        w.addBufferInteger(c.value, c.fields);
        EXPECT_EQ(hex(w.getBuffer()), c.bytes) << c.value << " in " << c.fields;
    }
}

TEST(ByteWriter, appendsHexTextAndWritersAndRejectsBadHex) {
    cFileWriter w;
    EXPECT_TRUE(w.addBufferHex("CA"));
    // Refused text must leave the buffer as it was. Neither the non-hex pair nor the odd number of
    // digits may add a byte, which the comparison further down shows by finding just CA in front
    // of the appended text.
    EXPECT_FALSE(w.addBufferHex("XY"));
    EXPECT_FALSE(w.addBufferHex("123"));
    cFileWriter other, empty;
    // The caller passes the encoded length along with the text. For é that is two bytes, C3 A9.
    other.addBufferStringUTF8("\xC3\xA9", cFileWriter::getBufferStringLengthUTF8("\xC3\xA9"));
    // Appending a writer that holds nothing is allowed and adds nothing.
    w.addFileWriter(empty);
    w.addFileWriter(other);
    EXPECT_EQ(hex(w.getBuffer()), "CA C3 A9");
    EXPECT_EQ(cFileWriter::getBufferStringLengthUTF8(""), 0u);
    EXPECT_TRUE(w.addBufferStringASCII("A\xC3\xA9"));  // é fits one byte
    EXPECT_FALSE(w.addBufferStringASCII("\xE2\x82\xAC"));  // the euro sign does not
    // The accepted text added 41 and E9, the single-byte code of é. The refused one added nothing,
    // so a failure leaves no partial text behind.
    EXPECT_EQ(hex(w.getBuffer()), "CA C3 A9 41 E9");
}

TEST(ByteWriter, newWriterIsEmptyInClassMode) {
    cFileWriter w;
    EXPECT_EQ(w.getBufferLen(), 0u);
    EXPECT_EQ(w.getMode(), FW_WRITE_CLASS);
    // An empty name answers false even before a mode or folder has been set.
    EXPECT_FALSE(w.isFileExisting(""));
}

// The accepted paths are parts joined by single slashes, each made of letters, digits, $ or _,
// with .class at the end of the last. Letters outside ASCII count too. An empty part, as in
// a//b.class or a leading slash, is refused, and so is a dot inside a name, which rules out both
// ".." and x.y.class.
TEST(ByteWriter, acceptsOnlyIdentifierPathsForClassFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"Hello.class", true}, {"pkg/sub/Name.class", true}, {"a$b/C_1.class", true},
        {"\xC3\xA4pfel/K\xC3\xA4se.class", true}, {"../evil.class", false}, {"pkg/../x.class", false},
        {"/etc/x.class", false}, {"a//b.class", false}, {"a\\b.class", false}, {"a b.class", false},
        {".class", false}, {"Hello.txt", false}, {"pkg/.class", false}, {"x.y.class", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(isSafeClassFilePath(name), ok) << name;
}

// Collects the texts sent to the environment's showMessage hook while it is in scope, so a test
// can count and read them.
struct MessageCatcher {
    MessageCatcher() {
        // The hook holds a pointer to this object, so the catcher must stay where it was built and
        // must not be copied or moved while installed.
        classfileEnvironment().showMessage = [this](const std::string& text, int) {
            messages.push_back(text);
            return 0;
        };
    }
    // Clears the hook instead of putting back an earlier one. With two catchers nested, the end of
    // the inner one would leave the outer one without messages.
    ~MessageCatcher() { classfileEnvironment().showMessage = nullptr; }
    std::vector<std::string> messages;
};

// Two writers take part: master carries the mode and the output folder, file carries the bytes.
// WriteFile joins the relative path to master's folder.
TEST(ByteWriter, writesClassFilesIntoNewFoldersAndReplacesOldOnes) {
    testing::TempDir dir;
    cFileWriter master;
    ASSERT_TRUE(master.setMode(FW_WRITE_CLASS, dir.str()));
    // setMode adds the closing slash, so relative class paths can be appended directly.
    EXPECT_EQ(master.getPathName(), dir.str() + "/");
    std::filesystem::create_directories(dir.path() / "pkg/sub");
    { std::ofstream(dir.path() / "pkg/sub/Name.class") << "old content that is longer"; }
    cFileWriter file;
    file.addBufferHex("CA");
    ASSERT_TRUE(file.WriteFile("pkg/sub/Name.class", master));
    // One byte is left of the longer old content, so the file was truncated and not just
    // overwritten from its start.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "pkg/sub/Name.class"), 1u);
    // The existence check takes the class name without .class and adds the extension itself.
    EXPECT_TRUE(master.isFileExisting("pkg/sub/Name"));
    EXPECT_FALSE(master.finishFile());  // class mode has no jar to close
}

TEST(ByteWriter, refusesPathsOutsideTheOutputFolderWithAMessage) {
    testing::TempDir dir;
    MessageCatcher catcher;
    cFileWriter master;
    // The output folder is placed one level below the temporary folder, so "../escaped.class"
    // would land inside the temporary folder, where the test can look for it and where it gets
    // cleaned up.
    master.setMode(FW_WRITE_CLASS, (dir.path() / "out").string());
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_FALSE(file.WriteFile("../escaped.class", master));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escaped.class"));
    // A refusal is reported once as well as answered with false.
    EXPECT_EQ(catcher.messages.size(), 1u);
}

TEST(ByteWriter, classModeWithoutAnOutputFolderWritesNothing) {
    MessageCatcher catcher;
    cFileWriter master;
    // An empty folder is accepted when the mode is set. The failure comes later, at the first
    // write, with one message.
    EXPECT_TRUE(master.setMode(FW_WRITE_CLASS, ""));
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_FALSE(file.WriteFile("Stray.class", master));
    EXPECT_EQ(catcher.messages.size(), 1u);
}

// A plain file named pkg occupies the place of the folder that pkg/A.class needs, so creating the
// file must fail whatever rights the test runs with.
TEST(ByteWriter, failedWriteAnswersFalseThroughTheMessageRoutine) {
    testing::TempDir dir;
    MessageCatcher catcher;
    { std::ofstream(dir.path() / "pkg") << "a file where a folder must go"; }
    cFileWriter master;
    master.setMode(FW_WRITE_CLASS, dir.str());
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_FALSE(file.WriteFile("pkg/A.class", master));
    // The count is asserted fatally because the next line reads the first message.
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_NE(catcher.messages[0].find("PROJECT_CREATEFILE_ERROR"), std::string::npos);
}

// In documentation mode setMode and finishFile answer false, yet WriteFile answers true: skipping
// the output counts as success, so a caller looping over classes does not stop.
TEST(ByteWriter, documentationModeWritesNothing) {
    testing::TempDir dir;
    cFileWriter master;
    EXPECT_FALSE(master.setMode(FW_WRITE_DOC, dir.str()));
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_TRUE(file.WriteFile("A.class", master));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.class"));
    EXPECT_FALSE(master.finishFile());
}

TEST(ByteWriter, jarModeWritesEntriesThatUnzipAccepts) {
    testing::TempDir dir;
    std::string jar = (dir.path() / "out.jar").string();
    cFileWriter master;
    ASSERT_TRUE(master.setMode(FW_WRITE_JAR, jar));
    // Jar mode has its archive tool open as soon as setMode succeeds; entries written through
    // master go there.
    ASSERT_NE(master.getZIPTool(), nullptr);
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_TRUE(file.WriteFile("pkg/A.class", master));
    EXPECT_FALSE(file.WriteFile("pkg/A.class", master));  // the jar refuses a second entry of that name
    // The jar has to be finished before unzip looks at it, because a ZIP archive's central
    // directory comes at its end and is written on closing.
    EXPECT_TRUE(master.finishFile());
    std::string out;
    // Needs the unzip program on the machine. Its output is kept so that a failure shows what it
    // complained about and so that the entry name can be looked up.
    EXPECT_EQ(testing::run("unzip -t " + jar, out), 0) << out;
    EXPECT_NE(out.find("pkg/A.class"), std::string::npos);
}

TEST(ByteWriter, executableModeCreatesTheJarBesideTheExecutableAndPackagesIt) {
    testing::TempDir dir;
    std::string exe = (dir.path() / "App").string();
    std::string seenJar;
    // The packager is a process-wide hook, replaced here by one that just notes the jar it is
    // given. Its result of true goes with finishFile answering true below.
    setExePackager([&](const std::string& folder, const std::string& name, const std::string&) {
        seenJar = folder + "/" + name;
        return true;
    });
    cFileWriter master;
    ASSERT_TRUE(master.setMode(FW_WRITE_EXE, exe));
    cFileWriter file;
    file.addBufferHex("CA");
    EXPECT_TRUE(file.WriteFile("A.class", master));
    EXPECT_TRUE(master.finishFile());
    // The hook refers to seenJar by reference, so it must be removed before this test returns; a
    // later executable build would otherwise write into a variable that is gone.
    setExePackager(nullptr);
    // The jar's name is the executable's path with .jar appended, so App gives App.jar in the same
    // folder. The packager receives it split into folder and name.
    EXPECT_EQ(seenJar, exe + ".jar");
    EXPECT_TRUE(std::filesystem::exists(exe + ".jar"));
}

// --- IEEE 754 ---

struct DoubleCase {
    // One row of the encoding table; big selects the most significant byte first, otherwise the
    // same eight bytes come in reverse.
    double value;
    bool big;
    const char* bytes;
};

TEST(Ieee, encodesDoublesToTheirExactBits) {
    const DoubleCase cases[] = {
        {1.0, true, "3F F0 00 00 00 00 00 00"},
        {-2.5, true, "C0 04 00 00 00 00 00 00"},
        {0.1, true, "3F B9 99 99 99 99 99 9A"},
        {1.0, false, "00 00 00 00 00 00 F0 3F"},
        {1e-310, true, "00 00 12 68 8B 70 E6 2B"},
        {0.0, true, "00 00 00 00 00 00 00 00"},
        {-0.0, true, "80 00 00 00 00 00 00 00"},
        {std::numeric_limits<double>::max(), true, "7F EF FF FF FF FF FF FF"},
        {std::numeric_limits<double>::infinity(), true, "7F F0 00 00 00 00 00 00"},
        {-std::numeric_limits<double>::infinity(), true, "FF F0 00 00 00 00 00 00"},
        {std::numeric_limits<double>::quiet_NaN(), true, "7F F8 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        auto b = cIEEE::Ieee64vtos(c.value, c.big);
        // The hex text is built from the size of the result, so a wrong length fails as well as
        // wrong bytes.
        EXPECT_EQ(hex(b.data(), b.size()), c.bytes) << c.value;
    }
}

TEST(Ieee, encodesSinglesAndIntegers) {
    auto one = cIEEE::Ieee32vtos(1.0f, true);
    EXPECT_EQ(hex(one.data(), 4), "3F 80 00 00");
    // -0.75 is -1.5 times one half. The single's exponent field is 127 - 1 = 126, and with the
    // sign bit and the fraction .5 the bytes are BF 40 00 00.
    auto threeQuarters = cIEEE::Ieee32vtos(-0.75f, true);
    EXPECT_EQ(hex(threeQuarters.data(), 4), "BF 40 00 00");
    auto little = cIEEE::Ieee32vtos(1.0f, false);
    EXPECT_EQ(hex(little.data(), 4), "00 00 80 3F");
    // getStrFromInt gives four bytes, the high one first: 258 is 0x0102.
    auto n = cIEEE::getStrFromInt(258);
    EXPECT_EQ(hex(n.data(), 4), "00 00 01 02");
    auto minusOne = cIEEE::getStrFromInt(-1);
    EXPECT_EQ(hex(minusOne.data(), 4), "FF FF FF FF");
}

TEST(Ieee, decodesEveryExponentIncludingInfinitiesAndNaN) {
    const uint8_t pi[8] = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
    const uint8_t piLittle[8] = {0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40};
    const uint8_t negZero[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t inf[8] = {0x7F, 0xF0, 0, 0, 0, 0, 0, 0};
    const uint8_t nan[8] = {0x7F, 0xF8, 0, 0, 0, 0, 0, 0};
    double d = 0;
    ASSERT_TRUE(cIEEE::Ieee64stov(pi, 8, true, d));
    EXPECT_EQ(d, 3.141592653589793);
    ASSERT_TRUE(cIEEE::Ieee64stov(piLittle, 8, false, d));
    EXPECT_EQ(d, 3.141592653589793);
    ASSERT_TRUE(cIEEE::Ieee64stov(negZero, 8, true, d));
    // Negative zero compares equal to zero, so the sign bit has to be looked at separately.
    EXPECT_TRUE(d == 0.0 && std::signbit(d));
    ASSERT_TRUE(cIEEE::Ieee64stov(inf, 8, true, d));
    EXPECT_TRUE(std::isinf(d) && d > 0);
    ASSERT_TRUE(cIEEE::Ieee64stov(nan, 8, true, d));
    EXPECT_TRUE(std::isnan(d));
    // The length must be exactly eight for a double; seven bytes are refused, not padded.
    EXPECT_FALSE(cIEEE::Ieee64stov(pi, 7, true, d));
    // Sign bit set, exponent field 255 and fraction zero: negative infinity as a single.
    const uint8_t singleInf[4] = {0xFF, 0x80, 0, 0};
    float f = 0;
    ASSERT_TRUE(cIEEE::Ieee32stov(singleInf, 4, true, f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
    // The array has four bytes although eight are announced, so the length has to be checked
    // before the bytes are read.
    EXPECT_FALSE(cIEEE::Ieee32stov(singleInf, 8, true, f));
}

// --- modified UTF-8 ---

TEST(ModifiedUtf8, writesNulAsTwoBytesAndSupplementaryCharactersAsSurrogates) {
    // U+1F600 shows the surrogate split. Less 0x10000 it is 0xF600; the upper ten bits, 0x3D, give
    // D83D, and the lower ten, 0x200, give DE00. Each half is then encoded in three bytes, ED A0
    // BD and ED B8 80. The NUL text needs its explicit length, since a plain literal would end
    // before it.
    const std::pair<std::string, const char*> cases[] = {
        {"A", "41"},
        {std::string("\0", 1), "C0 80"},
        {"\xC3\xA9", "C3 A9"},
        {"\xE2\x82\xAC", "E2 82 AC"},
        {"\xF0\x9F\x98\x80", "ED A0 BD ED B8 80"},  // U+1F600
        {"\xFF", "EF BF BD"},                          // a stray byte becomes U+FFFD
    };
    for (const auto& [text, bytes] : cases) {
        std::vector<uint8_t> encoded = toModifiedUtf8(text);
        EXPECT_EQ(hex(encoded), bytes);
        // The stray byte is left out of the round trip: it was replaced by U+FFFD, so the original
        // text cannot come back.
        if (text != "\xFF") {
            std::string back;
            ASSERT_TRUE(fromModifiedUtf8(encoded.data(), encoded.size(), back));
            EXPECT_EQ(back, text);
        }
    }
    // Both inputs break the encoding. A NUL must come as C0 80 and not as a bare zero byte, and E2
    // announces three bytes where two are given.
    const uint8_t plainNul[] = {0x41, 0x00};
    const uint8_t truncated[] = {0xE2, 0x82};
    std::string out;
    EXPECT_FALSE(fromModifiedUtf8(plainNul, 2, out));
    EXPECT_FALSE(fromModifiedUtf8(truncated, 2, out));
}

TEST(ModifiedUtf8, lengthAndAppendAgreeWithTheEncoderAndLoneSurrogatesReadAsReplacement) {
    const std::string texts[] = {"", "plain/Ascii;", std::string("a\0b", 3), "x\xC3\xA9y", "\xE2\x82\xAC",
                                 "ab\xF0\x9F\x98\x80", "\xC3", "\xFFz"};
    // Length, append and encode must agree on every text, malformed ones included, because a
    // length that differs from the bytes written would shift whatever follows it in a class file.
    for (const std::string& text : texts) {
        std::vector<uint8_t> encoded = toModifiedUtf8(text);
        EXPECT_EQ(modifiedUtf8Length(text), encoded.size()) << text;
        // The vector starts with a byte of its own, so the comparison from the second byte on
        // shows that the text was added behind existing content.
        std::vector<uint8_t> appended = {0x99};
        appendModifiedUtf8(text, appended);
        EXPECT_EQ(std::vector<uint8_t>(appended.begin() + 1, appended.end()), encoded) << text;
    }
    // A high half followed by a letter, a low half on its own, a high half at the end.
    const uint8_t lone[] = {0xED, 0xA0, 0xBD, 0x41, 0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD};
    std::string out;
    ASSERT_TRUE(fromModifiedUtf8(lone, sizeof lone, out));
    // Ten bytes go in and four characters come out. Each unpaired half becomes one U+FFFD, and the
    // letter after the first half is kept, not swallowed as a missing partner.
    EXPECT_EQ(out, "\xEF\xBF\xBD" "A" "\xEF\xBF\xBD" "\xEF\xBF\xBD");
}

// The quick answer for short texts must agree with measuring: a malformed byte grows into three (the
// worst case), so a third of the limit in such bytes just fits and one more does not.
TEST(ModifiedUtf8, tooLongForClassFileAgreesWithTheMeasuredLengthAtTheLimit) {
    // The division rounds down, so third malformed bytes need at most the limit and third + 1 need
    // more than it, whether or not the limit divides by three.
    const size_t third = kMaxClassFileTextBytes / 3;
    struct Case {
        std::string text;
        bool tooLong;
    };
    // The same number of characters falls on either side of the limit depending on how they grow:
    // third + 1 malformed bytes are too long, third + 1 letters are not. A NUL takes two bytes,
    // which puts its turning point at half the limit.
    const Case cases[] = {
        {std::string(third, '\xFF'), false},
        {std::string(third + 1, '\xFF'), true},
        {std::string(third + 1, 'a'), false},
        {std::string(kMaxClassFileTextBytes, 'a'), false},
        {std::string(kMaxClassFileTextBytes + 1, 'a'), true},
        {std::string(kMaxClassFileTextBytes / 2, '\0'), false},
        {std::string(kMaxClassFileTextBytes / 2 + 1, '\0'), true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tooLongForClassFile(c.text), c.tooLong) << c.text.size();
        EXPECT_EQ(modifiedUtf8Length(c.text) > kMaxClassFileTextBytes, c.tooLong) << c.text.size();
    }
}

// --- constant pool ---

std::string poolBytes(const jConstantpool& pool) {
    cFileWriter w;
    EXPECT_TRUE(pool.addToFileWriter(w));
    return hex(w.getBuffer());
}

// A method reference pulls in its parts first. Here slot 1 is the class text, 2 the class, 3 the
// name, 4 the descriptor, 5 the name-and-type and 6 the reference. The answer is therefore 6 on an
// empty pool and again when the same reference is repeated.
TEST(ConstantPool, sharesEqualEntriesAndCountsReferenceParts) {
    jConstantpool pool;
    EXPECT_EQ(pool.addItemMethod("run", "()V", "java/lang/Thread"), 6);
    EXPECT_EQ(pool.Count(), 6);
    EXPECT_EQ(pool.addItemMethod("run", "()V", "java/lang/Thread"), 6);
    // The field reference shares the five parts and differs in its kind alone, so it costs one
    // slot.
    EXPECT_EQ(pool.addItemFieldRef("run", "()V", "java/lang/Thread"), 7);
    EXPECT_EQ(pool.Count(), 7);
    EXPECT_EQ(pool.addItemString("run"), 3);
    // The descriptor form "Lname;" is reduced to the bare name, so both spellings share one class
    // entry.
    EXPECT_EQ(pool.addItemClass("Ljava/lang/String;"), pool.addItemClass("java/lang/String"));
    int32_t before = pool.Count();
    // An empty class name answers 0, which is no valid slot, and leaves the pool unchanged.
    EXPECT_EQ(pool.addItemClass(""), 0);
    EXPECT_EQ(pool.Count(), before);
    // An array's descriptor is kept whole, so the array class is an entry apart from its element
    // class.
    EXPECT_NE(pool.addItemClass("[Ljava/lang/String;"), pool.addItemClass("java/lang/String"));
    // Texts differing only in letter case are different entries.
    EXPECT_NE(pool.addItemString("Run"), pool.addItemString("run"));
}

// The longest text counts class-file bytes: a short text of bytes that grow (NUL, malformed bytes) can be
// longer there than a longer plain one met before or after it.
TEST(ConstantPool, longestTextCountsModifiedUtf8Bytes) {
    struct Case {
        std::vector<std::string> texts;
        size_t longest;
    };
    // Two malformed bytes count six and so beat five letters but not seven. "a" with a NUL counts
    // 1 + 2 = 3, and two letters with U+1F600 count 2 + 6 = 8.
    const Case cases[] = {
        {{}, 0},
        {{"abcde", "\xFF\xFF"}, 6},
        {{"\xFF\xFF", "abcde"}, 6},
        {{"abcdefg", "\xFF\xFF"}, 7},
        {{"ab", std::string("a\0", 2), "\xC3\xA9"}, 3},
        {{"x", "ab\xF0\x9F\x98\x80"}, 8},
    };
    for (const Case& c : cases) {
        jConstantpool pool;
        for (const std::string& text : c.texts) pool.addItemString(text);
        // An entry without text must not affect the figure; in the first row it is the pool's sole
        // entry and the answer stays 0.
        pool.addItemInteger(7);
        EXPECT_EQ(pool.longestTextBytes(), c.longest) << c.texts.size();
    }
}

TEST(ConstantPool, numbersAreEqualOnlyByTheirExactBits) {
    jConstantpool pool;
    int32_t tenth = pool.addItemDouble(0.1);
    EXPECT_NE(pool.addItemDouble(0.10000000000000002), tenth);
    EXPECT_EQ(pool.addItemDouble(0.1), tenth);
    EXPECT_NE(pool.addItemDouble(0.0), pool.addItemDouble(-0.0));
    EXPECT_NE(pool.addItemInteger(7), pool.addItemLong(7));
    EXPECT_NE(pool.addItemLong(9007199254740993LL), pool.addItemLong(9007199254740992LL));
}

TEST(ConstantPool, longAndDoubleTakeTwoSlots) {
    jConstantpool pool;
    pool.addItemString("a");
    // The long takes slots 2 and 3, so the next text lands in 4. Slot 3 reads as CP_NONE.
    EXPECT_EQ(pool.addItemLong(-1), 2);
    EXPECT_EQ(pool.addItemString("b"), 4);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.addItemLong(-1), 2);  // the twin reserves nothing
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.getItem(3).Typ, CP_NONE);
    // The count is 00 05, one more than the last slot 4, although three entries follow: the long's
    // second slot is counted but has no bytes.
    EXPECT_EQ(poolBytes(pool), "00 05 01 00 01 61 05 FF FF FF FF FF FF FF FF 01 00 01 62");
}

TEST(ConstantPool, writesTheWorkedEntryBytes) {
    // In the method row the class entry 07 00 01 points to text 1, the name-and-type 0C 00 03 00
    // 04 to texts 3 and 4, and the reference 0A 00 02 00 05 to the class and the name-and-type. In
    // the -0.0 row the count is 3 for one entry, because a double takes two slots.
    const std::pair<std::function<void(jConstantpool&)>, const char*> cases[] = {
        {[](jConstantpool& p) { p.addItemString(""); }, "00 02 01 00 00"},
        {[](jConstantpool& p) { p.addItemString("\xC3\xA9"); }, "00 02 01 00 02 C3 A9"},
        {[](jConstantpool& p) { p.addItemInteger(-1); }, "00 02 03 FF FF FF FF"},
        {[](jConstantpool& p) { p.addItemDouble(-0.0); }, "00 03 06 80 00 00 00 00 00 00 00"},
        {[](jConstantpool& p) { p.addItemFloat(1.0f); }, "00 02 04 3F 80 00 00"},
        {[](jConstantpool& p) { p.addItemStringString(std::string("a\0b", 3)); },
         "00 03 01 00 04 61 C0 80 62 08 00 01"},
        {[](jConstantpool& p) { p.addItemMethod("m", "()V", "C"); },
         "00 07 01 00 01 43 07 00 01 01 00 01 6D 01 00 03 28 29 56 0C 00 03 00 04 0A 00 02 00 05"},
    };
    for (const auto& [fill, bytes] : cases) {
        jConstantpool pool;
        fill(pool);
        EXPECT_EQ(poolBytes(pool), bytes);
    }
}

TEST(ConstantPool, editorAnalysisAddsNothingButImportsStillFill) {
    // This flag belongs to the shared environment, so it has to be switched off again at the end
    // or the following tests would add nothing to their pools.
    classfileEnvironment().editorAnalysis = true;
    jConstantpool pool;
    EXPECT_EQ(pool.addItemString("x"), 0);
    EXPECT_EQ(pool.Count(), 0);
    jCPItem item;
    item.Typ = CP_UTF;
    item.StrValue = "x";
    // The second argument marks an entry as imported from a class file. Those are stored even
    // during analysis.
    EXPECT_EQ(pool.addItem(item, true), 1);
    cFileWriter w;
    EXPECT_TRUE(pool.addToFileWriter(w));
    // Writing reports success but produces no bytes, not even the count, although the pool holds
    // an imported entry.
    EXPECT_EQ(w.getBufferLen(), 0u);
    classfileEnvironment().editorAnalysis = false;
}

// Entries read from a class file refer to each other by slot number. Merging two equal texts on
// import would move every later entry and break those references.
TEST(ConstantPool, importedPoolKeepsEqualEntriesInTheirOwnSlots) {
    jConstantpool pool;
    for (int i = 0; i < 2; ++i) {
        jCPItem item;
        item.Typ = CP_UTF;
        item.StrValue = "same";
        EXPECT_EQ(pool.addItem(item, true), i + 1);
    }
    jCPItem number;
    number.Typ = CP_DOUBLE;
    number.dblValue = 2.0;
    EXPECT_EQ(pool.addItem(number, true), 3);
    // The imported double also takes two slots, 3 and 4.
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.getItem(2).StrValue, "same");
    // Among equal texts the lowest slot is answered.
    EXPECT_EQ(pool.findString("same"), 1);
}

TEST(ConstantPool, additionsFindImportedEntriesButNeverImportedNumbers) {
    jConstantpool pool;
    // Stores one imported entry. The same number goes into the class pointer and the integer
    // value, so one helper serves both kinds.
    auto import = [&pool](CP_ITEM tag, const std::string& text, int32_t ref) {
        jCPItem item;
        item.Typ = tag;
        item.StrValue = text;
        item.IcpClassPointer = ref;
        item.lngValue = ref;
        return pool.addItem(item, true);
    };
    EXPECT_EQ(import(CP_UTF, "java/lang/Object", 0), 1);
    EXPECT_EQ(import(CP_CLASS, "", 1), 2);
    EXPECT_EQ(import(CP_INTEGER, "", 5), 3);
    EXPECT_EQ(import(CP_UTF, "x", 0), 4);
    EXPECT_EQ(import(CP_UTF, "x", 0), 5);
    EXPECT_EQ(pool.addItemString("java/lang/Object"), 1);
    EXPECT_EQ(pool.addItemClass("java/lang/Object"), 2);
    // Slot 3 already holds the imported 5, yet the added 5 gets a slot of its own, while texts and
    // classes are found among the imports.
    EXPECT_EQ(pool.addItemInteger(5), 6);
    EXPECT_EQ(pool.addItemString("x"), 4);
    EXPECT_EQ(pool.findString("x"), 4);
    // Five imports and the one new integer: the other additions all found existing entries.
    EXPECT_EQ(pool.Count(), 6);
}

TEST(ConstantPool, everyKindReadsBackAsStored) {
    jConstantpool pool;
    std::vector<jCPItem> stored;
    // Imports one entry and remembers it. The copy is taken after addItem because the slot is read
    // from its Index field later on.
    auto add = [&](CP_ITEM tag, auto fill) {
        jCPItem item;
        item.Typ = tag;
        fill(item);
        ASSERT_GT(pool.addItem(item, true), 0);
        stored.push_back(item);
    };
    add(CP_UTF, [](jCPItem& i) { i.StrValue = std::string("na\0me\xC3\xA9", 7); });
    add(CP_INTEGER, [](jCPItem& i) { i.lngValue = -7, i.dblValue = -7; });
    add(CP_FLOAT, [](jCPItem& i) { i.dblValue = 1.5; });
    add(CP_LONG, [](jCPItem& i) { i.lngValue = INT64_MIN, i.dblValue = static_cast<double>(INT64_MIN); });
    add(CP_DOUBLE, [](jCPItem& i) { i.dblValue = -0.0; });
    add(CP_CLASS, [](jCPItem& i) { i.IcpClassPointer = 1; });
    add(CP_STRING, [](jCPItem& i) { i.IcpString = 1; });
    // The class in slot 8 is already there, but the name-and-type in slot 12 comes two entries
    // later. Imports must accept such forward references, as a class file may hold its entries in
    // any order.
    add(CP_FIELDREF, [](jCPItem& i) { i.IcpClassPointer = 8, i.IcpNameType = 12; });
    add(CP_IMETHODREF, [](jCPItem& i) { i.IcpClassPointer = 8, i.IcpNameType = 12; });
    add(CP_NAMETYPE, [](jCPItem& i) { i.IcpName = 1, i.IcpType = 1; });
    add(CP_METHODHANDLE, [](jCPItem& i) { i.IcpName = 6, i.IcpClassPointer = 10; });
    add(CP_METHODTYPE, [](jCPItem& i) { i.IcpType = 1; });
    add(CP_INVOKEDYNAMIC, [](jCPItem& i) { i.IcpClassPointer = 0, i.IcpNameType = 13; });
    add(CP_PACKAGE, [](jCPItem& i) { i.IcpName = 1; });
    for (const jCPItem& want : stored) {
        jCPItem got = pool.getItem(want.Index);
        EXPECT_EQ(got.Typ, want.Typ);
        EXPECT_EQ(pool.tagAt(want.Index), want.Typ);
        EXPECT_EQ(got.StrValue, want.StrValue);
        EXPECT_EQ(got.lngValue, want.lngValue) << want.Typ;
        // The bits are compared because -0.0 equals 0.0 by value, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(cIEEE::doubleBits(got.dblValue), cIEEE::doubleBits(want.dblValue)) << want.Typ;
        EXPECT_EQ(got.IcpClassPointer, want.IcpClassPointer) << want.Typ;
        EXPECT_EQ(got.IcpNameType, want.IcpNameType) << want.Typ;
        EXPECT_EQ(got.IcpName, want.IcpName) << want.Typ;
        EXPECT_EQ(got.IcpType, want.IcpType) << want.Typ;
        EXPECT_EQ(got.IcpString, want.IcpString) << want.Typ;
    }
    EXPECT_EQ(pool.textAt(1), std::string_view("na\0me\xC3\xA9", 7));
    // classNameAt follows the class entry in slot 8 to its text in slot 1. Asked about the wrong
    // kind of slot, both it and textAt answer an empty text, as the next two checks show.
    EXPECT_EQ(pool.classNameAt(8), pool.textAt(1));
    EXPECT_EQ(pool.textAt(8), "");
    EXPECT_EQ(pool.classNameAt(1), "");
    EXPECT_EQ(pool.tagAt(0), CP_NONE);
    EXPECT_EQ(pool.tagAt(7), CP_NONE);  // the second slot of the Double
    // Slot 0 and a slot beyond the last are answered with CP_NONE, not treated as errors.
    EXPECT_EQ(pool.tagAt(pool.Count() + 1), CP_NONE);
}

TEST(ConstantPool, thousandsOfEntriesKeepTheirSlotsWhenAddedAgain) {
    jConstantpool pool;
    std::vector<int32_t> texts, numbers, refs;
    for (int i = 0; i < 3000; ++i) {
        texts.push_back(pool.addItemString("name" + std::to_string(i)));
        numbers.push_back(pool.addItemInteger(i * 7919));
        // The remainders by 50 and 70 repeat together after 350 steps, so the 3000 calls make 350
        // different references and mostly hit existing ones.
        refs.push_back(pool.addItemMethod("m" + std::to_string(i % 50), "()V", "p/C" + std::to_string(i % 70)));
    }
    int32_t count = pool.Count();
    // The second pass runs backwards, so the answers cannot depend on the entries being asked for
    // in the order they were added.
    for (int i = 2999; i >= 0; --i) {
        EXPECT_EQ(pool.addItemString("name" + std::to_string(i)), texts[i]);
        EXPECT_EQ(pool.addItemInteger(i * 7919), numbers[i]);
        EXPECT_EQ(pool.addItemMethod("m" + std::to_string(i % 50), "()V", "p/C" + std::to_string(i % 70)), refs[i]);
    }
    EXPECT_EQ(pool.Count(), count);
    // findString distinguishes letter case and answers 0 for a text the pool does not hold.
    EXPECT_EQ(pool.findString("NAME1"), 0);
    EXPECT_EQ(pool.findString("name1"), texts[1]);
}

// Slots 1 and 2 of an empty pool: the same text twice, as a class file may hold it.
void importTwinTexts(jConstantpool& pool, const std::string& text) {
    jCPItem twin;
    twin.Typ = CP_UTF;
    twin.StrValue = text;
    // A failed ASSERT leaves this helper alone; the calling test carries on.
    ASSERT_EQ(pool.addItem(twin, true), 1);
    ASSERT_EQ(pool.addItem(twin, true), 2);
}

// A small pool is searched along its entries, a larger one through its table, and a compacted one files
// the table again: every road answers an entry's first slot, an imported twin's included.
TEST(ConstantPool, firstSlotsStayWhileThePoolGrowsPastAScanAndIsCompacted) {
    jConstantpool pool;
    importTwinTexts(pool, "twin");
    std::vector<int32_t> slots;
    for (int i = 0; i < 100; ++i) {
        slots.push_back(pool.addItemString("t" + std::to_string(i)));
        EXPECT_EQ(pool.addItemString("twin"), 1) << i;
        EXPECT_EQ(pool.findString("t0"), slots[0]) << i;
        // Only the values 0, 1 and 2 occur, so after three rounds the longs add no further slots
        // but are still searched for among the growing texts.
        EXPECT_EQ(pool.addItemLong(i % 3), pool.addItemLong(i % 3)) << i;
        // The pool is compacted twice at different sizes and more is added afterwards, so
        // compacting must neither renumber entries nor close the pool to additions.
        if (i == 20 || i == 60) pool.compact();
    }
    int32_t count = pool.Count();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(pool.addItemString("t" + std::to_string(i)), slots[i]);
    EXPECT_EQ(pool.addItemString("twin"), 1);
    EXPECT_EQ(pool.Count(), count);
}

// A member reference asked for again is answered from its texts; the answer must be the slot the entry-by-
// entry road gives (class, name-and-type, then the reference), in every state of the pool: small and
// scanned, grown past its tables, compacted, holding imported twins, and with the same texts under
// another kind of reference.
TEST(ConstantPool, referencesAskedAgainAnswerTheSlotsTheirPartsGive) {
    jConstantpool pool;
    importTwinTexts(pool, "p/Owner");
    struct Ref {
        CP_ITEM tag;
        std::string name, descriptor, cls;
    };
    std::vector<Ref> refs;
    // The remainders 3, 7, 5 and 4 vary kind, name, descriptor and class independently of each
    // other. "p/Owner" and "Lp/Owner;" must lead to the same class entry, the one naming the
    // imported twin's first slot.
    for (int i = 0; i < 400; ++i) {
        CP_ITEM tag = i % 3 == 0 ? CP_METHODREF : i % 3 == 1 ? CP_FIELDREF : CP_IMETHODREF;
        // Few texts, many combinations: the same name under other classes, descriptors and kinds.
        refs.push_back({tag, "m" + std::to_string(i % 7), "(I)V" + std::string(i % 5, 'x'),
                        i % 4 == 0 ? "p/Owner" : i % 4 == 1 ? "Lp/Owner;" : "q/C" + std::to_string(i % 11)});
    }
    auto add = [&pool](const Ref& r) {
        switch (r.tag) {
        case CP_FIELDREF: return pool.addItemFieldRef(r.name, r.descriptor, r.cls);
        case CP_IMETHODREF: return pool.addItemInterfaceMethod(r.name, r.descriptor, r.cls);
        default: return pool.addItemMethod(r.name, r.descriptor, r.cls);
        }
    };
    // The independent answer to compare with: it looks up the class and the name-and-type, then
    // scans from slot 1 for the first reference of that kind joining the two. 0 means none was
    // found.
    auto byParts = [&pool](const Ref& r) {
        int32_t cls = pool.addItemClass(r.cls);
        int32_t nt = pool.addItemNameType(r.name, r.descriptor);
        for (int32_t slot = 1; slot <= pool.Count(); ++slot) {
            jCPItem item = pool.getItem(slot);
            if (item.Typ == r.tag && item.IcpClassPointer == cls && item.IcpNameType == nt) return slot;
        }
        return 0;
    };
    std::vector<int32_t> slots;
    for (size_t i = 0; i < refs.size(); ++i) {
        slots.push_back(add(refs[i]));
        ASSERT_GT(slots.back(), 0) << i;
        EXPECT_EQ(add(refs[i]), slots.back()) << i;
        // Asks again for a reference added well before, so older entries are checked after every
        // growth step and after both compactions.
        EXPECT_EQ(add(refs[i / 2]), slots[i / 2]) << i;
        if (i == 10 || i == 150) pool.compact();
    }
    int32_t count = pool.Count();
    for (size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(add(refs[i]), slots[i]) << i;
        EXPECT_EQ(byParts(refs[i]), slots[i]) << i;
    }
    // The parts looked up by byParts were all present already, so the check itself must not have
    // enlarged the pool.
    EXPECT_EQ(pool.Count(), count);
    EXPECT_EQ(pool.classNameAt(pool.getItem(slots[0]).IcpClassPointer), "p/Owner");
    EXPECT_EQ(pool.findString("p/Owner"), 1);  // the imported twin's first slot
    // The editor's analysis adds nothing, known references included.
    classfileEnvironment().editorAnalysis = true;
    EXPECT_EQ(add(refs[0]), 0);
    classfileEnvironment().editorAnalysis = false;
    // A released pool forgets its references with its entries.
    pool.release();
    // Slot 6 is the answer of an empty pool: five parts and then the reference.
    EXPECT_EQ(pool.addItemMethod("run", "()V", "java/lang/Thread"), 6);
    EXPECT_EQ(pool.Count(), 6);
}

// Texts of every length up to a few words that differ in one byte only are different entries, and equal
// ones the same; a small pool compares them along its entries without a hash to tell them apart first.
TEST(ConstantPool, textsDifferingInAnyOneByteAreDifferentEntries) {
    // The base text uses successive lowercase letters, so 26 is the longest without a repeat, and
    // the Z put in differs from the original byte at every position.
    for (size_t length = 1; length <= 26; ++length) {
        std::string base;
        for (size_t i = 0; i < length; ++i) base += static_cast<char>('a' + i);
        for (size_t at = 0; at < length; ++at) {
            jConstantpool pool;
            std::string other = base;
            other[at] = 'Z';
            ASSERT_EQ(pool.addItemString(base), 1);
            EXPECT_EQ(pool.addItemString(other), 2) << length << " at " << at;
            // The shortened text agrees with the base in all the bytes it has, so the length alone
            // tells them apart. At length 1 it is the empty text, which is an entry too.
            EXPECT_EQ(pool.addItemString(base.substr(0, length - 1)), 3) << length;
            // The text is passed as a fresh copy, so it must be found by its content and not by
            // its address.
            EXPECT_EQ(pool.addItemString(std::string(base)), 1) << length;
            EXPECT_EQ(pool.addItemString(std::string(other)), 2) << length << " at " << at;
        }
    }
}

// Class and string entries asked for again are answered from their text's slot; the answer must be the
// first entry naming that slot, as a search along the entries gives it, in every state of the pool: small,
// grown, compacted, with an imported twin, with the same text as both a class and a string, and after a
// release that gives the slots to other texts.
TEST(ConstantPool, classAndStringEntriesAskedAgainAnswerTheFirstEntryNamingTheirText) {
    jConstantpool pool;
    importTwinTexts(pool, "p/Twin");
    jCPItem importedClass;
    importedClass.Typ = CP_CLASS;
    importedClass.IcpClassPointer = 1;
    ASSERT_EQ(pool.addItem(importedClass, true), 3);
    ASSERT_EQ(pool.addItem(importedClass, true), 4);  // a second class entry naming the same text
    // The independent answer: the first class or string entry that points to the text's first
    // slot. If the text is missing, findString gives 0 and the loop does not run.
    auto firstNaming = [&pool](CP_ITEM tag, const std::string& text) {
        int32_t utf = pool.findString(text);
        for (int32_t slot = 1; utf > 0 && slot <= pool.Count(); ++slot) {
            jCPItem item = pool.getItem(slot);
            if (item.Typ == tag && (tag == CP_CLASS ? item.IcpClassPointer : item.IcpString) == utf) return slot;
        }
        return 0;
    };
    auto add = [&pool](CP_ITEM tag, const std::string& text) {
        return tag == CP_CLASS ? pool.addItemClass(text) : pool.addItemStringString(text);
    };
    struct Ask {
        CP_ITEM tag;
        std::string text;
    };
    std::vector<Ask> asks;
    // Even numbers ask for classes and odd ones for strings. Every ninth takes the imported twin's
    // text, which is thus asked for as both kinds: 0 as a class, 9 as a string.
    for (int i = 0; i < 300; ++i) {
        // The same texts as classes and as strings, in "Lname;" form too, and the imported twin's text.
        std::string name = i % 9 == 0 ? "p/Twin" : "q/N" + std::to_string(i % 40);
        asks.push_back({i % 2 == 0 ? CP_CLASS : CP_STRING, i % 6 == 1 ? "L" + name + ";" : name});
    }
    std::vector<int32_t> slots;
    for (size_t i = 0; i < asks.size(); ++i) {
        slots.push_back(add(asks[i].tag, asks[i].text));
        ASSERT_GT(slots.back(), 0) << i;
        EXPECT_EQ(add(asks[i].tag, asks[i].text), slots.back()) << i;
        // Goes back to an earlier request, so remembered answers are tested after other entries
        // have been added in between.
        EXPECT_EQ(add(asks[i / 3].tag, asks[i / 3].text), slots[i / 3]) << i;
        if (i == 20 || i == 170) pool.compact();
    }
    int32_t count = pool.Count();
    for (size_t i = 0; i < asks.size(); ++i) {
        // A class entry names "Lname;" as "name"; a string entry keeps the text as it is.
        std::string text = asks[i].text;
        if (asks[i].tag == CP_CLASS && text.front() == 'L') text = text.substr(1, text.size() - 2);
        EXPECT_EQ(add(asks[i].tag, asks[i].text), slots[i]) << i;
        EXPECT_EQ(firstNaming(asks[i].tag, text), slots[i]) << i;
    }
    EXPECT_EQ(pool.Count(), count);
    EXPECT_EQ(pool.addItemClass("p/Twin"), 3);  // the first imported class entry
    // A released pool gives its slots to other texts: a class asked for afterwards is a new entry.
    pool.release();
    EXPECT_EQ(pool.addItemClass("p/A"), 2);
    pool.release();
    EXPECT_EQ(pool.addItemString("p/B"), 1);
    EXPECT_EQ(pool.addItemStringString("x"), 3);
    // The first release gave text slot 1 to p/A with its class in 2; now slot 1 holds p/B and slot
    // 2 the text x. A remembered link from text slot 1 to class slot 2 would answer 2 here, so
    // release has to drop such links as well. The right answer is the new slot 4.
    EXPECT_EQ(pool.addItemClass("p/B"), 4);
    EXPECT_EQ(pool.classNameAt(4), "p/B");
    EXPECT_EQ(pool.addItemStringString("p/B"), 5);
    EXPECT_EQ(pool.addItemClass("p/B"), 4);
}

// The pool's bytes as the JDK's disassembler reads them: every kind the compiler adds, each asked for twice,
// enough entries to outgrow the first tables; each slot shows the entry the pool answered for it.
TEST(ConstantPool, javapReadsEveryKindAtTheSlotsThePoolAnswered) {
    jConstantpool pool;
    std::vector<std::pair<int32_t, std::string>> want;  // slot and the end of javap's line for it
    // The first round notes each slot with the line ending expected from javap; the second adds
    // the same entries again and must get the same slots.
    for (int round = 0; round < 2; ++round) {
        size_t at = 0;
        auto expect = [&](int32_t slot, std::string shown) {
            ASSERT_GT(slot, 0);
            if (round == 0) want.emplace_back(slot, std::move(shown));
            else EXPECT_EQ(slot, want[at].first) << want[at].second;
            ++at;
        };
        for (int i = 0; i < 60; ++i) {
            std::string n = std::to_string(i);
            expect(pool.addItemMethod("m" + n, "()V", "p/C" + n), "// p/C" + n + ".m" + n + ":()V");
            // The class is given in its descriptor form here, but javap has to show the plain name
            // that the method reference above uses.
            expect(pool.addItemFieldRef("f" + n, "I", "Lp/C" + n + ";"), "// p/C" + n + ".f" + n + ":I");
            expect(pool.addItemInterfaceMethod("i" + n, "()I", "p/I"), "// p/I.i" + n + ":()I");
            expect(pool.addItemStringString("text " + n), "// text " + n);
            expect(pool.addItemInteger(100000 + i), std::to_string(100000 + i));
            // The values lie outside the 32-bit range, so a long cut to an integer would show.
            // javap marks longs with l and doubles with d.
            expect(pool.addItemLong(-5000000000LL - i), std::to_string(-5000000000LL - i) + "l");
            expect(pool.addItemDouble(0.5 + i), std::to_string(i) + ".5d");
        }
    }
    // The class header needs the slots of the class itself and of its superclass, so both are
    // added before the pool is written.
    int32_t self = pool.addItemClass("Pool");
    int32_t super = pool.addItemClass("java/lang/Object");
    cFileWriter w;
    // A class file starts with this magic number, then the minor and major version; 52 is the Java
    // 8 format.
    w.addU4(0xCAFEBABEu);
    w.addU2(0);
    w.addU2(52);
    ASSERT_TRUE(pool.addToFileWriter(w));
    // The rest of the smallest class: access flags (public and super), this class, its superclass,
    // then zero interfaces, fields, methods and attributes.
    for (uint32_t u2 : {0x21u, static_cast<uint32_t>(self), static_cast<uint32_t>(super), 0u, 0u, 0u, 0u}) w.addU2(u2);
    testing::TempDir dir;
    {
        // The inner block closes the stream, so the bytes are on disk before javap starts. The
        // file name must match the class name Pool.
        std::ofstream out(dir.str() + "/Pool.class", std::ios::binary);
        const auto& bytes = w.getBuffer();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string text;
    // Needs the JDK's javap on the machine; -v makes it list the constant pool.
    ASSERT_EQ(testing::run("javap -v -cp " + dir.str() + " Pool", text), 0) << text;
    std::istringstream lines(text);
    std::map<int32_t, std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        int32_t slot = 0;
        // Lines that do not begin with # and a number are passed over, so the rest of javap's
        // listing does not get in.
        if (std::sscanf(line.c_str(), " #%d =", &slot) == 1) shown[slot] = line;
    }
    // Sixty longs and sixty doubles each leave one slot that javap does not list, hence 120.
    EXPECT_EQ(static_cast<int32_t>(shown.size()) + 120, pool.Count());  // the second slots of Longs and Doubles
    for (const auto& [slot, end] : want) {
        const std::string& line = shown[slot];
        // Just the end of the line is compared, since javap puts the slot number, the kind and the
        // raw references in front.
        EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
            << "#" << slot << ": " << line << " (want ..." << end << ")";
    }
}

TEST(ConstantPool, aFullPoolFailsTheBuildInsteadOfWrappingIndexes) {
    MessageCatcher catcher;
    classfileEnvironment().compileError = false;
    jConstantpool pool;
    // The values all differ, so none is shared and value i lands in slot i until the last slot is
    // taken. The 0 added next is new as well and finds no room.
    for (int32_t i = 1; i <= jConstantpool::kMaxSlots; ++i) ASSERT_EQ(pool.addItemInteger(i), i);
    EXPECT_EQ(pool.addItemInteger(0), 0);
    EXPECT_EQ(pool.Count(), jConstantpool::kMaxSlots);
    EXPECT_TRUE(pool.overflowed());
    EXPECT_TRUE(classfileEnvironment().compileError);
    cFileWriter w;
    // A pool that has overflowed refuses to be written, so no class file with missing entries
    // comes out.
    EXPECT_FALSE(pool.addToFileWriter(w));
    classfileEnvironment().compileError = false;
}

TEST(ConstantPool, aLongDoubleAtTheLastSlotDoesNotFit) {
    MessageCatcher catcher;
    jConstantpool pool;
    // Leaves exactly one slot free. A long needs two, so it is refused with 0 and the count stays
    // where it was, without half an entry.
    for (int32_t i = 1; i < jConstantpool::kMaxSlots; ++i) pool.addItemInteger(i);
    EXPECT_EQ(pool.addItemLong(5), 0);
    EXPECT_EQ(pool.Count(), jConstantpool::kMaxSlots - 1);
    classfileEnvironment().compileError = false;
}

TEST(ConstantPool, textTooLongForAClassFileIsACompileError) {
    MessageCatcher catcher;
    jConstantpool pool;
    // 40000 bytes grow to 120000, more than the two-byte length field of a class-file text can
    // state (65535). The length before encoding would have fitted.
    pool.addItemString(std::string(40000, '\xC3') + "");  // each stray byte becomes three bytes
    cFileWriter w;
    EXPECT_FALSE(pool.addToFileWriter(w));
    EXPECT_TRUE(classfileEnvironment().compileError);
    // The error flag is shared by the whole process and is cleared for the tests that follow.
    classfileEnvironment().compileError = false;
}

}  // namespace
}  // namespace zantro
