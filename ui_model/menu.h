// Menus as plain objects: the program builds and changes them, the Win32 shell renders them
// when a menu pops up and routes a chosen command back to the item's OnClick. Captions are shown
// literally: rendering never turns "&" into an access key and never changes Caption.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sender.h"

namespace kavolt {

class TMenuItem : public TObject {
 public:
  TMenuItem() = default;
  explicit TMenuItem(std::u16string caption) : Caption(std::move(caption)) {}
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::u16string Caption;
  std::u16string Hint;
  bool Visible = true;
  bool Enabled = true;
  // Radio items of one GroupIndex under one parent uncheck each other (see SetChecked).
  bool RadioItem = false;
  // Shown as a submenu even while it has no items (the language and layout menus start empty).
  bool Submenu = false;
  int GroupIndex = 0;
  std::function<void(TObject& Sender)> OnClick;

  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  void SetChecked(bool checked);

  // Sub-items, owned by this item.
  TMenuItem& Add(std::unique_ptr<TMenuItem> item);
  TMenuItem& Add(std::u16string caption);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& operator[](int index) { return *items_.at(static_cast<std::size_t>(index)); }
  const TMenuItem& operator[](int index) const {
    return *items_.at(static_cast<std::size_t>(index));
  }
  TMenuItem* Parent() const { return parent_; }
  // The checked sub-item, or null.
  TMenuItem* CheckedItem() const;

  // What choosing the item does. The handler is held for the call: it may free this item
  // (a layout item, when a message box it shows lets the user choose another language).
  void Click() {
    if (!OnClick) return;
    const std::function<void(TObject&)> handler = OnClick;
    handler(*this);
  }

 private:
  bool checked_ = false;
  TMenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

}  // namespace kavolt
