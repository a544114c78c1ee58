#pragma once
// The benchmark process's resident size (VmRSS of /proc/self/status), for runs that watch
// memory over a long stretch of play.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// Resident size in MiB; 0 when the system does not say.
inline double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    std::fclose(f);
    return double(kib) / 1024.0;
}

}  // namespace bench
