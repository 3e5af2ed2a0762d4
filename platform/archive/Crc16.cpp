/*
 * Computes a CRC-16, low bit first, from a table built on the first call; a result passed back in
 * as crc continues the sum over the next piece of data.
 */
#include <array>

#include "platform/archive/Archive.h"

namespace arc {

namespace {
std::array<unsigned short, 256> makeTable() {
    std::array<unsigned short, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned short r = static_cast<unsigned short>(i);
        // One step per bit of the index: entry 1 ends as 0xC0C1.
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? static_cast<unsigned short>((r >> 1) ^ 0xA001)
                        : static_cast<unsigned short>(r >> 1);
        table[i] = r;
    }
    return table;
}
}  // namespace

unsigned short crc16(const unsigned char* data, std::size_t size, unsigned short crc) {
    static const std::array<unsigned short, 256> table = makeTable();
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<unsigned short>(table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

}  // namespace arc
