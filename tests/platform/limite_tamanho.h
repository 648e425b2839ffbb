#pragma once

#include <csignal>
#include <sys/resource.h>

namespace kardo::test {

// A file that can grow only so far: writes beyond the limit fail with EFBIG.
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        signal(SIGXFSZ, SIG_IGN);
        rlimit novo = antes_;
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteDeTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit antes_{};
};

}  // namespace kardo::test
