// A joined pthread with an explicit stack size.

#include "lib/large_stack.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <string>

namespace torvo {

namespace {

// Lives on the caller's stack and is shared with the thread; the caller joins before reading it.
struct Job {
    const std::function<void()>* body;
    std::string error;
    bool failed = false;
};

// Every exception is caught here and recorded in the job, so none leaves the thread function.
void* run_job(void* p) {
    auto* job = static_cast<Job*>(p);
    try {
        (*job->body)();
    } catch (const std::exception& e) {
        job->failed = true;
        job->error = e.what();
    } catch (...) {
        job->failed = true;
        job->error = "unknown failure";
    }
    return nullptr;
}

}  // namespace

Result<void> run_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
    Job job{&body, {}, false};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A size the system refuses stops the thread from being created and is reported through rc.
    int rc = pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t thread{};
    if (rc == 0) rc = pthread_create(&thread, &attr, &run_job, &job);
    pthread_attr_destroy(&attr);
    // pthread calls return their error number instead of setting errno.
    if (rc != 0) return make_error(std::string("cannot start the thread: ") + std::strerror(rc));
    // The join comes before reading job.failed, since the thread writes it.
    pthread_join(thread, nullptr);
    if (job.failed) return make_error(job.error);
    return {};
}

}  // namespace torvo
