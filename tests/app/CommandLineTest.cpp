/*
 * Checks how the start-up reads its switches into a start folder, a mode text and an automatic
 * flag. That folder then prefixes start files, or leaves them relative to the working directory
 * when it is empty, and it is where the marker file is looked for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/engine/CommandLine.h"
#include "app/engine/MarkerFile.h"
#include "common/QtPrinters.h"

using namespace qv::app;

TEST(CommandLine, SwitchesAsTheStartUpReadsThem) {
    struct Case {
        QStringList params;
        QString folder;
        QString mode;
        bool automatic;
    };
    // As the table shows, switch names match in any case and the value is the text after the first
    // '=', or the whole parameter when there is none. The folder always gains a backslash, even
    // after one ("D:\\Base\\" gives "D:\\Base\\\\"). A later parameter overrides an earlier one,
    // and only the exact mode "AUTO" is automatic.
    const Case cases[] = {
        {{}, "", "", false},
        {{"/dir=D:\\Base"}, "D:\\Base\\", "", false},
        {{"/DIR=D:\\Base\\"}, "D:\\Base\\\\", "", false},
        {{"/DIR=D:\\Mixed Case"}, "D:\\Mixed Case\\", "", false},
        {{"/EXE=AUTO"}, "", "AUTO", true},
        {{"/exe=AUTO"}, "", "AUTO", true},
        {{"/EXE=auto"}, "", "auto", false},
        {{"/EXE=AUTO "}, "", "AUTO ", false},
        {{"/EXE"}, "", "/EXE", false},
        {{"x/ExEcutar"}, "", "x/ExEcutar", false},
        {{"/DIR"}, "/DIR\\", "", false},
        {{"/DIR=/EXE=AUTO"}, "/EXE=AUTO\\", "/EXE=AUTO", false},
        {{"/DIR=C:\\a", "/DIR=C:\\b"}, "C:\\b\\", "", false},
        {{"/EXE=AUTO", "/EXE=NO"}, "", "NO", false},
        {{"/DIR=a=b", "other", "/EXE=AUTO"}, "a=b\\", "AUTO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.join(' ').toStdString());
        const StartSwitches s = parseStartSwitches(c.params);
        EXPECT_EQ(s.startFolder, c.folder);
        EXPECT_EQ(s.modeText, c.mode);
        EXPECT_EQ(s.automatic(), c.automatic);
    }
}

TEST(CommandLine, StartFilesResolveInTheFolderOrTheWorkingDirectory) {
    EXPECT_EQ(startFile("", "conexao.dat"), "conexao.dat");
#ifndef Q_OS_WIN
    // Off Windows each backslash becomes a forward slash, so "D:\\Base\\" joined with the name
    // gives "D:/Base/conexao.dat".
    EXPECT_EQ(startFile("D:\\Base\\", "conexao.dat"), "D:/Base/conexao.dat");
    EXPECT_EQ(startFile("/srv/demo\\", "TesteMarvold.txt"), "/srv/demo/TesteMarvold.txt");
#endif
}

TEST(MarkerFile, OnlyAFileOfThatNameCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is taken through the parser so that it ends in the backslash the start-up would
    // give it.
    const QString folder = parseStartSwitches({"/DIR=" + dir.path()}).startFolder;
    EXPECT_FALSE(markerFilePresent(folder));

    QDir(dir.path()).mkdir("TesteMarvold.txt");  // a folder of that name is not the marker
    EXPECT_FALSE(markerFilePresent(folder));
    // Removing the folder frees the same name for the file written below.
    QDir(dir.path()).rmdir("TesteMarvold.txt");

    QFile marker(dir.filePath("TesteMarvold.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));  // empty: existence is all that counts
    marker.close();
    EXPECT_TRUE(markerFilePresent(folder));
    EXPECT_FALSE(markerFilePresent(""));  // the working directory has none
}
