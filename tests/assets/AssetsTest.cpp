// Checks the pictures compiled into the program's resources: their sizes, the marker's pixels, the
// lit side of the phase pictures and icons, the legibility of the tray icons, and known pixels of
// the world map.
#include <QDirIterator>
#include <QImage>
#include <QResource>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

QImage Load(const QString &name) {
    QImage img(name);
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32);
}

QString Number2(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
QString MoonName(int n) {
    return QStringLiteral(":/moon/moon%1.bmp").arg(Number2(n));
}
// The picture beside it for screens of two device pixels per pixel, always a PNG.
QString SharpName(const QString &name) {
    return name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("@2x.png");
}
QString TrayName(int size, int n) {
    return QStringLiteral(":/tray%1/tray%2.png").arg(size).arg(Number2(n));
}

const int IconSizes[] = {16, 32, 48, 64, 128, 256};
const int TraySizes[] = {16, 22, 24, 32, 48};

struct TExpected {
    QString Name;
    QSize Size;
};

std::vector<TExpected> ExpectedPictures() {
    std::vector<TExpected> all;
    for (int n = 1; n <= 28; ++n) {
        all.push_back({MoonName(n), {300, 300}});
        all.push_back({SharpName(MoonName(n)), {600, 600}});
        for (int size : TraySizes)
            all.push_back({TrayName(size, n), {size, size}});
    }
    for (int s : IconSizes)
        all.push_back({QStringLiteral(":/icon/lunaro-%1.png").arg(s), {s, s}});
    // The window's icon, uncompressed.
    for (int s : {16, 32, 48})
        all.push_back({QStringLiteral(":/icon/lunaro-%1.bmp").arg(s), {s, s}});
    all.push_back({":/background.bmp", {632, 446}});
    all.push_back({":/worldmap.bmp", {360, 180}});
    all.push_back({":/worldmap@2x.png", {720, 360}});
    all.push_back({":/prick.bmp", {5, 5}});
    for (const char *s : {"newimg", "firstimg", "fullimg", "lastimg"})
        all.push_back({QStringLiteral(":/symbols/%1.bmp").arg(QLatin1String(s)), {30, 30}});
    all.push_back({":/sun.bmp", {70, 70}});
    all.push_back({":/latitude.bmp", {12, 47}});
    all.push_back({":/longitude.bmp", {12, 55}});
    return all;
}

TEST(AssetResources, EveryPictureLoadsWithItsSize) {
    for (const TExpected &e : ExpectedPictures()) {
        SCOPED_TRACE(e.Name.toStdString());
        const QImage img(e.Name);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), e.Size);
    }
}

TEST(AssetResources, HoldNoOtherPictures) {
    QSet<QString> expected;
    for (const TExpected &e : ExpectedPictures())
        expected.insert(e.Name);
    QSet<QString> found;
    QDirIterator it(":/", {"*.png", "*.jpg", "*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        if (!name.startsWith(":/qt-project.org/"))
            found.insert(name);
    }
    EXPECT_EQ(found, expected);
}

TEST(Marker, BlackRingYellowFillWhiteCentreTransparentCorners) {
    const QImage img = Load(":/prick.bmp");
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
double Grey(QRgb p) {
    return qRed(p) * qAlpha(p) / 255.0;
}

double MaxGrey(const QImage &img) {
    double m = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            m = std::max(m, Grey(img.pixel(x, y)));
    return m;
}

// The light on a phase picture relative to the full-moon picture of the same size, which removes
// the surface's own light and dark areas: the pixel's linear brightness divided by full moon's.
struct TLight {
    double Balance; // (right - left) / (right + left), +1 all on the right, -1 all on the left
    int LitPixels;  // pixels lit at least a tenth as much as at full moon
};

TLight LightOf(const QImage &img, const QImage &full) {
    double left = 0, right = 0;
    int nLeft = 0, nRight = 0, lit = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double f = Grey(full.pixel(x, y));
            if (f <= 30)
                continue;
            const double r = std::pow(Grey(img.pixel(x, y)) / f, 2.2);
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

enum class TLit { Dark, Right, Both, Left };

struct TPhase {
    int Number;
    TLit Lit;
};

// The pictures in the order of the lunation: new moon, waxing (lit on the right), full moon,
// waning (lit on the left).
const TPhase Lunation[] = {
    {24, TLit::Dark}, {25, TLit::Right}, {1, TLit::Right},  {2, TLit::Right},  {3, TLit::Right},
    {4, TLit::Right}, {5, TLit::Right},  {6, TLit::Right},  {7, TLit::Right},  {8, TLit::Right},
    {9, TLit::Right}, {10, TLit::Right}, {11, TLit::Right}, {12, TLit::Right}, {13, TLit::Both},
    {14, TLit::Left}, {15, TLit::Left},  {16, TLit::Left},  {17, TLit::Left},  {18, TLit::Left},
    {19, TLit::Left}, {27, TLit::Left},  {20, TLit::Left},  {21, TLit::Left},  {22, TLit::Left},
    {23, TLit::Left}, {26, TLit::Left},  {28, TLit::Left},
};

bool DarkIcon(int number) {
    return number == 1 || number == 24 || number == 25 || number == 28;
}

void ExpectLit(const QImage &img, const QImage &full, TLit lit) {
    const TLight l = LightOf(img, full);
    switch (lit) {
    case TLit::Dark:
        EXPECT_EQ(l.LitPixels, 0);
        EXPECT_LT(MaxGrey(img), 48);
        break;
    case TLit::Right:
        EXPECT_GT(l.Balance, 0.15);
        break;
    case TLit::Left:
        EXPECT_LT(l.Balance, -0.15);
        break;
    case TLit::Both:
        EXPECT_NEAR(l.Balance, 0.0, 0.01);
        EXPECT_GT(l.LitPixels, 0.6 * img.width() * img.height());
        break;
    }
}

TEST(PhasePictures, LitOnTheRightWhileWaxingAndOnTheLeftWhileWaning) {
    const QImage full = Load(MoonName(13));
    for (const TPhase &p : Lunation) {
        SCOPED_TRACE(MoonName(p.Number).toStdString());
        ExpectLit(Load(MoonName(p.Number)), full, p.Lit);
    }
}

TEST(PhasePictures, LitAreaGrowsToFullMoonAndShrinksAfterIt) {
    const QImage full = Load(MoonName(13));
    int previous = -1;
    bool waxing = true;
    for (const TPhase &p : Lunation) {
        SCOPED_TRACE(MoonName(p.Number).toStdString());
        const int lit = LightOf(Load(MoonName(p.Number)), full).LitPixels;
        if (previous >= 0) {
            if (waxing)
                EXPECT_GT(lit, previous);
            else
                EXPECT_LT(lit, previous);
        }
        if (p.Lit == TLit::Both)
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

double Luminance(double level) {
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Contrast(double levelA, double levelB) {
    const double a = Luminance(levelA), b = Luminance(levelB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The grey level of a pixel flattened onto a panel of the level.
double OnPanel(QRgb p, int panel) {
    return (qRed(p) * qAlpha(p) + panel * (255 - qAlpha(p))) / 255.0;
}

bool LitPixel(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) > 128;
}
bool DarkPixel(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) < 64;
}

struct TTrayIconMeasure {
    int Lit = 0;       // lit pixels
    double LitX = 0;   // their mean column less the middle, in pixels
    int WidestRun = 0; // the longest run of lit pixels along a row
    std::vector<double> LitLevels, DarkLevels;
};

TTrayIconMeasure Measure(const QImage &icon) {
    TTrayIconMeasure m;
    const double middle = (icon.width() - 1) / 2.0;
    for (int y = 0; y < icon.height(); ++y) {
        int run = 0;
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (LitPixel(p)) {
                ++m.Lit;
                m.LitX += x - middle;
                m.LitLevels.push_back(qRed(p));
                m.WidestRun = std::max(m.WidestRun, ++run);
            } else {
                run = 0;
                if (DarkPixel(p))
                    m.DarkLevels.push_back(qRed(p));
            }
        }
    }
    if (m.Lit > 0)
        m.LitX /= m.Lit;
    std::sort(m.LitLevels.begin(), m.LitLevels.end());
    std::sort(m.DarkLevels.begin(), m.DarkLevels.end());
    return m;
}

double Median(const std::vector<double> &sorted) {
    return sorted[sorted.size() / 2];
}

TEST(TrayIcons, DiscOpaqueCornersTransparent) {
    for (int size : TraySizes) {
        for (int n = 1; n <= 28; ++n) {
            SCOPED_TRACE(TrayName(size, n).toStdString());
            const QImage icon = Load(TrayName(size, n));
            EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        }
    }
}

TEST(TrayIcons, DarkIconsShowNoLitPixelAndTheOthersTheirLitSide) {
    for (int size : TraySizes) {
        for (const TPhase &p : Lunation) {
            SCOPED_TRACE(TrayName(size, p.Number).toStdString());
            const TTrayIconMeasure m = Measure(Load(TrayName(size, p.Number)));
            if (DarkIcon(p.Number)) {
                EXPECT_EQ(m.Lit, 0);
                continue;
            }
            ASSERT_GT(m.Lit, 0);
            switch (p.Lit) {
            // The light leans to its side; the more, the less of the disc is lit.
            case TLit::Right:
                EXPECT_GT(m.LitX, 0.02 * size);
                break;
            case TLit::Left:
                EXPECT_LT(m.LitX, -0.02 * size);
                break;
            case TLit::Both:
                EXPECT_LT(std::abs(m.LitX), 0.005 * size);
                break;
            case TLit::Dark:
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
        for (const TPhase &p : Lunation) {
            SCOPED_TRACE(TrayName(size, p.Number).toStdString());
            const int lit = Measure(Load(TrayName(size, p.Number))).Lit;
            if (previous > 0 || (previous == 0 && lit > 0)) {
                if (waxing)
                    EXPECT_GT(lit, previous);
                else
                    EXPECT_LT(lit, previous);
            } else if (previous == 0) {
                EXPECT_EQ(lit, 0); // still in the dark icons around new moon
            }
            if (p.Lit == TLit::Both)
                waxing = false;
            previous = lit;
        }
    }
}

TEST(TrayIcons, ThinnestCrescentIsAtLeastTwoPixelsWideAt16) {
    // At 16 pixels two lit pixels side by side; larger icons in proportion.
    for (int size : TraySizes) {
        for (const TPhase &p : Lunation) {
            if (DarkIcon(p.Number))
                continue;
            SCOPED_TRACE(TrayName(size, p.Number).toStdString());
            EXPECT_GE(Measure(Load(TrayName(size, p.Number))).WidestRun, std::max(2, size / 8));
        }
    }
}

TEST(TrayIcons, LitPartStandsOutFromTheDarkPart) {
    for (int size : TraySizes) {
        for (const TPhase &p : Lunation) {
            SCOPED_TRACE(TrayName(size, p.Number).toStdString());
            const TTrayIconMeasure m = Measure(Load(TrayName(size, p.Number)));
            if (m.LitLevels.empty() || m.DarkLevels.empty())
                continue; // all dark, or full
            const double dark = Median(m.DarkLevels);
            EXPECT_GE(Contrast(Median(m.LitLevels), dark), 7.0);
            EXPECT_GE(Contrast(m.LitLevels[m.LitLevels.size() / 10], dark), 3.0);
        }
    }
}

TEST(TrayIcons, OutlineStandsOutFromLightAndDarkPanels) {
    for (int size : TraySizes) {
        for (int n = 1; n <= 28; ++n) {
            const QImage icon = Load(TrayName(size, n));
            for (int panel : {LightPanel, DarkPanel}) {
                SCOPED_TRACE(testing::Message()
                             << TrayName(size, n).toStdString() << " on " << panel);
                int blindRays = 0;
                for (int k = 0; k < 64; ++k) {
                    const double angle = 2 * M_PI * k / 64;
                    double best = 0;
                    for (double r = 0; r < size / 2.0; r += 0.125) {
                        const int x =
                            static_cast<int>(std::floor(size / 2.0 + r * std::cos(angle)));
                        const int y =
                            static_cast<int>(std::floor(size / 2.0 - r * std::sin(angle)));
                        best = std::max(best, Contrast(OnPanel(icon.pixel(x, y), panel), panel));
                    }
                    blindRays += best < 3.0;
                }
                EXPECT_EQ(blindRays, 0);
            }
            const TTrayIconMeasure m = Measure(icon);
            if (!m.DarkLevels.empty()) {
                SCOPED_TRACE(TrayName(size, n).toStdString());
                EXPECT_GE(Contrast(Median(m.DarkLevels), LightPanel), 3.0);
            }
        }
    }
}

TEST(PhaseSymbols, FirstLitOnTheRightFullLastOnTheLeft) {
    const QImage full = Load(":/symbols/fullimg.bmp");
    const struct {
        const char *name;
        TLit lit;
    } cases[] = {{"firstimg", TLit::Right}, {"fullimg", TLit::Both}, {"lastimg", TLit::Left}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = Load(QStringLiteral(":/symbols/%1.bmp").arg(QLatin1String(c.name)));
        ExpectLit(img, full, c.lit);
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(15, 15)), 255);
    }
}

TEST(PhaseSymbols, NewMoonIsADarkDiscWithAFaintOutline) {
    const QImage img = Load(":/symbols/newimg.bmp");
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(15, 15)), 255);
    double inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (std::hypot(x - 14.5, y - 14.5) < 11)
                inside = std::max(inside, Grey(img.pixel(x, y)));
    EXPECT_LT(inside, 40);
    for (QPoint limb : {QPoint(1, 15), QPoint(28, 15), QPoint(15, 1), QPoint(15, 28)}) {
        SCOPED_TRACE(testing::Message() << "limb " << limb.x() << "," << limb.y());
        EXPECT_GT(Grey(img.pixel(limb)), inside + 20);
        EXPECT_LT(Grey(img.pixel(limb)), 140);
    }
}

// --- Pictures for two device pixels per pixel ---
// Each shows what its 1x picture shows, with detail of its own: averaged in 2 x 2 blocks it is
// close to the 1x picture, and it is not the 1x picture enlarged (blocks of one colour).
TEST(SharpPictures, ShowTheSamePictureWithTwiceThePixels) {
    int (*const Channels[])(QRgb) = {qRed, qGreen, qBlue};
    std::vector<QString> names;
    for (int n = 1; n <= 28; ++n)
        names.push_back(MoonName(n));
    names.push_back(":/worldmap.bmp");
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage one = Load(name);
        const QImage two = Load(SharpName(name));
        ASSERT_EQ(two.size(), one.size() * 2);
        double difference = 0;
        int flat = 0, counted = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const QRgb p[4] = {two.pixel(2 * x, 2 * y), two.pixel(2 * x + 1, 2 * y),
                                   two.pixel(2 * x, 2 * y + 1), two.pixel(2 * x + 1, 2 * y + 1)};
                for (const auto channel : Channels) {
                    const double mean =
                        (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3])) / 4.0;
                    difference += std::abs(mean - channel(one.pixel(x, y)));
                }
                if (qGray(one.pixel(x, y)) >= 8) {
                    ++counted;
                    flat += p[0] == p[1] && p[0] == p[2] && p[0] == p[3];
                }
            }
        EXPECT_LT(difference / (3.0 * one.width() * one.height()), 3.0) << "mean level difference";
        ASSERT_GT(counted, 0);
        EXPECT_LT(double(flat) / counted, 0.5) << "share of 2 x 2 blocks of one colour";
    }
}

// The map's pixel of a place: column 180 + longitude east, row 90 - latitude north.
QRgb MapPixel(const QImage &map, int lonEast, int latNorth) {
    return map.pixel(180 + lonEast, 90 - latNorth);
}

TEST(WorldMap, TwentyFourBitOnePixelPerDegree) {
    const QImage map(":/worldmap.bmp");
    EXPECT_EQ(map.size(), QSize(360, 180));
    EXPECT_FALSE(map.hasAlphaChannel());
    EXPECT_EQ(map.depth(), 32); // 24-bit colour, loaded as RGB32
}

TEST(WorldMap, KnownPlacesLieAtTheirPixels) {
    const QImage map = Load(":/worldmap.bmp");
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
        const QRgb p = MapPixel(map, c.lonEast, c.latNorth);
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
    const QImage map = Load(":/worldmap.bmp");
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
        const QImage img = Load(QStringLiteral(":/%1.bmp").arg(QLatin1String(word)));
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
        const QImage img = Load(QStringLiteral(":/icon/lunaro-%1.png").arg(s));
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
    // The window's sizes, stored uncompressed, are the same pictures.
    for (int s : {16, 32, 48}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Load(QStringLiteral(":/icon/lunaro-%1.bmp").arg(s)),
                  Load(QStringLiteral(":/icon/lunaro-%1.png").arg(s)));
    }
}

TEST(SmallPictures, SunIsAnOrangeDiscWithRaysInTransparentCorners) {
    const QImage sun = Load(":/sun.bmp");
    const QRgb centre = sun.pixel(35, 35);
    EXPECT_GT(qAlpha(centre), 200);
    EXPECT_GT(qRed(centre), qGreen(centre));
    EXPECT_GT(qGreen(centre), qBlue(centre));
    EXPECT_GT(qAlpha(sun.pixel(35, 2)), 0); // the tip of a long ray
    for (QPoint corner : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 69), QPoint(69, 69)})
        EXPECT_EQ(qAlpha(sun.pixel(corner)), 0);
}

// The pictures of the first frame are shown from their stored bytes: uncompressed BMPs, top row
// first, stored uncompressed, whose pixels are each what Qt's reading of the file gives. Those of
// 32 bits a pixel (the photograph and the world map) hold them as the screen takes them (blue,
// green, red, 255) from a 4-byte boundary in memory; the phase pictures hold their levels of grey
// in 8 bits, with the palette of the 256 greys.
TEST(StoredPictures, AreStoredAsTheyAreShown) {
    std::vector<std::pair<QString, int>> stored = {{":/background.bmp", 32},
                                                   {":/worldmap.bmp", 32}};
    for (int n = 1; n <= 28; ++n)
        stored.push_back({MoonName(n), 8});
    for (const auto &[name, bits] : stored) {
        SCOPED_TRACE(name.toStdString());
        const QResource resource(name);
        ASSERT_TRUE(resource.isValid());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        const QImage img = Load(name);
        ASSERT_FALSE(img.isNull());
        const uchar *bytes = resource.data();
        ASSERT_GE(resource.size(), 54 + (bits == 8 ? 1024 : 0));
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes + 14), 40u); // no alpha mask
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes + 18), img.width());
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes + 22), -img.height()); // the top row first
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 28), bits);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes + 30), 0u); // uncompressed
        const quint32 at = qFromLittleEndian<quint32>(bytes + 10);
        const qsizetype stride = qsizetype(img.width()) * bits / 8;
        ASSERT_EQ(stride % 4, 0); // rows without padding
        ASSERT_GE(resource.size(), qint64(at) + stride * img.height());
        int differing = 0;
        if (bits == 32) {
            EXPECT_EQ(reinterpret_cast<quintptr>(bytes + at) % 4, 0u);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    differing += qFromLittleEndian<quint32>(bytes + at + y * stride + x * 4) !=
                                 img.pixel(x, y);
        } else {
            EXPECT_EQ(qFromLittleEndian<quint32>(bytes + 46), 256u);
            for (int level = 0; level < 256; ++level)
                differing +=
                    qFromLittleEndian<quint32>(bytes + 54 + 4 * level) != quint32(level * 0x010101);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const int level = bytes[at + y * stride + x];
                    differing += img.pixel(x, y) != qRgb(level, level, level);
                }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(SmallPictures, BackgroundIsDarkEnoughForWhiteCaptions) {
    const QImage bg = Load(":/background.bmp");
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
