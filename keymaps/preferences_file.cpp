#include "keymaps/preferences_file.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/utf.h"
#include "engine/window_policy.h"
#include "keymaps/settings_file.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

// Ties an element name to the field it sets, by pointer to member.
struct YesNo {
  const char* element;
  bool Preferences::*value;
};
constexpr YesNo kYesNo[] = {
    {"RememberPerApplication", &Preferences::remember_per_application},
    {"OffInFullScreen", &Preferences::off_in_full_screen},
    {"Candidates", &Preferences::candidates},
    {"LearnWords", &Preferences::learn_words},
};

}  // namespace

Preferences ReadPreferencesFile(Files& files, const std::filesystem::path& path) {
  const XmlFile file(files, path);
  Preferences preferences;
  // A conversion error on its own would not say where it arose; this turns it into one naming the
  // file and the element.
  const auto text_of = [&file](pugi::xml_node element) {
    try {
      return Utf16ToUtf8(ElementText(element));
    } catch (const std::exception&) {
      throw file.Error("<" + std::string(element.name()) + "> is not UTF-8 text");
    }
  };
  if (const pugi::xml_node hot_key = FirstChildNoCase(file.Root(), "HotKey")) {
    const std::string text = text_of(hot_key);
    // Only an empty element or exactly "None" turns the hot key off. "none" goes on to
    // ParseHotKey, which knows no such key, and is reported as an error.
    if (MeansNoHotKey(text)) {
      // A missing element leaves the default in place, so "None" has to clear the value outright.
      preferences.hot_key.reset();
    } else if (!(preferences.hot_key = ParseHotKey(text))) {
      throw file.Error("<HotKey> \"" + text +
                       "\" is not a hot key: modifiers (Ctrl, Alt, Win, Shift) and a key, such as "
                       "Ctrl+Alt+Shift+K, or None");
    }
  }
  for (const YesNo& option : kYesNo) {
    const pugi::xml_node element = FirstChildNoCase(file.Root(), option.element);
    if (!element) continue;
    const std::string text = text_of(element);
    // Values are matched to the letter, unlike element names: "yes" is refused.
    if (text != "Yes" && text != "No") {
      throw file.Error("<" + std::string(option.element) + "> \"" + text +
                       "\" is neither Yes nor No");
    }
    // The dot binds tighter than ".*", so this reads as preferences.*(option.value).
    preferences.*option.value = text == "Yes";
  }
  if (const pugi::xml_node digits = FirstChildNoCase(file.Root(), "Digits")) {
    const std::string text = text_of(digits);
    if (text != "Native" && text != "Western")
      throw file.Error("<Digits> \"" + text + "\" is neither Native nor Western");
    preferences.digits = text == "Native" ? Digits::Native : Digits::Western;
  }
  if (const pugi::xml_node list = FirstChildNoCase(file.Root(), "AlwaysOff")) {
    for (pugi::xml_node application = list.first_child(); application;
         application = application.next_sibling()) {
      // Comments and stray text are passed over. The element's name is not checked, so any element
      // in the list counts as an application.
      if (application.type() != pugi::node_element) continue;
      const std::string name = text_of(application);
      if (!name.empty()) preferences.always_off.push_back(Utf8ToUtf16(name));
    }
  }
  if (const pugi::xml_node list = FirstChildNoCase(file.Root(), "Compatibility")) {
    for (pugi::xml_node window = list.first_child(); window; window = window.next_sibling()) {
      if (window.type() != pugi::node_element) continue;
      const std::string line = "<Compatibility> line " + std::to_string(file.LineOf(window));
      // pugixml gives an empty string for a missing attribute, so a missing Class and an empty one
      // are treated alike.
      const auto attribute_of = [&](const char* name) {
        try {
          return Utf8ToUtf16(window.attribute(name).as_string());
        } catch (const Utf8Error&) {
          throw file.Error(line + ": " + name + " is not UTF-8 text");
        }
      };
      const std::u16string window_class = attribute_of("Class");
      const std::u16string application = attribute_of("Application");
      const std::string erase = window.attribute("Erase").as_string();
      // The comparison is true when both are given or both are missing, and either is refused.
      // With a Class alone it compares false with true and passes. An Erase that PolicyNamed does
      // not know is refused as well.
      if (window_class.empty() == application.empty() || !PolicyNamed(erase)) {
        throw file.Error(line +
                         ": a window needs a Class or an Application (one of them) and an Erase "
                         "of Backspace, ClusterBrowser, ShortListBrowser or ENPS");
      }
      preferences.compatibility.push_back({window_class, application, erase});
    }
  }
  return preferences;
}

std::string PreferencesFileBytes(const Preferences& preferences) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("Preferences");
  // "None" is written out because a file without the element would bring the default hot key back.
  // The pointer from c_str() lives until the end of the statement, and pugixml copies the text.
  root.append_child("HotKey").text() =
      preferences.hot_key ? HotKeyText(*preferences.hot_key).c_str() : "None";
  for (const YesNo& option : kYesNo)
    root.append_child(option.element).text() = preferences.*option.value ? "Yes" : "No";
  // Without the element each casual layout types the digits its language writes.
  if (preferences.digits)
    root.append_child("Digits").text() =
        *preferences.digits == Digits::Native ? "Native" : "Western";
  pugi::xml_node list = root.append_child("AlwaysOff");
  for (const std::u16string& name : preferences.always_off)
    list.append_child("Application").text() = Utf16ToUtf8(name).c_str();
  pugi::xml_node compatibility = root.append_child("Compatibility");
  for (const Preferences::Compatibility& row : preferences.compatibility) {
    pugi::xml_node window = compatibility.append_child("Window");
    // Only the attribute that has a value is written; the other reads back as empty, which the
    // reader's rule of exactly one depends on.
    if (!row.window_class.empty())
      window.append_attribute("Class") = Utf16ToUtf8(row.window_class).c_str();
    if (!row.application.empty())
      window.append_attribute("Application") = Utf16ToUtf8(row.application).c_str();
    window.append_attribute("Erase") = row.erase.c_str();
  }
  std::ostringstream out;
  // Saved to memory, not to the file, so that the finished bytes can replace the old file in one
  // step.
  document.save(out, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
  std::string text;
  // pugixml ends lines with a bare "\n"; each becomes "\r\n" here, as a string stream does no such
  // translation.
  for (char c : out.str()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

void WritePreferencesFile(Files& files, const std::filesystem::path& path,
                          const Preferences& preferences) {
  // Without the folder there is nowhere to put the file, so a failure here throws before any
  // replacement begins.
  if (!files.CreateDirectoryW(path.parent_path())) {
    throw std::runtime_error("Cannot create folder \"" +
                             Utf16ToUtf8(path.parent_path().u16string()) + "\". " +
                             files.LastErrorMessage());
  }
  ReplaceFileAtomically(files, path, PreferencesFileBytes(preferences));
}

namespace {

template <typename Value>
void MergeValue(const Value& base, const Value& mine, Value& merged) {
  if (mine != base) merged = mine;
}

template <typename Item>
void MergeList(const std::vector<Item>& base, const std::vector<Item>& mine,
               std::vector<Item>& merged) {
  const auto in = [](const std::vector<Item>& list, const Item& item) {
    return std::ranges::find(list, item) != list.end();
  };
  std::erase_if(merged, [&](const Item& item) { return in(base, item) && !in(mine, item); });
  for (const Item& item : mine) {
    if (!in(base, item) && !in(merged, item)) merged.push_back(item);
  }
}

}  // namespace

Preferences MergePreferences(const Preferences& base, const Preferences& mine,
                             const Preferences& theirs) {
  Preferences merged = theirs;
  MergeValue(base.hot_key, mine.hot_key, merged.hot_key);
  MergeValue(base.remember_per_application, mine.remember_per_application,
             merged.remember_per_application);
  MergeValue(base.off_in_full_screen, mine.off_in_full_screen, merged.off_in_full_screen);
  MergeValue(base.candidates, mine.candidates, merged.candidates);
  MergeValue(base.learn_words, mine.learn_words, merged.learn_words);
  MergeValue(base.digits, mine.digits, merged.digits);
  MergeList(base.always_off, mine.always_off, merged.always_off);
  MergeList(base.compatibility, mine.compatibility, merged.compatibility);
  return merged;
}

// Compares through SameNameNoCase, so letter case makes no difference; an empty list gives false.
bool IsAlwaysOff(const Preferences& preferences, std::u16string_view name) {
  return std::ranges::any_of(preferences.always_off, [name](const std::u16string& off) {
    return SameNameNoCase(off, name);
  });
}

}  // namespace kavolt
