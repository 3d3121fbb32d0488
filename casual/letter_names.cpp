#include "casual/letter_names.h"

#include <utility>
#include <vector>

namespace kavolt::casual {
namespace {

// A to Z, space-separated, as each language's Wikipedia text writes them where it writes
// initials ("എം.", "ஜே."); where it writes a name two ways the commoner stands (Gujarati's
// આઇ, Malayalam's ഓ). Odia's have no text to count in: they are the names as Odia writes
// English words, virama and all.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"bn", "এ বি সি ডি ই এফ জি এইচ আই জে কে এল এম এন ও পি কিউ আর এস টি ইউ ভি ডব্লিউ এক্স ওয়াই জেড"},
    {"gu", "એ બી સી ડી ઈ એફ જી એચ આઇ જે કે એલ એમ એન ઓ પી ક્યૂ આર એસ ટી યુ વી ડબલ્યુ એક્સ વાય ઝેડ"},
    {"hi", "ए बी सी डी ई एफ जी एच आई जे के एल एम एन ओ पी क्यू आर एस टी यू वी डब्ल्यू एक्स वाई ज़ेड"},
    {"kn", "ಎ ಬಿ ಸಿ ಡಿ ಇ ಎಫ್ ಜಿ ಎಚ್ ಐ ಜೆ ಕೆ ಎಲ್ ಎಂ ಎನ್ ಓ ಪಿ ಕ್ಯೂ ಆರ್ ಎಸ್ ಟಿ ಯು ವಿ ಡಬ್ಲ್ಯೂ ಎಕ್ಸ್ ವೈ ಜೆಡ್"},
    {"ml", "എ ബി സി ഡി ഇ എഫ് ജി എച്ച് ഐ ജെ കെ എൽ എം എൻ ഓ പി ക്യു ആർ എസ് ടി യു വി ഡബ്ല്യു എക്സ് വൈ സെഡ്"},
    {"mr", "ए बी सी डी ई एफ जी एच आय जे के एल एम एन ओ पी क्यू आर एस टी यू व्ही डब्ल्यू एक्स वाय झेड"},
    {"or", "ଏ ବି ସି ଡି ଇ ଏଫ୍ ଜି ଏଚ୍ ଆଇ ଜେ କେ ଏଲ୍ ଏମ୍ ଏନ୍ ଓ ପି କ୍ୟୁ ଆର୍ ଏସ୍ ଟି ୟୁ ଭି ଡବ୍ଲ୍ୟୁ ଏକ୍ସ ୱାଇ ଜେଡ୍"},
    {"pa", "ਏ ਬੀ ਸੀ ਡੀ ਈ ਐਫ ਜੀ ਐਚ ਆਈ ਜੇ ਕੇ ਐਲ ਐਮ ਐਨ ਓ ਪੀ ਕਿਊ ਆਰ ਐਸ ਟੀ ਯੂ ਵੀ ਡਬਲਿਊ ਐਕਸ ਵਾਈ ਜ਼ੈੱਡ"},
    {"ta", "ஏ பி சி டி இ எஃப் ஜி எச் ஐ ஜே கே எல் எம் என் ஓ பி க்யூ ஆர் எஸ் டி யூ வி டபிள்யூ எக்ஸ் ஒய் இசட்"},
    {"te", "ఎ బి సి డి ఇ ఎఫ్ జి హెచ్ ఐ జె కె ఎల్ ఎం ఎన్ ఓ పి క్యూ ఆర్ ఎస్ టి యు వి డబ్ల్యూ ఎక్స్ వై జెడ్"},
};

}  // namespace

LetterNames::LetterNames(std::string_view names_a_to_z) {
  for (std::string_view& name : names_) {
    const std::size_t space = names_a_to_z.find(' ');
    name = names_a_to_z.substr(0, space);
    names_a_to_z.remove_prefix(space == std::string_view::npos ? names_a_to_z.size() : space + 1);
  }
}

const LetterNames* LetterNames::Of(std::string_view language) {
  static const std::vector<std::pair<std::string_view, LetterNames>> all = [] {
    std::vector<std::pair<std::string_view, LetterNames>> made;
    for (const auto& [code, names] : kNames)
      made.emplace_back(code, LetterNames(names));
    return made;
  }();
  for (const auto& [code, names] : all)
    if (code == language) return &names;
  return nullptr;
}

std::string LetterNames::Read(std::string_view typed) const {
  if (typed.empty() || typed.size() > kMaxLetters) return {};
  std::string read;
  for (const char c : typed) {
    if (c < 'A' || c > 'Z') return {};
    read += names_[static_cast<std::size_t>(c - 'A')];
  }
  return read;
}

}  // namespace kavolt::casual
