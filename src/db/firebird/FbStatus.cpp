#include "db/firebird/FbStatus.h"

#include "db/sql/Backend.h"

namespace qv::db::firebird {

QString statusMessage(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromUtf8(buffer);
    return lines.isEmpty() ? QStringLiteral("Unknown Firebird error") : lines.join(QChar('\n'));
}

void check(const ISC_STATUS* status) {
    if (failed(status)) throw DbError(statusMessage(status));
}

}  // namespace qv::db::firebird
