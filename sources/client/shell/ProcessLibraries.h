#pragma once

namespace qv::cloud::client {

/// Keeps the process-wide libraries running: the base library, the XML parser, the product library, and the platform
/// layer's road to the main thread. Made once, on the main thread, after Qt's application object.
class ProcessLibraries final
{
public:
    /// @throws std::runtime_error when the product library does not start.
    ProcessLibraries();
    ~ProcessLibraries();

    ProcessLibraries(ProcessLibraries const&) = delete;
    ProcessLibraries& operator=(ProcessLibraries const&) = delete;

    /// Keeps the XML parser running from now on. Nothing reads XML before the first frame, and starting the parser
    /// costs the start a few milliseconds; until then each document starts and stops it for itself. Main thread only.
    void startXmlParser();

private:
    bool m_xmlParserStarted = false;
};

} // namespace qv::cloud::client
