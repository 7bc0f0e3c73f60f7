// Checks the pictures compiled into the program's resources: their sizes, the marker's pixels, the
// lit side of the phase pictures and icons, the legibility of the tray icons, and known pixels of
// the world map.
#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

QImage load(const QString &name) {
    QImage img(name);
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32);
}

QString number2(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
QString moonName(int n) {
    return QStringLiteral(":/moon/moon%1.png").arg(number2(n));
}
QString trayName(int size, int n) {
    return QStringLiteral(":/tray%1/tray%2.png").arg(size).arg(number2(n));
}

const int IconSizes[] = {16, 32, 48, 64, 128, 256};
const int TraySizes[] = {16, 22, 24, 32, 48};

struct Expected {
    QString name;
    QSize size;
};

std::vector<Expected> expectedPictures() {
    std::vector<Expected> all;
    for (int n = 1; n <= 28; ++n) {
        all.push_back({moonName(n), {300, 300}});
        for (int size : TraySizes)
            all.push_back({trayName(size, n), {size, size}});
    }
    for (int s : IconSizes)
        all.push_back({QStringLiteral(":/icon/lunaro-%1.png").arg(s), {s, s}});
    all.push_back({":/background.jpg", {632, 446}});
    all.push_back({":/worldmap.png", {360, 180}});
    all.push_back({":/prick.png", {5, 5}});
    for (const char *s : {"newimg", "firstimg", "fullimg", "lastimg"})
        all.push_back({QStringLiteral(":/symbols/%1.png").arg(QLatin1String(s)), {30, 30}});
    all.push_back({":/sun.png", {70, 70}});
    all.push_back({":/latitude.png", {12, 47}});
    all.push_back({":/longitude.png", {12, 55}});
    return all;
}

TEST(AssetResources, EveryPictureLoadsWithItsSize) {
    for (const Expected &e : expectedPictures()) {
        SCOPED_TRACE(e.name.toStdString());
        const QImage img(e.name);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), e.size);
    }
}

TEST(AssetResources, HoldNoOtherPictures) {
    QSet<QString> expected;
    for (const Expected &e : expectedPictures())
        expected.insert(e.name);
    QSet<QString> found;
    QDirIterator it(":/", {"*.png", "*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        if (!name.startsWith(":/qt-project.org/"))
            found.insert(name);
    }
    EXPECT_EQ(found, expected);
}

TEST(Marker, BlackRingYellowFillWhiteCentreTransparentCorners) {
    const QImage img = load(":/prick.png");
    ASSERT_EQ(img.size(), QSize(5, 5));
    const char *rows[5] = {".kkk.", "kyyyk", "kywyk", "kyyyk", ".kkk."};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const QRgb p = img.pixel(x, y);
            switch (rows[y][x]) {
            case '.':
                EXPECT_EQ(qAlpha(p), 0);
                break;
            case 'k':
                EXPECT_EQ(p, qRgba(0, 0, 0, 255));
                break;
            case 'y':
                EXPECT_EQ(p, qRgba(255, 255, 0, 255));
                break;
            case 'w':
                EXPECT_EQ(p, qRgba(255, 255, 255, 255));
                break;
            }
        }
    }
}

// Grey level of a pixel as seen over black.
double grey(QRgb p) {
    return qRed(p) * qAlpha(p) / 255.0;
}

double maxGrey(const QImage &img) {
    double m = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            m = std::max(m, grey(img.pixel(x, y)));
    return m;
}

// The light on a phase picture relative to the full-moon picture of the same size, which removes
// the surface's own light and dark areas: the pixel's linear brightness divided by full moon's.
struct Light {
    double balance; // (right - left) / (right + left), +1 all on the right, -1 all on the left
    int litPixels;  // pixels lit at least a tenth as much as at full moon
};

Light light(const QImage &img, const QImage &full) {
    double left = 0, right = 0;
    int nLeft = 0, nRight = 0, lit = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double f = grey(full.pixel(x, y));
            if (f <= 30)
                continue;
            const double r = std::pow(grey(img.pixel(x, y)) / f, 2.2);
            lit += r > 0.1;
            if (x < img.width() / 2) {
                left += r;
                ++nLeft;
            } else {
                right += r;
                ++nRight;
            }
        }
    }
    left /= nLeft;
    right /= nRight;
    return {left + right > 0 ? (right - left) / (right + left) : 0.0, lit};
}

enum class Lit { Dark, Right, Both, Left };

struct Phase {
    int number;
    Lit lit;
};

// The pictures in the order of the lunation: new moon, waxing (lit on the right), full moon,
// waning (lit on the left).
const Phase Lunation[] = {
    {24, Lit::Dark}, {25, Lit::Right}, {1, Lit::Right},  {2, Lit::Right},  {3, Lit::Right},
    {4, Lit::Right}, {5, Lit::Right},  {6, Lit::Right},  {7, Lit::Right},  {8, Lit::Right},
    {9, Lit::Right}, {10, Lit::Right}, {11, Lit::Right}, {12, Lit::Right}, {13, Lit::Both},
    {14, Lit::Left}, {15, Lit::Left},  {16, Lit::Left},  {17, Lit::Left},  {18, Lit::Left},
    {19, Lit::Left}, {27, Lit::Left},  {20, Lit::Left},  {21, Lit::Left},  {22, Lit::Left},
    {23, Lit::Left}, {26, Lit::Left},  {28, Lit::Left},
};

bool darkIcon(int number) {
    return number == 1 || number == 24 || number == 25 || number == 28;
}

void expectLit(const QImage &img, const QImage &full, Lit lit) {
    const Light l = light(img, full);
    switch (lit) {
    case Lit::Dark:
        EXPECT_EQ(l.litPixels, 0);
        EXPECT_LT(maxGrey(img), 48);
        break;
    case Lit::Right:
        EXPECT_GT(l.balance, 0.15);
        break;
    case Lit::Left:
        EXPECT_LT(l.balance, -0.15);
        break;
    case Lit::Both:
        EXPECT_NEAR(l.balance, 0.0, 0.01);
        EXPECT_GT(l.litPixels, 0.6 * img.width() * img.height());
        break;
    }
}

TEST(PhasePictures, LitOnTheRightWhileWaxingAndOnTheLeftWhileWaning) {
    const QImage full = load(moonName(13));
    for (const Phase &p : Lunation) {
        SCOPED_TRACE(moonName(p.number).toStdString());
        expectLit(load(moonName(p.number)), full, p.lit);
    }
}

TEST(PhasePictures, LitAreaGrowsToFullMoonAndShrinksAfterIt) {
    const QImage full = load(moonName(13));
    int previous = -1;
    bool waxing = true;
    for (const Phase &p : Lunation) {
        SCOPED_TRACE(moonName(p.number).toStdString());
        const int lit = light(load(moonName(p.number)), full).litPixels;
        if (previous >= 0) {
            if (waxing)
                EXPECT_GT(lit, previous);
            else
                EXPECT_LT(lit, previous);
        }
        if (p.lit == Lit::Both)
            waxing = false;
        previous = lit;
    }
}

// --- Tray icons ---
// They must read at a glance on light and dark notification areas. Contrast is the WCAG 2
// contrast ratio (L1 + 0.05) / (L2 + 0.05) of relative luminances. The thresholds:
//  - the lit part against the dark part: 7:1 between their median pixels (WCAG's enhanced
//    level for text) and 3:1 for the dimmest tenth of the lit pixels (WCAG's minimum for
//    graphical objects, 1.4.11);
//  - the disc's outline against a light (#d6d6d6) and a dark (#2b2b2b) panel: 3:1, met by some
//    pixel on every one of 64 rays from the centre, so that the dark part has a closed visible
//    edge on both;
//  - the dark part against the light panel: 3:1 between its median and the panel.
// A lit pixel is an opaque pixel brighter than a mid grey (level 128).

const int LightPanel = 0xd6;
const int DarkPanel = 0x2b;

double luminance(double level) {
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double contrast(double levelA, double levelB) {
    const double a = luminance(levelA), b = luminance(levelB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The grey level of a pixel flattened onto a panel of the level.
double onPanel(QRgb p, int panel) {
    return (qRed(p) * qAlpha(p) + panel * (255 - qAlpha(p))) / 255.0;
}

bool litPixel(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) > 128;
}
bool darkPixel(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) < 64;
}

struct TrayIconMeasure {
    int lit = 0;       // lit pixels
    double litX = 0;   // their mean column less the middle, in pixels
    int widestRun = 0; // the longest run of lit pixels along a row
    std::vector<double> litLevels, darkLevels;
};

TrayIconMeasure measure(const QImage &icon) {
    TrayIconMeasure m;
    const double middle = (icon.width() - 1) / 2.0;
    for (int y = 0; y < icon.height(); ++y) {
        int run = 0;
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (litPixel(p)) {
                ++m.lit;
                m.litX += x - middle;
                m.litLevels.push_back(qRed(p));
                m.widestRun = std::max(m.widestRun, ++run);
            } else {
                run = 0;
                if (darkPixel(p))
                    m.darkLevels.push_back(qRed(p));
            }
        }
    }
    if (m.lit > 0)
        m.litX /= m.lit;
    std::sort(m.litLevels.begin(), m.litLevels.end());
    std::sort(m.darkLevels.begin(), m.darkLevels.end());
    return m;
}

double median(const std::vector<double> &sorted) {
    return sorted[sorted.size() / 2];
}

TEST(TrayIcons, DiscOpaqueCornersTransparent) {
    for (int size : TraySizes) {
        for (int n = 1; n <= 28; ++n) {
            SCOPED_TRACE(trayName(size, n).toStdString());
            const QImage icon = load(trayName(size, n));
            EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        }
    }
}

TEST(TrayIcons, DarkIconsShowNoLitPixelAndTheOthersTheirLitSide) {
    for (int size : TraySizes) {
        for (const Phase &p : Lunation) {
            SCOPED_TRACE(trayName(size, p.number).toStdString());
            const TrayIconMeasure m = measure(load(trayName(size, p.number)));
            if (darkIcon(p.number)) {
                EXPECT_EQ(m.lit, 0);
                continue;
            }
            ASSERT_GT(m.lit, 0);
            switch (p.lit) {
            // The light leans to its side; the more, the less of the disc is lit.
            case Lit::Right:
                EXPECT_GT(m.litX, 0.02 * size);
                break;
            case Lit::Left:
                EXPECT_LT(m.litX, -0.02 * size);
                break;
            case Lit::Both:
                EXPECT_LT(std::abs(m.litX), 0.005 * size);
                break;
            case Lit::Dark:
                ADD_FAILURE() << "a dark picture with a lit icon";
                break;
            }
        }
    }
}

TEST(TrayIcons, LitAreaRisesToFullMoonAndFallsAfterItAtEverySize) {
    for (int size : TraySizes) {
        int previous = -1;
        bool waxing = true;
        for (const Phase &p : Lunation) {
            SCOPED_TRACE(trayName(size, p.number).toStdString());
            const int lit = measure(load(trayName(size, p.number))).lit;
            if (previous > 0 || (previous == 0 && lit > 0)) {
                if (waxing)
                    EXPECT_GT(lit, previous);
                else
                    EXPECT_LT(lit, previous);
            } else if (previous == 0) {
                EXPECT_EQ(lit, 0); // still in the dark icons around new moon
            }
            if (p.lit == Lit::Both)
                waxing = false;
            previous = lit;
        }
    }
}

TEST(TrayIcons, ThinnestCrescentIsAtLeastTwoPixelsWideAt16) {
    // At 16 pixels two lit pixels side by side; larger icons in proportion.
    for (int size : TraySizes) {
        for (const Phase &p : Lunation) {
            if (darkIcon(p.number))
                continue;
            SCOPED_TRACE(trayName(size, p.number).toStdString());
            EXPECT_GE(measure(load(trayName(size, p.number))).widestRun, std::max(2, size / 8));
        }
    }
}

TEST(TrayIcons, LitPartStandsOutFromTheDarkPart) {
    for (int size : TraySizes) {
        for (const Phase &p : Lunation) {
            SCOPED_TRACE(trayName(size, p.number).toStdString());
            const TrayIconMeasure m = measure(load(trayName(size, p.number)));
            if (m.litLevels.empty() || m.darkLevels.empty())
                continue; // all dark, or full
            const double dark = median(m.darkLevels);
            EXPECT_GE(contrast(median(m.litLevels), dark), 7.0);
            EXPECT_GE(contrast(m.litLevels[m.litLevels.size() / 10], dark), 3.0);
        }
    }
}

TEST(TrayIcons, OutlineStandsOutFromLightAndDarkPanels) {
    for (int size : TraySizes) {
        for (int n = 1; n <= 28; ++n) {
            const QImage icon = load(trayName(size, n));
            for (int panel : {LightPanel, DarkPanel}) {
                SCOPED_TRACE(testing::Message()
                             << trayName(size, n).toStdString() << " on " << panel);
                int blindRays = 0;
                for (int k = 0; k < 64; ++k) {
                    const double angle = 2 * M_PI * k / 64;
                    double best = 0;
                    for (double r = 0; r < size / 2.0; r += 0.125) {
                        const int x =
                            static_cast<int>(std::floor(size / 2.0 + r * std::cos(angle)));
                        const int y =
                            static_cast<int>(std::floor(size / 2.0 - r * std::sin(angle)));
                        best = std::max(best, contrast(onPanel(icon.pixel(x, y), panel), panel));
                    }
                    blindRays += best < 3.0;
                }
                EXPECT_EQ(blindRays, 0);
            }
            const TrayIconMeasure m = measure(icon);
            if (!m.darkLevels.empty()) {
                SCOPED_TRACE(trayName(size, n).toStdString());
                EXPECT_GE(contrast(median(m.darkLevels), LightPanel), 3.0);
            }
        }
    }
}

TEST(PhaseSymbols, FirstLitOnTheRightFullLastOnTheLeft) {
    const QImage full = load(":/symbols/fullimg.png");
    const struct {
        const char *name;
        Lit lit;
    } cases[] = {{"firstimg", Lit::Right}, {"fullimg", Lit::Both}, {"lastimg", Lit::Left}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = load(QStringLiteral(":/symbols/%1.png").arg(QLatin1String(c.name)));
        expectLit(img, full, c.lit);
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(15, 15)), 255);
    }
}

TEST(PhaseSymbols, NewMoonIsADarkDiscWithAFaintOutline) {
    const QImage img = load(":/symbols/newimg.png");
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(15, 15)), 255);
    double inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (std::hypot(x - 14.5, y - 14.5) < 11)
                inside = std::max(inside, grey(img.pixel(x, y)));
    EXPECT_LT(inside, 40);
    for (QPoint limb : {QPoint(1, 15), QPoint(28, 15), QPoint(15, 1), QPoint(15, 28)}) {
        SCOPED_TRACE(testing::Message() << "limb " << limb.x() << "," << limb.y());
        EXPECT_GT(grey(img.pixel(limb)), inside + 20);
        EXPECT_LT(grey(img.pixel(limb)), 140);
    }
}

// The map's pixel of a place: column 180 + longitude east, row 90 - latitude north.
QRgb mapPixel(const QImage &map, int lonEast, int latNorth) {
    return map.pixel(180 + lonEast, 90 - latNorth);
}

TEST(WorldMap, TwentyFourBitOnePixelPerDegree) {
    const QImage map(":/worldmap.png");
    EXPECT_EQ(map.size(), QSize(360, 180));
    EXPECT_FALSE(map.hasAlphaChannel());
    EXPECT_EQ(map.depth(), 32); // 24-bit colour, loaded as RGB32
}

TEST(WorldMap, KnownPlacesLieAtTheirPixels) {
    const QImage map = load(":/worldmap.png");
    enum Kind { Ocean, Desert, Ice };
    const struct {
        const char *place;
        int lonEast, latNorth;
        Kind kind;
    } cases[] = {
        {"Gulf of Guinea", 3, -2, Ocean}, {"Central Pacific", -170, 10, Ocean},
        {"Indian Ocean", 80, -20, Ocean}, {"Sahara", 10, 23, Desert},
        {"Arabia", 45, 22, Desert},       {"Central Australia", 134, -25, Desert},
        {"Greenland", -40, 75, Ice},      {"Antarctica", 0, -80, Ice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        const QRgb p = mapPixel(map, c.lonEast, c.latNorth);
        switch (c.kind) {
        case Ocean:
            EXPECT_GT(qBlue(p), qRed(p) + 30);
            EXPECT_LT(qRed(p), 60);
            break;
        case Desert:
            EXPECT_GT(qRed(p), 140);
            EXPECT_GT(qRed(p), qBlue(p) + 40);
            break;
        case Ice:
            EXPECT_GT(std::min({qRed(p), qGreen(p), qBlue(p)}), 220);
            break;
        }
    }
}

TEST(WorldMap, GraticuleCrossesAtGreenwichOnTheEquator) {
    const QImage map = load(":/worldmap.png");
    auto lum = [&](int x, int y) { return qGray(map.pixel(x, y)); };
    // the crossing is brighter than its diagonal neighbours, which lie on neither line
    for (int dx : {-1, 1})
        for (int dy : {-1, 1})
            EXPECT_GT(lum(180, 90), lum(180 + dx, 90 + dy) + 60);
    // the dashes of the meridian and the equator next to the crossing
    EXPECT_GT(lum(180, 88), lum(179, 88) + 60);
    EXPECT_GT(lum(180, 88), lum(181, 88) + 60);
    EXPECT_GT(lum(184, 90), lum(184, 89) + 60);
    EXPECT_GT(lum(184, 90), lum(184, 91) + 60);
}

TEST(VerticalWords, WhiteOnBlueReadingUpwards) {
    for (const char *word : {"latitude", "longitude"}) {
        SCOPED_TRACE(word);
        const QImage img = load(QStringLiteral(":/%1.png").arg(QLatin1String(word)));
        ASSERT_FALSE(img.isNull());
        const int w = img.width(), h = img.height();
        for (QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(img.pixel(corner), qRgb(0, 0, 160));
        // the ink's rows: the word runs along the height
        std::vector<int> inkRows;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (qRed(img.pixel(x, y)) > 160) {
                    inkRows.push_back(y);
                    break;
                }
        ASSERT_FALSE(inkRows.empty());
        EXPECT_GT(inkRows.back() - inkRows.front(), 3 * w);
        // upwards, the capital L stands at the bottom: its stem is a long run across the lowest
        // row of ink, while the top row holds the small final "e"
        auto longestRun = [&](int y) {
            int best = 0, run = 0;
            for (int x = 0; x < w; ++x) {
                run = qRed(img.pixel(x, y)) > 160 ? run + 1 : 0;
                best = std::max(best, run);
            }
            return best;
        };
        EXPECT_GE(longestRun(inkRows.back()), 6);
        EXPECT_LE(longestRun(inkRows.front()), 3);
    }
}

TEST(ProgramIcon, VgaYellowCrescentLitOnTheRight) {
    for (int s : IconSizes) {
        SCOPED_TRACE(s);
        const QImage img = load(QStringLiteral(":/icon/lunaro-%1.png").arg(s));
        double sumX = 0;
        int yellow = 0;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                EXPECT_EQ(qAlpha(p), 255);
                EXPECT_TRUE(p == qRgb(255, 255, 0) || p == qRgb(128, 128, 0));
                if (p == qRgb(255, 255, 0)) {
                    sumX += x;
                    ++yellow;
                }
            }
        }
        ASSERT_GT(yellow, s * s / 20);
        EXPECT_GT(sumX / yellow, 0.6 * s);
        EXPECT_EQ(qAlpha(img.pixel(s / 2, s / 2)), 0); // the dark side is left open
    }
}

TEST(SmallPictures, SunIsAnOrangeDiscWithRaysInTransparentCorners) {
    const QImage sun = load(":/sun.png");
    const QRgb centre = sun.pixel(35, 35);
    EXPECT_GT(qAlpha(centre), 200);
    EXPECT_GT(qRed(centre), qGreen(centre));
    EXPECT_GT(qGreen(centre), qBlue(centre));
    EXPECT_GT(qAlpha(sun.pixel(35, 2)), 0); // the tip of a long ray
    for (QPoint corner : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 69), QPoint(69, 69)})
        EXPECT_EQ(qAlpha(sun.pixel(corner)), 0);
}

TEST(SmallPictures, BackgroundIsDarkEnoughForWhiteCaptions) {
    const QImage bg = load(":/background.jpg");
    ASSERT_FALSE(bg.isNull());
    std::vector<int> lum;
    for (int y = 0; y < bg.height(); ++y)
        for (int x = 0; x < bg.width(); ++x)
            lum.push_back(qGray(bg.pixel(x, y)));
    std::sort(lum.begin(), lum.end());
    const double mean = std::accumulate(lum.begin(), lum.end(), 0.0) / lum.size();
    EXPECT_GT(mean, 30); // a surface, not a black field
    EXPECT_LT(mean, 100);
    EXPECT_LT(lum[lum.size() * 99 / 100], 180);
}

} // namespace
