/*
 * Tests the runner's smaller parts on their own: the ledger of executed GUIDs kept in
 * GER_SQL_EXECUTADO, a statement cipher, and the parsing and formatting of local dates driven by
 * LocalFormats. The ledger tests use a ScriptedRun whose scripted server answers or fails chosen
 * SQL texts and logs each event, so the assertions can read back the exact text and parameters
 * that were sent. The date tests pass a fixed "today", so the results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/Ledger.h"
#include "runner/LocalDates.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

TEST(Ledger, LookupQuotesTheGuidAndSwallowsFailures) {
    // Each single quote in the GUID is doubled before it goes into the literal: A'B''C has one
    // quote and then two, so the literal becomes 'A''B''''C'.
    EXPECT_EQ(ledgerLookupSql("A'B''C"),
              "select GUID_SQL from GER_SQL_EXECUTADO where GUID_SQL = 'A''B''''C'");

    // The server answers G1 with a row, fails G2 and has nothing scripted for G3. findRecordedGuid
    // must return the GUID only when a row comes back, and an empty string both on a failure and
    // when there is no row.
    ScriptedRun r(DatabaseKind::Firebird);
    r.server().answer(ledgerLookupSql("G1"), {"GUID_SQL"}, {{"G1"}});
    r.server().fail(ledgerLookupSql("G2"), "table unknown GER_SQL_EXECUTADO");
    EXPECT_EQ(findRecordedGuid(r.session.lookUp, "G1"), "G1");
    EXPECT_EQ(findRecordedGuid(r.session.lookUp, "G2"), "");
    EXPECT_EQ(findRecordedGuid(r.session.lookUp, "G3"), "");
}

TEST(Ledger, RecordsThroughSql2WithParametersAndLeavesSqlAlone) {
    ScriptedRun r(DatabaseKind::Firebird);
    r.session.statement.setCommandText("CREATE TABLE T (A INT);");
    const QDateTime before = QDateTime::currentDateTime();
    // The plain statement text is passed in, but the SQL_EXECUTADO parameter checked below must
    // differ from it, while the session statement's command text must stay as it was.
    EXPECT_EQ(recordGuid(r.session.lookUp, "G1", "CREATE TABLE T (A INT);").outcome,
              LedgerWrite::Outcome::Recorded);
    ASSERT_EQ(r.server().events.size(), 1);
    const auto& e = r.server().events.first();
    EXPECT_EQ(e.text,
              "insert into GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO)  values "
              "(:GUID, :SQL, :DTA)");
    ASSERT_EQ(e.params.size(), 3);
    EXPECT_EQ(e.params[0].second.toString(), "G1");
    EXPECT_NE(e.params[1].second.toString(), "CREATE TABLE T (A INT);");
    const QDateTime at = e.params[2].second.toDateTime();
    // The timestamp parameter must fall between the clock readings taken before and after the
    // call.
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTime());
    EXPECT_EQ(r.session.statement.commandText(), "CREATE TABLE T (A INT);");

    // When the insert fails, the server's message is returned as the write's reason instead of
    // being thrown.
    r.server().failContaining("insert into GER_SQL_EXECUTADO", "no permission");
    EXPECT_EQ(recordGuid(r.session.lookUp, "G1", "x").reason, "no permission");
}

TEST(Ledger, CipherGivesBase64ThatHidesTheTextAndVariesPerCall) {
    const QString text = QStringLiteral("INSERT INTO T VALUES ('ção');");
    const QString a = encipherStatement(text), b = encipherStatement(text);
    EXPECT_NE(a, b);  // a fresh nonce each time
    // Decoding strictly and then re-encoding to the same text shows that the output is well-formed
    // base64.
    const QByteArray raw =
        QByteArray::fromBase64(a.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(raw.toBase64(), a.toLatin1());
    // ç and ã each take two bytes in UTF-8, so the raw size is the UTF-8 byte count plus 40.
    EXPECT_EQ(raw.size(), text.toUtf8().size() + 24 + 16);  // nonce and tag
    EXPECT_FALSE(raw.contains("INSERT"));
    // Even an empty statement gives nonempty output, which agrees with the 40 fixed bytes above.
    EXPECT_FALSE(encipherStatement(QString()).isEmpty());
}

TEST(LocalDatesTest, ReadsTheShortFormatOrder) {
    const QDate today(2024, 3, 5);
    struct Case {
        QString format, text;
        QDate expected;
    };
    // With today in 2024, yy 27 reads as 2027 and yy 80 reads as 1980. The field order follows the
    // format, and a leading space is accepted.
    const Case ok[] = {{"dd/MM/yyyy", "31/12/2027", {2027, 12, 31}},
                       {"d/M/yy", "1/2/27", {2027, 2, 1}},
                       {"M/d/yyyy", "12/31/2027", {2027, 12, 31}},
                       {"yyyy-MM-dd", "2027-12-31", {2027, 12, 31}},
                       {"dd/MM/yy", "31/12/80", {1980, 12, 31}},
                       {"dd/MM/yyyy", " 31/12/2027", {2027, 12, 31}}};
    for (const Case& c : ok)
        EXPECT_EQ(parseShortDate(c.text, LocalFormats{c.format, "HH:mm:ss"}, today), c.expected)
            << c.text.toStdString();
    // Against dd/MM/yyyy, each of these throws Error: an invalid month, the wrong field order, too
    // few or too many parts, letters, or an empty text.
    for (const QString bad :
         {"31/13/2027", "2027-12-31", "31/12", "aa/bb/cccc", "", "31/12/2027/1"})
        EXPECT_THROW(parseShortDate(bad, LocalFormats{"dd/MM/yyyy", "HH:mm:ss"}, today), Error)
            << bad.toStdString();
}

TEST(LocalDatesTest, WritesHeaderDateAndTwoDigitYear) {
    const LocalFormats f{"dd/MM/yyyy", "HH:mm:ss"};
    // A time of exactly midnight drops the time part from the output.
    EXPECT_EQ(formatLocalDateTime({{2024, 3, 5}, {14, 7, 9}}, f), "05/03/2024 14:07:09");
    EXPECT_EQ(formatLocalDateTime({{2024, 3, 5}, {0, 0}}, f), "05/03/2024");
    // Day and month come first and the year is cut to two digits, even when the locale's short
    // date begins with the year.
    EXPECT_EQ(formatDayMonthShortYear({2007, 1, 9}, LocalFormats{"yyyy-MM-dd", ""}), "09-01-07");
    // LocalFormats::of reads a QLocale's own formats. The Spanish and Brazilian Portuguese long
    // times differ only in whether the hour is zero-padded.
    EXPECT_EQ(LocalFormats::of(QLocale::c()).shortDate, "dd/MM/yyyy");
    EXPECT_EQ(LocalFormats::of(QLocale(QLocale::Spanish, QLocale::Spain)).longTime, "H:mm:ss");
    EXPECT_EQ(LocalFormats::of(QLocale(QLocale::Portuguese, QLocale::Brazil)).longTime, "HH:mm:ss");
}
