/*
 * Reads tagged records from an open archive entry. Each record is a two-byte tag, then a four-byte
 * little-endian length, then its body. beginRecord reads the header and remembers where it starts;
 * endRecord skips to the record's end however much of it was read. readUpTo and size keep reads
 * and buffer sizes within the record. Calls go openEntry, then pairs of beginRecord and endRecord,
 * then closeEntry. A running pixel total also caps how much image data the entry may claim.
 */
#include "archive/archive_stream.h"

#include <algorithm>
#include <climits>

#include "archive/archive.h"

bool ArchiveStream::openEntry(const char* name) {
    // A new entry forgets the previous record, so lastRecordTag stays empty until a record begins
    // here.
    lastRecordStart_ = -1;
    return archive_.openEntry(name);
}

void ArchiveStream::closeEntry() {
    archive_.closeEntry();
}

bool ArchiveStream::beginRecord(char* tag) {
    if (tag == nullptr) {
        return false;
    }
    char read[2];
    if (!readExact(read, sizeof read)) {
        return false;
    }
    tag[0] = read[0];
    tag[1] = read[1];
    // start is where the length field begins, just after the tag; the record header starts two
    // bytes earlier, and size takes the body to begin four bytes after start.
    const std::int32_t start = tell();
    std::uint32_t length = 0;
    if (!readU32(&length)) {
        return false;
    }
    recordStart_ = start;
    lastRecordStart_ = start - 2;
    tag_[0] = read[0];
    tag_[1] = read[1];
    length_ = length;
    inRecord_ = true;
    return true;
}

bool ArchiveStream::endRecord() {
    if (!inRecord_ || length_ == -1) {
        return false;
    }
    if (!skipTo(recordEnd())) {
        return false;
    }
    inRecord_ = false;
    recordStart_ = -1;
    length_ = -1;
    return true;
}

std::string ArchiveStream::lastRecordTag() const {
    if (lastRecordStart_ < 0) return std::string();
    return std::string(tag_, sizeof tag_);
}

std::int32_t ArchiveStream::recordLength() const {
    // Clamped for callers that use int32: a length of 0xFFFFFFFF reports 2147483647.
    return length_ > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length_);
}

std::int32_t ArchiveStream::size() const {
    const std::int32_t entrySize = archive_.currentEntrySize();
    if (inRecord_ && length_ > 0) {
        // A length that runs past the entry is cut to what is there, so the
        // result never sizes a buffer beyond the entry's own data.
        const std::int64_t room = std::max<std::int64_t>(0, entrySize - (static_cast<std::int64_t>(recordStart_) + 4));
        return static_cast<std::int32_t>(std::min(length_, room));
    }
    return entrySize;
}

bool ArchiveStream::tagIs(const char* name) const {
    return inRecord_ && tagEquals(tag_, name);
}

std::int32_t ArchiveStream::tell() const {
    return archive_.tell();
}

bool ArchiveStream::readExact(void* destination, std::uint32_t n) {
    return archive_.readExact(destination, n);
}

bool ArchiveStream::skipTo(std::int64_t position) {
    return archive_.skipTo(position);
}

bool ArchiveStream::readU8(std::uint8_t* destination) {
    return readExact(destination, 1);
}

bool ArchiveStream::readU16(std::uint16_t* destination) {
    std::uint8_t b[2];
    if (destination == nullptr || !readExact(b, sizeof b)) {
        return false;
    }
    *destination = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool ArchiveStream::readU32(std::uint32_t* destination) {
    std::uint8_t b[4];
    if (destination == nullptr || !readExact(b, sizeof b)) {
        return false;
    }
    *destination = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

std::int32_t ArchiveStream::readUpTo(void* destination, std::int32_t n) {
    if (!inRecord_ || n <= 0) {
        return 0;
    }
    // Bytes left before the record's end; once the read position reaches it, nothing more is read.
    const std::int64_t left = recordEnd() - tell();
    if (left <= 0) {
        return 0;
    }
    const std::int32_t count = static_cast<std::int32_t>(std::min<std::int64_t>(n, left));
    // All or nothing: a short read returns 0, not a partial count.
    return readExact(destination, static_cast<std::uint32_t>(count)) ? count : 0;
}

bool ArchiveStream::chargePixels(std::uint64_t pixels, std::uint64_t limit) {
    // The check comes before the addition, so the total never passes the limit and cannot
    // overflow. With 900 charged and a limit of 1000, a charge of 200 is refused and the total
    // stays 900.
    if (pixelsCharged_ > limit || pixels > limit - pixelsCharged_) return false;
    pixelsCharged_ += pixels;
    return true;
}
