#include "tests/support/IsolatedProcess.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

#include <optional>

int main(int argc, char** argv)
{
    qv::test::IsolatedProcess const isolation;
    testing::InitGoogleMock(&argc, argv);
    // The build lists the cases, without the leak suppressions that the offscreen platform needs.
    std::optional<QGuiApplication> application;
    if (!GTEST_FLAG_GET(list_tests)) {
        application.emplace(argc, argv);
    }
    return RUN_ALL_TESTS();
}
