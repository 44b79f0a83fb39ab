// Handing back what a part of the program used once it is gone: the read-only file mappings it
// alone added are paged out (and read in again on use), everything else keeps its pages.
#include "platform/linux/ProcessMemoryRelease.h"

#include "TestSupport.h"

#include <QFile>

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

TEST(ProcessMemoryReleaseTest, PagesOutOnlyTheReadOnlyFilesThePartMapped) {
    test::TempFolder folder;
    const std::string earlier = writeFile(folder, "earlier.bin", 'e');
    const std::string library = writeFile(folder, "library.bin", 'l');
    const std::string data = writeFile(folder, "data.bin", 'd');
    const long full = static_cast<long>(kFileSize / 1024);

    ProcessMemoryRelease release;
    // Unloaded before anything loaded: nothing is taken for the part's.
    release.partUnloaded();
    EXPECT_EQ(release.lastRelease().mappings, 0);

    // Mapped before the part, with a part of it in memory (the rest of the program's code).
    char* before = mapFile(earlier, PROT_READ);
    ASSERT_TRUE(before);
    ASSERT_TRUE(readsAs(before, 'e', kFileSize / 4));
    const long residentBefore = residentKb(before);
    ASSERT_LT(residentBefore, full);
    release.partLoading();
    ASSERT_TRUE(readsAs(before, 'e'));
    char* code = mapFile(library, PROT_READ);
    char* writable = mapFile(data, PROT_READ | PROT_WRITE);
    ASSERT_TRUE(code && writable);
    ASSERT_TRUE(readsAs(code, 'l'));
    for (std::size_t at = 0; at < kFileSize; at += 4096) writable[at] = 'w';
    ASSERT_EQ(residentKb(code), full);

    release.partUnloaded();
    EXPECT_GE(release.lastRelease().mappings, 1);
    EXPECT_GE(release.lastRelease().bytes, kFileSize);
    // The part's read-only mapping is handed back, and of the one there before the pages the
    // part read in; the pages in memory before and what the process wrote stay.
    EXPECT_LT(residentKb(code), full / 4);
    EXPECT_NEAR(residentKb(before), residentBefore, 64);
    EXPECT_GE(release.lastRelease().bytesReadIn, kFileSize / 2);
    EXPECT_TRUE(readsAs(before, 'e'));
    EXPECT_EQ(residentKb(writable), full);
    EXPECT_EQ(writable[0], 'w');
    EXPECT_EQ(writable[4096 * 7 + 1], 'd');
    // Read in again from the file when used.
    EXPECT_TRUE(readsAs(code, 'l'));
    EXPECT_EQ(residentKb(code), full);

    // The part loads again: its mapping, there already, is still the part's; the pages of the
    // other one in memory at that load stay.
    release.partLoading();
    release.partUnloaded();
    EXPECT_LT(residentKb(code), full / 4);
    EXPECT_EQ(residentKb(before), full);

    for (char* mapping : {before, code, writable}) ::munmap(mapping, kFileSize);
}

}  // namespace
