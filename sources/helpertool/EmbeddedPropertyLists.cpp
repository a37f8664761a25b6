#include "platform/service/Blessing.h"

// clang-format off
QV_EMBED_SERVICE_PROPERTY_LISTS(
R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>CFBundleIdentifier</key>
    <string>com.velmora.Portavo.Helper2</string>
    <key>CFBundleInfoDictionaryVersion</key>
    <string>6.0</string>
    <key>CFBundleName</key>
    <string>Portavo Helper</string>
    <key>CFBundleVersion</key>
    <string>0.1.8</string>
    <key>SMAuthorizedClients</key>
    <array>
        <string>anchor trusted and certificate leaf[subject.CN] = "Developer ID Application: )"
            PORTAVO_SIGNING_NAME " (" PORTAVO_TEAM_IDENTIFIER R"x()"</string>
    </array>
</dict>
</plist>
)x",
R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>Label</key>
    <string>com.velmora.Portavo.Helper2</string>
    <key>MachServices</key>
    <dict>
        <key>com.velmora.Portavo.Helper2</key>
        <true/>
    </dict>
</dict>
</plist>
)");
// clang-format on
