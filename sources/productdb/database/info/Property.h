#pragma once

#include "productdb/database/conditions/TargetInfo.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QV::XML {
class OutArchive;
}

namespace QV::FY3 {

/// A value of a product that differs by target, version or system: definitions with their conditions, in file order.
/// Exists for `std::string` and `unsigned int`.
template <typename T>
class Property
{
public:
    struct tDefinition
    {
        TargetInfo condition;
        T value;
    };

    /// `name` is the element name of the definitions.
    explicit Property(std::string name)
        : m_name(std::move(name))
    {
    }

    Property(Property const&) = default;
    Property& operator=(Property const&) = default;
    virtual ~Property() = default;

    /// A number is decimal, or hexadecimal after "0x". False, with `value` untouched, for a text that is none.
    static bool translateProperty(std::string_view text, T& value);

    /// The most specific definition that applies, and of equally specific ones the last.
    [[nodiscard]] T getValue(PA::eTarget target, qv::commons::VersionNumber const& version, T const& fallback) const;

    /// The default condition for an index past the end.
    [[nodiscard]] TargetInfo const& getTargetInfo(std::size_t index) const;

    [[nodiscard]] std::vector<tDefinition> const& getDefinitions() const { return m_definitions; }
    void addPropertyDefinition(TargetInfo const& condition, T const& value);

    /// Adds the definitions among the children of `parent`.
    virtual void operator<<(pugi::xml_node const& parent);
    void operator>>(QV::XML::OutArchive& archive) const;

protected:
    [[nodiscard]] tDefinition const* findDefinition(PA::eTarget target,
                                                    qv::commons::VersionNumber const& version) const;

private:
    std::string m_name;
    std::vector<tDefinition> m_definitions;
};

/// A property that depends on the system alone, and so is resolved once, when it is read.
template <typename T>
class PlatformProperty final : public Property<T>
{
public:
    PlatformProperty(char const* name, T fallback)
        : Property<T>(name)
        , m_value(std::move(fallback))
    {
    }

    [[nodiscard]] bool isResolved() const { return m_resolved; }
    [[nodiscard]] T const& getResolvedValue() const { return m_value; }

    void setResolvedValue(T const& value)
    {
        m_value = value;
        m_resolved = true;
    }

    void operator<<(pugi::xml_node const& parent) override
    {
        Property<T>::operator<<(parent);
        if (auto const* definition = this->findDefinition(PA::eTargetStandalone, {})) {
            setResolvedValue(definition->value);
        }
    }

private:
    bool m_resolved = false;
    T m_value;
};

extern template class Property<std::string>;
extern template class Property<unsigned int>;

} // namespace QV::FY3
