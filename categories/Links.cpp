/*
 * Holds one hook set in a function-local static, which a reset overwrites in place, so references
 * already handed out stay valid.
 */
#include "categories/Links.h"

namespace categories {

CategoryLinks& Links() {
    static CategoryLinks links;
    return links;
}

void ResetLinks() {
    Links() = CategoryLinks{};
}

}  // namespace categories
