/*
 * Keeps the rows, columns, sparse cell texts and formats of a grid in memory and adds up the row
 * heights as rows come, go or change height. Cell reads and writes check the bounds, then call
 * make, which lets the row maker fill a pending row before its cells are touched, and after that
 * search or change the row's sorted lists. Because a read may fill a row, the const readers can
 * change the row store. Text writes end in putText and format writes in formatToSet and
 * dropDefaultFormat, which keep empty texts and default formats out of the lists.
 */
#include "platform/forms/GridModel.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Cp932.h"

namespace forms {

namespace {

// text and format return references, so the values they give for a missing cell must be objects
// that outlive the call.
const std::string kEmpty;
const CellFormat kDefaultFormat;

// Width that shows a header text in the grid's 9 pt gothic: 90 twips per byte plus margins.
int widthForText(std::string_view text) {
    // A text of 4 bytes gives 4 * 90 + 120 = 480 twips.
    return rt::lenB(text) * 90 + 120;
}

// The parts are views into text, so they must not outlive it. Empty parts are kept: "a||b" gives
// three parts, and a text without the separator gives one part, so the result has at least one
// entry.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// Returns -1 for any other character, which tells the caller that it belongs to the header text
// and must not be cut off.
int alignmentFromMark(char mark) {
    switch (mark) {
        case '<':
            return kGridAlignLeft;
        case '^':
            return kGridAlignCenter;
        case '>':
            return kGridAlignRight;
        default:
            return -1;
    }
}

}  // namespace

// Blanks and commas are removed first, wherever they stand; reading then stops at the first
// character that does not fit. "-1,234.5" becomes "-1234.5", is read as 1234 plus 5 * 0.1 and
// comes back as -1234.5, while "12a" gives 12.
double parseGridNumber(std::string_view text) {
    std::string digits;
    for (char ch : text) {
        if (ch == ' ' || ch == ',') continue;
        digits += ch;
    }
    size_t i = 0;
    bool negative = false;
    // A plus sign is stepped over in the same way as a minus; the index moves on before the
    // comparison decides the sign.
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    double value = 0;
    bool any = false;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i, any = true)
        value = value * 10 + (digits[i] - '0');
    if (i < digits.size() && digits[i] == '.') {
        double scale = 0.1;
        for (++i; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i, any = true) {
            value += (digits[i] - '0') * scale;
            scale /= 10;
        }
    }
    // A sign or a point without any digit counts as no number.
    if (!any) return 0;
    return negative ? -value : value;
}

GridModel::GridModel() {
    setCols(2);
    setRows(2);
}

// The total height must follow each change of the row count. Dropped rows may have heights of
// their own, so they are taken off one at a time.
void GridModel::setRows(int n) {
    n = std::max(n, 0);
    while (rows() > n) {
        totalRowHeight_ -= rowHeight(rows() - 1);
        rows_.pop_back();
    }
    // A jump (a month filled at once) gets its rows exactly; a row added at a
    // time still grows the store geometrically.
    const auto wanted = static_cast<std::size_t>(n);
    if (wanted > rows_.capacity()) rows_.reserve(std::max(wanted, rows_.capacity() * 3 / 2));
    // After shrinking the difference is zero. Growing from 2 rows to 5 adds 3 * 255 = 765.
    totalRowHeight_ += static_cast<int64_t>(wanted - rows_.size()) * kDefaultRowHeight;
    rows_.resize(wanted);
}

void GridModel::setCols(int n) {
    n = std::max(n, 0);
    // Cells dropped with their columns are made first, as they were there.
    if (n <= makerLast_)
        for (int r = 0; r < rows(); ++r)
            if (rows_[r].pending) makeRow(r);
    // New columns start with the default width and general alignment; the loop below removes the
    // texts and formats that would otherwise point past the last column.
    cols_.resize(n);
    for (GridRow& row : rows_) {
        std::erase_if(row.texts, [n](const auto& t) { return t.first >= n; });
        std::erase_if(row.formats, [n](const auto& f) { return f.first >= n; });
    }
}

// The reference points into the row's format list or to the shared default, so it should not be
// held across a format change in that row.
const CellFormat& GridModel::format(int r, int c) const {
    if (!validCell(r, c)) return kDefaultFormat;
    make(r, c);
    for (const auto& [col, f] : rows_[r].formats)
        if (col == c) return f;
    return kDefaultFormat;
}

// The row is made before the search because the maker may add formats of its own, which would
// invalidate the iterator. The caller has checked the cell and calls dropDefaultFormat once the
// value is set.
CellFormat& GridModel::formatToSet(int r, int c) {
    make(r, c);
    auto& formats = rows_[r].formats;
    auto it = std::lower_bound(formats.begin(), formats.end(), c,
                               [](const auto& f, int col) { return f.first < col; });
    if (it == formats.end() || it->first != c) it = formats.insert(it, {c, CellFormat{}});
    return it->second;
}

// Setting a property back to its default, such as a colour to 0, thus removes the entry when
// nothing else in the format differs.
void GridModel::dropDefaultFormat(int r, int c) {
    std::erase_if(rows_[r].formats,
                  [c](const auto& f) { return f.first == c && f.second == kDefaultFormat; });
}

const std::string& GridModel::text(int r, int c) const {
    if (!validCell(r, c)) return kEmpty;
    make(r, c);
    for (const auto& [col, t] : rows_[r].texts)
        if (col == c) return t;
    return kEmpty;
}

// Neither checks the column nor makes a pending row: callers do both first. Otherwise a later run
// of the maker could write over the new text.
void GridModel::putText(GridRow& row, int c, std::string&& text) {
    auto& texts = row.texts;
    // Finds the held text of the column or the place where it belongs, so an insert keeps the list
    // ascending.
    auto it = std::lower_bound(texts.begin(), texts.end(), c,
                               [](const auto& t, int col) { return t.first < col; });
    const bool held = it != texts.end() && it->first == c;
    if (text.empty()) {
        if (held) texts.erase(it);
    } else if (held) {
        it->second = std::move(text);
    } else {
        texts.insert(it, {c, std::move(text)});
    }
}

void GridModel::setText(int r, int c, std::string_view text) {
    // Copied before the row changes: the text may be another cell's of it.
    // Made after the copy too: the text may be a cell of the row outside the
    // maker's columns, which making the row moves.
    if (!validCell(r, c)) return;
    std::string copy(text);
    make(r, c);
    putText(rows_[r], c, std::move(copy));
}

void GridModel::setRowTexts(int r, int firstCol, std::span<std::string> texts) {
    if (r < 0 || r >= rows() || firstCol < 0) return;
    // Texts past the last column are left out: with 5 columns, firstCol 3 and 4 texts, n is 2.
    const std::size_t n =
        std::min(texts.size(), static_cast<std::size_t>(std::max(cols() - firstCol, 0)));
    // The row is made first only if the written columns overlap the maker's, ends included.
    // Writing columns 3 to 4 with a maker for 4 to 6 makes the row; with a maker for 5 to 6 it
    // stays pending.
    if (rows_[r].pending && n > 0 && firstCol <= makerLast_ &&
        firstCol + static_cast<int>(n) - 1 >= makerFirst_)
        makeRow(r);
    GridRow& row = rows_[r];
    if (row.texts.empty()) {
        // A fresh row, the common case of a fill: its texts are laid down in
        // order in a store of their size.
        row.texts.reserve(static_cast<std::size_t>(std::count_if(
            texts.begin(), texts.begin() + n, [](const auto& t) { return !t.empty(); })));
        for (std::size_t i = 0; i < n; ++i)
            if (!texts[i].empty())
                row.texts.emplace_back(firstCol + static_cast<int>(i), std::move(texts[i]));
        return;
    }
    // Here an empty text does matter: it removes the text the cell held before.
    for (std::size_t i = 0; i < n; ++i)
        putText(row, firstCol + static_cast<int>(i), std::move(texts[i]));
}

// Rows already pending stay so and will be filled by the new maker. Both column bounds are
// inclusive.
void GridModel::setRowMaker(RowMaker maker, int firstCol, int lastCol) {
    maker_ = std::move(maker);
    makerFirst_ = firstCol;
    makerLast_ = lastCol;
}

void GridModel::setRowPending(int r) {
    if (r < 0 || r >= rows()) return;
    if (rows_[r].pending) makeRow(r);
    rows_[r].pending = true;
}

void GridModel::makeRow(int r) const {
    // Cleared before the maker runs: its writes to this row come back through make, which would
    // otherwise call the maker again without end.
    rows_[r].pending = false;
    // The model is never const itself: a const read stands for the fill that
    // an eager grid would have made before it.
    if (maker_) maker_(const_cast<GridModel&>(*this), r);
}

double GridModel::value(int r, int c) const {
    return parseGridNumber(text(r, c));
}

int32_t GridModel::rowData(int r) const {
    return r >= 0 && r < rows() ? rows_[r].data : 0;
}

void GridModel::setRowData(int r, int32_t value) {
    if (r < 0 || r >= rows()) return;
    // A maker reads the row's number: a pending row is made from the one it
    // was filled with.
    if (rows_[r].pending && rows_[r].data != value) makeRow(r);
    rows_[r].data = value;
}

int32_t GridModel::cellInt(CellProp prop, int r, int c) const {
    if (!validCell(r, c)) return 0;
    const CellFormat& f = format(r, c);
    switch (prop) {
        case CellProp::ForeColor:
            return f.foreColor;
        case CellProp::BackColor:
            return f.backColor;
        case CellProp::Checked:
            return f.checked;
        case CellProp::Alignment:
            return f.alignment < 0 ? colAlignment(c) : f.alignment;
        case CellProp::Text:
            // The fraction is cut off: a cell with "1,234.7" reads as 1234.
            return static_cast<int32_t>(parseGridNumber(text(r, c)));
    }
    return 0;
}

// The range is clipped to the grid, so corners outside it are harmless and a range wholly outside
// changes nothing.
void GridModel::setCell(CellProp prop, const CellRange& range, int32_t value) {
    for (int r = std::max(range.top(), 0); r <= std::min(range.bottom(), rows() - 1); ++r) {
        for (int c = std::max(range.left(), 0); c <= std::min(range.right(), cols() - 1); ++c) {
            if (prop == CellProp::Text) {
                make(r, c);
                // The number is stored as its decimal text, so 0 leaves "0" in the cell and does
                // not empty it.
                putText(rows_[r], c, std::to_string(value));
                continue;
            }
            CellFormat& target = formatToSet(r, c);
            switch (prop) {
                case CellProp::ForeColor:
                    target.foreColor = value;
                    break;
                case CellProp::BackColor:
                    target.backColor = value;
                    break;
                case CellProp::Checked:
                    target.checked = value;
                    break;
                case CellProp::Alignment:
                    target.alignment = value;
                    break;
                case CellProp::Text:
                    break;
            }
            // Ends the use of target, since the entry it refers to may be erased here.
            dropDefaultFormat(r, c);
        }
    }
}

void GridModel::setCellText(const CellRange& range, std::string_view text) {
    // Copied before any cell changes: the text may be one of the range's.
    const std::string copy(text);
    for (int r = std::max(range.top(), 0); r <= std::min(range.bottom(), rows() - 1); ++r)
        for (int c = std::max(range.left(), 0); c <= std::min(range.right(), cols() - 1); ++c) {
            make(r, c);
            // putText takes over the string it is given, so each cell needs a fresh copy.
            putText(rows_[r], c, std::string(copy));
        }
}

int GridModel::rowHeight(int r) const {
    if (r < 0 || r >= rows()) return 0;
    return rows_[r].height < 0 ? kDefaultRowHeight : rows_[r].height;
}

// Negative heights are stored as 0, so a row whose height was set does not return to the default
// through this method.
void GridModel::setRowHeight(int r, int twips) {
    if (r == -1) {
        for (GridRow& row : rows_) row.height = std::max(twips, 0);
        totalRowHeight_ = int64_t{rows()} * std::max(twips, 0);
    } else if (r >= 0 && r < rows()) {
        // Must run before the new height is stored, because rowHeight still has to give the old
        // one. Going from 255 to 400 adds 145.
        totalRowHeight_ += std::max(twips, 0) - rowHeight(r);
        rows_[r].height = std::max(twips, 0);
    }
}

// Gives the width even of a hidden column; hiding leaves it untouched, so it is back when the
// column is shown again.
int GridModel::storedColWidth(int c) const {
    if (c < 0 || c >= cols()) return 0;
    return cols_[c].width < 0 ? kDefaultColWidth : cols_[c].width;
}

int GridModel::colWidth(int c) const {
    return colHidden(c) ? 0 : storedColWidth(c);
}

// Unlike row heights, a negative width brings back the default, while 0 is kept as a real width.
void GridModel::setColWidth(int c, int twips) {
    if (c == -1) {
        for (GridColumn& col : cols_) col.width = twips < 0 ? -1 : twips;
    } else if (c >= 0 && c < cols()) {
        cols_[c].width = twips < 0 ? -1 : twips;
    }
}

bool GridModel::colHidden(int c) const {
    return c >= 0 && c < cols() && cols_[c].hidden;
}

void GridModel::setColHidden(int c, bool hidden) {
    if (c >= 0 && c < cols()) cols_[c].hidden = hidden;
}

int GridModel::colAlignment(int c) const {
    return c >= 0 && c < cols() ? cols_[c].alignment : kGridAlignGeneral;
}

void GridModel::setColAlignment(int c, int alignment) {
    if (c == -1) {
        for (GridColumn& col : cols_) col.alignment = alignment;
    } else if (c >= 0 && c < cols()) {
        cols_[c].alignment = alignment;
    }
}

int GridModel::fixedAlignment(int c) const {
    if (c < 0 || c >= cols()) return kGridAlignGeneral;
    return cols_[c].fixedAlignment < 0 ? cols_[c].alignment : cols_[c].fixedAlignment;
}

void GridModel::setFixedAlignment(int c, int alignment) {
    if (c == -1) {
        for (GridColumn& col : cols_) col.fixedAlignment = alignment;
    } else if (c >= 0 && c < cols()) {
        cols_[c].fixedAlignment = alignment;
    }
}

// The cell's own alignment wins, then the fixed alignment for cells in the fixed rows or columns,
// then the column's. Reading the format may make a pending row, as the maker can set alignments
// too.
int GridModel::effectiveAlignment(int r, int c, int fixedRows, int fixedCols) const {
    const CellFormat& f = format(r, c);
    if (f.alignment >= 0) return f.alignment;
    if (r < fixedRows || c < fixedCols) return fixedAlignment(c);
    return colAlignment(c);
}

// Fields past the last column are dropped and empty ones are not stored: "a", tab, tab, "b" gives
// texts in columns 0 and 2. A position outside the list appends.
void GridModel::addItem(std::string_view tabText, int at) {
    GridRow row;
    std::vector<std::string_view> fields = split(tabText, '\t');
    for (size_t c = 0; c < fields.size() && c < cols_.size(); ++c)
        if (!fields[c].empty()) row.texts.emplace_back(static_cast<int>(c), fields[c]);
    if (at < 0 || at > rows()) at = rows();
    rows_.insert(rows_.begin() + at, std::move(row));
    totalRowHeight_ += kDefaultRowHeight;
}

void GridModel::removeItem(int r) {
    if (r < 0 || r >= rows()) return;
    // The height is read while the row still exists. A pending row is removed without being made.
    totalRowHeight_ -= rowHeight(r);
    rows_.erase(rows_.begin() + r);
}

bool GridModel::isSelected(int r) const {
    return r >= 0 && r < rows() && rows_[r].selected;
}

void GridModel::setSelected(int r, bool selected) {
    if (r >= 0 && r < rows()) rows_[r].selected = selected;
}

// For "<No|>Qty;|x" the two columns get left and right alignment and, for header texts of 2 and 3
// bytes, widths of 300 and 390. The part after the semicolon splits into an empty entry and "x",
// and "x" goes to row 1, column 0.
void GridModel::applyFormatString(std::string_view format, int fixedRows) {
    size_t semicolon = format.find(';');
    std::string_view columnPart = format.substr(0, semicolon);
    std::vector<std::string_view> columns = split(columnPart, '|');
    setCols(static_cast<int>(columns.size()));
    for (int c = 0; c < cols(); ++c) {
        std::string_view segment = columns[c];
        // Without a mark the column keeps the alignment it had and the whole segment is header
        // text.
        int alignment = segment.empty() ? -1 : alignmentFromMark(segment.front());
        if (alignment >= 0) {
            cols_[c].alignment = alignment;
            segment.remove_prefix(1);
        }
        if (fixedRows > 0 && rows() > 0) {
            make(0, c);
            putText(rows_[0], c, std::string(segment));
        }
        // An empty segment leaves the width alone, though it does clear the header cell above.
        if (!segment.empty()) cols_[c].width = widthForText(segment);
    }
    if (semicolon == std::string_view::npos || cols() == 0) return;
    // The first entry after ";" stands for the corner cell, like the first column entry.
    std::vector<std::string_view> rowTexts = split(format.substr(semicolon + 1), '|');
    // Fills rows that exist and adds none; further texts are ignored.
    for (size_t r = 1; r < rowTexts.size() && r < rows_.size(); ++r) {
        make(static_cast<int>(r), 0);
        putText(rows_[r], 0, std::string(rowTexts[r]));
    }
}

void GridModel::clear(const CellRange& range, int what) {
    for (int r = std::max(range.top(), 0); r <= std::min(range.bottom(), rows() - 1); ++r) {
        for (int c = std::max(range.left(), 0); c <= std::min(range.right(), cols() - 1); ++c) {
            // Made before it is cleared, or a later read would let the maker bring the cleared
            // texts back.
            make(r, c);
            if (what != kClearFormatting)
                std::erase_if(rows_[r].texts, [c](const auto& t) { return t.first == c; });
            if (what != kClearText)
                std::erase_if(rows_[r].formats, [c](const auto& f) { return f.first == c; });
        }
    }
}

// Whole rows are moved, so height, number, selection and pending mark travel with the texts and
// the total height stays right.
void GridModel::sortRows(int firstRow, int lastRow, int col) {
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows() - 1);
    if (firstRow >= lastRow || col < 0 || col >= cols()) return;
    std::vector<std::pair<std::string, GridRow>> keyed;
    // The key is converted before its row is moved away, since text reads from that row. Reading
    // it also makes a pending row if the sort column is one of the maker's; otherwise the row
    // stays pending and is made at its new place.
    for (int r = firstRow; r <= lastRow; ++r)
        keyed.emplace_back(rt::toCp932(text(r, col)), std::move(rows_[r]));
    // Keys are compared byte by byte as unsigned values, so bytes above 127 come after ASCII, and
    // rows with equal keys keep their order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int r = firstRow; r <= lastRow; ++r) rows_[r] = std::move(keyed[r - firstRow].second);
}

}  // namespace forms
