// Damaged archives found by fuzzing the zip layer: each is refused or read in part, within bounded memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/zip.h"

using zantro::platform::zZipLib;

namespace {

std::string fixture(const std::string& name) { return std::string(ZANTRO_TEST_DIR) + "/fixtures/" + name; }

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// A 5 KB jar whose stored entry claims 771,752,966 bytes while holding about 1 KB: the claim must not be
// taken as the size of the buffer to reserve.
TEST(ZipDamaged, anEntryClaimingAHugeSizeFailsWithoutReservingIt) {
    zZipLib zip;
    ASSERT_TRUE(zip.openZip(fixture("entry_claims_huge_size.jar"))) << zip.lastError();
    long before = peakResidentKb();
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(zip.getZippedFile("seed/Sample$Mode.class", out));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(zip.lastError().find("Sample$Mode.class"), std::string::npos) << zip.lastError();
    EXPECT_LT(peakResidentKb() - before, 64L * 1024) << "the claimed size was reserved";
    // The honest entries of the same archive still read.
    EXPECT_TRUE(zip.getZippedFile("seed/Sample$Base.class", out)) << zip.lastError();
    EXPECT_EQ(out.size(), 375u);
}
