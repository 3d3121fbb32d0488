/*
 * Keeps one model per path together with the file's stamp, and hands it back only while a fresh
 * stamp equals the kept one.
 */
#include "keymaps/casual_model_cache.h"

namespace kavolt {

std::shared_ptr<const casual::Model> CasualModelCache::Find(
    Files& files, const std::filesystem::path& path) const {
  const auto found = kept_.find(path);
  if (found == kept_.end()) return nullptr;
  const std::optional<Files::FileStamp> stamp = files.GetFileStamp(path);
  return stamp && *stamp == found->second.stamp ? found->second.model : nullptr;
}

void CasualModelCache::Keep(Files& files, const std::filesystem::path& path,
                            std::shared_ptr<const casual::Model> model) {
  const std::optional<Files::FileStamp> stamp = files.GetFileStamp(path);
  // Without a stamp a later change could not be noticed, so an older entry is dropped as well.
  if (!stamp || !model) {
    kept_.erase(path);
    return;
  }
  kept_[path] = Kept{*stamp, std::move(model)};
}

}  // namespace kavolt
