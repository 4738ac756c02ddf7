// Switches the process to a locale whose decimal point is a comma, so that
// tests can show that texts for devices do not depend on it.
#ifndef IOXML_LOCALE_H
#define IOXML_LOCALE_H

#include <string>

namespace sdktest {

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    bool Active() const { return Active_; }

private:
    bool Active_ = false;
    std::string Old;
    std::string Dir;
};

} // namespace sdktest

#endif
