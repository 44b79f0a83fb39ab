// Handing back what a part of the program used once it is gone: the pages of read-only file
// mappings read in while it was loaded leave the process (and come back from the file on use);
// what was in memory before and every page the process wrote stay.
#include "platform/linux/ProcessMemoryRelease.h"

#include "TestSupport.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QProcess>
#include <QtGui/private/qfont_p.h>

#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

TEST(ProcessMemoryReleaseTest, ReadOnlyFileMappingsOfTheMapsLines) {
    const std::string maps =
        "55d0c0a00000-55d0c0a10000 r--p 00000000 fe:01 1311 /work/build/murvo\n"
        "55d0c0a10000-55d0c0b00000 r-xp 00010000 fe:01 1311 /work/build/murvo\n"
        "55d0c0b00000-55d0c0b08000 rw-p 00100000 fe:01 1311 /work/build/murvo\n"
        "55d0c1000000-55d0c2000000 rw-p 00000000 00:00 0                          [heap]\n"
        "7f0000000000-7f0000021000 rw-p 00000000 00:00 0 \n"
        "7f0000100000-7f0000108000 r--s 00000000 fe:01 77   /tmp/p/cache/Murvo Voice/qmlcache/a b.qmlc\n"
        "7f0000200000-7f0000208000 rw-s 00000000 00:01 9    /memfd:pulseaudio (deleted)\n"
        "7f0000300000-7f0000302000 r-xp 00000000 00:00 0    [vdso]\n"
        "7f0000400000-7f0000410000 r-xp 00000000 fe:01 88   /usr/lib/libgone.so (deleted)\n"
        "not a mapping line\n"
        "7f0000500000-7f00004f0000 r--p 00000000 fe:01 89   /usr/lib/backwards.so\n"
        "7f0000600000-7f0000601000 r--p 00000000 fe:01 90   /usr/lib/last.so";
    const std::vector<ReadOnlyFileMapping> expected = {
        {0x55d0c0a00000, 0x55d0c0a10000, "/work/build/murvo"},
        {0x55d0c0a10000, 0x55d0c0b00000, "/work/build/murvo"},
        {0x7f0000100000, 0x7f0000108000, "/tmp/p/cache/Murvo Voice/qmlcache/a b.qmlc"},
        {0x7f0000400000, 0x7f0000410000, "/usr/lib/libgone.so (deleted)"},
        {0x7f0000600000, 0x7f0000601000, "/usr/lib/last.so"},
    };
    EXPECT_EQ(readOnlyFileMappings(maps), expected);
    EXPECT_TRUE(readOnlyFileMappings("").empty());
}

constexpr std::size_t kFileSize = 4 << 20;

// A file of kFileSize on disk, written out so its pages are clean.
std::string writeFile(const test::TempFolder& folder, const char* name, char fill) {
    const std::string path = folder.path(QString::fromLatin1(name)).toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        const std::string block(4096, fill);
        for (std::size_t written = 0; written < kFileSize; written += block.size()) out << block;
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
    return path;
}

char* mapFile(const std::string& path, int protection) {
    const int fd = ::open(path.c_str(), protection & PROT_WRITE ? O_RDWR : O_RDONLY);
    void* at = ::mmap(nullptr, kFileSize, protection, MAP_PRIVATE, fd, 0);
    ::close(fd);
    return at == MAP_FAILED ? nullptr : static_cast<char*>(at);
}

// Reads the pages in, so they count as resident, and says whether each holds `fill`.
bool readsAs(const char* mapping, char fill, std::size_t size = kFileSize) {
    bool same = true;
    for (std::size_t at = 0; at < size; at += 4096) same = same && mapping[at] == fill && mapping[at + 4095] == fill;
    return same;
}

// The kilobytes of the mapping that starts at `mapping` resident in this process.
long residentKb(const char* mapping) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    const QByteArray start = QByteArray::number(reinterpret_cast<quintptr>(mapping), 16) + '-';
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith(start)) inside = true;
        else if (inside && line.startsWith("Rss:")) return line.mid(4).trimmed().split(' ').first().toLong();
    }
    return -1;
}

TEST(ProcessMemoryReleaseTest, HandsBackOnlyThePagesOfFilesReadInWhileThePartWasLoaded) {
    test::TempFolder folder;
    const std::string earlier = writeFile(folder, "earlier.bin", 'e');
    const std::string library = writeFile(folder, "library.bin", 'l');
    const std::string relocated = writeFile(folder, "relocated.bin", 'r');
    const std::string data = writeFile(folder, "data.bin", 'd');
    const long full = static_cast<long>(kFileSize / 1024);

    ProcessMemoryRelease release;
    // Unloaded before anything loaded: nothing is taken for the part's.
    release.partUnloaded();
    EXPECT_EQ(release.lastRelease().mappings, 0);

    // Mapped before the part, a quarter of it in memory (the rest of the program's code).
    char* before = mapFile(earlier, PROT_READ);
    ASSERT_TRUE(before);
    ASSERT_TRUE(readsAs(before, 'e', kFileSize / 4));
    const long residentBefore = residentKb(before);
    ASSERT_LT(residentBefore, full);

    release.partLoading();
    // The part reads in all of it, maps a library of its own, one whose first page it writes
    // before making it read-only (as the loader does with relocated data), and a writable one.
    ASSERT_TRUE(readsAs(before, 'e'));
    char* code = mapFile(library, PROT_READ);
    char* copied = mapFile(relocated, PROT_READ | PROT_WRITE);
    char* writable = mapFile(data, PROT_READ | PROT_WRITE);
    ASSERT_TRUE(code && copied && writable);
    ASSERT_TRUE(readsAs(code, 'l'));
    ASSERT_TRUE(readsAs(copied, 'r'));
    copied[0] = 'c';
    ASSERT_EQ(::mprotect(copied, kFileSize, PROT_READ), 0);
    for (std::size_t at = 0; at < kFileSize; at += 4096) writable[at] = 'w';
    ASSERT_EQ(residentKb(code), full);

    release.partUnloaded();
    // (The test's own code may have read in a page or two of its libraries meanwhile.)
    EXPECT_GE(release.lastRelease().mappings, 3);
    EXPECT_GE(release.lastRelease().bytes, 2 * kFileSize - 4096 + kFileSize - static_cast<std::size_t>(residentBefore) * 1024);
    // The part's library goes, and of the mapping there before the pages the part read in.
    EXPECT_EQ(residentKb(code), 0);
    EXPECT_EQ(residentKb(before), residentBefore);
    // A page the process wrote keeps what it wrote, read-only or not.
    EXPECT_EQ(residentKb(copied), 4);
    EXPECT_EQ(copied[0], 'c');
    EXPECT_EQ(residentKb(writable), full);
    EXPECT_EQ(writable[0], 'w');
    EXPECT_EQ(writable[4096 * 7 + 1], 'd');
    // What went comes back from the file when used.
    EXPECT_TRUE(readsAs(code, 'l'));
    EXPECT_TRUE(readsAs(before, 'e'));
    EXPECT_EQ(copied[1], 'r');

    // The part loads again: what is in memory at that load stays once more.
    release.partLoading();
    release.partUnloaded();
    EXPECT_EQ(residentKb(code), full);
    EXPECT_EQ(residentKb(before), full);

    for (char* mapping : {before, code, copied, writable}) ::munmap(mapping, kFileSize);
}

// Qt's font engines go with the part that laid its texts out; a font still in use takes one
// again the next time it is measured or drawn.
TEST(ProcessMemoryReleaseTest, FontEnginesGoAndComeBackOnUse) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(37);
    const int height = QFontMetrics(font).height();
    ASSERT_GT(height, 0);
    const QFontPrivate* loaded = QFontPrivate::get(font);
    ASSERT_TRUE(loaded->engineData);
    ASSERT_TRUE(loaded->engineData->engines[QChar::Script_Common]);

    ProcessMemoryRelease release;
    release.partLoading();
    release.partUnloaded();
    EXPECT_EQ(loaded->engineData->engines[QChar::Script_Common], nullptr);

    EXPECT_EQ(QFontMetrics(font).height(), height);
    EXPECT_TRUE(QFontPrivate::get(font)->engineData->engines[QChar::Script_Common]);
}

// glibc keeps a thread's last freed small blocks in a cache that counts them as in use, so the
// pages they lie on stay with them through a trim. Handing the heap back puts them in the heap's
// free lists first, and those pages go too. (A program of its own: the sanitizers replace glibc's
// allocator in this one.)
TEST(ProcessMemoryReleaseTest, FreedBlocksTheAllocatorStillCachesGiveTheirPagesBack) {
    const auto residentBlocks = [](const QStringList& arguments) {
        QProcess probe;
        probe.start(QStringLiteral(MURVO_HEAP_RELEASE_PROBE), arguments);
        EXPECT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    };
    // A trim alone keeps every page that holds a cached block.
    EXPECT_EQ(residentBlocks({QStringLiteral("--trim-only")}), QStringLiteral("7 of 7"));
    EXPECT_EQ(residentBlocks({}), QStringLiteral("0 of 7"));
}

}  // namespace
