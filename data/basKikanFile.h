#pragma once
// The period file "Kikan<yy>.dat" of the open fiscal year: its block, its
// routines, and the table read and write over them.
#include <cstdint>

#include "data/basBtrv.h"
#include "data/basKikan.h"

namespace data {

// Block of the period file; Rec holds the field variables of the last read.
extern BtrFileBlock<KikanRec> gKikanBlk;

void OpenKikan();
void CloseKikan();
WriteResult DeleteKikan();
void ReadFstKikan();
void ReadNxtKikan();
void ReadGeKikan();
// Inserts the field variables; a file marked absent is created first.
WriteResult WriteKikan();

// direction 1: record bytes to the field variables; 2: the field variables
// to the record bytes.
void UnpackKikan(uint8_t* buf, int16_t direction);

// The periods of fiscal year gNendo from its file; a missing file leaves the
// table zeroed, which makes the next CalcKikanTable rebuild it.
void ReadKikanTable(KikanTable& table);

// Replaces the year's records by the twelve entries in one transaction (or in
// the caller's): a failure keeps the stored periods.
WriteResult WriteKikanTable(const KikanTable& table);

}  // namespace data
