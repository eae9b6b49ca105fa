// A decimal-comma numeric locale for the lifetime of the object, as a desktop
// toolkit or a library may set one, and "C" again afterwards. The locale data
// come with the package list (locales-all).
#pragma once

#include <clocale>
#include <cstdio>
#include <string>

namespace eqtest {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : m_active(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {}
  ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // True when the locale is set and printf writes 12.5 as "12,5".
  bool active() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 12.5);
    return m_active && std::string(text) == "12,5";
  }

 private:
  bool m_active;
};

}  // namespace eqtest
