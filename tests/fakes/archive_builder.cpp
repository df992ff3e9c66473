/*
 * Builds byte images for tests. ByteWriter makes little-endian records; makeZip has minizip write
 * a ZIP archive into a scratch file and then patches it to claim other sizes; makePe and makeElf
 * make minimal PE and ELF headers with section tables at given places. TempFile owns a file under
 * TMPDIR or /tmp that is removed when it is destroyed. ArchiveFixture writes an executable's bytes
 * followed by a ZIP into one such file and opens it as an archive. Bytes not written explicitly
 * stay zero.
 */
#include "fakes/archive_builder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <zip.h>

namespace fixture {

// Each writer appends to data_ and returns itself so calls chain. Wider values go out least
// significant byte first, with u32 written as two u16 halves, so 0x11223344 becomes 44 33 22 11.
ByteWriter& ByteWriter::u8(std::uint8_t v) {
    data_.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v) {
    return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
}

ByteWriter& ByteWriter::u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
}

ByteWriter& ByteWriter::bytes(const Bytes& data) {
    data_.insert(data_.end(), data.begin(), data.end());
    return *this;
}

ByteWriter& ByteWriter::text(const std::string& s) {
    data_.insert(data_.end(), s.begin(), s.end());
    return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t n) {
    data_.insert(data_.end(), n, 0);
    return *this;
}

// Six bytes: the first two characters of tag, then the 32-bit length. tag must hold at least two
// characters.
ByteWriter& ByteWriter::recordHeader(const char* tag, std::uint32_t length) {
    return u8(static_cast<std::uint8_t>(tag[0])).u8(static_cast<std::uint8_t>(tag[1])).u32(length);
}

ByteWriter& ByteWriter::record(const char* tag, const Bytes& payload) {
    return recordHeader(tag, static_cast<std::uint32_t>(payload.size())).bytes(payload);
}

// The free helpers each use a fresh writer and take its bytes.
Bytes record(const char* tag, const Bytes& payload) {
    return ByteWriter().record(tag, payload).take();
}

Bytes u32le(std::uint32_t v) {
    return ByteWriter().u32(v).take();
}

// Parts are joined in the order given, as in concat({executable, zip}).
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// ---- ZIP, written by minizip into a scratch file ----

namespace {

// Throws, so a failed minizip or file call aborts the test that was building the fixture.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("archive fixture: ") + what);
    }
}

}  // namespace

namespace {

// Little-endian read of four bytes; the caller keeps at + 4 within the buffer.
std::uint32_t get32(const Bytes& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

void set32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes the claimed uncompressed sizes into the n-th local header and the
// n-th central directory record, as a forged archive would carry them.
void forgeClaimedSizes(Bytes& bytes, const std::vector<ZipEntry>& entries) {
    // local and central count the headers of each kind met so far, so the n-th of each is paired
    // with entries[n]. A claimedSize of 0 keeps the size minizip wrote.
    std::size_t local = 0;
    std::size_t central = 0;
    for (std::size_t at = 0; at + 30 <= bytes.size(); ++at) {
        const std::uint32_t signature = get32(bytes, at);
        if (signature == 0x04034b50 && local < entries.size()) {
            // Offset 22 of a local file header holds the uncompressed size.
            if (entries[local].claimedSize != 0) set32(bytes, at + 22, entries[local].claimedSize);
            ++local;
            // Jumps past the name (length at 26), the extra field (length at 28) and the
            // compressed data (size at 18); the loop's ++at adds the 30th header byte. Without
            // this, a run of stored data that looks like a signature would be patched too.
            at += 29 + static_cast<std::size_t>(bytes[at + 26] | bytes[at + 27] << 8) +
                  static_cast<std::size_t>(bytes[at + 28] | bytes[at + 29] << 8) + get32(bytes, at + 18);
        } else if (signature == 0x02014b50 && central < entries.size()) {
            // Offset 24 of a central directory record holds the uncompressed size; the scan goes
            // on byte by byte after it.
            if (entries[central].claimedSize != 0) set32(bytes, at + 24, entries[central].claimedSize);
            ++central;
        }
    }
}

}  // namespace

Bytes makeZip(const std::vector<ZipEntry>& entries) {
    // The scratch file starts empty and is removed when scratch goes out of scope, after its bytes
    // are read back.
    const TempFile scratch({});
    zipFile zip = zipOpen64(scratch.path().c_str(), APPEND_STATUS_CREATE);
    check(zip != nullptr, "zipOpen");
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // Method 0 stores the data uncompressed; info is zeroed, so times and attributes are zero.
        check(zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  entry.deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION) == ZIP_OK,
              "zipOpenNewFileInZip");
        // An empty entry is opened and closed with no write.
        if (!entry.data.empty()) {
            check(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK,
                  "zipWriteInFileInZip");
        }
        check(zipCloseFileInZip(zip) == ZIP_OK, "zipCloseFileInZip");
    }
    check(zipClose(zip, nullptr) == ZIP_OK, "zipClose");
    Bytes bytes = readFile(scratch.path());
    forgeClaimedSizes(bytes, entries);
    return bytes;
}

// ---- PE ----


Bytes makePe(const PeImage& image) {
    // 248 is the 4-byte signature, the 20-byte COFF header and the 224-byte 32-bit optional
    // header; the 64-bit optional header is 240 bytes, giving 264. Section headers of 40 bytes
    // follow.
    const std::size_t tableStart = image.peOffset + (image.is64 ? 264 : 248);
    // The image is long enough for the 64-byte DOS header, the section table and every section's
    // raw data, whichever ends last. For a 32-bit image at peOffset 128 with two sections, the
    // table ends at 128 + 248 + 80 = 456.
    std::size_t size = std::max<std::size_t>(64, tableStart + 40 * image.sections.size());
    for (const PeSection& s : image.sections) {
        size = std::max<std::size_t>(size, static_cast<std::size_t>(s.rawPointer) + s.rawSize);
    }
    Bytes bytes(size, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Offset 60 of the DOS header points at the PE header.
    set32(bytes, 60, image.peOffset);
    // The signature is written as given, so a test can supply a wrong one.
    set32(bytes, image.peOffset, image.peSignature);
    if (image.is64) {
        bytes[image.peOffset + 4] = 0x64;  // x86-64
        bytes[image.peOffset + 5] = 0x86;
        bytes[image.peOffset + 24] = 0x0B;  // the 64-bit optional header's magic
        bytes[image.peOffset + 25] = 0x02;
    } else {
        bytes[image.peOffset + 4] = 0x4C;  // i386
        bytes[image.peOffset + 5] = 0x01;
    }
    // The section count is 16-bit little-endian at offset 6 of the COFF header.
    bytes[image.peOffset + 6] = static_cast<std::uint8_t>(image.sections.size());
    bytes[image.peOffset + 7] = static_cast<std::uint8_t>(image.sections.size() >> 8);
    for (std::size_t i = 0; i < image.sections.size(); ++i) {
        const std::size_t at = tableStart + 40 * i;
        // Every section is named ".sect"; only the raw size (offset 16) and raw data pointer
        // (offset 20) are set.
        std::memcpy(&bytes[at], ".sect", 5);
        set32(bytes, at + 16, image.sections[i].rawSize);
        set32(bytes, at + 20, image.sections[i].rawPointer);
    }
    return bytes;
}

// The end of the last listed section, not of the one ending furthest; sections must not be empty.
std::uint32_t peImageEnd(const PeImage& image) {
    const PeSection& last = image.sections.back();
    return last.rawPointer + last.rawSize;
}

Bytes codeViewRecord(const std::string& pdbPath, std::uint32_t offsetField) {
    // The signature, the offset field as given, two fixed 32-bit fields, then the path ended by a
    // NUL byte.
    return ByteWriter().text("NB10").u32(offsetField).u32(0x5F5E0F00).u32(1).text(pdbPath).u8(0).take();
}

// ---- ELF ----

namespace {

class ElfWriter {
public:
    ElfWriter(Bytes& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // Writes the low size bytes of value in the image's byte order: most significant first when
    // big-endian.
    void put(std::uint64_t at, std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? (size - 1 - i) * 8 : i * 8;
            bytes_[at + i] = static_cast<std::uint8_t>(value >> shift);
        }
    }

private:
    Bytes& bytes_;
    bool bigEndian_;
};

// Header size, section and program header entry sizes, where both tables start, and the total file
// size.
struct ElfLayout {
    std::uint64_t header, sectionEntry, segmentEntry, segmentTable, sectionTable, end;
};

ElfLayout layOut(const ElfImage& image) {
    ElfLayout l{};
    l.header = image.is64 ? 64 : 52;
    l.sectionEntry = image.is64 ? 64 : 40;
    l.segmentEntry = image.is64 ? 56 : 32;
    // With no segments the program header offset stays 0; otherwise it is the given offset, or
    // straight after the ELF header.
    l.segmentTable = image.segments.empty() ? 0 : (image.segmentTableOffset ? image.segmentTableOffset : l.header);
    std::uint64_t end = l.header;
    if (l.segmentTable) {
        end = std::max(end, l.segmentTable + l.segmentEntry * image.segments.size());
    }
    for (const ElfSection& s : image.sections) {
        if (!s.noBits) {
            end = std::max(end, s.offset + s.size);
        }
    }
    for (const ElfSegment& s : image.segments) {
        end = std::max(end, s.offset + s.fileSize);
    }
    // By default the section table follows all content, rounded up to 8: an end of 0x211 gives
    // 0x218.
    l.sectionTable = image.sectionTableOffset ? image.sectionTableOffset : (end + 7) / 8 * 8;
    // One entry more than there are sections, for the null section header at index 0, which stays
    // zero.
    l.end = std::max(end, l.sectionTable + l.sectionEntry * (image.sections.size() + 1));
    return l;
}

}  // namespace

Bytes makeElf(const ElfImage& image) {
    const ElfLayout l = layOut(image);
    Bytes bytes(l.end, 0);
    ElfWriter w(bytes, image.bigEndian);
    const bool wide = image.is64;
    const int word = wide ? 8 : 4;
    std::memcpy(bytes.data(), "\x7F" "ELF", 4);
    // Identification bytes: class 2 for 64-bit and 1 for 32-bit, data encoding 2 for big-endian
    // and 1 for little-endian, and version 1.
    bytes[4] = wide ? 2 : 1;
    bytes[5] = image.bigEndian ? 2 : 1;
    bytes[6] = 1;
    w.put(16, 2, 2);  // executable
    // Machine 62 is x86-64 and 3 is i386; the version field after it is 1.
    w.put(18, wide ? 62 : 3, 2);
    w.put(20, 1, 4);
    w.put(wide ? 32 : 28, l.segmentTable, word);
    w.put(wide ? 40 : 32, l.sectionTable, word);
    // The header's size, then program header entry size and count, then section header entry size
    // and count, each 16 bits.
    const std::uint64_t counts = wide ? 52 : 40;
    w.put(counts, l.header, 2);
    w.put(counts + 2, l.segmentEntry, 2);
    w.put(counts + 4, image.segments.size(), 2);
    w.put(counts + 6, l.sectionEntry, 2);
    w.put(counts + 8, image.sections.size() + 1, 2);
    for (std::size_t i = 0; i < image.segments.size(); ++i) {
        const std::uint64_t at = l.segmentTable + i * l.segmentEntry;
        w.put(at, 1, 4);  // loadable
        w.put(at + (wide ? 8 : 4), image.segments[i].offset, word);
        w.put(at + (wide ? 32 : 16), image.segments[i].fileSize, word);
        // The size in memory is set equal to the size in the file.
        w.put(at + (wide ? 40 : 20), image.segments[i].fileSize, word);
    }
    for (std::size_t i = 0; i < image.sections.size(); ++i) {
        // Entries start at index 1 so the null section comes first. Type 8 is a section with no
        // file bytes, and 1 a section holding program data.
        const std::uint64_t at = l.sectionTable + (i + 1) * l.sectionEntry;
        w.put(at + 4, image.sections[i].noBits ? 8 : 1, 4);
        w.put(at + (wide ? 24 : 16), image.sections[i].offset, word);
        w.put(at + (wide ? 32 : 20), image.sections[i].size, word);
    }
    return bytes;
}

std::uint64_t elfImageEnd(const ElfImage& image) {
    return layOut(image).end;
}

// Two data sections end at 0x210 and the no-bits one takes no file bytes; the single segment
// covers the same 0x210. Content therefore ends at 0x210, already aligned, so the section table
// starts there with four entries.
Bytes smallElf() {
    ElfImage image;
    image.sections = {{0x100, 0x80}, {0x180, 0x90}, {0x210, 0x400, true}};
    image.segments = {{0, 0x210}};
    return makeElf(image);
}

// ---- files ----

Bytes readFile(const std::string& path) {
    // Opening at the end lets tellg give the size. A missing or unreadable file gives the same
    // empty result as an empty file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return {};
    }
    return bytes;
}

TempFile::TempFile(const Bytes& content) {
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR is used if set and not empty, otherwise /tmp; mkstemp fills in the XXXXXX in place
    // and creates the file.
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/shooter-fixture-XXXXXX";
    const int fd = mkstemp(path.data());
    check(fd >= 0, "mkstemp");
    path_ = path;
    std::size_t written = 0;
    // write may store less than asked, so the loop goes on from where it stopped.
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        // The descriptor is closed before the throw.
        if (n <= 0) {
            ::close(fd);
            check(false, "write");
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

TempFile::~TempFile() {
    // The result of remove is not checked.
    std::remove(path_.c_str());
}

ArchiveFixture::ArchiveFixture(const std::vector<ZipEntry>& entries, const Bytes& executable)
    : file_(concat({executable, makeZip(entries)})) {
    ArchiveLocator locator;
    try {
        // If locating throws, the constructor returns without opening stream_ and the error does
        // not leave it.
        locator.open(file_.path().c_str());
    } catch (const std::exception&) {
        return;
    }
    stream_ = archive_.openArchive(locator.handOver());
}

ArchiveFixture::~ArchiveFixture() {
    // Hands stream_ back to archive_ when the fixture goes away.
    archive_.release(std::move(stream_));
}

// An archive holding one named entry.
std::unique_ptr<ArchiveFixture> singleEntry(const std::string& name, const Bytes& data) {
    return std::make_unique<ArchiveFixture>(std::vector<ZipEntry>{{name, data}});
}

}  // namespace fixture
