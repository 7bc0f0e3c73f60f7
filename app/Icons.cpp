#include "app/Icons.h"

#include <QString>

QIcon ProgramIcon() {
    QIcon Icon;
    for (int Size : {16, 32, 48, 64, 128, 256})
        Icon.addFile(QStringLiteral(":/icon/lunaro-%1.png").arg(Size), QSize(Size, Size));
    return Icon;
}

QIcon TrayPhaseIcon(int N) {
    const QString Number = QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0'));
    QIcon Icon;
    Icon.addFile(QStringLiteral(":/tray16/tray%1.png").arg(Number), QSize(16, 16));
    Icon.addFile(QStringLiteral(":/tray32/tray%1.png").arg(Number), QSize(32, 32));
    return Icon;
}
