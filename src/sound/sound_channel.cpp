/*
 * Sends a record either to the ring-playing stream or to the whole-buffer effect by the streamed
 * flag, and restart acts on whichever was chosen last.
 */
#include "sound/sound_channel.h"

bool SoundChannel::load(ArchiveStream* stream, bool streamed, const SoundDevice* device) {
    if (stream == nullptr) return false;
    streamed_ = streamed;
    if (streamed) {
        this->stream.open(stream, device);
    } else {
        effect.load(stream, device);
    }
    return true;
}

void SoundChannel::restart() {
    if (streamed_) {
        stream.stop();
        // The stream seeks only when it is not already at 0.
        if (stream.positionMs() != 0) stream.seekMs(0);
        stream.play();
        return;
    }
    effect.stop();
    effect.setPositionMs(0);
    effect.play(false);
}

void SoundChannel::unload() {
    effect.unload();
    stream.unload();
}
