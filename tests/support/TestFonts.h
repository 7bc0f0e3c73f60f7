// The fonts a test process sees: one of a few sets of font files, each a fontconfig configuration
// of its own that lists only the set's files, never the fonts the machine happens to have.
#pragma once

#include <QString>
#include <QStringList>

// The sets: "liberation" (Liberation Sans, the window's family), "dejavu-core" (what
// fonts-dejavu-core installs), "dejavu" (every DejaVu font), "urw" (Nimbus Sans in its Type 1 and
// OpenType files), and joins of them with "+" ("liberation+dejavu").
QStringList FontSetNames();

// The set the process uses: LUNARO_TEST_FONTS, else Default.
QString FontSetInUse(const QString &Default);

// Makes fontconfig read only the fonts of the set named Name (FONTCONFIG_FILE, and a
// configuration with a folder of links to the set's files, written into Dir). Runs before the
// first use of fonts. Answers an error message (a file that is not installed, an unknown set),
// empty when it worked.
QString UseFontSet(const QString &Name, const QString &Dir);
