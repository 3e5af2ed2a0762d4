/*
 * Gives grid tests a ready window and a recorder of what its grid raises. The GridForm constructor
 * fixes size, tab order and editing mode, so a test starts from a known layout. watchGrid then
 * connects the log to a form and a grid, and from there each event it handles adds one line in the
 * order raised. The handlers hold the log by reference, so it has to stay alive as long as the
 * grid can raise events.
 */
#pragma once
// A window with a flex grid and a text box, and a log of the grid's events in the
// form "grd.Event args" for comparing whole sequences.
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/EventLog.h"

namespace forms::testing {

// The controls are built after the Form base and before the constructor body runs, so the body can
// already set their properties although they are declared below it.
class GridForm : public Form {
  public:
    GridForm() : Form("frmGrid") {
        move(0, 0, 9000, 6000);
        txtOther.setTabIndex(0);
        grd.setTabIndex(1);
        grd.move(0, 600, 4000, 3000);
        grd.setRows(20);
        grd.setCols(6);
        // Row -1 addresses every row. 20 rows of 300 need 6000 in a grid 3000 high, and 6 columns
        // of 1000 need 6000 in a width of 4000, so the grid can scroll both ways.
        grd.setRowHeight(-1, 300);
        grd.setColWidth(-1, 1000);
        grd.setEditable(kEditKeyboardMouse);
        // Escape belongs to an open cell editor before it reaches this button.
        cmdCancel.setTabIndex(2);
        cmdCancel.setCancel(true);
    }
    TextBox txtOther{*this, nullptr, "txtOther"};
    FlexGrid grd{*this, nullptr, "grd"};
    CommandButton cmdCancel{*this, nullptr, "cmdCancel"};
};

// Joins without a blank: rc(2, 3) gives "2,3", and a move is logged as "1,1>2,3".
inline std::string rc(std::int32_t r, std::int32_t c) {
    return std::to_string(r) + "," + std::to_string(c);
}

// Every grid event, plus the form's key events.
inline void watchGrid(EventLog& log, Form& f, FlexGrid& g) {
    log.watch(f);
    log.watch(g);
    // Each handler takes its own copy of the name, because this local is gone once the function
    // returns.
    const std::string n = g.name();
    // The last argument comes by reference; it is left unnamed and unchanged, so logging does not
    // alter what the grid does next.
    g.BeforeRowColChange.connect([&log, n](std::int32_t r0, std::int32_t c0, std::int32_t r1,
                                           std::int32_t c1, std::int16_t&) {
        log.add(n + ".BeforeRowColChange " + rc(r0, c0) + ">" + rc(r1, c1));
    });
    g.LeaveCell.connect([&log, n] { log.add(n + ".LeaveCell"); });
    g.EnterCell.connect([&log, n] { log.add(n + ".EnterCell"); });
    g.RowColChange.connect([&log, n] { log.add(n + ".RowColChange"); });
    g.SelChange.connect([&log, n] { log.add(n + ".SelChange"); });
    g.BeforeEdit.connect([&log, n](std::int32_t r, std::int32_t c, std::int16_t&) {
        log.add(n + ".BeforeEdit " + rc(r, c));
    });
    // Only the key code is logged. The cell is left out, so the same key in two cells gives the
    // same line.
    g.KeyDownEdit.connect([&log, n](std::int32_t, std::int32_t, std::int16_t& k, std::int16_t) {
        log.add(n + ".KeyDownEdit " + std::to_string(k));
    });
    g.KeyPressEdit.connect([&log, n](std::int32_t, std::int32_t, std::int16_t& k) {
        log.add(n + ".KeyPressEdit " + std::to_string(k));
    });
    g.KeyUpEdit.connect([&log, n](std::int32_t, std::int32_t, std::int16_t& k, std::int16_t) {
        log.add(n + ".KeyUpEdit " + std::to_string(k));
    });
    g.ChangeEdit.connect([&log, n] { log.add(n + ".ChangeEdit"); });
    g.ValidateEdit.connect([&log, n](std::int32_t r, std::int32_t c, std::int16_t&) {
        log.add(n + ".ValidateEdit " + rc(r, c));
    });
    g.AfterEdit.connect(
        [&log, n](std::int32_t r, std::int32_t c) { log.add(n + ".AfterEdit " + rc(r, c)); });
    g.AfterScroll.connect(
        [&log, n](std::int32_t t0, std::int32_t l0, std::int32_t t1, std::int32_t l1) {
            log.add(n + ".AfterScroll " + rc(t0, l0) + ">" + rc(t1, l1));
        });
    g.BeforeUserResize.connect([&log, n](std::int32_t r, std::int32_t c, std::int16_t&) {
        log.add(n + ".BeforeUserResize " + rc(r, c));
    });
    g.AfterUserResize.connect(
        [&log, n](std::int32_t r, std::int32_t c) { log.add(n + ".AfterUserResize " + rc(r, c)); });
}

}  // namespace forms::testing
