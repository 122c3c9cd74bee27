// The Firebird rules against a real embedded database: their answers from its catalog, and the
// statements they produce, run on the engine itself.
#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "db/DatabaseCatalog.h"
#include "db/QtBackend.h"
#include "support/FirebirdFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// Each test gets its own embedded database holding TABELA, with NOT NULL and nullable columns and
// one check, TABELA_OPCIONAL_CK, on OPCIONAL.
class FirebirdLookUp : public ::testing::Test {
  protected:
    void SetUp() override {
        db.exec(
            {"CREATE TABLE TABELA (ID INTEGER NOT NULL, OBRIGATORIA CHAR(1) NOT NULL, "
             "OPCIONAL CHAR(1), DESCRICAO VARCHAR(10), QTD NUMERIC(3,0), OBS VARCHAR(5))",
             "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OPCIONAL_CK CHECK (OPCIONAL IN ('S', "
             "'N'))"});
    }

    // A session on the database, as the connection set-up leaves it.
    struct Session {
        // Opens a real connection to the database file, so the rules' look-ups query its catalog.
        explicit Session(const QString& path) : session(db::qtBackendFactory()) {
            session.connection.request = firebirdRequest(path);
            session.connection.open();
        }
        Outputs translate(const QString& statement) {
            return dialect::translateStatement(statement, {DatabaseKind::Firebird, false}, catalog);
        }
        db::DatabaseSession session;
        // Declared after session so it is built after it, since it is given the session.
        db::DatabaseCatalog catalog{session};
    };

    // A unique_ptr so a test can close its session, by reset or by scope, before running
    // statements through db.
    std::unique_ptr<Session> connect() { return std::make_unique<Session>(db.path()); }

    // Counts the CHECK constraints on TABELA in the engine's own catalog table, read from the
    // first column of the first row.
    int checkConstraints() {
        return db
            .rows(
                "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = "
                "'TABELA' AND RDB$CONSTRAINT_TYPE = 'CHECK'")
            .value(0)
            .value(0)
            .toInt();
    }

    FirebirdDatabase db;
};

}  // namespace

// The column with a check gets a DROP CONSTRAINT with its real name; a column without one is
// marked to be skipped instead of producing a statement.
TEST_F(FirebirdLookUp, CheckConstraintDropFindsTheConstraintOfTheColumn) {
    auto session = connect();
    const Outputs found = session->translate("DROP CHECK_CONSTRAINT OPCIONAL TABELA;");
    EXPECT_FALSE(found.skipExecution);
    EXPECT_EQ(trim(found.text), "ALTER TABLE TABELA DROP CONSTRAINT TABELA_OPCIONAL_CK");
    const Outputs none = session->translate("DROP CHECK_CONSTRAINT DESCRICAO TABELA;");
    EXPECT_TRUE(none.skipExecution);
    session.reset();

    // The single check from SetUp is there until the produced statement drops it.
    ASSERT_EQ(checkConstraints(), 1);
    db.exec(trim(found.text));
    EXPECT_EQ(checkConstraints(), 0);
}

// On a NOT NULL column the check is kept as written; on a nullable one it is widened with IS NULL
// OR, the double blanks being part of the produced text.
TEST_F(FirebirdLookUp, NullFlagDecidesWhetherTheCheckAdmitsNull) {
    auto session = connect();
    const QString onNotNull =
        "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBRIGATORIA_CK CHECK (OBRIGATORIA IN ('S', "
        "'N'));";
    const QString onNullable =
        "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBS_CK CHECK (OBS IN ('S', 'N'));";
    EXPECT_EQ(session->translate(onNotNull).text, onNotNull);
    EXPECT_EQ(session->translate(onNullable).text,
              "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBS_CK CHECK (OBS  IS NULL OR OBS  IN "
              "('S', 'N'));");
}

// The statements are translated in order and then run on the engine in that same order: the check
// on DESCRICAO and its type change come before any row exists, and OBS is dropped last.
TEST_F(FirebirdLookUp, ProducedStatementsRunOnTheEngine) {
    const char* const script[] = {
        "ALTER TABLE TABELA ADD NOTAS CLOB;",
        "ALTER TABLE TABELA ADD NIVEL NUMBER(3);",
        "ALTER TABLE TABELA ADD CONSTRAINT TABELA_DESCRICAO_CK CHECK (DESCRICAO IN ('A', 'B'));",
        "ALTER TABLE TABELA MODIFY DESCRICAO VARCHAR2(25);",
        "ALTER TABLE TABELA MODIFY QTD NUMBER(4);",
        "CREATE TABLE OUTRA (A NUMBER(2,0) NOT NULL, B NUMBER(10,2), C DATE, D CLOB);",
        "ALTER TABLE TABELA DROP COLUMN OBS;",
    };
    QStringList produced;
    {
        // The session lives only inside this block, so it is closed before the produced statements
        // run.
        auto session = connect();
        for (const char* statement : script) produced << trim(session->translate(statement).text);
    }
    // Per the expected list, CLOB becomes BLOB SUB_TYPE TEXT, NUMBER(2,0), NUMBER(3) and NUMBER(4)
    // become SMALLINT, NUMBER(10,2) becomes NUMERIC(10,2), VARCHAR2 becomes VARCHAR, MODIFY
    // becomes ALTER ... TYPE and DROP COLUMN becomes plain DROP, and the CREATE TABLE comes out
    // without its semicolon.
    EXPECT_EQ(produced,
              (QStringList{
                  "ALTER TABLE TABELA ADD NOTAS BLOB SUB_TYPE TEXT;",
                  "ALTER TABLE TABELA ADD NIVEL SMALLINT;",
                  "ALTER TABLE TABELA ADD CONSTRAINT TABELA_DESCRICAO_CK CHECK (DESCRICAO  IS "
                  "NULL OR DESCRICAO  IN ('A', 'B'));",
                  "ALTER TABLE TABELA ALTER DESCRICAO TYPE VARCHAR(25);",
                  "ALTER TABLE TABELA ALTER QTD TYPE SMALLINT;",
                  "CREATE TABLE OUTRA (A SMALLINT NOT NULL, B NUMERIC(10,2), C DATE, D BLOB "
                  "SUB_TYPE TEXT)",
                  "ALTER TABLE TABELA DROP OBS;",
              }));
    for (const QString& statement : produced)
        EXPECT_NO_THROW(db.exec(statement)) << statement.toStdString();

    // DESCRICAO is left out, so it stays NULL under the widened check.
    db.exec("INSERT INTO TABELA (ID, OBRIGATORIA, NIVEL, NOTAS) VALUES (1, 'S', 7, 'texto')");
    const auto rows = db.rows("SELECT NIVEL, DESCRICAO FROM TABELA");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 7);
    EXPECT_TRUE(rows[0][1].isNull());  // a NULL passes the check that admits NULL
}
