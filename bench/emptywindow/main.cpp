#include <QGuiApplication>
#include <QQmlApplicationEngine>

// What any Qt Quick Controls program pays for a window of Portavo's size.
int main(int argc, char** argv)
{
    QGuiApplication const application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick.Controls 2.15; ApplicationWindow { width: 1220; height: 780; visible: true }");
    return QGuiApplication::exec();
}
