/*
 * Keeps a list of named window references in registration order and runs group operations over it.
 * Lookups and show or hide passes work on a filtered copy from live(), while Add and AllClose
 * first purge destroyed windows from the list itself. Positions therefore count existing windows
 * only, starting at 1. The active window is held separately, so removing an entry does not clear
 * it.
 */
#include "shell/CtrForms.h"

#include <algorithm>

namespace shell {

void CtrForms::purgeDestroyed() {
    std::erase_if(windows_, [](const Entry& e) { return e.ref.object() == nullptr; });
}

std::vector<CtrForms::Entry> CtrForms::live() const {
    std::vector<Entry> out;
    for (const Entry& e : windows_)
        if (e.ref.object()) out.push_back(e);
    return out;
}

void CtrForms::Add(forms::Form& frm) {
    // Without the purge, a destroyed window's leftover entry would block a new window of the same
    // name.
    purgeDestroyed();
    for (const Entry& e : windows_)
        if (e.name == frm.name()) return;
    windows_.push_back({frm.name(), forms::FormRef(frm)});
}

void CtrForms::Remove(const std::string& sKey) {
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [&](const Entry& e) { return e.name == sKey; });
    if (it != windows_.end()) windows_.erase(it);
}

void CtrForms::AllClose(const std::string& sSource) {
    // A -1 left from an earlier round would end this one after its first unload.
    cancelflag_ = 0;
    purgeDestroyed();
    for (int i = static_cast<int>(windows_.size()); i >= 1; --i) {
        purgeDestroyed();
        // Entries above i may have gone with an unload: read position i afresh.
        if (i > static_cast<int>(windows_.size())) continue;
        // A copy, because the unload may change windows_ and invalidate a reference into it.
        const Entry entry = windows_[static_cast<std::size_t>(i - 1)];
        if (entry.name == sSource) return;
        if (forms::Form* frm = entry.ref.object()) frm->unload();
        if (cancelflag_ == -1) return;
    }
}

void CtrForms::AllHide(const std::string& sSource) {
    for (const Entry& e : live()) {
        if (e.name == sSource) continue;
        if (forms::Form* frm = e.ref.object()) frm->hide();
    }
}

void CtrForms::AllSHOW(const std::string& sSource) {
    for (const Entry& e : live()) {
        if (e.name == sSource) continue;
        if (forms::Form* frm = e.ref.object()) frm->show(forms::kModeless);
    }
}

int16_t CtrForms::COUNT() const {
    return static_cast<int16_t>(live().size());
}

forms::Form* CtrForms::Item(int16_t index) const {
    const std::vector<Entry> entries = live();
    // The lower bound also keeps index - 1 from wrapping to a huge unsigned value.
    if (index < 1 || index > static_cast<int>(entries.size())) return nullptr;
    return entries[static_cast<std::size_t>(index - 1)].ref.object();
}

forms::Form* CtrForms::Item(const std::string& name) const {
    for (const Entry& e : live())
        if (e.name == name) return e.ref.object();
    return nullptr;
}

int16_t CtrForms::Index(const std::string& sSource) const {
    const std::vector<Entry> entries = live();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == sSource) return static_cast<int16_t>(i + 1);
    return 0;
}

void CtrForms::ActForm(forms::Form& frm) {
    active_ = forms::FormRef(frm);
}

void CtrForms::ActForm(int16_t index) {
    // An unknown position leaves the previous active window in place.
    if (forms::Form* frm = Item(index)) active_ = forms::FormRef(*frm);
}

void CtrForms::ActForm(const std::string& name) {
    if (forms::Form* frm = Item(name)) active_ = forms::FormRef(*frm);
}

forms::Form* CtrForms::ActForm() const {
    return active_.object();
}

bool CtrForms::Visible(const std::string& sSource) const {
    const forms::Form* frm = Item(sSource);
    return frm && frm->visible();
}

void CtrForms::Enable(const std::string& sSource) {
    if (forms::Form* frm = Item(sSource)) frm->setEnabled(true);
}

void CtrForms::Disable(const std::string& sSource) {
    if (forms::Form* frm = Item(sSource)) frm->setEnabled(false);
}

}  // namespace shell
