// The object that sends an event: a hook component or a menu item.
#pragma once

namespace kavolt {

class TObject {
 public:
  virtual ~TObject() = default;
};

}  // namespace kavolt
