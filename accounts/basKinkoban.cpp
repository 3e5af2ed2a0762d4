/*
 * Reads the stock holdings through one shared record block and turns each fixed-layout record into
 * a name and a value. ReadKabuHoldings drives the rest: open, read first, read next while the
 * status is kOk, close. The steps report through data::gBtrStat, so a status must be tested before
 * the next call replaces it.
 */
#include "accounts/basKinkoban.h"

#include <limits>

#include "platform/base/Bytes.h"
#include "shell/basMain.h"

namespace accounts {

data::BtrFileBlock<KabuBuf> gKabuBlk;

namespace {

constexpr const char* kKabuFile = "kabu.dat";

}  // namespace

std::string KabuName(const KabuBuf& rec) {
    return rt::fromCp932Lenient(std::string_view(
        reinterpret_cast<const char*>(rec.data() + kabu_rec::kName), kabu_rec::kNameLen));
}

int32_t KabuValue(const KabuBuf& rec) {
    // One factor is widened first so that the product is formed in 64 bits: 100000 times 30000
    // gives 3000000000, which is then reported as 2147483647. A product below the 32-bit range
    // gives that same positive limit.
    const int64_t product =
        static_cast<int64_t>(rt::getInt32LE(rt::ConstField(rec.data() + kabu_rec::kFactor1, 4))) *
        rt::getInt32LE(rt::ConstField(rec.data() + kabu_rec::kFactor2, 4));
    if (product > std::numeric_limits<int32_t>::max() ||
        product < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(product);
}

void OpenKabu() {
    data::BtrOpenFile(data::kFileMinaKabu, gKabuBlk, data::gDataPath + shell::gNubPath, kKabuFile,
                      kabu_rec::kLength, "Open  株券", {btr::kNotOurFile, btr::kFolderNotFound});
    // A file of another record manager cannot be read: as good as none.
    if (data::gBtrStat == btr::kNotOurFile)
        data::gFileState[data::kFileMinaKabu] = data::kStateAbsent;
}

void CloseKabu() {
    data::BtrCloseFile(data::kFileMinaKabu, gKabuBlk, gKabuBlk.Rec.data(), "Close  株券");
}

void ReadFstKabu() {
    // An absent file is reported as end of file, so a read loop ends at once without touching the
    // block.
    if (data::gFileState[data::kFileMinaKabu] == data::kStateAbsent) {
        data::gBtrStat = btr::kEndOfFile;
        return;
    }
    gKabuBlk.KeyBuf.clear();
    gKabuBlk.DataLen = kabu_rec::kLength;
    data::gBtrStat = btr::BTRV(btr::kOpGetFirst, gKabuBlk.PosBlk, gKabuBlk.Rec.data(),
                               gKabuBlk.DataLen, gKabuBlk.KeyBuf, 0, 0);
}

void ReadNxtKabu() {
    // The length goes in by reference and can come back changed, so it is set again before each
    // read.
    gKabuBlk.DataLen = kabu_rec::kLength;
    data::BtrReadStep(gKabuBlk, btr::kOpGetNext, gKabuBlk.Rec.data(), gKabuBlk.DataLen,
                      "GetNxt  株券");
}

std::vector<KabuHolding> ReadKabuHoldings() {
    std::vector<KabuHolding> holdings;
    OpenKabu();
    if (data::gBtrStat == btr::kOk) {
        for (ReadFstKabu(); data::gBtrStat == btr::kOk; ReadNxtKabu())
            holdings.push_back({KabuName(gKabuBlk.Rec), KabuValue(gKabuBlk.Rec)});
    }
    CloseKabu();
    return holdings;
}

}  // namespace accounts
