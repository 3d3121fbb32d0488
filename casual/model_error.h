#pragma once

#include <stdexcept>

namespace kavolt::casual {

// A model file that cannot be read: what is wrong with it.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavolt::casual
