#pragma once
// What the translation asks the connected database about its tables. The database layer
// answers from the system's catalog; the dry run, which has no database, finds nothing.
// Names are passed as the catalog stores them; the asker trims them. A question that the
// connected system has no catalog query for finds nothing.

#include <QString>
#include <optional>

namespace qv {

// A column's type as the catalog names it, with its sizes as the server writes them.
struct ColumnType {
    QString name;
    QString length;
    QString precision;
    QString scale;

    bool operator==(const ColumnType&) const = default;
};

class Catalog {
  public:
    virtual ~Catalog() = default;

    // Whether the column admits NULL; nothing when the catalog has no such column.
    virtual std::optional<bool> columnAllowsNull(const QString& table, const QString& column) = 0;
    // The column's current type (SQL Server); nothing when there is no such column.
    virtual std::optional<ColumnType> columnType(const QString& table, const QString& column) = 0;
    // The name of a check constraint on the column, the first the catalog lists.
    virtual std::optional<QString> checkConstraintOn(const QString& table,
                                                     const QString& column) = 0;
    // The name of the column's default constraint (SQL Server).
    virtual std::optional<QString> defaultConstraintOn(const QString& table,
                                                       const QString& column) = 0;
    // Whether the table already has a check constraint of this name (DB2).
    virtual bool checkNameTaken(const QString& table, const QString& name) = 0;
};

// Nothing found, ever: what the dry run answers.
class EmptyCatalog final : public Catalog {
  public:
    std::optional<bool> columnAllowsNull(const QString&, const QString&) override { return {}; }
    std::optional<ColumnType> columnType(const QString&, const QString&) override { return {}; }
    std::optional<QString> checkConstraintOn(const QString&, const QString&) override { return {}; }
    std::optional<QString> defaultConstraintOn(const QString&, const QString&) override {
        return {};
    }
    bool checkNameTaken(const QString&, const QString&) override { return false; }
};

}  // namespace qv
