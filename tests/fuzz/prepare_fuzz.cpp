// Arbitrary text through assembly and preparation on every system: each statement either
// prepares or raises the missing-terminator error, and the walk always moves forward.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/Text.h"
#include "runner/Preparation.h"
#include "runner/StatementPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = qv::splitListText(text);
    for (int kind = 0; kind <= 3; ++kind) {
        qv::PreparationContext ctx;
        ctx.kind = static_cast<qv::DatabaseKind>(kind);
        ctx.oracleVersion = kind == 1 ? 11.996 : 0.0;
        for (int i = 0; i < lines.size(); ++i) {
            try {
                const qv::PreparedStatement st = qv::prepareStatement(lines, i, ctx);
                if (st.lastLine < i || st.lastLine >= lines.size()) std::abort();
                if (st.taken()) (void)qv::classifyStatement(st.text, ctx.kind);
                i = st.lastLine;
            } catch (const qv::Error& e) {
                if (e.code() != qv::ErrorCode::UnterminatedStatement) throw;
                if (e.arg(0) != QString::number(i + 1)) std::abort();
                break;
            }
        }
    }
    return 0;
}
