#pragma once

#include <string>

#include "fakes/hand_mixed_audio.h"
#include "fakes/heard_loop.h"
#include "fakes/headless_video.h"
#include "fakes/manual_clock.h"
#include "fakes/scripted_window_system.h"
#include "fakes/told_messages.h"
#include "platform/backend.h"
#include "platform/forwarding_random_source.h"
#include "platform/key_value_store.h"
#include "platform/sequence_random_source.h"

// A platform of fakes for the real Program: a manual clock, scripted window
// messages, a video library without a screen and a hand-driven sound output.
// The draws are the game's own sequence, unless a test puts a source of its
// own in front (random.setInner). The store is whatever the test sets (none
// by default); what the program tells is kept.
class FakeBackend : public platform::Backend {
public:
    explicit FakeBackend(const platform::PixelFormat& format = platform::kFormat565,
                         platform::VideoSystem::Availability availability = platform::VideoSystem::Availability::Ready)
        : video(format, availability) {}

    platform::Services services() override {
        platform::Services s;
        s.messages = &windows;
        s.windows = &windows;
        s.video = &video;
        s.audio = silent ? nullptr : &audio;
        s.store = keyValueStore;
        s.clock = &clock;
        s.random = &random;
        s.watcher = &heard;
        s.boxes = &boxes;
        s.problems = &problems;
        return s;
    }
    std::string ownPath() override { return programPath; }
    std::string displayProblem() override { return noDisplay; }
    void runUnpaced() override { unpaced = true; }
    void tell(const std::string& text, bool problem) override { (problem ? told.problems : told.answers) += text; }
    void print(const std::string& text) override { printed += text; }

    ManualClock clock;
    HeardLoop heard;  // what the loop told between frames
    ShownBoxes boxes;
    ReportedProblems problems;
    platform::SequenceRandomSource sequence;
    platform::ForwardingRandomSource random{sequence};
    ScriptedWindowSystem windows;
    HeadlessVideo video;
    HandMixedAudio audio;
    platform::KeyValueStore* keyValueStore = nullptr;
    bool silent = false;  // no sound output at all, as on a machine without one
    std::string programPath;
    std::string noDisplay;
    bool unpaced = false;
    std::string printed;
    struct {
        std::string answers;
        std::string problems;
    } told;
};
