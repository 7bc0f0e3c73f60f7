// The test fonts for a Google Test main.
#pragma once

#include "support/TestFonts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// For a test main: the set FontSetInUse(Default) for the whole run, from a folder that lives as
// long as the process; where it cannot be had, every test fails saying why. Does nothing when
// the tests are only listed, so that listing them needs no fonts.
inline void UseTestFonts(const QString &Default) {
    class TFailure : public testing::Environment {
    public:
        explicit TFailure(QString Error) : FError(std::move(Error)) {}
        void SetUp() override { FAIL() << FError.toStdString(); }

    private:
        QString FError;
    };
    if (GTEST_FLAG_GET(list_tests))
        return;
    static QTemporaryDir Dir;
    const QString Error = Dir.isValid() ? UseFontSet(FontSetInUse(Default), Dir.path())
                                        : QStringLiteral("no temporary folder for the fonts");
    if (!Error.isEmpty())
        testing::AddGlobalTestEnvironment(new TFailure(Error));
}
