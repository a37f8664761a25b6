#include "tests/support/IsolatedProcess.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qv::test::IsolatedProcess const isolation;
    testing::InitGoogleMock(&argc, argv);
    QGuiApplication const application(argc, argv);
    return RUN_ALL_TESTS();
}
