/*
 * Builds a ComplexDemoForm from both paths and hands the caller sole ownership through a
 * base-class pointer.
 */
#include "platform/qt/demo/ComplexDemo.h"

#include "platform/qt/demo/ComplexDemoForm.h"

namespace qtui::demo {

std::unique_ptr<forms::Form> makeComplexDemoForm(const std::string& picture,
                                                 const std::string& folder) {
    return std::make_unique<ComplexDemoForm>(picture, folder);
}

}  // namespace qtui::demo
