#pragma once

#include <sys/resource.h>

// Writes past the limit fail with EFBIG, as on a full disk, while it lives. SIGXFSZ is ignored
// from the first limit on, so that a refused write does not end the test program.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
};
