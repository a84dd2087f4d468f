#include "classfile/filequeue.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zantro {

int writeWholeFile(const char* path, const uint8_t* bytes, size_t count) {
    // A file there (left by whatever) is replaced, not written through: it may be a link to elsewhere.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST && std::remove(path) == 0) fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno ? errno : EIO;
    int error = 0;
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) ::unlink(path);
    return error;
}

cFileQueue::cFileQueue(int threads) {
    if (threads < 1) threads = 1;
    threads_.reserve(static_cast<size_t>(threads));
    try {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (...) {
        // The threads already running end before the failure goes on to the caller.
        stop();
        for (std::thread& thread : threads_) thread.join();
        throw;
    }
}

cFileQueue::~cFileQueue() {
    stop();
    for (std::thread& thread : threads_) thread.join();
}

void cFileQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

namespace {
constexpr size_t kMaxBytesInFlight = 1 << 20;
constexpr size_t kMaxFilesInFlight = 256;
// A thread is woken once a few files wait, not for each one: a class is made in far more time than its
// file takes to write, so a thread woken per file slept again at once, and every wake-up was a system
// call on the build's thread. The last few files are written when the owner waits for them.
constexpr size_t kFilesPerWakeUp = 8;
constexpr size_t kBytesPerWakeUp = 256 << 10;
}  // namespace

size_t cFileQueue::add(std::string path, std::vector<uint8_t>&& bytes) {
    releaseWritten();
    bool wake = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto hasRoom = [this] { return stopping_ || pending_ == 0 || (bytesInFlight_ < kMaxBytesInFlight && pending_ < kMaxFilesInFlight); };
        if (!hasRoom()) {
            // The writing threads never wait for the owner once woken, so they always make room.
            wake_.notify_all();
            room_.wait(lock, hasRoom);
        }
        jobs_.push_back(Job{std::move(path), std::move(bytes)});
        if (stopping_) {
            // The threads may be gone: a file handed over after stop() is written here.
            Job& job = jobs_.back();
            job.error = writeWholeFile(job.path.c_str(), job.bytes.data(), job.bytes.size());
            job.done = true;
            return added_++;
        }
        ++pending_;
        bytesInFlight_ += jobs_.back().bytes.size();
        wake = jobs_.size() - next_ >= kFilesPerWakeUp || bytesInFlight_ >= kBytesPerWakeUp;
    }
    if (wake) wake_.notify_one();
    return added_++;
}

void cFileQueue::releaseWritten() {
    std::lock_guard<std::mutex> lock(mutex_);
    while (released_ < jobs_.size() && jobs_[released_].done) {
        std::vector<uint8_t>().swap(jobs_[released_].bytes);
        // Only a failure's path is read again.
        if (jobs_[released_].error == 0) std::string().swap(jobs_[released_].path);
        ++released_;
    }
}

std::optional<cFileQueue::Failure> cFileQueue::waitAll() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (pending_ != 0) wake_.notify_all();
        finished_.wait(lock, [this] { return pending_ == 0; });
    }
    releaseWritten();
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (jobs_[i].error != 0) return Failure{i, jobs_[i].path, jobs_[i].error};
    }
    return std::nullopt;
}

void cFileQueue::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || next_ < jobs_.size(); });
        if (next_ >= jobs_.size()) return;
        Job& job = jobs_[next_++];
        lock.unlock();
        const int error = writeWholeFile(job.path.c_str(), job.bytes.data(), job.bytes.size());
        lock.lock();
        job.error = error;
        job.done = true;
        bytesInFlight_ -= job.bytes.size();
        room_.notify_one();
        if (--pending_ == 0) finished_.notify_all();
    }
}

}  // namespace zantro
