#pragma once
// Installs the aggregation window's links to the windows of other folders and
// to its graph and breakdown windows.

namespace aggregation {

void LinkSyukeiWindows();

}  // namespace aggregation
