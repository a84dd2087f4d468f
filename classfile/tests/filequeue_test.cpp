// The queue that writes finished class files on threads of its own: every file handed over arrives
// with its bytes, also when the build hands over far more than the queue lets wait at once, and the
// failure it answers is the one of the lowest number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classfile/filequeue.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

class FileQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zantro-filequeue-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::vector<uint8_t> bytesOf(size_t n, size_t size) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(n * 31 + i);
        return bytes;
    }
    static std::vector<uint8_t> read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

TEST_F(FileQueueTest, manyMoreFilesThanMayWaitAtOnceAllArriveWithTheirBytes) {
    // Small files well past the count that may wait, and large ones past the bytes that may wait.
    std::vector<size_t> sizes(2000, 300);
    for (size_t at : {10u, 700u, 1999u}) sizes[at] = 3u << 20;
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        {
            cFileQueue queue(threads);
            for (size_t n = 0; n < sizes.size(); ++n) {
                EXPECT_EQ(queue.add((dir_ / ("C" + std::to_string(n) + ".class")).string(), bytesOf(n, sizes[n])), n);
            }
            EXPECT_FALSE(queue.waitAll().has_value());
        }
        for (size_t n = 0; n < sizes.size(); ++n) {
            ASSERT_EQ(read(dir_ / ("C" + std::to_string(n) + ".class")), bytesOf(n, sizes[n])) << n;
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// The threads are woken for a few files at a time: the files of a build that ends before that many
// were handed over arrive too, whether the owner waits for them or only lets the queue end.
TEST_F(FileQueueTest, aFewFilesArriveWhenWaitedForAndWhenTheQueueEndsWithoutWaiting) {
    struct Case {
        size_t files;
        size_t size;
        bool wait;
    };
    const Case cases[] = {{1, 100, true}, {1, 100, false}, {7, 100, true}, {7, 100, false},
                          {9, 100, false}, {3, 2u << 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files of " << c.size << (c.wait ? ", waited for" : ""));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            cFileQueue queue(1);
            for (size_t n = 0; n < c.files; ++n) queue.add((dir_ / ("C" + std::to_string(n) + ".class")).string(), bytesOf(n, c.size));
            if (c.wait) {
                EXPECT_FALSE(queue.waitAll().has_value());
                // Waited for means written: nothing is left for the end of the queue.
                for (size_t n = 0; n < c.files; ++n) EXPECT_EQ(read(dir_ / ("C" + std::to_string(n) + ".class")), bytesOf(n, c.size)) << n;
            }
        }
        for (size_t n = 0; n < c.files; ++n) EXPECT_EQ(read(dir_ / ("C" + std::to_string(n) + ".class")), bytesOf(n, c.size)) << n;
    }
}

TEST_F(FileQueueTest, theFailureOfTheLowestNumberIsAnsweredAndTheOthersAreWritten) {
    cFileQueue queue(2);
    for (size_t n = 0; n < 600; ++n) {
        // Files 400 and 500 go into a folder that is not there.
        const fs::path folder = n == 400 || n == 500 ? dir_ / "missing" : dir_;
        queue.add((folder / ("C" + std::to_string(n) + ".class")).string(), bytesOf(n, 100));
    }
    std::optional<cFileQueue::Failure> failure = queue.waitAll();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, 400u);
    EXPECT_EQ(failure->error, ENOENT);
    EXPECT_EQ(failure->path, (dir_ / "missing" / "C400.class").string());
    EXPECT_EQ(read(dir_ / "C599.class"), bytesOf(599, 100));
}

}  // namespace
}  // namespace zantro
