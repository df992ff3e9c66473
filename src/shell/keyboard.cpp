#include "shell/keyboard.h"

#include "platform/messages.h"

namespace {

// True when tick a lies after tick b; ticks are compared by their distance so
// that the comparison survives the wrap of the 32-bit millisecond counter.
bool isLater(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

}  // namespace

std::uint32_t KeyEntry::heldTime(std::uint32_t now) {
    // Once asked, the last poll is the later of the two: it happened after the press.
    const std::uint32_t start = polled ? lastPollTick : pressTick;
    std::uint32_t result = 0;
    if (down) {
        result = now - start;
    } else if (!polled || isLater(releaseTick, lastPollTick)) {
        result = releaseTick - start;
    } else {
        expired = true;
    }
    lastPollTick = now;
    polled = true;
    return result;
}

void Keyboard::keyDown(std::int32_t key) {
    // The two arrows exclude each other: the newer one wins at once.
    if (key == static_cast<std::int32_t>(platform::VK_LEFT)) removeKey(static_cast<std::int32_t>(platform::VK_RIGHT));
    if (key == static_cast<std::int32_t>(platform::VK_RIGHT)) removeKey(static_cast<std::int32_t>(platform::VK_LEFT));
    for (const KeyEntry& e : entries_) {
        if (e.key == key && e.down) return;  // auto-repeat
    }
    KeyEntry entry;
    entry.down = true;
    entry.pressTick = clock_.tickCount();
    entry.key = key;
    entries_.push_back(entry);
}

void Keyboard::keyUp(std::int32_t key) {
    for (KeyEntry& e : entries_) {
        if (e.key == key && e.down) {
            e.down = false;
            e.releaseTick = clock_.tickCount();
            return;
        }
    }
}

KeyEntry* Keyboard::nextKey() {
    entries_.remove_if([](const KeyEntry& e) { return e.expired; });
    // The entry accounted for longest ago, by age rather than by tick value, so
    // that a key held across the wrap of the tick counter keeps its turn. One
    // never asked comes first; the first in list order wins among equals.
    const std::uint32_t now = clock_.tickCount();
    KeyEntry* candidate = nullptr;
    std::uint32_t oldest = 0;
    for (KeyEntry& e : entries_) {
        if (!e.polled) return &e;
        const std::uint32_t age = now - e.lastPollTick;
        if (candidate == nullptr || age > oldest) {
            candidate = &e;
            oldest = age;
        }
    }
    return candidate;
}

void Keyboard::removeKey(std::int32_t key) {
    entries_.remove_if([key](const KeyEntry& e) { return e.key == key; });
}
