/*
 * Forks a child that enters the board sandbox with the given limits and then runs a body. The
 * parent checks the child's wait status. One test shows the child can make no socket of any kind
 * and finds the descriptors it inherited closed. The other shows that a busy loop is ended by the
 * CPU-time limit.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "child_sandbox.h"

namespace {

// Runs body in a child that entered the sandbox; its wait status.
template <typename Body>
int inSandbox(const board::ChildLimits& limits, Body body) {
    const pid_t child = fork();
    if (child == 0) {
        std::string problem;
        // Exit code 100 tells a failed sandbox apart from the body's own codes.
        if (!board::enterSandbox(limits, problem)) _exit(100);
        // _exit skips atexit handlers and stdio flushing that the child shares with the test
        // process.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(ChildSandbox, TheChildCannotReachTheNetwork) {
    // A board listening on 127.0.0.1, its descriptor open when the child starts.
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port. getsockname then reads the chosen port back into
    // address.
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const int status = inSandbox(board::ChildLimits{}, [&] {
        // No new socket, so nothing to connect with.
        if (socket(AF_INET, SOCK_STREAM, 0) >= 0 || errno != EACCES) return 1;
        if (socket(AF_UNIX, SOCK_STREAM, 0) >= 0 || errno != EACCES) return 2;
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0 || errno != EACCES) return 3;
        // The descriptors it was born with are closed.
        if (fcntl(listening, F_GETFD) != -1 || errno != EBADF) return 4;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1, 2, 3: a socket was made; 4: a descriptor stayed open; 100: no sandbox";
    EXPECT_EQ(accept(listening, nullptr, nullptr), -1) << "the child connected";
    close(listening);
}

TEST(ChildSandbox, AChildThatComputesForeverIsStoppedByItsCpuLimit) {
    board::ChildLimits limits;
    limits.cpuSeconds = 1;
    const int status = inSandbox(limits, [] {
        // volatile keeps the compiler from removing the empty loop.
        for (volatile unsigned long n = 0;; n = n + 1) {
        }
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The soft CPU limit sends SIGXCPU. If that is ignored, the hard limit sends SIGKILL.
    EXPECT_TRUE(WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL) << WTERMSIG(status);
}

}  // namespace
