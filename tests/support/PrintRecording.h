// The program's printer writing into display lists for as long as the test
// lives, so that a printout can be read back text by text; a test fixture
// takes it as a second base beside its own.
#pragma once

#include <string>
#include <vector>

#include "platform/print/Printer.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/print/RecordingOutput.h"

namespace testsupport {

class PrintRecording {
  protected:
    PrintRecording() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
    }
    ~PrintRecording() {
        // A job a failed test left open must not reach the next test's output.
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
    }
    PrintRecording(const PrintRecording&) = delete;
    PrintRecording& operator=(const PrintRecording&) = delete;

    // The page's texts in the order they were printed.
    static std::vector<draw::Text> texts(const draw::DisplayList& page) {
        return printed::pageTexts(page);
    }
    // The first text that reads exactly so, or null.
    static const draw::Text* find(const draw::DisplayList& page, const std::string& text) {
        return printed::findText(page, text);
    }
    static int timesPrinted(const draw::DisplayList& page, const std::string& text) {
        return printed::countText(page, text);
    }

    prn::RecordingOutput out;
};

}  // namespace testsupport
