#include "client/common/settings/ApplicationSettings.h"

#include "client/common/Conversions.h"
#include "platform/PreferenceDomain.h"

#include <QEvent>
#include <QIODevice>

namespace qv::cloud::client {
namespace {

platform::PreferenceDomain domain()
{
    return {"com.velmora.Portavo", platform::PreferenceScope::User};
}

struct ToVariant
{
    QVariant operator()(bool value) const { return value; }
    QVariant operator()(std::int64_t value) const { return static_cast<qlonglong>(value); }
    QVariant operator()(std::string const& text) const { return QString::fromStdString(text); }

    QVariant operator()(platform::Data const& data) const
    {
        return QByteArray(reinterpret_cast<char const*>(data.data()), static_cast<int>(data.size()));
    }

    QVariant operator()(platform::StringList const& texts) const
    {
        QStringList list;
        std::ranges::transform(texts, std::back_inserter(list), QString::fromStdString);
        return list;
    }
};

platform::PropertyValue toProperty(QVariant const& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return std::int64_t{value.toLongLong()};
    case QMetaType::QByteArray: {
        auto const bytes = value.toByteArray();
        return platform::Data(bytes.begin(), bytes.end());
    }
    case QMetaType::QStringList: {
        platform::StringList texts;
        std::ranges::transform(value.toStringList(), std::back_inserter(texts), &QString::toStdString);
        return texts;
    }
    case QMetaType::QUrl:
        return value.toUrl().toEncoded().toStdString();
    default:
        // One NUL would make the whole file unwritable.
        return value.toString().remove(QChar::Null).toStdString();
    }
}

/// A damaged file reads as empty, so that the defaults apply and the next change replaces it.
bool readPropertyList(QIODevice& device, QSettings::SettingsMap& settings)
{
    auto const properties = platform::parsePropertyList(device.readAll().toStdString());
    for (auto const& [key, value] : properties.value_or(platform::PropertyMap{})) {
        settings.insert(QString::fromStdString(key), std::visit(ToVariant{}, value));
    }
    return true;
}

bool writePropertyList(QIODevice& device, QSettings::SettingsMap const& settings)
{
    platform::PropertyMap properties;
    for (auto entry = settings.begin(); entry != settings.end(); ++entry) {
        properties.emplace(entry.key().toStdString(), toProperty(entry.value()));
    }
    auto const xml = platform::toPropertyList(properties);
    return xml && device.write(xml->data(), std::ssize(*xml)) == std::ssize(*xml);
}

QSettings::Format propertyListFormat()
{
    static auto const format = QSettings::registerFormat(QStringLiteral("plist"), readPropertyList, writePropertyList);
    return format;
}

/// QSettings reads the file again before it writes, so under the domain's lock it drops nobody's keys.
platform::FileDescriptor lockDomainOf(QSettings const& settings)
{
    return platform::PreferenceDomain::inFile(toBoostFilesystemPath(settings.fileName())).lock();
}

} // namespace

ApplicationSettings::ApplicationSettings()
    : QSettings(toQString(domain().file()), propertyListFormat())
{
}

ApplicationSettings::~ApplicationSettings()
{
    auto const lock = lockDomainOf(*this);
    sync();
}

bool ApplicationSettings::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest) {
        return QSettings::event(event);
    }

    auto const lock = lockDomainOf(*this);
    return QSettings::event(event);
}

} // namespace qv::cloud::client
