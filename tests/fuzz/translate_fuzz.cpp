// Arbitrary statements through the translation on every system, with a catalog that answers
// one row to every look-up: no crash, only the conversion error, and nothing of the literal
// shield's tokens left in any output.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/Text.h"
#include "db/DatabaseCatalog.h"
#include "dialect/TranslateStatement.h"
#include "support/ScriptedBackend.h"

namespace {

// The private-use units that the literal shield uses for its tokens.
bool hasShieldUnits(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF0FF) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString statement =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    auto factory = std::make_shared<qv::db::ScriptedFactory>();
    factory->server().handler = [](const QString&, const qv::db::Params&, qv::db::ResultSet& out) {
        out.columns = {"CONSTRAINT_NAME", "NULL_FLAG", "IS_NULLABLE", "TYPENAME",
                       "LENGTH",          "PREC",      "SCALE"};
        out.rows = {{"X_CK", 0, false, "numeric", 10, 8, 2}};
        return true;
    };
    qv::db::DatabaseSession session(factory);
    qv::db::DatabaseCatalog catalog(session);
    session.connection.open();
    for (int kind = 0; kind <= 4; ++kind) {
        session.kind = static_cast<qv::DatabaseKind>(kind);
        const qv::dialect::TranslationTarget target{session.kind, kind % 2 == 1};
        qv::dialect::TranslationResult t;
        try {
            t = qv::dialect::translateStatement(statement, target, catalog);
        } catch (const qv::Error& e) {
            if (e.code() != qv::ErrorCode::NotAnInteger) throw;
            continue;
        }
        const qv::dialect::NullabilityChange change =
            t.nullabilityChange.value_or(qv::dialect::NullabilityChange{});
        // No token may leak, even when a rule cut one apart.
        if (!hasShieldUnits(statement) &&
            (hasShieldUnits(t.text) || hasShieldUnits(change.column) ||
             hasShieldUnits(change.table) || hasShieldUnits(t.tableToReorganise)))
            std::abort();
    }
    return 0;
}
