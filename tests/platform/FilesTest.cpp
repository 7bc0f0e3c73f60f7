// Reading and replacing small files: the limit of a read and the names of a save's own
// temporary files. (What they do with pipes, devices, links and failures is tested through the
// preferences file, in the main window's tests.)
#include "platform/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {
TEST(ReadRegularFile, ReadsAtMostTheLimitAndSaysWhetherThatIsAll) {
    QTemporaryDir Folder;
    const QString Name = Folder.filePath("f");
    struct TCase {
        qsizetype Size, Limit;
    };
    for (const TCase C :
         {TCase{0, 10}, TCase{9, 10}, TCase{10, 10}, TCase{11, 10}, TCase{1 << 20, 4096}}) {
        SCOPED_TRACE(testing::Message() << C.Size << " " << C.Limit);
        QByteArray Data;
        for (qsizetype I = 0; I < C.Size; ++I)
            Data += static_cast<char>('a' + I % 26);
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Data);
        F.close();
        const TFileRead Read = ReadRegularFile(Name, C.Limit);
        EXPECT_TRUE(Read.Ok);
        EXPECT_EQ(Read.Data, Data.left(C.Limit));
        EXPECT_EQ(Read.Complete, C.Size <= C.Limit);
        EXPECT_TRUE(Read.Error.isEmpty());
    }
    const TFileRead Missing = ReadRegularFile(Folder.filePath("missing"), 10);
    EXPECT_FALSE(Missing.Ok);
    EXPECT_EQ(Missing.Error,
              Folder.filePath("missing") + ": " + QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(TemporaryNames, OnlyTheSavesOwnPattern) {
    const struct {
        const char *Entry;
        bool Temporary;
    } Cases[] = {
        {"lupref.ini.tmp-0123456789ab", true},
        {"lupref.ini.tmp-000000000000", true},
        {"lupref.ini.tmp-0123456789AB", false},
        {"lupref.ini.tmp-0123456789a", false},
        {"lupref.ini.tmp-0123456789abc", false},
        {"lupref.ini.tmp-01234567890g", false},
        {"lupref.ini.backup", false},
        {"lupref.ini", false},
        {"xlupref.ini.tmp-0123456789ab", false},
        {"lupref.ini.tmp-", false},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(IsTemporaryName(C.Entry, "lupref.ini"), C.Temporary) << C.Entry;
}
} // namespace
