#pragma once
// What the books keep of the ledger file to leave alone what they did not
// load: a count of the writes to it, and the key of one stored line.
#include <cstdint>

namespace data {

// Counts the inserts and deletions of ledger lines, whoever made them: a book
// that sees another count than at its load knows that a window posted lines
// it does not show.
uint64_t SuitouWriteCount();

// One stored line by (date, sequence), ordered as the ledger's key 5.
inline uint64_t LineKey(int32_t date, int16_t seqNo) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(date)) << 16) |
           static_cast<uint16_t>(seqNo);
}

}  // namespace data
