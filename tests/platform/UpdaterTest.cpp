/*
 * Checks the building blocks of an update: ordering version strings, verifying a signature over
 * the archive bytes, and unpacking the archive into a staging folder. Archives and keys are made
 * on the spot by the release fixture, so the tests need no stored files. unpackReleaseArchive
 * reports through its returned text, where empty means success, and a refusal must also leave
 * nothing on disk. Most checks are tables of cases, with SCOPED_TRACE naming the row that failed.
 */
#include "platform/Updater.h"
#include "platform/linux/ReleaseArchive.h"
#include "platform/linux/ReleaseSignature.h"

#include "TestSupport.h"
#include "support/ReleaseFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using test::ArchiveEntry;

TEST(UpdaterTest, VersionsCompareByNumericRuns) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Runs of digits compare as numbers, so 1.9.2 comes before 1.10.0 because 9 < 10, and 1.02
    // equals 1.2. When one string ends first it is the lower one, which puts 1.2.0 before
    // 1.2.0-rc: a suffix counts as later, not as a pre-release.
    const Case cases[] = {
        {"1.9.2", "1.10.0", -1}, {"1.10.0", "1.9.2", 1}, {"1.9.5", "1.9.5", 0},  {"1.9.5", "1.9.10", -1},
        {"2", "10", -1},         {"1.0", "1.0.0", -1},   {"1.02", "1.2", 0},     {"1.2b", "1.2a", 1},
        {"", "0", -1},           {"10.0", "9.99", 1},    {"1.2.0", "1.2.0-rc", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected);
    }
}

TEST(UpdaterTest, SignatureChecksOnlyTheSignedBytesUnderTheRightKey) {
    const test::ReleaseKey key;
    const test::ReleaseKey other;
    const QByteArray archive = test::makeArchive({{"bin/murvo", "#!/bin/sh\n", ArchiveEntry::Type::File, 0755}});
    const QByteArray signature = key.sign(archive);
    QByteArray tampered = archive;
    // Flips one bit in the middle byte. The length stays the same, so only the content can give
    // the change away.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x01);

    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QByteArray publicKey;
        bool valid;
    };
    // Each failing row departs from the good one in a single argument, so a wrong result points at
    // that argument. Short and empty signatures or keys must give a plain false as well.
    const std::vector<Case> cases = {
        {"good", archive, signature, key.publicKey(), true},
        {"tampered archive", tampered, signature, key.publicKey(), false},
        {"wrong key", archive, signature, other.publicKey(), false},
        {"signed by another key", archive, other.sign(archive), key.publicKey(), false},
        {"truncated signature", archive, signature.left(63), key.publicKey(), false},
        {"no signature", archive, {}, key.publicKey(), false},
        {"short key", archive, signature, key.publicKey().left(31), false},
        {"no key", archive, signature, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verifyReleaseSignature(c.data, c.signature, c.publicKey), c.valid);
    }
}

TEST(UpdaterTest, ArchiveUnpacksFoldersAndFilesWithTheirExecutableBit) {
    test::TempFolder folder;
    const QString staging = folder.path("staging/2.0.0");
    // The last entry starts with "./" and its parent folders have no entries of their own, so
    // unpacking has to drop the prefix and create share/murvo itself.
    const QString error = unpackReleaseArchive(test::makeArchive({
                                                   {"bin", {}, ArchiveEntry::Type::Folder, 0755},
                                                   {"bin/murvo", "#!/bin/sh\necho new\n", ArchiveEntry::Type::File, 0755},
                                                   {"./share/murvo/Info.json", "{}", ArchiveEntry::Type::File, 0644},
                                               }),
                                               staging);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QFile program(staging + "/bin/murvo");
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), QByteArray("#!/bin/sh\necho new\n"));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(staging + "/share/murvo/Info.json"));
    // The mode must come from each entry: 0644 stays without the executable bit although the
    // program beside it has 0755.
    EXPECT_FALSE(QFileInfo(staging + "/share/murvo/Info.json").isExecutable());
}

TEST(UpdaterTest, ArchiveThatWouldLeaveTheStagingFolderIsRefusedWhole) {
    struct Case {
        const char* name;
        ArchiveEntry bad;
    };
    // "bin/../../escaped" goes down one level and up two, so it ends beside the staging folder.
    // The last row links to a neighbour inside the folder and is refused too: a symlink is
    // rejected whatever its target.
    const std::vector<Case> cases = {
        {"parent folder", {"../escaped", "x"}},
        {"parent inside the path", {"bin/../../escaped", "x"}},
        {"absolute path", {"/tmp/murvo-escaped-by-test", "x"}},
        {"symlink out", {"bin/link", "../../escaped", ArchiveEntry::Type::Symlink}},
        {"symlink in", {"bin/link", "murvo", ArchiveEntry::Type::Symlink}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        // The staging folder lies two levels down, so an entry that climbs out lands at
        // stage/escaped, still inside the temporary folder where the checks below can see it.
        const QString staging = folder.path("stage/inner");
        // The bad entry follows a good one, so a refusal must also cover a file that was
        // acceptable by itself.
        const QByteArray archive = test::makeArchive({{"bin/murvo", "ok", ArchiveEntry::Type::File, 0755}, c.bad});
        const QString error = unpackReleaseArchive(archive, staging);
        EXPECT_FALSE(error.isEmpty());
        // Nothing was left behind, inside or outside the staging folder.
        EXPECT_FALSE(QFileInfo::exists(staging));
        EXPECT_FALSE(QFileInfo::exists(folder.path("escaped")));
        EXPECT_FALSE(QFileInfo::exists(folder.path("stage/escaped")));
        EXPECT_FALSE(QFileInfo::exists("/tmp/murvo-escaped-by-test"));
    }
}

TEST(UpdaterTest, DamagedArchiveOrUsedFolderIsRefused) {
    test::TempFolder folder;
    EXPECT_FALSE(unpackReleaseArchive("not an archive at all", folder.path("a")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.path("a")));
    QByteArray noise(200000, '\0');
    // Fills the file with varied bytes from 0 to 250, for example 7919 % 251 = 138 at i = 1. The
    // largest product, 199999 * 7919, is about 1.58 billion and still fits an int.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + i / 13) % 251);
    QByteArray truncated = test::makeArchive({{"bin/murvo", noise}});
    // Keeps the front half, so the archive begins correctly and the damage shows only while
    // reading on.
    truncated.chop(truncated.size() / 2);
    EXPECT_FALSE(unpackReleaseArchive(truncated, folder.path("b")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.path("b")));
    // An existing folder is never unpacked into.
    ASSERT_TRUE(QDir().mkpath(folder.path("c")));
    // This archive is well formed, so the existing folder is the only reason for the refusal.
    EXPECT_FALSE(unpackReleaseArchive(test::makeArchive({{"x", "y"}}), folder.path("c")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.path("c/x")));
}

}  // namespace
}  // namespace murvo
