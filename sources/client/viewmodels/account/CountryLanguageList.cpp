/*
 * Fills the four lists in the order that ties codes to names by position: index 2 gives "ua" and
 * its country name, and, separately, "uk" and its language name. Insert or remove entries in both
 * lists of a pair at the same index.
 */
#include "client/viewmodels/account/CountryLanguageList.h"

#include <QCoreApplication>

namespace qv::cloud::client {

CountryLanguageList::CountryLanguageList()
    : countryCodes{"au", "de", "ua", "xx"}
    , countryNames{QCoreApplication::translate("CountryLanguageList", "Australia"),
                   QCoreApplication::translate("CountryLanguageList", "Germany"),
                   QCoreApplication::translate("CountryLanguageList", "Ukraine"),
                   QCoreApplication::translate("CountryLanguageList", "Invalid")}
    , languageCodes{"en", "de", "uk", "xx"}
    , languageNames{"English", "Deutsch", "Ukranian", "Invalid"}
{
}

} // namespace qv::cloud::client
