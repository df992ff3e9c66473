#pragma once

#include "sound/sound_buffer.h"
#include "sound/sound_stream.h"

class ArchiveStream;
class SoundDevice;

// A triggerable sound: one voice, so a restart cuts what still sounds and
// starts from the first sample. Effects play from a fully decoded buffer;
// a streamed channel plays through a ring like the music.
class SoundChannel {
public:
    SoundChannel() = default;
    ~SoundChannel() {
        stream.unload();
        effect.unload();
    }
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // False only without a stream (nothing changes then). A record that
    // makes no sound, or a missing device, leaves the channel silent, which
    // is no failure. The record is left for the caller to end.
    bool load(ArchiveStream* stream, bool streamed, const SoundDevice* device);
    void restart();
    void unload();

    bool isLoaded() const { return streamed_ ? stream.isLoaded() : effect.state() != SoundBuffer::State::Empty; }

    SoundBuffer effect;
    SoundStream stream;

private:
    bool streamed_ = false;
};
