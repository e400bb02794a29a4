#pragma once
// The process's own memory figures, for the tests and benchmarks that watch
// what an action costs, and the limit on its address space, for those that
// make it run short.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

// A line of /proc/self/status such as "VmHWM:  123456 kB", named by its key
// with the colon ("VmHWM:"), in kB; -1 when it cannot be read.
inline long statusKb(const char* key)
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, key, keyLength) == 0) {
            value = std::strtol(line + keyLength, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Sets the soft limit on the address space to `bytes`; RLIM_INFINITY lifts
// it again (up to the hard limit, which is left alone). False when it cannot
// be set.
inline bool limitAddressSpace(rlim_t bytes)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}
