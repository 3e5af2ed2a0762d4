#include "categories/Links.h"

namespace categories {

CategoryLinks& Links() {
    static CategoryLinks links;
    return links;
}

}  // namespace categories
