/*
 * Reads a recording's header and events without playing them. It notes the game data digest, the
 * platform, every seed event and every round end, each with the recorded tick and its event
 * position. Reading stops at the first end, cut or damage, and ending records which one. A header
 * that cannot be read leaves ending as NotARecording, with the reader's problem.
 */
#include "recording_facts.h"

#include "replay/replay_reader.h"

namespace board {

RecordingFacts readRecordingFacts(std::istream& in) {
    RecordingFacts facts;
    replay::ReplayReader reader(in);
    if (!reader.readHeader()) {
        facts.problem = reader.problem();
        return facts;
    }
    facts.dataDigest = reader.header().dataDigest;
    facts.platform = reader.header().platform;
    // The tick starts at the header's startTick and follows the latest Step. A seed or round end
    // therefore carries the tick of the step before it.
    std::uint32_t tick = reader.header().startTick;
    replay::ReplayEvent event;
    for (;;) {
        switch (reader.next(event)) {
            case replay::ReplayReader::Status::Event:
                if (event.kind == replay::ReplayEvent::Kind::Step) {
                    tick = event.step.tick;
                } else if (event.kind == replay::ReplayEvent::Kind::Seed) {
                    facts.seeds.push_back(
                        RecordingFacts::Seeded{reader.events(), tick, event.seed.seed, event.seed.ticket});
                } else if (event.kind == replay::ReplayEvent::Kind::RoundEnd) {
                    facts.roundEnds.push_back(
                        RecordingFacts::RoundEnded{reader.events(), tick, event.roundEnd.score, event.roundEnd.name});
                }
                // Events of any other kind are passed over.
                continue;
            case replay::ReplayReader::Status::End: facts.ending = RecordingFacts::Ending::Closed; return facts;
            case replay::ReplayReader::Status::CutShort:
                facts.ending = RecordingFacts::Ending::CutShort;
                return facts;
            case replay::ReplayReader::Status::Damaged:
                facts.ending = RecordingFacts::Ending::Damaged;
                facts.problem = reader.problem();
                return facts;
        }
    }
}

}  // namespace board
