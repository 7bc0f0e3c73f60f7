/*
 * Builds a QIcon around an engine that puts off making the real icon. Until then the engine
 * answers questions about sizes and emptiness from the given list, and can hand out single
 * pictures from Picture. Whatever it cannot answer that way goes through Made(), which makes the
 * icon once and keeps it; from then on the made icon answers.
 */
#include "platform/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <utility>

namespace {
class TLazyIconEngine : public QIconEngine {
public:
    TLazyIconEngine(QList<QSize> Sizes, std::function<QIcon()> Make,
                    std::function<QPixmap(const QSize &)> Picture)
        : FSizes(std::move(Sizes)), FMake(std::move(Make)), FPicture(std::move(Picture)) {}

    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        Made().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        return scaledPixmap(Size, Mode, State, 1.0);
    }
    QPixmap scaledPixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        // Picture is asked only while no icon is made and only for the plain case; a scale of 2.0
        // or the disabled mode makes the icon. A null picture falls through to it as well.
        if (FPicture && !FIcon && Mode == QIcon::Normal && State == QIcon::Off && Scale == 1.0)
            if (QPixmap Given = FPicture(Size); !Given.isNull())
                return Given;
        return Made().pixmap(Size, Scale, Mode, State);
    }
    QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override {
        // A listed size is confirmed without making the icon. With sizes 16 and 32, asking for 20
        // makes it.
        if (FPicture && !FIcon && Mode == QIcon::Normal && State == QIcon::Off &&
            FSizes.contains(Size))
            return Size;
        return Made().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
        if (FIcon)
            return FIcon->availableSizes(Mode, State);
        return Mode == QIcon::Normal && State == QIcon::Off ? FSizes : QList<QSize>();
    }
    void addFile(const QString &FileName, const QSize &Size, QIcon::Mode Mode,
                 QIcon::State State) override {
        Made().addFile(FileName, Size, Mode, State);
    }
    void addPixmap(const QPixmap &Pixmap, QIcon::Mode Mode, QIcon::State State) override {
        Made().addPixmap(Pixmap, Mode, State);
    }
    // An empty size list makes the unmade icon null, whatever Make would return.
    bool isNull() override { return FIcon ? FIcon->isNull() : FSizes.isEmpty(); }
    QString key() const override { return QStringLiteral("TLazyIconEngine"); }
    QIconEngine *clone() const override { return new TLazyIconEngine(*this); }

private:
    // Written out because unique_ptr cannot be copied. A copy of an unmade engine stays unmade and
    // calls Make itself later, so Make may run once per copy.
    TLazyIconEngine(const TLazyIconEngine &Other)
        : QIconEngine(Other), FSizes(Other.FSizes), FMake(Other.FMake), FPicture(Other.FPicture),
          FIcon(Other.FIcon ? std::make_unique<QIcon>(*Other.FIcon) : nullptr) {}

    QIcon &Made() {
        // With an empty Make a null icon is stored, so the attempt is not repeated.
        if (!FIcon)
            FIcon = std::make_unique<QIcon>(FMake ? FMake() : QIcon());
        return *FIcon;
    }

    QList<QSize> FSizes;
    std::function<QIcon()> FMake;
    std::function<QPixmap(const QSize &)> FPicture;
    std::unique_ptr<QIcon> FIcon;
};
} // namespace

QIcon LazyIcon(QList<QSize> Sizes, std::function<QIcon()> Make) {
    return LazyIcon(std::move(Sizes), std::move(Make), {});
}

QIcon LazyIcon(QList<QSize> Sizes, std::function<QIcon()> Make,
               std::function<QPixmap(const QSize &)> Picture) {
    // The QIcon takes ownership of the engine.
    return QIcon(new TLazyIconEngine(std::move(Sizes), std::move(Make), std::move(Picture)));
}
