#include "calibration/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ordinaut::testing_support {

ScopedDecimalCommaLocale::ScopedDecimalCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_savedC = current != nullptr ? current : "C";
    m_savedCpp = std::locale::global(std::locale::classic());
    std::locale::global(m_savedCpp);

    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (TrySet(name)) {
            return;
        }
    }
    // The C library remembers a failed look-up for a locale folder, so the locale is
    // compiled (once per machine) before LOCPATH first points there.
    const std::string folder = ::testing::TempDir() + "ordinaut-locales";
    const std::string compiled = folder + "/de_DE.UTF-8";
    if (!std::filesystem::exists(compiled + "/LC_NUMERIC")) {
        const std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" +
                                    compiled + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return;
        }
    }
    setenv("LOCPATH", folder.c_str(), 1);
    TrySet("de_DE.UTF-8");
}

ScopedDecimalCommaLocale::~ScopedDecimalCommaLocale() {
    std::setlocale(LC_ALL, m_savedC.c_str());
    std::locale::global(m_savedCpp);
}

bool ScopedDecimalCommaLocale::TrySet(const char* name) {
    if (std::setlocale(LC_ALL, name) == nullptr) {
        return false;
    }
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_ALL, m_savedC.c_str());
        return false;
    }
    try {
        std::locale::global(std::locale(name));
    } catch (const std::exception&) {
        // The C library's locale alone is what number conversions would follow.
    }
    m_active = true;
    return true;
}

}  // namespace ordinaut::testing_support

// The C library keeps the parsed LOCPATH of a locale look-up for good; under the leak checker
// of sanitizer builds that shows up as a leak of the library's, not of the program's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORDINAUT_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORDINAUT_LEAK_CHECKED 1
#endif
#if defined(ORDINAUT_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
#endif
