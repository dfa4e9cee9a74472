#pragma once

#include <csignal>
#include <sys/resource.h>

namespace almanova::test {

// While it lives, no file of this process can grow past the limit: a write that reaches it stops
// there half done and the next one fails (EFBIG), the way a disk fills up under a writer.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FPrevious;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FPrevious {};
    void (*FPreviousHandler)(int) = nullptr;
};

} // namespace almanova::test
