#pragma once
// Installs the aggregation window's links to the windows of other folders.

namespace aggregation {

void LinkSyukeiWindows();

}  // namespace aggregation
