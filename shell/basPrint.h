#pragma once
// Page helpers every printout uses on the program's printer object, and the
// printer set-up. Coordinates are millimetres once PrintInit has run.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {
class Label;
}

namespace shell {

// Gothic 10 pt, the document opened, position (0, 0), millimetres.
void PrintInit();

// Text centred in the box (x1, y1)-(x2, y2).
void PrintTextCenter(float x1, float y1, float x2, float y2, std::string_view text);
// Text from x + 1, centred vertically between y1 and y2.
void PrintTextLeft(float x, float y1, float y2, std::string_view text);
// Text ending at x - 1, centred vertically between y1 and y2 (note the
// argument order: top, right edge, bottom).
void PrintTextRight(float y1, float x, float y2, std::string_view text);

// Our printer set-up; the choice stays in the program.
void PrintSetupDlg();

// Where the printout goes when the current printer writes PDF files:
// "PDFの保存先: <folder>", else "".
std::string PdfFolderCaption();
// The print dialogs' line under the paper: placed at y (twips) across the
// dialog's width, showing PdfFolderCaption(); call again after the set-up.
void PlacePdfFolderLine(forms::Label& label, int32_t width, int32_t y);
void ShowPdfFolderLine(forms::Label& label);

}  // namespace shell
