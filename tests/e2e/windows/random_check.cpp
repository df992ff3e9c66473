// A Windows helper for the tests under Wine: draws from the C runtime's rand(),
// the runtime shooter.exe links, beside the game's own RandomSequence and says
// whether the two agree. Exit code 0 when every draw agrees, 1 at the first
// that differs.
//
//   random_check [DRAWS]
#include <cstdio>
#include <cstdlib>

#include "platform/random_sequence.h"

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    if (count < 1) {
        std::fprintf(stderr, "usage: random_check [DRAWS]\n");
        return 2;
    }
    platform::RandomSequence sequence;
    for (long i = 0; i < count; ++i) {
        const int runtime = std::rand();
        const int ours = sequence.next();
        if (runtime != ours) {
            std::printf("draw %ld differs: rand() gave %d, the sequence %d\n", i + 1, runtime, ours);
            return 1;
        }
    }
    std::printf("the same %ld draws\n", count);
    return 0;
}
