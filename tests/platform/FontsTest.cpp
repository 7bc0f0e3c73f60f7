// The choice of the form's font family: the first installed family of the list, named so that Qt
// takes it from files that are not Type 1 fonts where the family also has others.
#include "platform/Fonts.h"
#include "support/TestFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMultiHash>
#include <future>
#include <gtest/gtest.h>

#ifdef LUNARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
// An installed family that Qt lists under its bare name.
QString SomeInstalledFamily() {
    for (const QString &F : QFontDatabase::families())
        if (!F.contains(QLatin1Char('[')))
            return F;
    return {};
}

TEST(FontChoice, FirstInstalledFamilyOfTheListGoesFirst) {
    const QString Installed = SomeInstalledFamily();
    ASSERT_FALSE(Installed.isEmpty());
    const QStringList Wishes = {QStringLiteral("No Such Family 1"), Installed,
                                QStringLiteral("No Such Family 2")};
    const QString Chosen = InstalledFamily(Wishes);
    EXPECT_TRUE(Chosen == Installed || Chosen.startsWith(Installed + QStringLiteral(" [")))
        << Chosen.toStdString();
    const QStringList Ordered = InstalledFamilyFirst(Wishes);
    ASSERT_EQ(Ordered.size(), Wishes.size() + 1);
    EXPECT_EQ(Ordered.front(), Chosen);
    EXPECT_EQ(Ordered.mid(1), Wishes);
    // Named with a different case, it is still found.
    EXPECT_FALSE(InstalledFamily({Installed.toUpper()}).isEmpty());
}

TEST(FontChoice, ListWithoutInstalledFamilyStaysAsItIs) {
    const QStringList Wishes = {QStringLiteral("No Such Family 1"),
                                QStringLiteral("No Such Family 2")};
    EXPECT_TRUE(InstalledFamily(Wishes).isEmpty());
    EXPECT_EQ(InstalledFamilyFirst(Wishes), Wishes);
    EXPECT_TRUE(InstalledFamilyFirst({}).isEmpty());
}

// The start loads the fonts on another thread: the first use of fonts waits for that loading,
// where it would otherwise load them a second time beside it; once the start is over, nothing
// is awaited. A deferred loading runs when it is waited for.
TEST(FontChoice, FirstUseWaitsForTheStartsLoading) {
    const QStringList Wishes = {QStringLiteral("No Such Family")};
    bool Loaded = false;
    {
        const TAwaitedFontLoading Awaited(
            std::async(std::launch::deferred, [&Loaded] { Loaded = true; }).share());
        EXPECT_FALSE(Loaded);
        InstalledFamily(Wishes);
        EXPECT_TRUE(Loaded);
    }
    bool Late = false;
    {
        const TAwaitedFontLoading Awaited(
            std::async(std::launch::deferred, [&Late] { Late = true; }).share());
    }
    InstalledFamily(Wishes);
    EXPECT_FALSE(Late);
}

#ifdef LUNARO_HAVE_FONTCONFIG
// The file formats fontconfig lists for Family, by foundry.
QMultiHash<QString, QString> FormatsByFoundry(const QString &Family) {
    QMultiHash<QString, QString> Result;
    FcPattern *Pattern = FcPatternCreate();
    const QByteArray Name = Family.toUtf8();
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(Name.constData()));
    FcObjectSet *Objects = FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, nullptr);
    FcFontSet *Fonts = FcFontList(nullptr, Pattern, Objects);
    for (int I = 0; Fonts && I < Fonts->nfont; ++I) {
        FcChar8 *Foundry = nullptr;
        FcChar8 *Format = nullptr;
        if (FcPatternGetString(Fonts->fonts[I], FC_FOUNDRY, 0, &Foundry) == FcResultMatch &&
            FcPatternGetString(Fonts->fonts[I], FC_FONTFORMAT, 0, &Format) == FcResultMatch)
            Result.insert(QString::fromUtf8(reinterpret_cast<const char *>(Foundry)),
                          QString::fromUtf8(reinterpret_cast<const char *>(Format)));
    }
    if (Fonts)
        FcFontSetDestroy(Fonts);
    FcObjectSetDestroy(Objects);
    FcPatternDestroy(Pattern);
    return Result;
}

TEST(FontChoice, FamilyWithType1FilesIsTakenFromAFoundryWithout) {
    // Every installed family with Type 1 files and a foundry without any.
    QStringList Families;
    for (const QString &Listed : QFontDatabase::families()) {
        const QString Family = Listed.section(QStringLiteral(" ["), 0, 0);
        if (!Families.contains(Family))
            Families << Family;
    }
    int Checked = 0;
    for (const QString &Family : Families) {
        const QMultiHash<QString, QString> Formats = FormatsByFoundry(Family);
        bool SomeType1 = false, SomeFoundryWithout = false;
        for (const QString &Foundry : Formats.uniqueKeys()) {
            const bool Type1 = Formats.values(Foundry).contains(QStringLiteral("Type 1"));
            SomeType1 = SomeType1 || Type1;
            SomeFoundryWithout = SomeFoundryWithout || !Type1;
        }
        if (!SomeType1 || !SomeFoundryWithout)
            continue;
        const QString Chosen = InstalledFamily({Family});
        ASSERT_TRUE(Chosen.startsWith(Family + QStringLiteral(" ["))) << Chosen.toStdString();
        const QString Foundry = Chosen.mid(Family.size() + 2).chopped(1);
        EXPECT_FALSE(Formats.values(Foundry).contains(QStringLiteral("Type 1")))
            << Chosen.toStdString();
        // Qt draws the family from that foundry.
        QFont Font;
        Font.setFamilies({Chosen});
        EXPECT_EQ(QFontInfo(Font).family(), Chosen);
        ++Checked;
    }
    // The set "urw" holds Nimbus Sans in both kinds of file, from two foundries.
    if (FontSetInUse({}).split(QLatin1Char('+')).contains(QStringLiteral("urw")))
        EXPECT_GE(Checked, 1) << "Nimbus Sans was not found with its Type 1 and OpenType files";
    else if (Checked == 0)
        GTEST_SKIP() << "no family here has Type 1 files and a foundry without them";
}
#endif
} // namespace
