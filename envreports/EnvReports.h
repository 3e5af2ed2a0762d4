// The one registration of the environmental reports folder.
#pragma once

namespace envreports {

void RegisterEnvReports();

}  // namespace envreports
