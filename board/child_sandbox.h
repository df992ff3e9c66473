#pragma once

#include <cstdint>
#include <string>

namespace board {

// What a verifying child may use: the replay of a stranger's recording runs
// with limits it cannot lift and without any way onto a network.
struct ChildLimits {
    std::uint64_t cpuSeconds = 20;
    std::uint64_t memoryBytes = 1024ull * 1024 * 1024;
};

// Called in the child before it reads anything it was sent: closes every
// file descriptor but the standard three, caps CPU time and address space
// (not in a build with AddressSanitizer, which maps terabytes it never uses),
// and forbids making sockets (a seccomp filter: socket() and socketpair()
// fail with EACCES; with no descriptor left there is nothing to connect).
// False, with the reason, when any of it cannot be done: the child must then
// not go on.
bool enterSandbox(const ChildLimits& limits, std::string& problem);

}  // namespace board
