// Runs a test under a locale whose decimal separator is a comma, as a German or French user
// would have it, to show that number text does not follow the process locale.
//
// An installed locale is used when there is one. Otherwise, when localedef is available, a
// de_DE.UTF-8 locale is compiled once into the test's temporary folder and found through
// LOCPATH. Active() is false when neither works; the test then skips.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <string>

namespace ordinaut::testing_support {

class ScopedDecimalCommaLocale {
  public:
    ScopedDecimalCommaLocale() {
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
            const std::string command = "mkdir -p '" + folder +
                                        "' && localedef -i de_DE -f UTF-8 '" + compiled +
                                        "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                return;
            }
        }
        setenv("LOCPATH", folder.c_str(), 1);
        TrySet("de_DE.UTF-8");
    }

    ~ScopedDecimalCommaLocale() {
        std::setlocale(LC_ALL, m_savedC.c_str());
        std::locale::global(m_savedCpp);
    }

    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;

    bool Active() const { return m_active; }

  private:
    bool TrySet(const char* name) {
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

    std::string m_savedC;
    std::locale m_savedCpp;
    bool m_active = false;
};

}  // namespace ordinaut::testing_support
