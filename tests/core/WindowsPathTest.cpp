// Folders as users write them on Windows, read the same way on every system.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "core/WindowsPath.h"

using namespace qv;

TEST(WindowsPath, BackslashesDriveLettersAndDoubledSeparators) {
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"C:\\Dados\\\\conexao.dat", "C:/Dados/conexao.dat"},  // /DIR=C:\Dados\ plus its "\"
        {"C:\\Dados\\conexao.dat", "C:/Dados/conexao.dat"},
        {"C:\\Dados\\/conexao.dat", "C:/Dados/conexao.dat"},  // --dir C:\Dados\ plus its "/"
        {"C:\\Dados\\", "C:/Dados/"},
        {"C:conexao.dat", "C:conexao.dat"},  // the drive's current folder
        {"\\\\servidor\\sistema\\\\senhabd.dat", "//servidor/sistema/senhabd.dat"},
        {"/srv/demo//conexao.dat", "/srv/demo/conexao.dat"},
        {"Dados Produção\\conexao.dat", "Dados Produção/conexao.dat"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathFromWindows(QString::fromUtf8(c.written)), QString::fromUtf8(c.read))
            << c.written;
}

// The folder of a temporary file as Windows writes it: with a drive letter on Windows, with
// backslashes and a trailing one everywhere.
TEST(WindowsPath, AFolderWrittenWithBackslashesFindsItsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("conexao.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    for (const QString& written : {folder + "\\\\conexao.dat", folder + "\\/conexao.dat"})
        EXPECT_TRUE(QFileInfo(pathFromWindows(written)).isFile()) << written.toStdString();
}
