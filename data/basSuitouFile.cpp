#include "data/basSuitouFile.h"

#include "data/basFile.h"

namespace data {

void WriteSuitou(SuitouLine& line) {
    SuitouLineToRec(line, gSuitouBlk.Rec);
    WriteSuitouRec();
}

}  // namespace data
