/*
 * Tests ArchiveLocator, which opens a file and leaves its read position where an appended archive
 * would begin. That place is behind a PE or ELF program image, or at the start of a plain ZIP
 * file. Files are built in memory with the fixture's PE, ELF and ZIP builders, written to a
 * temporary file, and opened through locate, which reports the position or -1 for a thrown error.
 * PE cases run from a table; ELF cases compare against the computed image end, with and without an
 * archive appended. The remaining tests cover real program files, errors, and when the file handle
 * is closed.
 */
#include "archive/archive_locator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "archive/archive.h"
#include "archive/data_format.h"
#include "fakes/archive_builder.h"
#include "cookie_file.h"
#include "platform/game_error.h"

using namespace fixture;

namespace {

// Opens content through the locator from a real file; returns the position
// the locator left, or -1 when open threw.
long locate(const Bytes& content) {
    TempFile file(content);
    ArchiveLocator locator;
    try {
        std::FILE* handle = locator.open(file.path().c_str());
        // open must return the same handle the locator keeps.
        EXPECT_EQ(handle, locator.handle());
        return std::ftell(handle);
    } catch (const GameError& error) {
        // Every failure is expected to throw a GameError with an empty message.
        EXPECT_STREQ(error.what(), "");
        return -1;
    }
}

Bytes withTail(Bytes image, const Bytes& tail) {
    image.insert(image.end(), tail.begin(), tail.end());
    return image;
}

Bytes pdbPathOfLength(std::size_t n) {
    // A CodeView record whose path is n characters long in all, ending in lower-case .pdb.
    return codeViewRecord(std::string(n - 4, 'p') + ".pdb");
}

// A one-entry ZIP archive that is appended behind the images; the entry holds a frame-count
// record.
const Bytes kZipTail = makeZip({{dataformat::kAmmoFile, record(dataformat::tag::kFrameCount, u32le(1))}});

struct PeCase {
    const char* name;
    Bytes file;
    long expected;  // -1: open fails
};

std::vector<PeCase> peCases() {
    const PeImage plain;
    const Bytes pe = makePe(plain);
    const long end = static_cast<long>(peImageEnd(plain));
    PeImage unordered;
    // The last table entry ends at 0x200 + 0x100 = 0x300, while the first reaches 0xC00. The
    // expected 0x300 shows that the last entry decides.
    unordered.sections = {{0x400, 0x800}, {0x200, 0x100}};
    PeImage wide;
    wide.is64 = true;
    // The last section ends at 0x600 + 0x80 = 0x680.
    wide.sections = {{0x400, 0x200}, {0x600, 0x80}};
    PeImage noSections;
    noSections.sections.clear();
    PeImage wrongSignature;
    wrongSignature.peSignature = 0x4551;
    PeImage headersOutside;
    headersOutside.peOffset = 0x10000;
    Bytes wrongDos = pe;
    wrongDos[1] = 'X';
    // Ends 20 bytes into the section table, so not even one 40-byte entry is complete.
    Bytes cutSectionTable(pe.begin(), pe.begin() + 0x80 + 248 + 20);
    // The last section's raw range patched in place, so no huge file is made.
    const auto lastSectionAt = [&pe](std::uint32_t rawPointer, std::uint32_t rawSize) {
        Bytes patched = pe;
        const std::size_t at = 0x80 + 248;
        for (int i = 0; i < 4; ++i) {
            // Bytes 16 and 20 of a section header hold the raw data size and raw data pointer,
            // written little-endian one byte at a time.
            patched[at + 16 + i] = static_cast<std::uint8_t>(rawSize >> (8 * i));
            patched[at + 20 + i] = static_cast<std::uint8_t>(rawPointer >> (8 * i));
        }
        return patched;
    };
    const Bytes pdb = codeViewRecord("c:\\build\\shooter.pdb");
    // A CodeView record right behind the image is skipped only when its path ends in lower-case
    // .pdb, its offset field is zero and its ending zero is no later than byte 254. 0x7FFFFF00 +
    // 0xFF = 0x7FFFFFFF is the largest accepted end, 0x7FFFFF00 + 0x100 fails, and 0xFFFFFF00 +
    // 0x180 wraps to 0x80 in 32 bits.
    return {
        {"nothing appended", pe, end},
        {"archive appended", withTail(pe, kZipTail), end},
        {"pdb record skipped", withTail(pe, withTail(pdb, kZipTail)), end + static_cast<long>(pdb.size())},
        {"upper case PDB kept", withTail(pe, withTail(codeViewRecord("c:\\shooter.PDB"), kZipTail)), end},
        {"non-zero offset field kept", withTail(pe, withTail(codeViewRecord("c:\\s.pdb", 0x20), kZipTail)), end},
        {"zero at byte 254 skipped", withTail(pe, withTail(pdbPathOfLength(238), kZipTail)), end + 255},
        {"zero beyond byte 254 kept", withTail(pe, withTail(pdbPathOfLength(239), kZipTail)), end},
        {"truncated pdb record kept", withTail(pe, Bytes(pdb.begin(), pdb.end() - 1)), end},
        {"last entry decides", makePe(unordered), 0x300},
        {"64-bit image: the table behind its longer optional header", withTail(makePe(wide), kZipTail), 0x680},
        {"end at the largest signed 32-bit offset", lastSectionAt(0x7FFFFF00, 0xFF), 0x7FFFFFFF},
        {"end beyond a signed 32-bit offset", lastSectionAt(0x7FFFFF00, 0x100), -1},
        {"end wraps at 32 bits", lastSectionAt(0xFFFFFF00, 0x180), 0x80},
        {"shorter than 64 bytes", Bytes(pe.begin(), pe.begin() + 63), -1},
        {"wrong DOS signature", wrongDos, -1},
        {"wrong PE signature", makePe(wrongSignature), -1},
        {"no sections", makePe(noSections), -1},
        {"short section table", cutSectionTable, -1},
        {"PE headers outside the file", Bytes(pe.begin(), pe.begin() + 0x100), -1},
    };
}

TEST(ArchiveLocatorPe, PositionsBehindTheImage) {
    // Each failure names its case, and EXPECT lets the remaining cases still run.
    for (const PeCase& c : peCases()) {
        EXPECT_EQ(locate(c.file), c.expected) << c.name;
    }
}

struct ElfCase {
    const char* name;
    ElfImage image;
};

ElfImage elfOf(bool is64, bool bigEndian) {
    ElfImage image;
    image.is64 = is64;
    image.bigEndian = bigEndian;
    image.sections = {{0x100, 0x40}, {0x140, 0x200}, {0x340, 0x10000, true}};
    // The two segments cover the file from 0 to 0x140 + 0x200 = 0x340, which is where the third
    // section starts.
    image.segments = {{0, 0x140}, {0x140, 0x200}};
    return image;
}

TEST(ArchiveLocatorElf, PositionsBehindTheLargestDescribedEnd) {
    ElfImage tableFirst = elfOf(true, false);
    tableFirst.sectionTableOffset = 0x100;
    tableFirst.sections = {{0x200, 0x40}};
    tableFirst.segments = {{0, 0x600}};  // a segment reaches furthest
    ElfImage segmentsLast = elfOf(false, true);
    segmentsLast.segmentTableOffset = 0x800;
    segmentsLast.sectionTableOffset = 0x400;
    const ElfCase cases[] = {
        {"64-bit little endian", elfOf(true, false)},
        {"64-bit big endian", elfOf(true, true)},
        {"32-bit little endian", elfOf(false, false)},
        {"32-bit big endian", elfOf(false, true)},
        {"segment reaches furthest", tableFirst},
        {"program header table last", segmentsLast},
    };
    for (const ElfCase& c : cases) {
        // The expected end comes from the fixture's elfImageEnd, which is checked against fixed
        // numbers after the loop.
        const long end = static_cast<long>(elfImageEnd(c.image));
        EXPECT_EQ(locate(makeElf(c.image)), end) << c.name;
        // An appended archive must not move the position, so the end has to come from the headers,
        // not from the file size.
        EXPECT_EQ(locate(withTail(makeElf(c.image), kZipTail)), end) << c.name << ", archive appended";
    }
    EXPECT_EQ(elfImageEnd(tableFirst), 0x600u);
    // A program header table at 0x800 with two 32-byte entries of a 32-bit ELF ends at 0x840,
    // beyond every section and segment.
    EXPECT_EQ(elfImageEnd(segmentsLast), 0x800u + 2 * 32);
}

TEST(ArchiveLocatorElf, RefusesHeadersPointingOutsideTheFile) {
    ElfImage early = elfOf(true, false);
    early.sectionTableOffset = 0x100;
    early.segmentTableOffset = 0x40;
    early.sections = {{0x1000, 0x1000}};
    early.segments = {{0, 0x300}};
    Bytes sectionOutside = makeElf(early);
    // The section ends at 0x2000, but the file is cut to 0x1800.
    sectionOutside.resize(0x1800);

    ElfImage segmentFar = elfOf(false, false);
    Bytes segmentOutside = makeElf(segmentFar);
    // The offset is the 52-byte 32-bit header, then one 32-byte entry, then the size field at 16;
    // byte 3 is that field's top byte in little-endian.
    segmentOutside[52 + 32 + 16 + 3] = 0x10;  // second segment's file size: far beyond the end

    Bytes tableCut = makeElf(elfOf(true, true));
    tableCut.resize(tableCut.size() - 1);

    Bytes badClass = makeElf(elfOf(true, false));
    // Byte 4 is the ELF class, where 1 and 2 are the 32-bit and 64-bit values.
    badClass[4] = 3;
    Bytes tiny = makeElf(elfOf(false, false));
    tiny.resize(60);

    EXPECT_EQ(locate(sectionOutside), -1);
    EXPECT_EQ(locate(segmentOutside), -1);
    EXPECT_EQ(locate(tableCut), -1);
    EXPECT_EQ(locate(badClass), -1);
    EXPECT_EQ(locate(tiny), -1);
}

TEST(ArchiveLocatorElf, RealExecutableHasNoArchive) {
    // The running test program itself: an ELF file with nothing appended, so the position must be
    // its end.
    const Bytes self = readFile("/proc/self/exe");
    ASSERT_GT(self.size(), 64u);
    ArchiveLocator locator;
    std::FILE* handle = locator.open("/proc/self/exe");
    EXPECT_EQ(std::ftell(handle), static_cast<long>(self.size()));
    Archive archive;
    // With no archive behind the image, openArchive returns null, and handOver has already taken
    // the locator's handle.
    EXPECT_EQ(archive.openArchive(locator.handOver()), nullptr);
    EXPECT_EQ(locator.handle(), nullptr);
}

// The Windows program as the linker made it: the archive starts exactly where
// the stripped PE image ends. make windows (and make test) builds it into
// build-windows beside the sources.
TEST(ArchiveLocatorPe, RealWindowsProgramCarriesItsArchiveBehindTheImage) {
    // SHOOTER_SOURCE_DIR comes from the build; the test is skipped when the Windows program is
    // absent.
    const std::string folder = std::string(SHOOTER_SOURCE_DIR) + "/build-windows/";
    std::FILE* probe = std::fopen((folder + "shooter.exe").c_str(), "rb");
    if (probe == nullptr) GTEST_SKIP() << folder << "shooter.exe is not built (make windows builds it)";
    std::fclose(probe);
    const Bytes image = readFile(folder + "shooter_stripped.exe");
    const Bytes packed = readFile(folder + "shooter.exe");
    ASSERT_GT(packed.size(), image.size());
    // The stripped image must be an exact prefix of the packed program, so its size marks where
    // the archive starts.
    ASSERT_TRUE(std::equal(image.begin(), image.end(), packed.begin()));

    ArchiveLocator locator;
    std::FILE* handle = locator.open((folder + "shooter.exe").c_str());
    EXPECT_EQ(std::ftell(handle), static_cast<long>(image.size()));
    Archive archive;
    std::unique_ptr<ArchiveStream> stream = archive.openArchive(locator.handOver());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(archive.openEntry(dataformat::kStuffFile));
    // The stream is handed back to the archive.
    archive.release(std::move(stream));
}

// The browser build's data is the archive alone, with no program in front.
TEST(ArchiveLocator, PlainArchiveIsTakenFromItsStart) {
    // A file that begins with the archive is positioned at 0, and its entry can be opened.
    EXPECT_EQ(locate(kZipTail), 0);
    TempFile file(kZipTail);
    ArchiveLocator locator;
    locator.open(file.path().c_str());
    Archive archive;
    std::unique_ptr<ArchiveStream> stream = archive.openArchive(locator.handOver());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(archive.openEntry("MUNI.NL"));
    archive.release(std::move(stream));

    // Only a ZIP entry's signature counts: the central directory's end, or
    // the two letters alone, are no archive to start from.
    Bytes directoryEnd = kZipTail;
    // Bytes 2 and 3 turn the entry signature PK 3 4 into the central directory's end signature, PK
    // 5 6.
    directoryEnd[2] = 0x05;
    directoryEnd[3] = 0x06;
    Bytes letters(80, 0);
    letters[0] = 'P';
    letters[1] = 'K';
    EXPECT_EQ(locate(directoryEnd), -1);
    EXPECT_EQ(locate(letters), -1);
    // A real archive cut to 40 bytes is refused as well.
    EXPECT_EQ(locate(Bytes(kZipTail.begin(), kZipTail.begin() + 40)), -1);
}

TEST(ArchiveLocator, FailuresThrowAnEmptyError) {
    ArchiveLocator locator;
    // A null path, a missing file and an empty FileHandle all throw and leave no handle.
    EXPECT_THROW(locator.open(static_cast<const char*>(nullptr)), GameError);
    EXPECT_THROW(locator.open("/nonexistent/shooter"), GameError);
    EXPECT_THROW(locator.open(FileHandle()), GameError);
    EXPECT_EQ(locator.handle(), nullptr);
}

TEST(ArchiveLocator, FailedOpenLeavesTheHandleForClose) {
    PeImage wrong;
    wrong.peSignature = 0;
    // closeCount is checked to see that the handle is closed exactly once.
    CookieFile file(makePe(wrong));
    ArchiveLocator locator;
    EXPECT_THROW(locator.open(FileHandle(file.open())), GameError);
    // A failed open keeps the handle and closes nothing until close is called; a second close does
    // nothing more.
    EXPECT_NE(locator.handle(), nullptr);
    EXPECT_EQ(file.closeCount(), 0);
    locator.close();
    locator.close();
    EXPECT_EQ(file.closeCount(), 1);
}

TEST(ArchiveLocator, NothingAppendedClosesTheHandleOnceAfterHandOver) {
    CookieFile file(makePe(PeImage()));
    {
        ArchiveLocator locator;
        std::FILE* handle = locator.open(FileHandle(file.open()));
        EXPECT_EQ(std::ftell(handle), static_cast<long>(peImageEnd(PeImage())));
        Archive archive;
        // When openArchive finds no archive, it closes the handed-over handle itself; the later
        // closes and the end of scope must not close it again.
        EXPECT_EQ(archive.openArchive(locator.handOver()), nullptr);
        EXPECT_EQ(file.closeCount(), 1);
        locator.close();
        archive.close();
    }
    EXPECT_EQ(file.closeCount(), 1);
}

}  // namespace
