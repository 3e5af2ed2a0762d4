#include "entry/LedgerChoice.h"

#include "platform/forms/Controls.h"

namespace entry {

int LedgerIndex(const forms::ComboBox& list, std::int16_t code) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.itemData(i) == code) return i;
    return -1;
}

int AddLedgerEntry(forms::ComboBox& list, const std::string& name, std::int16_t code) {
    const int at = list.listCount() > 0 ? list.listCount() - 1 : 0;
    list.addItem(name, at);
    list.setItemData(list.newIndex(), code);
    return at;
}

}  // namespace entry
