// The end-to-end desktop tests need no display of their own: the program they start has one.
// Started with LUNARO_TEST_SILENT_WATCHER set to a bus address, the executable is instead a panel
// that hangs: it takes the StatusNotifierWatcher's name on that bus and stops, answering nothing.
#include <QCoreApplication>
#include <QDBusConnection>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (const QByteArray Bus = qgetenv("LUNARO_TEST_SILENT_WATCHER"); !Bus.isEmpty()) {
        QCoreApplication App(argc, argv);
        QDBusConnection Connection =
            QDBusConnection::connectToBus(QString::fromLocal8Bit(Bus), QStringLiteral("silent"));
        if (!Connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))
            return 1;
        std::puts("watching");
        std::fflush(stdout);
        std::raise(SIGSTOP);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
