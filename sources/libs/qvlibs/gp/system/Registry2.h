#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QV::GP::Registry2 {

enum eMode : unsigned
{
    eModeRead = 0x01,
    eModeWrite = 0x02,
    eModeCreate = 0x04,
    eModeUser = 0x08,
    eModeAllUsers = 0x10,
};

/// A handle on one preference domain. It caches nothing, so it sees what other handles and processes write later.
/// Different handles may be used from different threads at once.
class tKey final
{
public:
    /// Both leave a closed handle.
    void createData();
    void disposeData();

    /// Closes what was open, then opens the domain in the scope that `mode` (bits of `eMode`) names. False when it does
    /// not exist and is not to be created, or when access is refused.
    bool open(std::string const& domain, unsigned mode);

    [[nodiscard]] bool valid() const;

    /// The open domain's name; empty for a closed handle.
    [[nodiscard]] std::string getPath() const;

    // False, with `value` untouched, when the value is absent or of another type. An integer of either sign that fits
    // 32 bits can be read by both integer forms.
    bool getValueString(std::string const& name, std::string& value) const;
    bool getValueUint32(std::string const& name, std::uint32_t& value) const;
    bool getValueSint32(std::string const& name, std::int32_t& value) const;

    // False unless the handle is open for writing and the value is stored afterwards.
    bool setValueString(std::string const& name, std::string const& value);
    bool setValueUint32(std::string const& name, std::uint32_t value);

private:
    struct tData;

    std::shared_ptr<tData> m_data;
};

} // namespace QV::GP::Registry2
