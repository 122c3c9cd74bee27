#pragma once
// A session on a scripted server and one translation against its catalog, with every output.

#include <QString>
#include <memory>

#include "common/QtPrinters.h"
#include "core/Text.h"
#include "dialect/TranslateStatement.h"
#include "support/ScriptedBackend.h"

namespace qv::test {

using Outputs = dialect::TranslationResult;

class Translator {
  public:
    // `kind` as the settings store it; values outside the four are kept as they are.
    explicit Translator(int kind, bool indexSpace = false)
        : factory(std::make_shared<db::ScriptedFactory>()),
          connection(factory),
          statement(connection),
          lookUps(connection),
          catalog(connection, lookUps),
          target{static_cast<DatabaseKind>(kind), indexSpace} {
        connection.open();
    }

    Outputs run(const QString& text) { return dialect::translateStatement(text, target, catalog); }
    QString text(const QString& text) { return run(text).text; }

    // The catalog answers `query` (as sent: trimmed) with rows of one or more columns.
    void answer(const QString& query, const QStringList& columns, const QList<QVariantList>& rows) {
        server().answer(trim(query), columns, rows);
    }
    db::ScriptedServer& server() { return factory->server(); }
    QStringList sent() const { return factory->server().executed(); }

    std::shared_ptr<db::ScriptedFactory> factory;
    db::Connection connection;
    db::DataSet statement;  // the runner's statement, which a released cursor closes too
    db::DataSet lookUps;
    dialect::SessionCatalog catalog;
    dialect::TranslationTarget target;
};

}  // namespace qv::test
