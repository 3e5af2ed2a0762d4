#include "categories/Links.h"

#include "shell/basModalShow.h"

namespace categories {

namespace {

CategoryLinks defaults() {
    CategoryLinks links;
    links.showPackEditor = [](forms::Form&, const std::string&) { shell::ShowNotYetAvailable(); };
    return links;
}

}  // namespace

CategoryLinks& Links() {
    static CategoryLinks links = defaults();
    return links;
}

void ResetLinks() {
    Links() = defaults();
}

}  // namespace categories
