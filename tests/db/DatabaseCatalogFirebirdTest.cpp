// The catalog's Firebird queries on a real embedded database.
#include <gtest/gtest.h>

#include <optional>

#include "common/QtPrinters.h"
#include "core/Text.h"
#include "db/DatabaseCatalog.h"
#include "db/QtBackend.h"
#include "support/FirebirdFixture.h"

namespace qv::db {
namespace {

// Each test gets a fresh embedded database holding TABELA and a catalog bound to a session
// connected to it. TABELA has one NOT NULL column, one nullable column guarded by the named CHECK
// constraint TABELA_OPCIONAL_CK, and one column with no constraint.
class DatabaseCatalogFirebird : public ::testing::Test {
  protected:
    void SetUp() override {
        database.exec(
            {"CREATE TABLE TABELA (OBRIGATORIA CHAR(1) NOT NULL, OPCIONAL CHAR(1), "
             "DESCRICAO VARCHAR(10))",
             "ALTER TABLE TABELA ADD CONSTRAINT TABELA_OPCIONAL_CK CHECK (OPCIONAL IN ('S', "
             "'N'))"});
        session.connection.request = test::firebirdRequest(database.path());
        // The request is set just above, so open() connects to the database this fixture has just
        // populated.
        session.connection.open();
    }

    test::FirebirdDatabase database;
    DatabaseSession session{qtBackendFactory()};
    DatabaseCatalog catalog{session};
};

}  // namespace

TEST_F(DatabaseCatalogFirebird, NullabilityFromTheNullFlag) {
    EXPECT_EQ(catalog.columnAllowsNull("TABELA", "OBRIGATORIA"), false);
    EXPECT_EQ(catalog.columnAllowsNull("TABELA", "OPCIONAL"), true);
    // A column the table does not have gives no answer, which is distinct from both true and
    // false.
    EXPECT_EQ(catalog.columnAllowsNull("TABELA", "NENHUMA"), std::nullopt);
}

TEST_F(DatabaseCatalogFirebird, CheckConstraintOfTheColumn) {
    const std::optional<QString> found = catalog.checkConstraintOn("TABELA", "OPCIONAL");
    ASSERT_TRUE(found);
    EXPECT_EQ(trim(*found), "TABELA_OPCIONAL_CK");  // padded to the column's width
    // DESCRICAO carries no CHECK constraint, so the lookup finds nothing rather than some other
    // column's constraint.
    EXPECT_EQ(catalog.checkConstraintOn("TABELA", "DESCRICAO"), std::nullopt);
}

}  // namespace qv::db
