#pragma once

#include <QStringList>

namespace qv::cloud::client {

/// The countries and languages that an account can have. Each list of names runs parallel to its list of codes.
struct CountryLanguageList
{
    /// Translates the names of the countries into the language that is installed now.
    CountryLanguageList();

    QStringList const countryCodes;
    QStringList const countryNames;
    QStringList const languageCodes;
    QStringList const languageNames;
};

} // namespace qv::cloud::client
