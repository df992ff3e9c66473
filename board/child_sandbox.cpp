/*
 * Confines a verifying child before it reads its input. It closes every inherited descriptor above
 * the standard three, sets equal soft and hard limits on CPU time and address space, and loads a
 * seccomp filter that denies socket creation. enterSandbox runs these steps in that order and
 * stops at the first that fails, leaving the reason in problem.
 */
#include "child_sandbox.h"

#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <vector>

namespace board {

namespace {

bool closeOtherDescriptors(std::string& problem) {
    // Opening the directory creates a descriptor of its own. It is skipped below so the listing is
    // not closed while it is being read.
    DIR* open = opendir("/proc/self/fd");
    if (open == nullptr) {
        problem = std::string("cannot list the open files: ") + std::strerror(errno);
        return false;
    }
    std::vector<int> found;
    const int own = dirfd(open);
    while (const dirent* entry = readdir(open)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Names such as "." and ".." fail the parse, because end stays at the start of the name.
        // Descriptors 0, 1 and 2 stay open.
        if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own) found.push_back(static_cast<int>(fd));
    }
    closedir(open);
    // Descriptors are closed only after the listing ends, so the directory does not change while
    // readdir walks it.
    for (int fd : found) close(fd);
    return true;
}

bool limit(int resource, std::uint64_t value, const char* what, std::string& problem) {
    const rlimit wanted{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    if (setrlimit(resource, &wanted) == 0) return true;
    problem = std::string("cannot limit ") + what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool enterSandbox(const ChildLimits& limits, std::string& problem) {
    if (!closeOtherDescriptors(problem)) return false;
    if (!limit(RLIMIT_CPU, limits.cpuSeconds, "CPU time", problem)) return false;
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer maps terabytes of shadow it never touches: its builds
    // (the tests') go without the cap on address space.
    if (!limit(RLIMIT_AS, limits.memoryBytes, "memory", problem)) return false;
#endif
    // The kernel lets an unprivileged process load a seccomp filter only once no_new_privs is set.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        problem = std::string("cannot give up privileges: ") + std::strerror(errno);
        return false;
    }
    // By default every call is allowed: only the two rules added below deny anything.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr) {
        problem = "cannot make a system call filter";
        return false;
    }
    const bool built = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socket), 0) == 0 &&
                       seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socketpair), 0) == 0;
    // The filter is loaded only when both rules went in; otherwise -1 reports the failure.
    const int loaded = built ? seccomp_load(filter) : -1;
    // Releasing frees only the library's context; a filter that was loaded stays in force in the
    // kernel.
    seccomp_release(filter);
    if (loaded != 0) {
        problem = "cannot load the system call filter";
        return false;
    }
    return true;
}

}  // namespace board
