#pragma once
// cFileQueue: class files whose bytes are complete, written into their folder by threads of their own
// while the build goes on with the next class. The threads only create, write and close files (no
// allocation, no class model, no messages); the folders are made and every failure is reported by the
// thread that owns the queue, so what a build says stays what a build on one thread says.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zantro {

class cFileQueue {
public:
    // `threads` writing threads (at least one), started at once; std::system_error when the system
    // gives no thread.
    explicit cFileQueue(int threads);
    // Waits for the files handed over and ends the threads.
    ~cFileQueue();
    cFileQueue(const cFileQueue&) = delete;
    cFileQueue& operator=(const cFileQueue&) = delete;

    // Hands over the bytes of the file at `path` (its folder exists): a file there is replaced. Returns
    // the file's number, counted from 0 in the order of handing over. Waits while the files handed over
    // and not yet written are more than a few hundred or hold more than a megabyte: a build makes classes
    // faster than the disk takes them, and the waiting files would otherwise add up to the whole output.
    size_t add(std::string path, std::vector<uint8_t>&& bytes);
    size_t added() const { return added_; }

    // A file that could not be written: its number, path and the system's error number.
    struct Failure {
        size_t number = 0;
        std::string path;
        int error = 0;
    };
    // Waits until every file handed over is written or failed; the failure of the lowest number, if any.
    std::optional<Failure> waitAll();
    // Lets the threads end once the files handed over are written, without waiting for them: a thread
    // woken only at the destructor was seen to keep the build waiting for a processor.
    void stop();

private:
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
        int error = 0;
        bool done = false;
    };
    void work();
    // Frees the bytes of written files (on the owner's thread, where they were allocated).
    void releaseWritten();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::condition_variable room_;  // a file was written: the owner may hand over more
    size_t bytesInFlight_ = 0;      // bytes handed over and not yet written
    std::deque<Job> jobs_;
    size_t next_ = 0;      // first job no thread has taken yet
    size_t pending_ = 0;   // jobs taken or waiting, not done
    size_t released_ = 0;  // jobs whose bytes are freed
    size_t added_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Writes `bytes` into a new file at `path`, replacing a file there; 0, or the system's error number (the
// file is then removed). Used by the queue's threads and by writes on the caller's thread alike.
int writeWholeFile(const char* path, const uint8_t* bytes, size_t count);

}  // namespace zantro
