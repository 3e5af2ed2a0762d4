// The program's printer writing into display lists for as long as the test
// lives, so that a printout can be read back text by text; a test fixture
// takes it as a second base beside its own.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/print/Printer.h"
#include "platform/print/RecordingOutput.h"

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
        std::vector<draw::Text> found;
        for (const auto& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item)) found.push_back(*t);
        return found;
    }
    // The first text that reads exactly so, or null.
    static const draw::Text* find(const draw::DisplayList& page, const std::string& text) {
        for (const auto& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item); t != nullptr && t->text == text)
                return t;
        return nullptr;
    }
    static int timesPrinted(const draw::DisplayList& page, const std::string& text) {
        int n = 0;
        for (const draw::Text& t : texts(page)) n += t.text == text ? 1 : 0;
        return n;
    }

    prn::RecordingOutput out;
};

}  // namespace testsupport
