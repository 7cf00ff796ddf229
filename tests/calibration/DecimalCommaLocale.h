// Runs a test under a locale whose decimal separator is a comma, as a German or French user
// would have it, to show that number text does not follow the process locale.
//
// An installed locale is used when there is one. Otherwise, when localedef is available, a
// de_DE.UTF-8 locale is compiled once into the test's temporary folder and found through
// LOCPATH. Active() is false when neither works; the test then skips.
#pragma once

#include <locale>
#include <string>

namespace ordinaut::testing_support {

class ScopedDecimalCommaLocale {
  public:
    ScopedDecimalCommaLocale();
    ~ScopedDecimalCommaLocale();

    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;

    bool Active() const { return m_active; }

  private:
    bool TrySet(const char* name);

    std::string m_savedC;
    std::locale m_savedCpp;
    bool m_active = false;
};

}  // namespace ordinaut::testing_support
