#pragma once
// Where the translation looks up constraint names, null flags and column types: the
// connected database, or nothing at all for the dry run.

#include <QString>

#include "db/sql/Connection.h"

namespace qv::dialect {

class Catalog {
  public:
    virtual ~Catalog() = default;

    // Runs `query` as written; true when it found a row, which field() then reads.
    virtual bool lookUp(const QString& query) = 0;

    // A field of the row the last look-up found; an Error when there is no such field.
    virtual db::Field field(const QString& name) const = 0;

    // Closes the cursors the session holds open (the SQL Server MODIFY rule does so after
    // looking up a column's type).
    virtual void releaseCursors() = 0;
};

// Look-ups on a data set of the session's connection; the data set stays open on its rows.
class SessionCatalog final : public Catalog {
  public:
    SessionCatalog(db::Connection& connection, db::DataSet& lookUps)
        : connection_(connection), lookUps_(lookUps) {}

    bool lookUp(const QString& query) override;
    db::Field field(const QString& name) const override;
    // Every data set of the connection, the statement's included.
    void releaseCursors() override;

  private:
    db::Connection& connection_;
    db::DataSet& lookUps_;
};

// Nothing found, ever: what the dry run, which has no database, answers.
class EmptyCatalog final : public Catalog {
  public:
    bool lookUp(const QString&) override { return false; }
    db::Field field(const QString& name) const override;
    void releaseCursors() override {}
};

}  // namespace qv::dialect
