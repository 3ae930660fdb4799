/*
 * Writes files into the test's Windows directory and reads them back through OpenFile, _lread,
 * _llseek and _lclose, comparing bytes, positions and error codes. Paths go in as a program would
 * write them, bare or DOS style, and come back in OFSTRUCT as host paths. The last test also
 * offers bytes ahead of an open, under the host path and the identity taken from stat, and tells
 * by the content which source the open used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/kernel/file_image.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/objects.h"
#include "windows_dir_fixture.h"

namespace {

class Files : public kernel_test::WindowsDirTest {};

// The i / 256 term makes neighbouring blocks of 256 bytes differ, since i * 31 alone repeats after
// 256: byte 0 is 0 and byte 256 is 1. A read that lands one block off is therefore noticed.
std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = char(i * 31 + i / 256);
    return text;
}

}  // namespace

TEST_F(Files, ReadSeekAndCloseABlockLargerThan64Kb) {
    const std::string data = Pattern(100000);
    writeFile("data.bin", data);
    OFSTRUCT info;
    const HFILE file = OpenFile("\\windows\\data.bin", &info, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, path("data.bin").c_str());
    EXPECT_EQ(info.cBytes, sizeof(OFSTRUCT));

    std::vector<char> back(data.size());
    std::size_t done = 0;
    // Three reads of 32768 bytes and one of 1696 make up the 100000. The fifth asks for 0 bytes
    // and so ends the loop, which is why the end of the file needs the separate read below.
    for (UINT n; (n = _lread(file, back.data() + done, UINT(std::min<std::size_t>(32768, back.size() - done)))) > 0;)
        done += n;
    EXPECT_EQ(done, data.size());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
    char extra;
    EXPECT_EQ(_lread(file, &extra, 1), 0u);  // at the end

    // The last argument is the origin: 0 the start, 1 the current position, 2 the end. Going -5
    // from 70000 thus gives 69995.
    EXPECT_EQ(_llseek(file, 0, 2), LONG(data.size()));
    EXPECT_EQ(_llseek(file, 70000, 0), 70000);
    EXPECT_EQ(_llseek(file, -5, 1), 69995);
    char piece[4];
    ASSERT_EQ(_lread(file, piece, 4), 4u);
    EXPECT_EQ(std::string(piece, 4), data.substr(69995, 4));
    EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 3), HFILE_ERROR);

    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::File], 1);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    // _lread returns a UINT, so its error is HFILE_ERROR converted to unsigned, a huge count to a
    // caller who does not check for it.
    EXPECT_EQ(_lread(file, piece, 1), UINT(HFILE_ERROR));
}

TEST_F(Files, WhatCannotBeReadGivesAnError) {
    mkdir(path("folder").c_str(), 0700);
    mkfifo(path("fifo").c_str(), 0600);  // no writer: a blocking open would hang
    writeFile("data.bin", "x");
    struct Case {
        const char* path;
        UINT style;
        UINT error;
    };
    // The codes are those of DOS: 2 file not found, 3 path not found, 5 access denied, 12 invalid
    // access. A missing folder on the way still gives 2, while text that is not valid CP932 gives
    // 3.
    const Case cases[] = {
        {"missing.bmp", OF_READ, 2},     {"\\windows\\missing\\a.bmp", OF_READ, 2},
        {"data.bin\\a.bmp", OF_READ, 3},  // through a file
        {"folder", OF_READ, 5},          {"fifo", OF_READ, 5},
        {"data.bin", 0x0001, 12},  // writing is not offered
        {"data.bin", 0x1000, 12},  // nor creating
        {"bad\x81", OF_READ, 3},         {nullptr, OF_READ, 12},
    };
    for (const Case& c : cases) {
        OFSTRUCT info;
        EXPECT_EQ(OpenFile(c.path, &info, c.style), HFILE_ERROR) << (c.path ? c.path : "null");
        EXPECT_EQ(info.nErrCode, c.error) << (c.path ? c.path : "null");
    }
    EXPECT_EQ(_lclose(HFILE(0)), HFILE_ERROR);
    EXPECT_EQ(_lclose(HFILE(-1)), HFILE_ERROR);
}

// For naming a file to the user: where it lies on the host, in CP932.
TEST_F(Files, ParsingGivesTheHostPathAndOpensNothing) {
    struct Case {
        const char* path;
        std::string hostPath;
    };
    const Case cases[] = {
        {"sorane.ini", dir_ + "/sorane.ini"},
        {"C:\\WINDOWS\\sub\\x.ini", dir_ + "/sub/x.ini"},
        {"設定.ini", dir_ + "/設定.ini"},
    };
    for (const Case& c : cases) {
        OFSTRUCT info;
        // Success is 0 here and not a handle, so there is nothing to close.
        EXPECT_EQ(OpenFile(c.path, &info, OF_PARSE), 0) << c.path;
        EXPECT_EQ(info.szPathName, c.hostPath);
    }
    EXPECT_FALSE(std::filesystem::exists(path("sorane.ini")));
    OFSTRUCT info;
    EXPECT_EQ(OpenFile("bad\x81", &info, OF_PARSE), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 3u);
}

TEST_F(Files, SharingModesDoNotStopAReader) {
    writeFile("data.bin", "abc");
    const HFILE file = OpenFile("data.bin", nullptr, OF_READ | 0x0020);  // deny write
    ASSERT_NE(file, HFILE_ERROR);
    char b[3];
    EXPECT_EQ(_lread(file, b, 3), 3u);
    EXPECT_EQ(_lclose(file), 0);
}

// Bytes read ahead for a file are what the next open of that very file reads
// (here told apart from the disk's by their content, which a real reader
// never sees differ); a file changed since, another file, or a second open
// read the disk.
TEST_F(Files, BytesReadAheadServeTheNextOpenOfTheSameFileOnly) {
    const std::string disk = Pattern(70000);
    writeFile("a.bin", disk);
    writeFile("b.bin", disk);
    const std::string host = plat::HostFileForReading("\\windows\\a.bin");
    EXPECT_EQ(host, path("a.bin"));
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    const std::vector<std::uint8_t> ahead(70000, 0x5A);
    // Reads the first 32768 bytes, then asks for 7000 from position 65000. A file of 70000 bytes
    // has only 5000 left there, so the result is 37768 bytes and covers a seek and a short read as
    // well.
    auto firstBytes = [](const char* name) {
        const HFILE file = OpenFile(name, nullptr, OF_READ);
        std::string bytes(40000, '\0');
        const UINT got = _lread(file, bytes.data(), 32768);
        EXPECT_EQ(_llseek(file, 65000, 0), 65000);
        const UINT rest = _lread(file, bytes.data() + got, 7000);
        _lclose(file);
        bytes.resize(got + rest);
        return bytes;
    };
    const std::string fromDisk = disk.substr(0, 32768) + disk.substr(65000, 5000);
    const std::string fromMemory(32768 + 5000, '\x5A');

    plat::OfferFileImage(host, plat::IdentityOf(st), ahead);
    EXPECT_TRUE(firstBytes("\\windows\\a.bin") == fromMemory) << "read from memory";
    EXPECT_TRUE(firstBytes("\\windows\\a.bin") == fromDisk) << "offered for one open only";

    // The open of b.bin uses up the offer without taking its bytes, so a.bin comes from the disk
    // afterwards.
    plat::OfferFileImage(host, plat::IdentityOf(st), ahead);
    EXPECT_TRUE(firstBytes("\\windows\\b.bin") == fromDisk) << "another file";
    EXPECT_TRUE(firstBytes("\\windows\\a.bin") == fromDisk) << "dropped by the open of another";

    plat::OfferFileImage(host, plat::IdentityOf(st), ahead);
    // The file grows to 70004 bytes while st still describes the old one, so the identity offered
    // no longer fits. The tail read now returns 5004 bytes, the last four being the new ones.
    writeFile("a.bin", disk + "more");
    EXPECT_TRUE(firstBytes("\\windows\\a.bin") == fromDisk + "more") << "changed since it was read";
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::File], 0);
}
