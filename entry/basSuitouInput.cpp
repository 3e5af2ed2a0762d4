/*
 * Holds the state shared by the windows that enter ledger lines: one buffer for a line in transit
 * and five pick-list caches. The Load functions walk master records through the data layer's
 * shared record blocks to fill the caches; the Get functions only copy them out, so a list never
 * loaded comes back empty with count 0. The remaining functions keep no state of their own.
 */
#include "entry/basSuitouInput.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/forms/FlexGrid.h"
#include "shell/basString.h"

namespace entry {

namespace {

// One buffer serves both directions: OpenSuitouDialog fills it for the card, and the card
// overwrites it with the edited line before notifying its owner.
data::SuitouLine gDialogLine;
data::SuitouSubLine gDialogSub;

PickList gBikouCache;
PickList gKouzaCache;
PickList gAssetCache;
PickList gTaniCache;
PickList gPackCache;

template <std::size_t N>
std::string nameOf(const std::array<std::uint8_t, N>& field) {
    return shell::BytesToStr(rt::ConstField(field.data(), N));
}

void copyOut(const PickList& cache, PickList& list, std::int32_t& count) {
    list = cache;
    count = static_cast<std::int32_t>(cache.size());
}

// The accounts of one kind, in stored order.
void loadKouzaKind(std::int16_t kind, PickList& cache) {
    cache.clear();
    // Starts at a record of the kind and reads on until the status or the kind changes, which
    // relies on the key keeping each kind together.
    data::SetCodeKey(data::gKouzaBlk, 0, kind);
    data::ReadEqKouza();
    while (data::gBtrStat == 0 && data::gKouzaBlk.Rec.kind == kind) {
        const data::KouzaRec& r = data::gKouzaBlk.Rec;
        if (r.closed == 0) cache.push_back({r.code, nameOf(r.name)});
        data::ReadNxtKouza();
    }
    // The walk can end on a nonzero status; clearing it keeps that from passing for a failure in
    // code that tests gBtrStat next.
    data::gBtrStat = 0;
}

bool blank(const std::string& text) {
    return rt::Trim(text).empty();
}

}  // namespace

void SetDialogLine(const data::SuitouLine& line, const data::SuitouSubLine& sub) {
    gDialogLine = line;
    gDialogSub = sub;
}

void GetDialogLine(data::SuitouLine& line, data::SuitouSubLine& sub) {
    line = gDialogLine;
    sub = gDialogSub;
}

void LoadBikouList() {
    gBikouCache.clear();
    data::gBikouBlk.KeyNo = 0;
    data::gBikouBlk.KeyBuf.clear();
    for (data::ReadFstBikou(); data::gBtrStat == 0; data::ReadNxtBikou())
        gBikouCache.push_back({data::gBikouBlk.Rec.code, nameOf(data::gBikouBlk.Rec.text)});
    data::gBtrStat = 0;
}

void LoadKouzaList() {
    loadKouzaKind(0, gKouzaCache);
    loadKouzaKind(1, gAssetCache);
}

void LoadTaniList() {
    gTaniCache.clear();
    data::gTaniBlk.KeyNo = 0;
    data::gTaniBlk.KeyBuf.clear();
    for (data::ReadFstTani(); data::gBtrStat == 0; data::ReadNxtTani())
        gTaniCache.push_back({data::gTaniBlk.Rec.code, nameOf(data::gTaniBlk.Rec.text)});
    data::gBtrStat = 0;
}

void LoadPackList() {
    gPackCache.clear();
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    // Only the kind is put into the emptied key, so the clearing has to come first; the loop then
    // stops at the first record of another kind.
    data::putI16(key.data(), 0, environment::kPackKind);
    key.setStoredKeyNumber(2);
    environment::ReadEqPack();
    while (data::gBtrStat == 0 && environment::gPackType == environment::kPackKind) {
        gPackCache.push_back({environment::gPackCode, rt::Trim(environment::gPackName)});
        environment::ReadNxtPack();
    }
    data::gBtrStat = 0;
}

void GetBikouList(PickList& list, std::int32_t& count) {
    copyOut(gBikouCache, list, count);
}

void GetKouzaList(PickList& ordinary, std::int32_t& ordinaryCount, PickList& asset,
                  std::int32_t& assetCount) {
    copyOut(gKouzaCache, ordinary, ordinaryCount);
    copyOut(gAssetCache, asset, assetCount);
}

void GetTaniList(PickList& list, std::int32_t& count) {
    copyOut(gTaniCache, list, count);
}

void GetPackList(PickList& list, std::int32_t& count) {
    copyOut(gPackCache, list, count);
}

bool FncLineEmpty(const data::SuitouLine& line, const data::SuitouSubLine& sub) {
    // A text of blanks counts as empty, but a single nonzero number is enough to make the line
    // count as filled.
    return line.date == 0 && line.code1 == 0 && line.amount == 0 && line.creditCode == 0 &&
           line.kouzaCode == 0 && blank(line.bikou) && line.quantity == 0 && blank(line.unit) &&
           sub.useByDate == 0 && sub.packCode == 0 && sub.containers == 0;
}

namespace {

// The current cell's rectangle in the grid's container, or nothing when the
// grid takes no part (disabled, header row). inView is false for a cell
// scrolled out of the grid's visible area.
bool currentCell(const forms::FlexGrid& grid, forms::CellBox& box, bool& inView) {
    if (!grid.enabled() || grid.row() <= 0) return false;
    box = grid.cellRect(grid.row(), grid.col());
    // Visibility is tested in the grid's own coordinates, so this has to come before the grid's
    // offset is added below. A cell cut off at the right or bottom edge still counts as in view.
    inView = grid.row() >= grid.topRow() && grid.col() >= grid.leftCol() && box.width > 0 &&
             box.height > 0 && box.left < grid.width() && box.top < grid.height();
    box.left += grid.left();
    box.top += grid.top();
    return true;
}

}  // namespace

void SetCellShape(const forms::FlexGrid& grid, forms::Control& frame) {
    forms::CellBox box;
    bool inView = false;
    if (!currentCell(grid, box, inView)) return;
    frame.move(box.left, box.top, box.width, box.height);
    frame.setVisible(inView);
}

void SetCellButton(const forms::FlexGrid& grid, forms::Control& button) {
    forms::CellBox box;
    bool inView = false;
    if (!currentCell(grid, box, inView)) return;
    // With a cell at 1000 that is 800 wide and a button 240 wide, the button goes to 1800, or to
    // 760 in the rightmost visible column.
    const std::int32_t left =
        grid.col() == grid.rightCol() ? box.left - button.width() : box.left + box.width;
    button.move(left, box.top);
    if (!inView) button.setVisible(false);
    button.refresh();
}

std::optional<std::string> FncKingakuFormat(std::string_view text, std::int16_t mode) {
    if (mode != 0 && mode != 1) return std::nullopt;
    const auto value = rt::CDbl(text);
    if (!value) return std::string(text);
    // 1234567 gives "1,234,567" in mode 0 and "1234567" in mode 1; zero still shows as "0" because
    // the last place is a 0.
    return rt::Format(*value, mode == 0 ? "###,###,##0" : "########0");
}

}  // namespace entry
