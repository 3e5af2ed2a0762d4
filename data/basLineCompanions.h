#pragma once
// Which instalment and revolving records a ledger line calls for, decided
// from its whole kind: the card, the revolving mark and the row state
// together. Every path that writes a line or changes its card asks here, so
// that a line and its records cannot disagree by one path looking at one
// field only.
#include <cstdint>

#include "data/basSuitou.h"

namespace data {

enum class PayKind : uint8_t {
    Cash,       // no card: nothing hangs on the line
    Card,       // one payment or instalments: its instalment records
    Revolving,  // its revolving link; never an instalment record
};

PayKind PayKindOf(const SuitouLine& line);

// What the file holds beside a stored line.
struct LineCompanions {
    bool instalments = false;
    bool revoLink = false;
};

// A line without a category or deleted calls for nothing.
LineCompanions CompanionsOf(const SuitouLine& line);

// Takes the card off a line with everything its kind hung on it: the plan in
// memory, the revolving mark and its place in the revolving list. Answers the
// card it carried (0 when it had none); the row is marked changed, so that
// the save removes the stored records with it.
int16_t DropCard(SuitouLine& line);

// Leaves a line's card fields in agreement with its kind: a cash line keeps
// no plan or revolving mark, a revolving line no plan.
void SettleCardFields(SuitouLine& line);

}  // namespace data
