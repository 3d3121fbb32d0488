#include "engine/erase_retype.h"

#include <exception>

#include "engine/sign_lists.h"
#include "engine/virtual_keys.h"

namespace kavolt {
namespace {

// The last 4 characters of text, or all of it when shorter.
std::string_view LastGroup(std::string_view text) {
  return text.substr(text.size() < 4 ? 0 : text.size() - 4);
}

}  // namespace

EraseAndRetype::EraseAndRetype(UnicodeKeystrokes& keystrokes) : keystrokes_(keystrokes) {}

void EraseAndRetype::backNfront(const std::string& la, const std::string& te) {
  try {
    const std::size_t old_length = la.size();
    const std::size_t new_length = te.size();
    // Shared leading groups, compared as text: 093f and 093F differ.
    std::size_t shared = 0;
    while ((shared + 1) * 4 <= old_length && (shared + 1) * 4 <= new_length &&
           la.compare(shared * 4, 4, te, shared * 4, 4) == 0) {
      ++shared;
    }
    if (old_length > 0) {
      // By class alone: the one policy that also needs a title only wraps what is typed.
      const WindowPolicy& policy =
          PolicyForWindow(keystrokes_.GetWindowClassText(keystrokes_.TargetWindow()));
      bkspc(static_cast<int>(old_length / 4 - shared), policy, la);
    }
    if (new_length > 0) {
      keystrokes_.SendunicodeKey(std::string_view(te).substr(shared * 4));
    }
  } catch (const std::exception&) {
    // The composition stays as it is; the next key erases and types from it again.
  }
}

void EraseAndRetype::bkspc(int cc, const WindowPolicy& policy, std::string_view cutext) {
  if (!policy.erases_with_left_delete) {
    for (int i = 0; i < cc; ++i) {
      keystrokes_.SendKeyDown(vk::kBack);
      keystrokes_.SendKeyUp(vk::kBack);
    }
    return;
  }
  const auto in_list = [&policy](std::string_view group) {
    switch (policy.signs) {
      case SignsTakenWithLetter::kUnicodeClusters:
        return vowelhas(group);
      case SignsTakenWithLetter::kShortList:
        return vowelhas1(group);
      case SignsTakenWithLetter::kNone:
        break;
    }
    return false;
  };
  erase_buffer_ = cutext;
  for (int i = 0; i < cc; ++i) {
    const std::string erased(LastGroup(erase_buffer_));
    erase_buffer_.resize(erase_buffer_.size() < 4 ? 0 : erase_buffer_.size() - 4);
    if (!in_list(erased)) {
      SendLeftDelete();
      continue;
    }
    // Left and Delete take a sign's whole cluster: its letter and any signs between. Type back
    // what of it is ours; if the letter is not ours (text that stood before the composition),
    // it cannot be typed back, so take the sign alone with a Backspace.
    std::size_t cluster = erase_buffer_.size();
    while (cluster >= 4 && in_list(std::string_view(erase_buffer_).substr(cluster - 4, 4))) {
      cluster -= 4;
    }
    if (cluster < 4) {
      keystrokes_.SendKeyDown(vk::kBack);
      keystrokes_.SendKeyUp(vk::kBack);
      continue;
    }
    SendLeftDelete();
    keystrokes_.SendunicodeKey(std::string_view(erase_buffer_).substr(cluster - 4));
  }
}

void EraseAndRetype::SendLeftDelete() {
  keystrokes_.SendKeyDown(vk::kLeft);
  keystrokes_.SendKeyUp(vk::kLeft);
  keystrokes_.SendKeyDown(vk::kDelete);
  keystrokes_.SendKeyUp(vk::kDelete);
}

}  // namespace kavolt
