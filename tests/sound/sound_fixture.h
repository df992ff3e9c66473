#pragma once

#include <memory>
#include <string>

#include "archive/archive_stream.h"
#include "archive/data_format.h"
#include "fakes/archive_builder.h"
#include "fakes/hand_mixed_audio.h"
#include "fakes/ogg_fixture.h"
#include "platform/clock.h"
#include "sound/sound_device.h"

// A sound record in an archive entry, with the stream standing at its payload
// the way the loaders hand it over.
class RecordStream {
public:
    explicit RecordStream(const fixture::Bytes& payload, const char* tag = dataformat::tag::kMissSound)
        : archive_(fixture::singleEntry(dataformat::kStuffFile, fixture::record(tag, payload))) {
        char read[2];
        ok_ = archive_->stream() && archive_->stream()->openEntry(dataformat::kStuffFile) && archive_->stream()->beginRecord(read);
    }
    ArchiveStream* get() const { return ok_ ? archive_->stream() : nullptr; }

private:
    std::unique_ptr<fixture::ArchiveFixture> archive_;
    bool ok_ = false;
};

// The game's sound device on the hand-driven mixer, initialised, with the
// clock its streams are timed by.
struct HandSoundDevice {
    explicit HandSoundDevice(platform::Clock& clock) : device(&audio, clock) { device.initialize(1); }
    HandMixedAudio audio;
    SoundDevice device;
};
