// The Firebird rules against a real embedded database: their catalog look-ups, and the
// statements they produce, run on the engine itself.
#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "db/QtBackend.h"
#include "support/FirebirdFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

class FirebirdLookUp : public ::testing::Test {
  protected:
    void SetUp() override {
        db.exec(
            {"CREATE TABLE TABELA (ID INTEGER NOT NULL, OBRIGATORIA CHAR(1) NOT NULL, "
             "OPCIONAL CHAR(1), DESCRICAO VARCHAR(10), QTD NUMERIC(3,0), OBS VARCHAR(5))",
             "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OPCIONAL_CK CHECK (OPCIONAL IN ('S', "
             "'N'))"});
    }

    // A window state connected to the database, as the connection set-up leaves it.
    std::unique_ptr<Principal> connect() {
        auto frm = std::make_unique<Principal>(db::qtBackendFactory(), ui);
        frm->BancoDados = bdInterbase;
        frm->SQLConnection.profile = firebirdProfile();
        frm->SQLConnection.params = firebirdParams(db.path());
        frm->SQLConnection.open();
        return frm;
    }

    Outputs translate(Principal& frm, const QString& comando) {
        Outputs o;
        TraduzComando(frm, comando, o);
        return o;
    }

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
    SilentUserInterface ui;
};

}  // namespace

TEST_F(FirebirdLookUp, CheckConstraintDropFindsTheConstraintOfTheColumn) {
    auto frm = connect();
    const Outputs found = translate(*frm, "DROP CHECK_CONSTRAINT OPCIONAL TABELA;");
    EXPECT_FALSE(found.NaoExecuta);
    EXPECT_EQ(trim(found.ComandoTraduzido),
              "ALTER TABLE TABELA DROP CONSTRAINT TABELA_OPCIONAL_CK");
    const Outputs none = translate(*frm, "DROP CHECK_CONSTRAINT DESCRICAO TABELA;");
    EXPECT_TRUE(none.NaoExecuta);
    frm.reset();

    ASSERT_EQ(checkConstraints(), 1);
    db.exec(trim(found.ComandoTraduzido));
    EXPECT_EQ(checkConstraints(), 0);
}

TEST_F(FirebirdLookUp, NullFlagDecidesWhetherTheCheckAdmitsNull) {
    auto frm = connect();
    const QString onNotNull =
        "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBRIGATORIA_CK CHECK (OBRIGATORIA IN ('S', "
        "'N'));";
    const QString onNullable =
        "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBS_CK CHECK (OBS IN ('S', 'N'));";
    EXPECT_EQ(translate(*frm, onNotNull).ComandoTraduzido, onNotNull);
    EXPECT_EQ(frm->SQL2.fieldByName("NULL_FLAG").asInteger(), 1);
    EXPECT_EQ(translate(*frm, onNullable).ComandoTraduzido,
              "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OBS_CK CHECK (OBS  IS NULL OR OBS  IN "
              "('S', 'N'));");
    EXPECT_EQ(frm->SQL2.fieldByName("NULL_FLAG").asInteger(), 0);
}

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
        auto frm = connect();
        for (const char* comando : script)
            produced << trim(translate(*frm, comando).ComandoTraduzido);
    }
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

    db.exec("INSERT INTO TABELA (ID, OBRIGATORIA, NIVEL, NOTAS) VALUES (1, 'S', 7, 'texto')");
    const auto rows = db.rows("SELECT NIVEL, DESCRICAO FROM TABELA");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 7);
    EXPECT_TRUE(rows[0][1].isNull());  // a NULL passes the check that admits NULL
}
