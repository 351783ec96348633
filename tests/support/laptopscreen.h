#pragma once
// A test run on a usual laptop's screen of 1366 x 768 pixels: called in main() before
// the application is made, it gives the offscreen platform (the tests' platform) a
// screen of that size in place of its default one. Other platforms keep their screens.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

inline void UseLaptopScreen(const QString& folder)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform != "offscreen")
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("laptopscreen.json"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write("{ \"screens\": [ { \"name\": \"Laptop\", \"x\": 0, \"y\": 0, \"width\": 1366,"
            " \"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
}

// The main() of a test that runs on the laptop's screen, in place of QTEST_MAIN.
#define LAPTOP_SCREEN_TEST_MAIN(TestObject) \
    int main(int argc, char** argv) \
    { \
        QTemporaryDir screen; \
        UseLaptopScreen(screen.path()); \
        QApplication app(argc, argv); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
