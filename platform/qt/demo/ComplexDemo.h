#pragma once
// The complex-control demo window behind a plain forms::Form, for code that
// also uses the standard controls (whose headers cannot meet the grid's in one
// file while both name their alignment codes alike).
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace qtui::demo {

std::unique_ptr<forms::Form> makeComplexDemoForm(const std::string& picture,
                                                 const std::string& folder);

}  // namespace qtui::demo
