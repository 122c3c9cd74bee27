// The Firebird client called as a Windows program calls it: Windows paths in database names,
// struct tm of the Windows size, a variable argument list.

#include <gtest/gtest.h>
#include <ibase.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <ctime>

namespace {

QByteArray statusText(const ISC_STATUS* status) {
    QByteArray text;
    char line[512];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(line, sizeof line, &cursor)) text += QByteArray(line) + '\n';
    return text;
}

// Creates the database by a CREATE DATABASE statement, as the demo does, then attaches to it
// by isc_attach_database and starts a transaction on it.
void createAttachAndStart(const QByteArray& path) {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray create = "CREATE DATABASE '" + path + "' USER 'SYSDBA' PASSWORD 'masterkey'";
    isc_dsql_execute_immediate(status, &db, &tr, 0, create.constData(), SQL_DIALECT_V6, nullptr);
    ASSERT_EQ(status[1], 0) << statusText(status).constData();
    isc_detach_database(status, &db);
    ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(path))) << "not where Windows looks";

    const char dpb[] = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A'};
    isc_attach_database(status, 0, path.constData(), &db, sizeof dpb, dpb);
    ASSERT_EQ(status[1], 0) << statusText(status).constData();
    const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                        isc_tpb_rec_version};
    isc_start_transaction(status, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    EXPECT_EQ(status[1], 0) << statusText(status).constData();
    isc_commit_transaction(status, &tr);
    isc_drop_database(status, &db);
    EXPECT_EQ(status[1], 0) << statusText(status).constData();
}

TEST(WindowsClient, OpensDatabasesByTheirWindowsPaths) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = QDir::toNativeSeparators(folder.path());
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"backslashes", base + QStringLiteral("\\BASE.FDB")},
        {"forward slashes", folder.path() + QStringLiteral("/OUTRA.FDB")},
        {"an accent", base + QStringLiteral("\\Atualiza\u00e7\u00e3o.FDB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createAttachAndStart(c.path.toUtf8());
    }
}

// A Windows struct tm holds nine ints; the client must write no more than that.
TEST(WindowsClient, DatesDecodeIntoAWindowsStructTmAndBack) {
    struct {
        std::tm tm;
        unsigned char after[32];
    } decoded;
    std::memset(&decoded, 0xAB, sizeof decoded);
    ISC_TIMESTAMP leapDay{};
    std::tm wanted{};
    wanted.tm_year = 124;
    wanted.tm_mon = 1;
    wanted.tm_mday = 29;
    wanted.tm_hour = 13;
    wanted.tm_min = 5;
    wanted.tm_sec = 7;
    isc_encode_timestamp(&wanted, &leapDay);
    isc_decode_timestamp(&leapDay, &decoded.tm);
    EXPECT_EQ(decoded.tm.tm_year, 124);
    EXPECT_EQ(decoded.tm.tm_mon, 1);
    EXPECT_EQ(decoded.tm.tm_mday, 29);
    EXPECT_EQ(decoded.tm.tm_hour, 13);
    EXPECT_EQ(decoded.tm.tm_sec, 7);
    for (unsigned char byte : decoded.after) ASSERT_EQ(byte, 0xAB);

    std::memset(&decoded, 0xAB, sizeof decoded);
    isc_decode_sql_date(&leapDay.timestamp_date, &decoded.tm);
    EXPECT_EQ(decoded.tm.tm_mday, 29);
    for (unsigned char byte : decoded.after) ASSERT_EQ(byte, 0xAB);
}

}  // namespace
