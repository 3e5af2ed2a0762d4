// Breakdown of one 費目 by its 内訳 and of one 内訳 by its 内訳２: the list
// builders with their display order, and the sums under the same rules as the
// category sums.
#include <vector>

#include "aggregation/SatSum.h"
#include "aggregation/SyukeiInternal.h"
#include "aggregation/basSyukei.h"
#include "categories/HimokuReader.h"
#include "shell/basSort.h"

namespace aggregation {
namespace {

// Builds the child lists of a category or 内訳, and sums amounts into vectors indexed by child code.
// SetUchiwake2Tbl finds its parent in the list SetUchiwakeTbl left for the same kind, so that one
// must run first. The sums come by two routes: SyukeiUchiwake and SyukeiUchiwake2 walk the files
// for one parent, while UchiwakeSums collects amounts handed to it and answers for many parents
// later. The second route falls back on the first when clamping might have changed a figure, so
// both must keep the same counting rules.
constexpr int16_t kCategoryCode2Key = 3;  // kind, level, code2, code1
constexpr int16_t kCategoryIdentityKey = 4;
constexpr int16_t kLedgerCode1Key = 1;
constexpr int16_t kLedgerCode2Key = 2;
constexpr int16_t kInstalmentCode1Key = 1;
constexpr int16_t kInstalmentCode2Key = 2;
constexpr int16_t kUseDateKey = 6;
constexpr int16_t kKindExpense = 1;
// How far before the period debitPass starts, so that an instalment due before it but debited
// inside it is still met. For a period from day 1000 the walk starts at day 969, and a line due on
// day 998 and debited on day 1001 counts.
constexpr int32_t kDueLookBack = 31;

// Any kind other than 1 is taken as income, so the result can pick one of the two tables directly.
int16_t listKind(int16_t kind) {
    return kind == kKindExpense ? 1 : 0;
}

// Holds references to the global list and its count, so passing a SubList by value still changes
// the globals.
struct SubList {
    std::vector<HimokuItem>& list;
    int16_t& count;
};

SubList uchiwakeList(int16_t k) {
    return k == 1 ? SubList{gOutUchiwakeTbl, gOutUchiwakeCnt}
                  : SubList{gInUchiwakeTbl, gInUchiwakeCnt};
}
SubList uchiwake2List(int16_t k) {
    return k == 1 ? SubList{gOutUchiwake2Tbl, gOutUchiwake2Cnt}
                  : SubList{gInUchiwake2Tbl, gInUchiwake2Cnt};
}

// Starts a list with its parent entry; pairs hold (display key, entry number).
void startList(SubList sub, HimokuItem parent, std::vector<shell::IdxPair>& pairs) {
    // Element 0 is filler and the parent is entry 1, so a list without children has a count of 1.
    // Whatever the list held before is dropped.
    sub.list.assign(2, HimokuItem{});
    sub.list[1] = std::move(parent);
    sub.count = 1;
    pairs.assign(2, shell::IdxPair{});
    // The sort key 0 puts the parent ahead of children whose order is above 0.
    pairs[1].value = 0;
    pairs[1].index = 1;
}

void appendEntry(SubList sub, HimokuItem entry, int16_t order, std::vector<shell::IdxPair>& pairs) {
    sub.list.push_back(std::move(entry));
    // Raised before it is used as the index, so the first child becomes entry 2, its real place in
    // the list.
    ++sub.count;
    shell::IdxPair p;
    p.value = order;
    p.index = sub.count;
    pairs.push_back(p);
}

// The list itself stays in reading order; only order tells how to show it. If entries 2 and 3 have
// display keys 20 and 10, order becomes 0, 1, 3, 2, with element 0 unused.
void displayOrder(std::vector<shell::IdxPair>& pairs, int16_t count, std::vector<int16_t>& order) {
    shell::SortIdxPair(pairs, 1, count);
    order.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int16_t i = 1; i <= count; ++i) order[i] = pairs[i].index;
}

// Gives null for entry 0, a negative entry or one past the end. The pointer leads into the global
// table, so it holds only until that table is rebuilt.
const HimokuItem* categoryEntry(int16_t k, int16_t entry) {
    const std::vector<HimokuItem>& list = k == 1 ? gOutHimokuTbl : gInHimokuTbl;
    if (entry < 1 || static_cast<std::size_t>(entry) >= list.size()) return nullptr;
    return &list[entry];
}

// Codes packed in the order they narrow; the last one is the figure's place.
uint64_t figureKey(int16_t a, int16_t b, int16_t c, int16_t d) {
    // Going through uint16_t keeps a negative code inside its own 16 bits; widened directly, -1
    // would set the bits of the codes above it as well.
    const auto part = [](int16_t v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
    return part(a) << 48 | part(b) << 32 | part(c) << 16 | part(d);
}

void walkCategories(categories::HimokuSnapshot* snapshot, int16_t keyNo,
                    const categories::HimokuRec& from,
                    const std::function<bool(const categories::HimokuRec&)>& visit) {
    if (snapshot != nullptr) {
        snapshot->Walk(keyNo, from, visit);
    } else {
        categories::WalkHimoku(keyNo, from, visit);
    }
}

// The lines of one category (code1, and code2 when byCode3) by key, with the
// card lines the option counts on their purchase date.
struct Breakdown {
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    bool byCode3 = false;        // a 内訳 broken down by 内訳２
    bool purchaseBasis = false;  // card purchases count on their purchase date

    // code2 matters only when a 内訳 is broken down; otherwise lines with any code2 belong, and
    // element() sorts them by it.
    bool owns(int16_t k, int16_t c1, int16_t c2) const {
        return k == kind && c1 == code1 && (!byCode3 || c2 == code2);
    }
    int16_t element(int16_t c2, int16_t c3) const { return byCode3 ? c3 : c2; }
    // Serves the ledger and the instalment walks alike, with the due date in place of the ledger
    // date. The key number passed with it must include code2 exactly when byCode3 is set.
    scan::KeyValue ledgerKey(int32_t date) const {
        scan::KeyValue k;
        k.byte(kind);
        if (byCode3) k.i16(code2);
        return k.i16(code1).i32(date);
    }
};

void ledgerPass(const Breakdown& b, int32_t fromDate, int32_t toDate, std::vector<int32_t>& sums,
                int32_t& total) {
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(b.byCode3 ? kLedgerCode2Key : kLedgerCode1Key,
                                     b.ledgerKey(fromDate), l);
         ok && l.date <= toDate && b.owns(l.kind, l.code1, l.code2); ok = scan::ledgerNext(l)) {
        // Salary lines are skipped because the callers add the slip items themselves after the
        // passes.
        if (l.kyuyoFlg != 0) continue;
        if (l.cardCode == 0 || b.purchaseBasis)
            SatAddAt(sums, b.element(l.code2, l.code3), l.amount, total);
    }
}

void debitPass(const Breakdown& b, int32_t fromDate, int32_t toDate, std::vector<int32_t>& sums,
               int32_t& total) {
    scan::Instalment r;
    for (bool ok = scan::instalmentFirst(b.byCode3 ? kInstalmentCode2Key : kInstalmentCode1Key,
                                         b.ledgerKey(fromDate - kDueLookBack), r);
         ok && b.owns(r.kind, r.code1, r.code2); ok = scan::instalmentNext(r)) {
        const int32_t debit = scan::debitDay(r.dueDate);
        // Ends the walk on the debit day although the key runs by due date, which relies on later
        // due dates not having earlier debit days.
        if (debit > toDate) break;
        if (debit >= fromDate && scan::cardOnFile(r.cardCode))
            SatAddAt(sums, b.element(r.code2, r.code3), r.amount, total);
    }
}

void purchasePass(const Breakdown& b, int32_t fromDate, int32_t toDate, std::vector<int32_t>& sums,
                  int32_t& total) {
    scan::Instalment r;
    for (bool ok = scan::instalmentFirst(kUseDateKey, scan::KeyValue().i32(fromDate).i16(1), r);
         ok && r.useDate <= toDate; ok = scan::instalmentNext(r)) {
        // This walk crosses the categories by use date, so a foreign line is passed over, not
        // taken as the end.
        if (!b.owns(r.kind, r.code1, r.code2) || r.useDate < fromDate) continue;
        // On the purchase basis ledgerPass already takes card lines, so an instalment whose
        // purchase line was counted must not be added again.
        if (!scan::cardOnFile(r.cardCode) || scan::purchaseLineCounted(r)) continue;
        SatAddAt(sums, b.element(r.code2, r.code3), r.amount, total);
    }
}

// Runs one pass only, so that an instalment is not counted both on its purchase date and on its
// debit day.
void instalmentPass(const Breakdown& b, int32_t fromDate, int32_t toDate,
                    std::vector<int32_t>& sums, int32_t& total) {
    if (b.purchaseBasis) {
        purchasePass(b, fromDate, toDate, sums, total);
    } else {
        debitPass(b, fromDate, toDate, sums, total);
    }
}

}  // namespace

void SetUchiwakeTbl(int16_t himokuEntry, int16_t kind, std::vector<int16_t>& order,
                    categories::HimokuSnapshot* snapshot) {
    const int16_t k = listKind(kind);
    SubList sub = uchiwakeList(k);
    const HimokuItem* p = categoryEntry(k, himokuEntry);
    HimokuItem parent;
    // An entry outside the table leaves the parent with an empty name and code1 0; the list is
    // still built around it.
    if (p != nullptr) parent = {p->name, 0, p->code1, 0, 0, 0, k, 0};
    parent.kind = k;
    std::vector<shell::IdxPair> pairs;
    startList(sub, parent, pairs);
    const int16_t code1 = parent.code1;
    categories::HimokuRec from;
    from.kind = k;
    from.level = categories::kLevelUchiwake;
    from.code1 = code1;
    walkCategories(snapshot, kCategoryCode2Key, from, [&](const categories::HimokuRec& r) {
        if (r.code1 != code1 || r.kind != k || r.code3 != 0) return false;
        appendEntry(sub, {categories::HimokuNameRaw(r), 0, code1, r.code2, 0, 0, k, 0}, r.order,
                    pairs);
        return true;
    });
    displayOrder(pairs, sub.count, order);
}

void SetUchiwake2Tbl(int16_t himokuEntry, int16_t uchiwakeEntry, int16_t kind,
                     std::vector<int16_t>& order, categories::HimokuSnapshot* snapshot) {
    const int16_t k = listKind(kind);
    const HimokuItem* p = categoryEntry(k, himokuEntry);
    const SubList parentList = uchiwakeList(k);
    HimokuItem u;
    // uchiwakeEntry is a place in the list, not a display position, so a caller holding a position
    // must go through order first. Entry 1 is the category itself and gives code2 0, as does an
    // entry out of range.
    if (uchiwakeEntry >= 1 && static_cast<std::size_t>(uchiwakeEntry) < parentList.list.size())
        u = parentList.list[uchiwakeEntry];
    const int16_t code1 = p != nullptr ? p->code1 : 0;
    const int16_t code2 = u.code2;
    SubList sub = uchiwake2List(k);
    std::vector<shell::IdxPair> pairs;
    startList(sub, {u.name, 0, code1, code2, 0, 0, k, 0}, pairs);
    categories::HimokuRec from;
    from.kind = k;
    from.level = categories::kLevelUchiwake2;
    from.code1 = code1;
    from.code2 = code2;
    walkCategories(snapshot, kCategoryIdentityKey, from, [&](const categories::HimokuRec& r) {
        if (r.code1 != code1 || r.code2 != code2 || r.kind != k) return false;
        appendEntry(sub, {categories::HimokuNameRaw(r), 0, code1, code2, r.code3, 0, k, 0}, r.order,
                    pairs);
        return true;
    });
    displayOrder(pairs, sub.count, order);
}

void SyukeiUchiwake(int16_t code1, int16_t maxCode2, int32_t fromDate, int32_t toDate,
                    std::vector<int32_t>& sums, int32_t& total, int16_t kind,
                    const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount,
                    int16_t syukeiMode) {
    // Indexed by code2 itself: a maxCode2 of 3 gives elements 0 to 3, and element 0 takes the
    // amounts without a 内訳. A negative maximum still leaves one element.
    sums.assign(static_cast<std::size_t>(maxCode2 < 0 ? 0 : maxCode2) + 1, 0);
    total = 0;
    const Breakdown b{kind, code1, 0, false, syukeiMode == 1};
    ledgerPass(b, fromDate, toDate, sums, total);
    instalmentPass(b, fromDate, toDate, sums, total);
    int32_t unused = 0;
    // The bound is inclusive because slipCount is the last index; -1 skips the loop.
    for (int16_t i = 0; i <= slipCount && i < static_cast<int16_t>(slipList.size()); ++i) {
        const KyuyoMeisaiKey& s = slipList[i];
        SyukeiKyuyoMeisai(1, s.month, s.nameCode, s.payKind, code1, 0, nullptr, sums, total, kind,
                          unused);
    }
}

void SyukeiUchiwake2(int16_t code1, int16_t code2, int16_t maxCode3, int32_t fromDate,
                     int32_t toDate, std::vector<int32_t>& sums, int32_t& total, int16_t kind,
                     const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount,
                     int16_t syukeiMode) {
    sums.assign(static_cast<std::size_t>(maxCode3 < 0 ? 0 : maxCode3) + 1, 0);
    total = 0;
    const Breakdown b{kind, code1, code2, true, syukeiMode == 1};
    ledgerPass(b, fromDate, toDate, sums, total);
    // Income takes no instalments at this level, unlike in SyukeiUchiwake.
    // UchiwakeSums::AddInstalment keeps the same rule, so the two have to change together.
    if (kind == kKindExpense) instalmentPass(b, fromDate, toDate, sums, total);
    int32_t unused = 0;
    for (int16_t i = 0; i <= slipCount && i < static_cast<int16_t>(slipList.size()); ++i) {
        const KyuyoMeisaiKey& s = slipList[i];
        SyukeiKyuyoMeisai(3, s.month, s.nameCode, s.payKind, code1, code2, nullptr, sums, total,
                          kind, unused);
    }
}

void UchiwakeSums::Begin(int32_t fromDate, int32_t toDate, int16_t syukeiMode) {
    byCode2_.clear();
    byCode3_.clear();
    from_ = fromDate;
    to_ = toDate;
    mode_ = syukeiMode;
    slips_.clear();
    // Matches the inclusive slip loops, where 0 would already mean one slip.
    slipCount_ = -1;
}

// Gains and losses are kept apart because exact() needs the extremes a running sum could reach,
// which a net figure would hide.
void UchiwakeSums::add(std::unordered_map<uint64_t, Amounts>& figures, uint64_t key,
                       int32_t amount) {
    Amounts& a = figures[key];
    (amount < 0 ? a.losses : a.gains) += amount;
}

// Nothing is filtered here: the caller must pass only lines that ledgerPass would count for the
// period and mode given to Begin. The leading 0 in the first key leaves the last 16 bits to code2,
// as the other key does for code3.
void UchiwakeSums::AddLedgerLine(int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                                 int32_t amount) {
    add(byCode2_, figureKey(0, kind, code1, code2), amount);
    add(byCode3_, figureKey(kind, code1, code2, code3), amount);
}

void UchiwakeSums::AddInstalment(int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                                 int32_t amount) {
    add(byCode2_, figureKey(0, kind, code1, code2), amount);
    // The 内訳２ breakdown of income takes no instalments.
    if (kind == kKindExpense) add(byCode3_, figureKey(kind, code1, code2, code3), amount);
}

void UchiwakeSums::AddSlipItem(int16_t itemType, int16_t code1, int16_t code2, int16_t code3,
                               int32_t amount) {
    AddLedgerLine(itemType, code1, code2, code3, amount);
}

// Keeps its own copy of the slips for the fallback walks, so it has to be called before any
// figures are asked for.
void UchiwakeSums::End(const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount) {
    slips_ = slipList;
    slipCount_ = slipCount;
}

bool UchiwakeSums::exact(const std::unordered_map<uint64_t, Amounts>& figures, uint64_t prefix,
                         int16_t max, std::vector<int32_t>& sums) {
    sums.assign(static_cast<std::size_t>(max < 0 ? 0 : max) + 1, 0);
    for (int16_t code = 0; code <= max; ++code) {
        // The prefix has 0 in its last 16 bits, so the code can simply be set there. A code
        // without amounts keeps its 0.
        const auto it = figures.find(prefix | static_cast<uint16_t>(code));
        if (it == figures.end()) continue;
        const Amounts& a = it->second;
        // In whatever order the amounts came, a running sum stays between losses and gains. Gains
        // of 500 and losses of -200 keep it within -200 to 500, so 300 is exact. One figure
        // outside the limits rejects the whole list; sums is then half filled, and the caller's
        // walk assigns it afresh.
        if (a.gains > kSatMax || a.losses < INT32_MIN) return false;
        sums[static_cast<std::size_t>(code)] = static_cast<int32_t>(a.gains + a.losses);
    }
    return true;
}

std::vector<int32_t> UchiwakeSums::Uchiwake(int16_t kind, int16_t code1, int16_t maxCode2) const {
    std::vector<int32_t> sums;
    // A figure that may have saturated depends on the order its amounts came
    // in, so only the category's own walk can give it.
    if (!exact(byCode2_, figureKey(0, kind, code1, 0), maxCode2, sums)) {
        int32_t total = 0;
        // Reads the files again with the period, mode and slips kept from Begin and End. The total
        // is not needed here.
        SyukeiUchiwake(code1, maxCode2, from_, to_, sums, total, kind, slips_, slipCount_, mode_);
    }
    return sums;
}

std::vector<int32_t> UchiwakeSums::Uchiwake2(int16_t kind, int16_t code1, int16_t code2,
                                             int16_t maxCode3) const {
    std::vector<int32_t> sums;
    // The prefix holds kind, code1 and code2, so only the children of this one 内訳 are looked up.
    if (!exact(byCode3_, figureKey(kind, code1, code2, 0), maxCode3, sums)) {
        int32_t total = 0;
        SyukeiUchiwake2(code1, code2, maxCode3, from_, to_, sums, total, kind, slips_, slipCount_,
                        mode_);
    }
    return sums;
}

}  // namespace aggregation
