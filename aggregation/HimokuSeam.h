#pragma once
// What the summing engine reads from the category file "Himoku.dat". The
// category module's own routines are not part of the foundations yet, so the
// engine reads the file through a read-only handle of its own: a second open
// of the file has its own position and leaves the category module's
// current record alone.
#include <cstdint>
#include <functional>
#include <string>

namespace aggregation::seam {

// The fields of a category record the engine uses.
struct CategoryRec {
    int16_t kind = 0;
    int16_t level = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    std::string name;   // the 20-byte name converted as stored, padding included
    int16_t order = 0;  // display order
};

// The category name by the identity key: level 2, 1 when code3 is 0, 0 when
// code2 is 0. True and the name, or false and the placeholder "******" padded
// to 20 characters.
bool FncGetHimokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3, std::string& name);

// Reads the category file by keyNo from the first record at or after the key
// bytes given, handing each record to visit until it returns false or the
// file ends. A missing file visits nothing.
void WalkCategories(int16_t keyNo, const uint8_t* key, std::size_t keyLen,
                    const std::function<bool(const CategoryRec&)>& visit);

}  // namespace aggregation::seam
