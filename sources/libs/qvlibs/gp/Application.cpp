#include "libs/qvlibs/gp/Application.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"

#include <string_view>

namespace QV::GP {

char Application::s_pAppName[kMaxNameLength + 1] = "Velmora";

void init()
{
    SystemInfo::init();
}

void deInit()
{
    SystemInfo::s_uMajorVersion = 0;
    SystemInfo::s_uMinorVersion = 0;
}

void Application::setName(char const* name)
{
    s_pAppName[std::string_view(name).copy(s_pAppName, kMaxNameLength)] = '\0';
}

} // namespace QV::GP
