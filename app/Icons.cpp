#include "app/Icons.h"
#include "platform/Controls.h"

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QString>
#include <memory>
#include <utility>

namespace {
// An icon made of picture files that decodes them only when a picture is first asked for: the
// program holds 29 icons of several sizes, of which one is on screen at a time. Until then it
// answers the sizes it holds from its list; afterwards everything goes to an ordinary icon of the
// same files, so the choice and scaling of pictures are Qt's own.
class TDeferredIconEngine : public QIconEngine {
public:
    using TFiles = QList<std::pair<QString, QSize>>;

    explicit TDeferredIconEngine(TFiles Files) : FFiles(std::move(Files)) {}

    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        Loaded().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        return Loaded().pixmap(Size, 1.0, Mode, State);
    }
    QPixmap scaledPixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        return Loaded().pixmap(Size, Scale, Mode, State);
    }
    QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        return Loaded().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
        if (FIcon)
            return FIcon->availableSizes(Mode, State);
        QList<QSize> Sizes;
        if (Mode == QIcon::Normal && State == QIcon::Off)
            for (const auto &File : FFiles)
                Sizes << File.second;
        return Sizes;
    }
    void addFile(const QString &FileName, const QSize &Size, QIcon::Mode Mode,
                 QIcon::State State) override {
        Loaded().addFile(FileName, Size, Mode, State);
    }
    void addPixmap(const QPixmap &Pixmap, QIcon::Mode Mode, QIcon::State State) override {
        Loaded().addPixmap(Pixmap, Mode, State);
    }
    bool isNull() override { return FIcon ? FIcon->isNull() : FFiles.isEmpty(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine *clone() const override { return new TDeferredIconEngine(*this); }

private:
    TDeferredIconEngine(const TDeferredIconEngine &Other)
        : QIconEngine(Other), FFiles(Other.FFiles),
          FIcon(Other.FIcon ? std::make_unique<QIcon>(*Other.FIcon) : nullptr) {}

    QIcon &Loaded() {
        if (!FIcon) {
            FIcon = std::make_unique<QIcon>();
            for (const auto &File : FFiles)
                FIcon->addFile(File.first, File.second);
        }
        return *FIcon;
    }

    TFiles FFiles;
    std::unique_ptr<QIcon> FIcon;
};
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

QIcon ProgramIcon() {
    TDeferredIconEngine::TFiles Files;
    for (int Size : {16, 32, 48, 64, 128, 256})
        Files.append({QStringLiteral(":/icon/lunaro-%1.png").arg(Size), QSize(Size, Size)});
    return QIcon(new TDeferredIconEngine(std::move(Files)));
}

QIcon TrayPhaseIcon(int N) {
    const QString Number = QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0'));
    TDeferredIconEngine::TFiles Files;
    for (int Size : TrayIconSizes)
        Files.append(
            {QStringLiteral(":/tray%1/tray%2.png").arg(Size).arg(Number), QSize(Size, Size)});
    return QIcon(new TDeferredIconEngine(std::move(Files)));
}
