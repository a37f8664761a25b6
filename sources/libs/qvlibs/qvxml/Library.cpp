#include "libs/qvlibs/qvxml/Library.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <mutex>

namespace QV::XML {
namespace {

/// Xerces-C counts its users, but not under a lock.
std::mutex g_runtimeMutex;

} // namespace

void init()
{
    std::scoped_lock const lock(g_runtimeMutex);
    xercesc::XMLPlatformUtils::Initialize();
}

void deInit()
{
    std::scoped_lock const lock(g_runtimeMutex);
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace QV::XML
