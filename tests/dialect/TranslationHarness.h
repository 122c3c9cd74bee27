#pragma once
// One translation against an in-memory catalog that answers what the test told it, with every
// output and every question the rules asked.

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/QtPrinters.h"
#include "core/Catalog.h"
#include "core/Error.h"
#include "core/Text.h"
#include "dialect/TranslateStatement.h"

namespace qv::test {

using Outputs = dialect::TranslationResult;

// Answers by question, keyed by table and column (or check name); nothing found otherwise.
class FakeCatalog final : public Catalog {
  public:
    using Key = QPair<QString, QString>;

    QHash<Key, bool> allowsNull;
    QHash<Key, ColumnType> types;
    QHash<Key, QString> checkConstraints;
    QHash<Key, QString> defaultConstraints;
    QSet<Key> takenCheckNames;
    bool everyCheckNameTaken = false;
    std::optional<QString> failure;  // every question raises it, once asked
    QStringList asked;               // "question(table, column)", in order

    std::optional<bool> columnAllowsNull(const QString& table, const QString& column) override {
        return find(allowsNull, "columnAllowsNull", table, column);
    }
    std::optional<ColumnType> columnType(const QString& table, const QString& column) override {
        return find(types, "columnType", table, column);
    }
    std::optional<QString> checkConstraintOn(const QString& table, const QString& column) override {
        return find(checkConstraints, "checkConstraintOn", table, column);
    }
    std::optional<QString> defaultConstraintOn(const QString& table,
                                               const QString& column) override {
        return find(defaultConstraints, "defaultConstraintOn", table, column);
    }
    bool checkNameTaken(const QString& table, const QString& name) override {
        note("checkNameTaken", table, name);
        return everyCheckNameTaken || takenCheckNames.contains({table, name});
    }

  private:
    void note(const char* question, const QString& table, const QString& name) {
        asked << QStringLiteral("%1(%2, %3)").arg(QLatin1String(question), table, name);
        if (failure) throw systemError(*failure);
    }
    template <typename Value>
    std::optional<Value> find(const QHash<Key, Value>& answers, const char* question,
                              const QString& table, const QString& column) {
        note(question, table, column);
        const auto it = answers.constFind({table, column});
        if (it == answers.constEnd()) return std::nullopt;
        return *it;
    }
};

class Translator {
  public:
    // `kind` as the settings store it; values outside the four are kept as they are.
    explicit Translator(int kind, bool indexSpace = false)
        : target{static_cast<DatabaseKind>(kind), indexSpace} {}

    Outputs run(const QString& text) { return dialect::translateStatement(text, target, catalog); }
    QString text(const QString& text) { return run(text).text; }
    const QStringList& asked() const { return catalog.asked; }

    FakeCatalog catalog;
    dialect::TranslationTarget target;
};

}  // namespace qv::test
