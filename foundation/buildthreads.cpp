#include "buildthreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

namespace zantro {
namespace {

std::atomic<int> chosenThreads{0};

// The helper threads, started at the first parallel range and kept for the process's life: a build
// hands out many short ranges, and a thread started for each would cost more than the work. They are
// never joined (the pool is never destroyed), so the end of the process does not wait for them or
// destroy a lock they sleep on.
class Pool {
public:
    void run(size_t count, const std::function<void(size_t)>& work, int threads) {
        std::unique_lock lock(mutex_);
        try {
            while (static_cast<int>(helpers_.size()) < threads - 1) helpers_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // The system gives no more threads: the ones there (or the caller alone) do the work.
        }
        threads = static_cast<int>(helpers_.size()) + 1;
        work_ = &work;
        count_ = count;
        next_.store(0);
        pending_ = count;
        errors_.assign(count, nullptr);
        wanted_ = threads - 1;
        ++round_;
        lock.unlock();
        wake_.notify_all();
        take(work);
        lock.lock();
        done_.wait(lock, [this] { return pending_ == 0 && busy_ == 0; });
        work_ = nullptr;
        wanted_ = 0;
        for (std::exception_ptr& error : errors_) {
            if (error) {
                std::exception_ptr first = error;
                errors_.clear();
                std::rethrow_exception(first);
            }
        }
    }

private:
    // Takes the next items until none is left; counts what it finished.
    void take(const std::function<void(size_t)>& work) {
        size_t finished = 0;
        for (size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) {
            try {
                work(i);
            } catch (...) {
                errors_[i] = std::current_exception();
            }
            ++finished;
        }
        if (finished == 0) return;
        std::lock_guard lock(mutex_);
        pending_ -= finished;
        if (pending_ == 0) done_.notify_all();
    }

    void serve() {
        unsigned long seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return round_ != seen && work_ && wanted_ > 0; });
            seen = round_;
            --wanted_;
            ++busy_;
            const std::function<void(size_t)>* work = work_;
            lock.unlock();
            take(*work);
            lock.lock();
            --busy_;
            if (pending_ == 0 && busy_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> helpers_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t pending_ = 0;
    int wanted_ = 0;  // helpers still to join the current range
    int busy_ = 0;    // helpers inside the current range
    unsigned long round_ = 0;
    std::vector<std::exception_ptr> errors_;
};

// The process's pool, made at its first range. A process forked from one whose pool ran has a copy of
// the pool without its threads (and maybe with its lock held): the child starts a pool of its own.
std::atomic<Pool*> shared{nullptr};

Pool& pool() {
    static const bool watched = [] {
        pthread_atfork(nullptr, nullptr, [] { shared.store(nullptr); });  // the copy stays, unused
        return true;
    }();
    (void)watched;
    Pool* current = shared.load();
    if (!current) {
        current = new Pool;  // never destroyed: see Pool
        shared.store(current);
    }
    return *current;
}

}  // namespace

int buildThreads() {
    const int chosen = chosenThreads.load();
    if (chosen > 0) return chosen;
    // Asked once: the C library reads the count from a file each time (three system calls per range).
    static const int processors = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return processors;
}

void setBuildThreads(int count) { chosenThreads.store(std::max(count, 0)); }

void parallelFor(size_t count, const std::function<void(size_t)>& work, size_t minimumItems) {
    const int threads = static_cast<int>(std::min<size_t>(buildThreads(), count));
    if (threads <= 1 || count < std::max<size_t>(minimumItems, 2)) {
        for (size_t i = 0; i < count; ++i) work(i);
        return;
    }
    pool().run(count, work, threads);
}

}  // namespace zantro
