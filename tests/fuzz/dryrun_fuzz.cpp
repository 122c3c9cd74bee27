// Arbitrary scripts through the dry run's path on every system: preparation, then translation
// against a catalog that answers no row. Only the script's own errors may come out.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/DatabaseKind.h"
#include "core/Text.h"
#include "dialect/TranslateStatement.h"
#include "runner/Preparation.h"
#include "runner/StatementPlan.h"

namespace {

using qv::DatabaseKind;

// System pairs a database kind with the Oracle version given to preparation and the index-space
// flag given to the translation target.
struct System {
    DatabaseKind kind;
    double oracleVersion;
    bool indexSpace;
};

// Five configurations. Oracle appears twice, at 11.2 with the index-space flag and at 19.0 without
// it, so preparation and translation each see both Oracle settings.
constexpr System kSystems[] = {
    {DatabaseKind::Firebird, 0.0, false},  {DatabaseKind::Oracle, 11.2, true},
    {DatabaseKind::Oracle, 19.0, false},   {DatabaseKind::Db2, 0.0, true},
    {DatabaseKind::SqlServer, 0.0, false},
};

// Walks the script one statement at a time: prepareStatement starts at line i and reports
// lastLine, and the loop resumes after it. An unterminated statement ends the walk for this
// system.
void translateScript(const QStringList& lines, const System& system) {
    const qv::dialect::TranslationTarget target{system.kind, system.indexSpace};
    qv::EmptyCatalog catalog;
    qv::PreparationContext ctx;
    ctx.kind = system.kind;
    ctx.oracleVersion = system.oracleVersion;
    for (int i = 0; i < lines.size(); ++i) {
        qv::PreparedStatement st;
        try {
            st = qv::prepareStatement(lines, i, ctx);
        } catch (const qv::Error& e) {
            // Any other error escapes to the fuzzer as a finding; the missing terminator is the
            // only preparation error a script may cause.
            if (e.code() != qv::ErrorCode::UnterminatedStatement) throw;
            return;
        }
        // A lastLine before i would make the loop revisit lines. For example, i = 4 and lastLine =
        // 6 resumes at 7 after ++i.
        if (st.lastLine < i) std::abort();
        i = st.lastLine;
        if (!st.taken()) continue;
        qv::dialect::TranslationResult t;
        try {
            t = qv::dialect::translateStatement(st.text, target, catalog);
        } catch (const qv::Error& e) {
            // NotAnInteger is the one translation error a script may raise; that statement is
            // skipped and the walk goes on.
            if (e.code() != qv::ErrorCode::NotAnInteger) throw;
            continue;
        }
        (void)qv::planStatement(st, t, system.kind);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = qv::splitListText(text);
    for (const System& system : kSystems) translateScript(lines, system);
    return 0;
}
