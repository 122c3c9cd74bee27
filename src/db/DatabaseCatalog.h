#pragma once
// The translation's catalog questions, answered by the session's database: each system's
// catalog query, run on the session's look-up handle so that the statement stays untouched.

#include "core/Catalog.h"
#include "db/DatabaseSession.h"

namespace qv::db {

// Look-ups fail as an Error with the server's message.
class DatabaseCatalog final : public Catalog {
  public:
    explicit DatabaseCatalog(DatabaseSession& session) : session_(session) {}

    std::optional<bool> columnAllowsNull(const QString& table, const QString& column) override;
    std::optional<ColumnType> columnType(const QString& table, const QString& column) override;
    std::optional<QString> checkConstraintOn(const QString& table, const QString& column) override;
    std::optional<QString> defaultConstraintOn(const QString& table,
                                               const QString& column) override;
    bool checkNameTaken(const QString& table, const QString& name) override;

  private:
    DatabaseSession& session_;
};

}  // namespace qv::db
