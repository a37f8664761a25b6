#include "client/common/settings/ApplicationSettings.h"

#include "client/common/Conversions.h"
#include "platform/PreferenceDomain.h"
#include "platform/files/Files.h"

#include <QDebug>
#include <QEvent>
#include <QFileDevice>
#include <QIODevice>

#include <map>
#include <mutex>
#include <utility>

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

/// QSettings hands the format its file, or the file that replaces it, which bears its name.
QString fileNameOf(QIODevice const& device)
{
    auto const* file = qobject_cast<QFileDevice const*>(&device);
    return file ? file->fileName() : QString();
}

platform::PreferenceDomain domainIn(QString const& file)
{
    return platform::PreferenceDomain::inFile(toBoostFilesystemPath(file));
}

/// What this process last read from each settings file or wrote to it, which is what its QSettings take the file to
/// hold. QSettings reads a file again only when its size or its time in milliseconds changed, so it can miss a change.
class KnownContents
{
public:
    static KnownContents& get()
    {
        static KnownContents known;
        return known;
    }

    void remember(QString const& file, platform::PropertyMap properties)
    {
        std::scoped_lock const lock(m_mutex);
        m_contents[file] = std::move(properties);
    }

    [[nodiscard]] platform::PropertyMap of(QString const& file) const
    {
        std::scoped_lock const lock(m_mutex);
        auto const known = m_contents.find(file);
        return known == m_contents.end() ? platform::PropertyMap() : known->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, platform::PropertyMap> m_contents;
};

/// What the settings change against what they took the file to hold, on top of what it holds now: a value that they
/// left as it was keeps what another writer made of it, and a key that another writer added stays.
platform::PropertyMap merged(platform::PropertyMap const& ours, platform::PropertyMap const& known,
                             platform::PropertyMap const& current)
{
    platform::PropertyMap result;
    for (auto const& [key, value] : ours) {
        auto const wasKnown = known.find(key);
        if (wasKnown == known.end() || wasKnown->second != value) {
            result.emplace(key, value);
        } else if (auto const now = current.find(key); now != current.end()) {
            result.emplace(key, now->second);
        }
    }
    for (auto const& [key, value] : current) {
        if (!ours.contains(key) && !known.contains(key)) {
            result.emplace(key, value);
        }
    }
    return result;
}

/// Why the settings that QSettings opened are not to be read: judged on the very descriptor that is read afterwards,
/// never on what the file's name leads to by then. Empty for a device that is no file.
std::string distrustOf(QIODevice const& device)
{
    auto const* file = qobject_cast<QFileDevice const*>(&device);
    return file ? domainIn(file->fileName()).distrust(file->handle()) : std::string();
}

} // namespace

namespace detail {

bool readPropertyList(QIODevice& device, QSettings::SettingsMap& settings)
{
    auto const name = fileNameOf(device);
    if (auto const distrust = distrustOf(device); !distrust.empty()) {
        qWarning() << "The settings in" << name << "are not read:" << distrust.c_str() << "- the defaults apply";
        return false;
    }
    if (device.size() > static_cast<qint64>(platform::maximumPropertyListSize)) {
        qWarning() << "The settings in" << name << "are not a preference file that can be read; the defaults apply";
        return false;
    }
    auto const properties = platform::parsePropertyList(device.readAll().toStdString());
    if (!properties) {
        qWarning() << "The settings in" << name << "cannot be read; the defaults apply";
        return false;
    }
    for (auto const& [key, value] : *properties) {
        settings.insert(QString::fromStdString(key), std::visit(ToVariant{}, value));
    }
    KnownContents::get().remember(name, *properties);
    return true;
}

} // namespace detail

namespace {

/// How many domain locks this thread holds. QSettings also writes on its own, from its destructor say, and must not
/// do so unlocked: it would drop what another writer stored since it read the file.
thread_local int t_heldLocks = 0;

/// A domain's lock, counted while it is held.
class HeldLock
{
public:
    explicit HeldLock(platform::FileDescriptor lock)
        : m_lock(std::move(lock))
    {
        t_heldLocks += m_lock ? 1 : 0;
    }

    HeldLock(HeldLock const&) = delete;
    HeldLock& operator=(HeldLock const&) = delete;
    ~HeldLock() { t_heldLocks -= m_lock ? 1 : 0; }

    explicit operator bool() const { return static_cast<bool>(m_lock); }

private:
    platform::FileDescriptor m_lock;
};

bool writePropertyList(QIODevice& device, QSettings::SettingsMap const& settings)
{
    if (t_heldLocks == 0) {
        qWarning() << "Left" << fileNameOf(device) << "unchanged: it was to be written without its domain's lock";
        return false;
    }
    platform::PropertyMap ours;
    for (auto entry = settings.begin(); entry != settings.end(); ++entry) {
        ours.emplace(entry.key().toStdString(), toProperty(entry.value()));
    }
    auto const name = fileNameOf(device);
    if (auto const distrust = name.isEmpty() ? std::string() : domainIn(name).distrust(); !distrust.empty()) {
        qWarning() << "Left" << name << "unchanged:" << distrust.c_str();
        return false;
    }
    auto const known = KnownContents::get().of(name);
    // Starting from the file's own text keeps what others stored there, even what the settings cannot hold. QSettings
    // writes even when it could not read the file, and would then drop all of it.
    auto const xml = name.isEmpty() ? std::nullopt : domainIn(name).updatedText([&](platform::PropertyMap& current) {
        current = merged(ours, known, current);
    });
    if (!xml) {
        qWarning() << "Left" << name
                   << "unchanged: it is no preference file that can be read, or cannot hold the settings";
        return false;
    }
    if (device.write(xml->data(), std::ssize(*xml)) != std::ssize(*xml)) {
        return false;
    }
    KnownContents::get().remember(name, std::move(ours));
    return true;
}

QSettings::Format propertyListFormat()
{
    static auto const format =
        QSettings::registerFormat(QStringLiteral("plist"), detail::readPropertyList, writePropertyList);
    return format;
}

/// QSettings reads the file again before it writes, so under the domain's lock it drops nobody's keys.
/// QSettings takes a QLockFile of its own beside the file while it writes.
HeldLock lockDomainOf(QSettings const& settings)
{
    auto lock = domainIn(settings.fileName()).lock();
    if (!lock) {
        qWarning() << "The settings in" << settings.fileName() << "are not stored: their domain cannot be locked";
    } else {
        auto const qtLock = settings.fileName() + QStringLiteral(".lock");
        if (platform::removeWhatIsNoLock(toBoostFilesystemPath(qtLock))) {
            qWarning() << "Removed" << qtLock << "in a lock's place: it is no lock that Portavo made";
        }
    }
    return HeldLock(std::move(lock));
}

} // namespace

namespace detail {

SettingsStandIn::SettingsStandIn()
{
    // QSettings opens its file as it is constructed, and would wait there for good for a pipe's writer.
    auto const distrust = domain().distrust();
    if (distrust.empty()) {
        return;
    }
    qWarning() << "The settings in" << toQString(domain().file())
               << "are not read, and left unchanged:" << distrust.c_str() << "- the defaults apply";
    m_folder = std::make_unique<QTemporaryDir>();
}

QString SettingsStandIn::settingsFile() const
{
    if (!m_folder) {
        return toQString(domain().file());
    }
    return m_folder->filePath(QStringLiteral("com.velmora.Portavo.plist"));
}

} // namespace detail

ApplicationSettings::ApplicationSettings()
    : QSettings(settingsFile(), propertyListFormat())
{
}

ApplicationSettings::~ApplicationSettings()
{
    syncSettings(*this);
}

bool ApplicationSettings::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest) {
        return QSettings::event(event);
    }

    auto const lock = lockDomainOf(*this);
    return lock && QSettings::event(event);
}

void syncSettings(QSettings& settings)
{
    if (auto const lock = lockDomainOf(settings)) {
        settings.sync();
    }
}

} // namespace qv::cloud::client
