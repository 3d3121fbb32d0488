// The casual-typing models read so far, kept by file with the size and write time they were read
// at: a keymap chosen again (an application that comes back to the front with its layout)
// reads its 8-15 MB model only when the file has changed since.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "casual/model.h"
#include "platform/platform.h"

namespace kavolt {

class CasualModelCache {
 public:
  // The model kept for path when its file is as it was read; null otherwise.
  std::shared_ptr<const casual::Model> Find(Files& files, const std::filesystem::path& path) const;
  // Keeps model as the file at path is now.
  void Keep(Files& files, const std::filesystem::path& path,
            std::shared_ptr<const casual::Model> model);

 private:
  struct Kept {
    Files::FileStamp stamp;
    std::shared_ptr<const casual::Model> model;
  };
  std::map<std::filesystem::path, Kept> kept_;
};

}  // namespace kavolt
