/*
 * Lets tests drive the inherited software mixer by hand: the primary format opens the output, and
 * pump renders into captured.
 */
#include "fakes/hand_mixed_audio.h"

bool HandMixedAudio::open(platform::WindowHandle) { return !failOpen; }

bool HandMixedAudio::setPrimaryFormat(const platform::AudioFormat& format) {
    if (failFormat || !setOutput(format.channels, format.samplesPerSec)) return false;
    primary = format;
    setOpen(true);
    return true;
}

void HandMixedAudio::close() {
    setOpen(false);
    closes += 1;
}

void HandMixedAudio::pump(std::uint32_t frames) {
    const std::size_t at = captured.size();
    // Grows captured by two samples per frame for stereo, otherwise one; e.g. 100 stereo frames
    // add 200 samples.
    captured.resize(at + static_cast<std::size_t>(frames) * (primary.channels == 2 ? 2 : 1));
    render(captured.data() + at, frames);
}
