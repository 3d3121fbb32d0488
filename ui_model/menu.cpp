/*
 * Adding an item sets the parent link through which checking a radio item finds the siblings to
 * uncheck.
 */
#include "ui_model/menu.h"

namespace kavolt {

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (!checked || !RadioItem || !parent_) return;
  for (const auto& sibling : parent_->items_) {
    // The default GroupIndex 0 is a group too.
    if (sibling.get() != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex) {
      sibling->checked_ = false;
    }
  }
}

TMenuItem& TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  item->parent_ = this;
  items_.push_back(std::move(item));
  // The reference stays valid as items_ grows: only the owning pointers move.
  return *items_.back();
}

TMenuItem& TMenuItem::Add(std::u16string caption) {
  return Add(std::make_unique<TMenuItem>(std::move(caption)));
}

TMenuItem* TMenuItem::CheckedItem() const {
  for (const auto& item : items_) {
    // Non-radio items count too; the first checked one wins.
    if (item->checked_) return item.get();
  }
  return nullptr;
}

}  // namespace kavolt
