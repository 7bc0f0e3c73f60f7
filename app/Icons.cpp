#include "app/Icons.h"
#include "platform/Controls.h"
#include "platform/LazyIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace {
// An icon whose every picture is another icon's turned about its centre.
class TTurnedIconEngine : public QIconEngine {
public:
    TTurnedIconEngine(QIcon Icon, double Degrees) : FIcon(std::move(Icon)), FDegrees(Degrees) {}

    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        const qreal Scale = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap P = scaledPixmap(Rect.size(), Mode, State, Scale);
        const QSizeF Size = P.deviceIndependentSize();
        Painter->drawPixmap(QPointF(Rect.x() + (Rect.width() - Size.width()) / 2,
                                    Rect.y() + (Rect.height() - Size.height()) / 2),
                            P);
    }
    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        return TurnedPixmap(FIcon.pixmap(Size, 1.0, Mode, State), FDegrees);
    }
    QPixmap scaledPixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        return TurnedPixmap(FIcon.pixmap(Size, Scale, Mode, State), FDegrees);
    }
    QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        return FIcon.actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
        return FIcon.availableSizes(Mode, State);
    }
    bool isNull() override { return FIcon.isNull(); }
    QString key() const override { return QStringLiteral("TTurnedIconEngine"); }
    QIconEngine *clone() const override { return new TTurnedIconEngine(FIcon, FDegrees); }

private:
    QIcon FIcon;
    double FDegrees;
};
} // namespace

QIcon TurnedIcon(const QIcon &Icon, double Degrees) {
    if (Degrees == 0)
        return Icon;
    return QIcon(new TTurnedIconEngine(Icon, Degrees));
}

namespace {
// An icon of one picture file for each of Sizes, read when a picture is first asked for. A
// picture of one of the sizes is read anew each time and kept by nobody: the window system takes
// a copy of each picture of the window icon, and a notification area of the tray icon's. The
// files are read as the pictures their names say (ReadStoredPicture): QIcon::addFile would first
// have every image plugin loaded to ask whether it reads the format.
QIcon IconOfFiles(const QList<int> &Sizes, const std::function<QString(int Size)> &File) {
    QList<QSize> Squares;
    QList<std::pair<QString, QSize>> Files;
    for (int S : Sizes) {
        Squares << QSize(S, S);
        Files.append({File(S), QSize(S, S)});
    }
    return LazyIcon(
        Squares,
        [Files] {
            QIcon Icon;
            for (const auto &[Name, Size] : Files) {
                const QImage Picture = ReadStoredPicture(Name);
                if (Picture.size() == Size)
                    Icon.addPixmap(QPixmap::fromImage(Picture));
                else
                    Icon.addFile(Name, Size); // not the picture expected: as Qt reads it
            }
            return Icon;
        },
        [Files](const QSize &Asked) {
            for (const auto &[Name, Size] : Files)
                if (Size == Asked)
                    return QPixmap::fromImage(ReadStoredPicture(Name));
            return QPixmap();
        });
}
} // namespace

QIcon ProgramIcon() {
    // Stored uncompressed: the window's icon is read at start-up.
    return IconOfFiles(ProgramIconSizes,
                       [](int S) { return QStringLiteral(":/icon/lunaro-%1.bmp").arg(S); });
}

QIcon TrayPhaseIcon(int N) {
    const QString Number = QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0'));
    return IconOfFiles(
        QList<int>(std::begin(TrayIconSizes), std::end(TrayIconSizes)),
        [&Number](int S) { return QStringLiteral(":/tray%1/tray%2.png").arg(S).arg(Number); });
}
