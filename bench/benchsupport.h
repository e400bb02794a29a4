#pragma once
// Shared helpers of the benchmark programs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A line of /proc/self/status such as "VmHWM:  123456 kB", in kB; -1 when
// it cannot be read.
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
