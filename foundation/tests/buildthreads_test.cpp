#include "foundation/buildthreads.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zantro {
namespace {

class BuildThreadsTest : public ::testing::Test {
protected:
    void TearDown() override { setBuildThreads(0); }
};

TEST_F(BuildThreadsTest, everyItemRunsOnceWhateverTheThreads) {
    for (int threads : {1, 2, 4, 8}) {
        setBuildThreads(threads);
        for (size_t count : {0u, 1u, 3u, 1000u}) {
            std::vector<std::atomic<int>> runs(count);
            parallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, item " << i;
        }
    }
}

TEST_F(BuildThreadsTest, oneThreadKeepsTheWorkOnTheCaller) {
    setBuildThreads(1);
    std::set<std::thread::id> seen;
    parallelFor(50, [&](size_t) { seen.insert(std::this_thread::get_id()); });
    EXPECT_EQ(seen, std::set<std::thread::id>{std::this_thread::get_id()});
    // Short ranges stay on the caller too, whatever the threads.
    setBuildThreads(4);
    seen.clear();
    parallelFor(3, [&](size_t) { seen.insert(std::this_thread::get_id()); }, 10);
    EXPECT_EQ(seen, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(BuildThreadsTest, theLowestFailingItemIsThrownAfterTheOthersAreDone) {
    setBuildThreads(4);
    std::atomic<int> done{0};
    try {
        parallelFor(200, [&](size_t i) {
            if (i == 17 || i == 150) throw std::runtime_error("item " + std::to_string(i));
            done.fetch_add(1);
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 17");
    }
    EXPECT_EQ(done.load(), 198);
    // The pool serves the next range as before.
    std::atomic<int> again{0};
    parallelFor(100, [&](size_t) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 100);
}

// A worker process forked from a build whose pool already ran has none of the pool's threads (and may
// have its lock held by one of them): it starts threads of its own.
TEST_F(BuildThreadsTest, aForkedProcessRunsItsRangesOnThreadsOfItsOwn) {
    setBuildThreads(4);
    std::atomic<int> before{0};
    parallelFor(100, [&](size_t) { before.fetch_add(1); });
    ASSERT_EQ(before.load(), 100);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a hang ends the child, and the test fails instead of waiting
        std::atomic<int> runs{0};
        std::set<std::thread::id> seen;
        std::mutex seenLock;
        parallelFor(200, [&](size_t) {
            runs.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard lock(seenLock);
            seen.insert(std::this_thread::get_id());
        });
        _exit(runs.load() != 200 ? 1 : seen.size() < 2 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

TEST_F(BuildThreadsTest, theDefaultIsTheProcessorsUpToFour) {
    setBuildThreads(0);
    const int expected = std::max(1, std::min(4, static_cast<int>(std::thread::hardware_concurrency())));
    EXPECT_EQ(buildThreads(), expected);
    setBuildThreads(7);
    EXPECT_EQ(buildThreads(), 7);
}

}  // namespace
}  // namespace zantro
