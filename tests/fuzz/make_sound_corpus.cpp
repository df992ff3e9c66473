// Writes the seed corpus for the sound fuzz target: small Ogg Vorbis records
// of the kinds the decoder meets (mono and stereo, other rates, without the
// length comment, two streams chained).
#include <fstream>
#include <string>

#include "fakes/archive_builder.h"
#include "fakes/ogg_fixture.h"

using namespace fixture;

namespace {

void write(const std::string& folder, const char* name, const Bytes& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

OggSpec spec(std::size_t frames, int channels, long rate, std::vector<std::string> comments) {
    OggSpec s;
    s.frames = frames;
    s.channels = channels;
    s.rate = rate;
    s.comments = std::move(comments);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    write(folder, "mono-short", oggSound(spec(600, 1, 44100, {"Length: 13\n", "Producer: test"})));
    write(folder, "stereo", oggSound(spec(3000, 2, 22050, {"Length: 136\n"})));
    write(folder, "low-rate-no-length", oggSound(spec(800, 1, 8000, {})));
    write(folder, "chained", concat({oggSound(spec(500, 1, 44100, {"Length: 11\n"})), oggSound(700, 9)}));
    return 0;
}
