#pragma once
// The list of automatic entries on A4 portrait: one entry a row in code order,
// 47 rows a page, under a title, the page number, the ledger's name and a
// caption band.

namespace postings {

// The body of the print job: every entry of the open "Jidou.dat" on the
// printer's document. With no entry it says so and sets the print dialog's
// cancel flag, so that the job is discarded. Stops before the next row when
// the cancel flag is set.
void PrintJidouList();

}  // namespace postings
