#include "engine/erase_retype.h"

#include <algorithm>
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

namespace {

// The steps that erase cc groups from the end of cutext in a window of this policy.
void PlanErase(std::size_t cc, const WindowPolicy& policy, std::string_view cutext,
               std::vector<EditStep>& steps) {
  if (!policy.erases_with_left_delete) {
    for (std::size_t i = 0; i < cc; ++i)
      steps.push_back({EditStep::Kind::kBackspace, {}});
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
  // The old output still standing, one group shorter per pass.
  std::string_view standing = cutext;
  for (std::size_t i = 0; i < cc; ++i) {
    const std::string_view erased = LastGroup(standing);
    standing = standing.substr(0, standing.size() < 4 ? 0 : standing.size() - 4);
    if (!in_list(erased)) {
      steps.push_back({EditStep::Kind::kLeftDelete, {}});
      continue;
    }
    // Left and Delete take a sign's whole cluster: its letter and any signs between. Type back
    // what of it is ours; if the letter is not ours (text that stood before the composition),
    // it cannot be typed back, so take the sign alone with a Backspace.
    std::size_t cluster = standing.size();
    while (cluster >= 4 && in_list(standing.substr(cluster - 4, 4))) {
      cluster -= 4;
    }
    if (cluster < 4) {
      steps.push_back({EditStep::Kind::kBackspace, {}});
      continue;
    }
    steps.push_back({EditStep::Kind::kLeftDelete, {}});
    steps.push_back({EditStep::Kind::kType, standing.substr(cluster - 4)});
  }
}

}  // namespace

std::vector<EditStep> PlanEdit(std::string_view before, std::string_view after,
                               const WindowPolicy& policy) {
  std::vector<EditStep> steps;
  PlanEditInto(before, after, policy, steps);
  return steps;
}

void PlanEditInto(std::string_view before, std::string_view after, const WindowPolicy& policy,
                  std::vector<EditStep>& steps) {
  steps.clear();
  // Shared leading groups, compared as text: 093f and 093F differ.
  const std::size_t common = std::min(before.size(), after.size());
  std::size_t same = 0;
  while (same < common && before[same] == after[same])
    ++same;
  const std::size_t shared = same / 4;
  if (!before.empty()) PlanErase(before.size() / 4 - shared, policy, before, steps);
  if (!after.empty()) steps.push_back({EditStep::Kind::kType, after.substr(shared * 4)});
}

EraseAndRetype::EraseAndRetype(UnicodeKeystrokes& keystrokes) : keystrokes_(keystrokes) {}

void EraseAndRetype::backNfront(std::string_view la, std::string_view te,
                                const EditTarget& target) {
  try {
    PlanEditInto(la, te, *target.policy, steps_);
    Send(steps_, target.wraps_typed_runs);
  } catch (const std::exception&) {
    // The composition stays as it is; the next key erases and types from it again.
  }
}

void EraseAndRetype::Send(const std::vector<EditStep>& steps, bool wrap_typed_runs) {
  for (const EditStep& step : steps) {
    switch (step.kind) {
      case EditStep::Kind::kBackspace:
        keystrokes_.SendKeyDown(vk::kBack);
        keystrokes_.SendKeyUp(vk::kBack);
        break;
      case EditStep::Kind::kLeftDelete:
        keystrokes_.SendKeyDown(vk::kLeft);
        keystrokes_.SendKeyUp(vk::kLeft);
        keystrokes_.SendKeyDown(vk::kDelete);
        keystrokes_.SendKeyUp(vk::kDelete);
        break;
      case EditStep::Kind::kType:
        keystrokes_.SendunicodeKey(step.groups, wrap_typed_runs);
        break;
    }
  }
}

}  // namespace kavolt
