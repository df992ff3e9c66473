// Replay files through the reader: whatever the bytes, reading ends in an
// event, the closing mark, a cut or a clear damage, without a crash or an
// allocation the file asks for. What was read, written again, reads back the
// same: the reader accepts nothing the writer could not have written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_reader.h"
#include "replay/replay_session.h"
#include "replay/replay_writer.h"

namespace {

using replay::ReplayEvent;
using replay::ReplayReader;

// What one pass of the reader gave; end stays Event when the header could not be read.
struct Read {
    bool headerRead = false;
    replay::ReplayHeader header;
    std::vector<ReplayEvent> events;
    ReplayReader::Status end = ReplayReader::Status::Event;
};

Read readAll(const std::string& bytes) {
    std::istringstream in(bytes);
    ReplayReader reader(in);
    Read read;
    read.headerRead = reader.readHeader();
    if (!read.headerRead) return read;
    read.header = reader.header();
    ReplayEvent e;
    while ((read.end = reader.next(e)) == ReplayReader::Status::Event) read.events.push_back(e);
    // The reader must report a problem exactly when reading stopped at something other than the
    // closing mark.
    if (reader.problem().empty() != (read.end == ReplayReader::Status::End)) std::abort();
    return read;
}

// Writes the header and events into a memory stream; the writer lives in its own scope so it is
// gone before the stream is closed.
std::string rewrite(const Read& read) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream allocates buffer itself; buffer and size hold the final bytes after fclose,
    // and the buffer is released with free.
    std::FILE* out = open_memstream(&buffer, &size);
    {
        replay::ReplayWriter writer(out, read.header);
        for (const ReplayEvent& e : read.events) {
            // An End event is never written as an event; the mark comes from writer.end below.
            if (e.kind == ReplayEvent::Kind::Step) writer.step(e.step);
            if (e.kind == ReplayEvent::Kind::Random) writer.random(e.random);
            if (e.kind == ReplayEvent::Kind::Store) writer.store(e.store);
            if (e.kind == ReplayEvent::Kind::ClientArea) writer.clientArea(e.clientArea);
            if (e.kind == ReplayEvent::Kind::Checkpoint) writer.checkpoint(e.checkpoint);
            if (e.kind == ReplayEvent::Kind::Summary) writer.summary(e.summary);
            if (e.kind == ReplayEvent::Kind::Seed) writer.seed(e.seed);
            if (e.kind == ReplayEvent::Kind::RoundEnd) writer.roundEnd(e.roundEnd);
        }
        // A cut or damaged read is rewritten without the mark, so the reread must end without it
        // too.
        if (read.end == ReplayReader::Status::End) writer.end();
        writer.flush();
    }
    std::fclose(out);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// Compares only the fields that matter for the kind: the message of an Idle step, a store read's
// type and size unless it is a Value read, and its root for Value reads are left out.
bool same(const ReplayEvent& a, const ReplayEvent& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case ReplayEvent::Kind::Step:
            return a.step.kind == b.step.kind && a.step.tick == b.step.tick &&
                   (a.step.kind == replay::LoopStep::Kind::Idle ||
                    (a.step.message.window == b.step.message.window && a.step.message.id == b.step.message.id &&
                     a.step.message.wParam == b.step.message.wParam && a.step.message.lParam == b.step.message.lParam));
        case ReplayEvent::Kind::Random: return a.random == b.random;
        case ReplayEvent::Kind::Store:
            return a.store.kind == b.store.kind && a.store.name == b.store.name && a.store.found == b.store.found &&
                   a.store.bytes == b.store.bytes &&
                   (a.store.kind != replay::StoreRead::Kind::Value ||
                    (a.store.type == b.store.type && a.store.size == b.store.size)) &&
                   (a.store.kind == replay::StoreRead::Kind::Value || a.store.root == b.store.root);
        case ReplayEvent::Kind::ClientArea:
            return a.clientArea.left == b.clientArea.left && a.clientArea.top == b.clientArea.top &&
                   a.clientArea.right == b.clientArea.right && a.clientArea.bottom == b.clientArea.bottom;
        case ReplayEvent::Kind::Checkpoint: return a.checkpoint == b.checkpoint;
        case ReplayEvent::Kind::Summary: return a.summary == b.summary;
        case ReplayEvent::Kind::Seed: return a.seed.seed == b.seed.seed && a.seed.ticket == b.seed.ticket;
        case ReplayEvent::Kind::RoundEnd: return a.roundEnd == b.roundEnd;
        case ReplayEvent::Kind::End: return true;
    }
    // Reached only for a kind outside the listed ones.
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    std::string warning;
    // The session check runs on the raw bytes only to exercise it; its result and warning are not
    // used.
    replay::ReplaySession::check(in, std::nullopt, &warning);

    const Read first = readAll(bytes);
    if (!first.headerRead) return 0;
    // The rewritten bytes must give a header and the same number of events.
    const Read again = readAll(rewrite(first));
    if (!again.headerRead || again.events.size() != first.events.size()) std::abort();
    const replay::ReplayHeader& h = first.header;
    const replay::ReplayHeader& g = again.header;
    // Seed, program version and platform are compared only when the version is 3 or more.
    if (h.version != g.version || h.dataDigest != g.dataDigest || h.startTick != g.startTick ||
        (h.version >= 3 && (h.startSeed != g.startSeed || h.programVersion != g.programVersion ||
                            h.platform != g.platform))) {
        std::abort();
    }
    for (std::size_t i = 0; i < first.events.size(); ++i) {
        if (!same(first.events[i], again.events[i])) std::abort();
    }
    // Both passes must agree on whether the closing mark was reached.
    if ((first.end == ReplayReader::Status::End) != (again.end == ReplayReader::Status::End)) std::abort();
    return 0;
}
