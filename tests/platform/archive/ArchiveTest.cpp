#include "platform/archive/Archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/sys/FileSwitch.h"
#include "tests/support/Lzh.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Zip.h"

namespace {

using testsupport::TempFolder;

// Data whose compression takes every path of the writer: literals, short and
// maximal matches, distances near the window's end, and several blocks.
std::string mixedData(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) {
        switch (rng() % 4) {
            case 0:
                for (int i = 0; i < 40; ++i) s.push_back(static_cast<char>(rng()));
                break;
            case 1:
                s.append(300, static_cast<char>('a' + rng() % 3));
                break;
            case 2:
                if (s.size() > 8000) s += s.substr(s.size() - 8000, 1 + rng() % 250);
                break;
            default:
                s += "20020401,食費,1200,現金,";
        }
    }
    s.resize(size);
    return s;
}

std::string runText(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(LzhArchive, RoundTripsEveryKindOfContentThroughOurReaderAndLhasa) {
    TempFolder src("arc"), out("arc"), lha("arc");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"suitou02.dat", mixedData(200000, 1)},  // several blocks
        {"himoku.dat", mixedData(9000, 2)},
        {"zan02.dat", std::string(1, 'z')},  // a single symbol in the only block
        {"bikou.dat", ""},                   // empty
        {"2002.tmp", "家族,2002,4,1,2002\r\n"},
        {"家計メモ.dat", std::string(70000, '\0')},  // a CP932 name and maximal matches
    };
    std::vector<arc::Entry> entries;
    for (const auto& [name, bytes] : files) {
        src.write(name, bytes);
        entries.push_back({name, src / name});
    }
    const std::string arc = src / "家計2002.lzh";
    const arc::Result made = arc::createLzh(arc, entries);
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_FALSE(std::filesystem::exists(arc + ".part"));
    EXPECT_LT(std::filesystem::file_size(arc), 200000u);

    const arc::Result got = arc::extractLzh(arc, out.dir());
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.names.size(), files.size());
    for (const auto& [name, bytes] : files) EXPECT_EQ(out.read(name), bytes) << name;

    // An independent reader agrees: its test passes and its copies match.
    const std::string test = runText("cd '" + lha.dir() + "' && lha t '" + arc + "' 2>&1");
    EXPECT_EQ(test.find("CRC"), std::string::npos) << test;
    runText("cd '" + lha.dir() + "' && lha xq '" + arc + "' 2>&1");
    EXPECT_EQ(lha.read("suitou02.dat"), files[0].second);
    EXPECT_EQ(lha.read("zan02.dat"), files[2].second);
    const std::string listing = runText("lha l '" + arc + "' 2>&1");
    EXPECT_NE(listing.find("himoku.dat"), std::string::npos) << listing;
}

TEST(LzhArchive, ReplacingAnArchiveThatCannotBeReadKeepsTheOldOne) {
    TempFolder dir("arc");
    dir.write("old.lzh", "previous");
    dir.write("a.dat", std::string(100000, 'a'));
    // The file that cannot be read comes after one already packed into the
    // new archive.
    const arc::Result r =
        arc::createLzh(dir / "old.lzh", {{"a.dat", dir / "a.dat"}, {"b.dat", dir / "missing.dat"}});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("b.dat"), std::string::npos) << r.error;
    EXPECT_TRUE(r.names.empty());
    EXPECT_EQ(dir.read("old.lzh"), "previous");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.dir()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.dat", "old.lzh"}));
}

TEST(LzhArchive, ExtractionReplacesAFileUnderItsOwnSpelling) {
    TempFolder src("arc"), out("arc");
    src.write("suitou02.dat", "new");
    ASSERT_TRUE(arc::createLzh(src / "a.lzh", {{"suitou02.dat", src / "suitou02.dat"}}).ok);
    out.write("SUITOU02.DAT", "old");
    const arc::Result r = arc::extractLzh(src / "a.lzh", out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.names, std::vector<std::string>{"SUITOU02.DAT"});
    EXPECT_EQ(out.read("SUITOU02.DAT"), "new");
    EXPECT_FALSE(std::filesystem::exists(out / "suitou02.dat"));
}

// Each bad archive leaves the destination exactly as it was.
TEST(LzhArchive, BadArchivesChangeNothing) {
    TempFolder src("arc");
    src.write("a.dat", mixedData(30000, 3));
    src.write("b.dat", "second");
    ASSERT_TRUE(
        arc::createLzh(src / "good.lzh", {{"a.dat", src / "a.dat"}, {"b.dat", src / "b.dat"}}).ok);
    const std::string good = src.read("good.lzh");
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x55;  // inside the first file's data: its CRC fails
    src.write("flipped.lzh", flipped);
    src.write("cut.lzh", good.substr(0, good.size() - 20));
    src.write("text.lzh", "not an archive at all");
    ASSERT_TRUE(
        arc::createLzh(src / "up.lzh", {{"b.dat", src / "b.dat"}, {"../escape.dat", src / "b.dat"}})
            .ok);
    ASSERT_TRUE(arc::createLzh(src / "abs.lzh", {{"/tmp/abs.dat", src / "b.dat"}}).ok);
    struct Case {
        const char* archive;
        const char* what;
    };
    for (const Case& c :
         {Case{"flipped.lzh", "a CRC error"}, Case{"cut.lzh", "a truncated archive"},
          Case{"text.lzh", "not an archive"}, Case{"up.lzh", "a name leaving the folder"},
          Case{"abs.lzh", "an absolute name"}, Case{"none.lzh", "a missing archive"}}) {
        TempFolder out("arc");
        out.write("a.dat", "kept");
        const arc::Result r = arc::extractLzh(src / c.archive, out.dir());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(out.read("a.dat"), "kept") << c.what;
        std::size_t count = 0;
        for (const auto& e : std::filesystem::directory_iterator(out.dir())) (void)e, ++count;
        EXPECT_EQ(count, 1u) << c.what;
    }
}

TEST(ZipArchive, ExtractsFlatWithCp932OrUtf8Names) {
    TempFolder src("arc"), out("arc");
    // A name of a legacy archiver: code page 932 bytes, no UTF-8 flag.
    testsupport::WriteZip(src / "legacy.zip",
                          {{"suitou02.dat", "ledger"}, {"\x89\xc6\x8c\x76.dat", "cp932"}}, false);
    testsupport::WriteZip(src / "modern.zip",
                          {{"kakeibo/himoku.dat", "categories"}, {"予算.dat", "utf8"}}, true);
    arc::Result r = arc::extractZip(src / "legacy.zip", out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out.read("suitou02.dat"), "ledger");
    EXPECT_EQ(out.read("家計.dat"), "cp932");
    r = arc::extractZip(src / "modern.zip", out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out.read("himoku.dat"), "categories");
    EXPECT_EQ(out.read("予算.dat"), "utf8");

    testsupport::WriteZip(src / "up.zip", {{"ok.dat", "x"}, {"../../up.dat", "y"}}, false);
    TempFolder clean("arc");
    EXPECT_FALSE(arc::extractZip(src / "up.zip", clean.dir()).ok);
    EXPECT_TRUE(std::filesystem::is_empty(clean.dir()));
    EXPECT_FALSE(arc::extractZip(src / "legacy.zip", clean / "missing").ok);
}

// An entry name that is not code page 932 costs that entry only, and says so.
TEST(ZipArchive, AnUnreadableNameIsListedAndTheRestExtracted) {
    TempFolder src("arc"), out("arc");
    testsupport::WriteZip(src / "odd.zip",
                          {{"suitou02.dat", "ledger"}, {"\xff\xfe\x81.dat", "odd"}}, false);
    const arc::Result r = arc::extractZip(src / "odd.zip", out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.names, std::vector<std::string>{"suitou02.dat"});
    ASSERT_EQ(r.unreadable.size(), 1u);
    EXPECT_EQ(out.read("suitou02.dat"), "ledger");
}

// An LHA name that is not code page 932 (one written as UTF-8) costs that
// entry only, and says so; code page 932 names around it come out.
TEST(LzhArchive, AnUnreadableNameIsListedAndTheRestExtracted) {
    TempFolder src("arc"), out("arc");
    testsupport::WriteRawLzh(src / "odd.lzh", {{"suitou02.dat", "ledger"},
                                               {"テスト.dat", "utf8"},
                                               {"\x89\xc6\x8c\x76.dat", "cp932"},
                                               {"himoku.dat", "categories"}});
    const arc::Result r = arc::extractLzh(src / "odd.lzh", out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.names, (std::vector<std::string>{"himoku.dat", "suitou02.dat", "家計.dat"}));
    ASSERT_EQ(r.unreadable.size(), 1u);
    EXPECT_EQ(r.unreadable[0].size(), std::string("テスト.dat").size());
    EXPECT_EQ(out.read("himoku.dat"), "categories");
    EXPECT_EQ(out.read("家計.dat"), "cp932");
}

// Two entries whose names differ only in letter case are one file where the
// backup was made: the archive is refused with both names, and nothing is
// unpacked.
TEST(LzhArchive, NamesThatDifferOnlyInCaseAreNamedAndRefused) {
    TempFolder src("arc"), out("arc");
    src.write("a", "upper");
    src.write("b", "lower");
    ASSERT_TRUE(arc::createLzh(src / "clash.lzh",
                               {{"SUITOU24.DAT", src / "a"}, {"suitou24.dat", src / "b"}})
                    .ok);
    const arc::Result r = arc::extractLzh(src / "clash.lzh", out.dir());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("SUITOU24.DAT"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("suitou24.dat"), std::string::npos) << r.error;
    EXPECT_TRUE(std::filesystem::is_empty(out.dir()));
}

// Sizes are counted as the data unpacks, not taken from the headers.
TEST(LzhArchive, UnpackingStopsPastTheSizeLimits) {
    TempFolder src("arc");
    src.write("big.dat", std::string(300000, 'x'));  // packs to a few hundred bytes
    src.write("small.dat", std::string(1000, 'y'));
    ASSERT_TRUE(arc::createLzh(src / "big.lzh", {{"big.dat", src / "big.dat"}}).ok);
    ASSERT_TRUE(arc::createLzh(src / "many.lzh", {{"a.dat", src / "small.dat"},
                                                  {"b.dat", src / "small.dat"},
                                                  {"c.dat", src / "small.dat"}})
                    .ok);
    struct Case {
        const char* archive;
        std::uint64_t entry, total;
        bool ok;
    };
    for (const Case& c : {Case{"big.lzh", 100000, 0, false}, Case{"big.lzh", 300000, 300000, true},
                          Case{"many.lzh", 0, 2500, false}, Case{"many.lzh", 1000, 3000, true}}) {
        SCOPED_TRACE(std::string(c.archive) + " " + std::to_string(c.entry) + "/" +
                     std::to_string(c.total));
        arc::setExtractLimits(c.entry, c.total);
        TempFolder out("arc");
        const arc::Result r = arc::extractLzh(src / c.archive, out.dir());
        arc::setExtractLimits(0, 0);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            EXPECT_TRUE(std::filesystem::is_empty(out.dir()));
        }
    }
}

// The writer's copy and the unpacked files are new files of their own: a
// link planted under the name of the writer's copy or of a restored file, or
// one that appears in the unpacking folder meanwhile, is never written
// through; in the last case the unpacking stops and says so.
TEST(LzhArchive, PlantedLinksAreNeverWrittenThrough) {
    TempFolder src("arc"), out("arc"), outside("arc");
    outside.write("victim", "untouched");
    const std::string victim = outside / "victim";
    src.write("suitou02.dat", "new lines");
    const std::string arc = src / "家計2002.lzh";
    std::vector<std::string> planted{arc + ".part"};
    for (int n = 1; n <= 40; ++n)
        planted.push_back(arc + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (const std::string& at : planted) ASSERT_EQ(::symlink(victim.c_str(), at.c_str()), 0);
    ASSERT_TRUE(arc::createLzh(arc, {{"suitou02.dat", src / "suitou02.dat"}}).ok);
    EXPECT_EQ(outside.read("victim"), "untouched");

    ASSERT_EQ(::symlink(victim.c_str(), (out / "suitou02.dat").c_str()), 0);
    ASSERT_EQ(::symlink(outside.dir().c_str(), (out / ".unpack0").c_str()), 0);
    const arc::Result r = arc::extractLzh(arc, out.dir());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(outside.read("victim"), "untouched");
    EXPECT_EQ(out.read("suitou02.dat"), "new lines");
    EXPECT_FALSE(std::filesystem::is_symlink(out / "suitou02.dat"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.dir()),
                            std::filesystem::directory_iterator()),
              1);

    // Another process plants links in the unpacking folder just before the
    // unpacked files are made.
    TempFolder raced("arc");
    sys::setChangeHook([&] {
        for (const auto& e : std::filesystem::directory_iterator(raced.dir()))
            if (e.is_directory() && !e.is_symlink())
                for (int n = 0; n < 4; ++n) {
                    // A link planted at an earlier change is still there.
                    if (::symlink(victim.c_str(), (e.path() / std::to_string(n)).c_str()) != 0 &&
                        errno != EEXIST)
                        ADD_FAILURE() << "no link planted: " << std::strerror(errno);
                }
    });
    const arc::Result stopped = arc::extractLzh(arc, raced.dir());
    sys::setChangeHook({});
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.error, "展開先のフォルダに書き込めませんでした。");
    EXPECT_EQ(outside.read("victim"), "untouched");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(raced.dir()),
                            std::filesystem::directory_iterator()),
              0);
}

// The reader's library is loaded when an archive is first read. Without it
// (or with a library that is not it) the read says so and writes nothing;
// once it can be loaded the same archive reads.
TEST(ArchiveReader, WithoutItsLibraryNothingIsWrittenAndTheErrorSaysWhy) {
    TempFolder src("arc");
    src.write("a.dat", "new");
    ASSERT_TRUE(arc::createLzh(src / "a.lzh", {{"a.dat", src / "a.dat"}}).ok);
    testsupport::WriteZip(src / "a.zip", {{"a.dat", "new"}}, false);
    for (const char* library : {"libledgrix-missing.so.1", "libz.so.1"}) {
        for (const bool zip : {false, true}) {
            SCOPED_TRACE(std::string(library) + (zip ? " zip" : " lzh"));
            TempFolder out("arc");
            out.write("a.dat", "kept");
            arc::setReaderLibrary(library);
            const arc::Result failed = zip ? arc::extractZip(src / "a.zip", out.dir())
                                           : arc::extractLzh(src / "a.lzh", out.dir());
            arc::setReaderLibrary("");
            EXPECT_FALSE(failed.ok);
            EXPECT_TRUE(failed.names.empty());
            EXPECT_NE(failed.error.find(library), std::string::npos) << failed.error;
            EXPECT_EQ(out.read("a.dat"), "kept");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.dir()),
                                    std::filesystem::directory_iterator()),
                      1);
            const arc::Result read = zip ? arc::extractZip(src / "a.zip", out.dir())
                                         : arc::extractLzh(src / "a.lzh", out.dir());
            EXPECT_TRUE(read.ok) << read.error;
            EXPECT_EQ(out.read("a.dat"), "new");
        }
    }
}

TEST(ArchiveCrc, MatchesTheCheckValue) {
    const std::string s = "123456789";
    EXPECT_EQ(arc::crc16(reinterpret_cast<const unsigned char*>(s.data()), s.size()), 0xBB3D);
}

}  // namespace
