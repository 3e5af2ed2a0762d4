#pragma once
// The names a folder holds, kept between looks. Looking a name up in another
// letter case and settling what a killed program left both need a folder's
// names, and a run that makes files in a folder asked for them again after
// each file it made.
#include <string>
#include <vector>

namespace sys {

// The names in folder now, without "." and "..", in byte order; false when
// the folder cannot be read. On a local file system a folder's names are
// kept under a watch that reports every name made, removed or renamed there,
// by any program; elsewhere (a network share) they are kept only while the
// folder's stamp stays and lies a clear tick in the past (see stampSettled),
// and listed again otherwise.
bool folderNames(const std::string& folder, std::vector<std::string>& names);

}  // namespace sys
