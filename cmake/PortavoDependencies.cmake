# Everything from outside. scripts/lib/packages.txt names the Debian packages that provide it.

# Qt5::Core, Qt5::Quick and so on
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Concurrent Gui Network Qml Quick QuickControls2 Test Widgets)
find_package(Qt5QuickCompiler REQUIRED)

find_package(Boost 1.74 REQUIRED COMPONENTS filesystem program_options system) # Boost::headers, ...
find_package(cpprestsdk REQUIRED) # cpprestsdk::cpprest
find_package(CURL REQUIRED) # CURL::libcurl
find_package(fmt REQUIRED) # fmt::fmt
find_package(GTest REQUIRED) # GTest::gmock
find_package(nlohmann_json REQUIRED) # nlohmann_json::nlohmann_json
find_package(OpenSSL 3 REQUIRED) # OpenSSL::Crypto, OpenSSL::SSL
find_package(PNG REQUIRED) # PNG::PNG
find_package(Protobuf REQUIRED) # protobuf::libprotobuf
find_package(pugixml REQUIRED) # pugixml::pugixml
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(SQLite3 REQUIRED) # SQLite::SQLite3
find_package(Threads REQUIRED) # Threads::Threads
find_package(XercesC REQUIRED) # XercesC::XercesC
find_package(ZLIB REQUIRED) # ZLIB::ZLIB

# PkgConfig::archive, PkgConfig::cpuid and so on
find_package(PkgConfig REQUIRED)
pkg_check_modules(archive REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(brotlidec REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(brotlienc REQUIRED IMPORTED_TARGET libbrotlienc)
pkg_check_modules(cpuid REQUIRED IMPORTED_TARGET libcpuid)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(minizip REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(plist REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(secret REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(zmq REQUIRED IMPORTED_TARGET libzmq)
