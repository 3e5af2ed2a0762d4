#pragma once
// The printout of the ledger's whole category list (A4 portrait, three
// columns a page), shared by the category window and the entry card.

namespace categories {

// What a print dialog's PRStart does: the list on the printer's document,
// then the document ended, or killed when it was cancelled or there was
// nothing to print ("データが登録されていませんので、…"). withLedgerName: the
// page head names the open ledger.
void PrintHimokuDocument(bool withLedgerName);

}  // namespace categories
