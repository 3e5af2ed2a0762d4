// The one registration of the categories folder: its files and every hook and
// link its windows answer. The program calls it once at its start.
#pragma once

namespace categories {

void RegisterCategories();

}  // namespace categories
