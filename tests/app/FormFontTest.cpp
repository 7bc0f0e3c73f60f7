// The window's captions, buttons and check boxes drawn in the chosen family with their own weight
// and size.
#include "FormFixture.h"
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace {
class FormFontTest : public FormFixture {};

TEST_F(FormFontTest, ControlsAreDrawnInTheChosenFamilyWithTheirOwnWeightAndSize) {
    Start(2000, 2, 15);
    const QString Chosen = InstalledFamily(Form->font().families());
    ASSERT_FALSE(Chosen.isEmpty());
    auto FamilyOf = [](const QWidget *W) { return QFontInfo(W->font()).family(); };
    auto SameFamily = [&](const QWidget *W) {
        return FamilyOf(W).compare(Chosen.section(QStringLiteral(" ["), 0, 0),
                                   Qt::CaseInsensitive) == 0 ||
               FamilyOf(W).compare(Chosen, Qt::CaseInsensitive) == 0;
    };
    for (const QWidget *W : std::initializer_list<const QWidget *>{
             Form->Label9, Form->Label1, Form->latlong, Form->latlongmap, Form->Checkfiske,
             Form->Button2, Form->QvCalendar})
        EXPECT_TRUE(SameFamily(W))
            << W->objectName().toStdString() << ": " << FamilyOf(W).toStdString();
    EXPECT_FALSE(QFontInfo(Form->Label9->font()).bold());
    EXPECT_TRUE(QFontInfo(Form->Label1->font()).bold());
    EXPECT_EQ(Form->Label1->font().pointSize(), 8);
    EXPECT_EQ(Form->latlong->font().pointSize(), 10);
    EXPECT_EQ(Form->latlongmap->font().pointSize(), 12);
    EXPECT_TRUE(Form->latlongmap->font().bold());
    // A caption is sized to its text in its font: at least as wide as the text's advance and
    // its ink (which may reach a pixel further).
    const QFontMetrics Metrics(Form->Label1->font());
    EXPECT_EQ(Form->Label1->size(), Form->Label1->sizeHint());
    EXPECT_GE(Form->Label1->width(), Metrics.horizontalAdvance(Form->Label1->Caption()));
    EXPECT_GE(Form->Label1->width(), Metrics.boundingRect(Form->Label1->Caption()).width());
}
} // namespace
