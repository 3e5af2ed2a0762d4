#include "accounts/basCredit.h"

#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"

namespace accounts {
namespace {

constexpr int kNameLen = 20;

rt::Field at(CreditBuf& buf, int offset, int length) {
    return rt::Field(buf.data() + offset, static_cast<size_t>(length));
}

rt::ConstField at(const CreditBuf& buf, int offset, int length) {
    return rt::ConstField(buf.data() + offset, static_cast<size_t>(length));
}

}  // namespace

void PackCredit(const CreditRec& rec, CreditBuf& buf) {
    buf.fill(0);
    rt::putInt16LE(at(buf, 0, 2), rec.code);
    rt::StrToBytes(rec.name, at(buf, 2, kNameLen), kNameLen);
    rt::putInt16LE(at(buf, 22, 2), rec.kouza);
    rt::putInt16LE(at(buf, 24, 2), rec.payDay);
    rt::putInt16LE(at(buf, 26, 2), rec.payMonth);
    rt::putInt16LE(at(buf, 28, 2), rec.simeDay);
    rt::putInt16LE(at(buf, 30, 2), rec.revo);
    rt::putInt16LE(at(buf, 32, 2), rec.kaiyaku);
}

CreditRec UnpackCredit(const CreditBuf& buf) {
    CreditRec rec;
    rec.code = rt::getInt16LE(at(buf, 0, 2));
    rec.name = rt::BytesToStr(at(buf, 2, kNameLen));
    rec.kouza = rt::getInt16LE(at(buf, 22, 2));
    rec.payDay = rt::getInt16LE(at(buf, 24, 2));
    rec.payMonth = rt::getInt16LE(at(buf, 26, 2));
    rec.simeDay = rt::getInt16LE(at(buf, 28, 2));
    rec.revo = rt::getInt16LE(at(buf, 30, 2));
    rec.kaiyaku = rt::getInt16LE(at(buf, 32, 2));
    return rec;
}

std::string CreditHimokuName(const std::string& cardName) {
    return rt::AnsiCutB(rt::Trim(cardName) + "支払", kNameLen);
}

}  // namespace accounts
