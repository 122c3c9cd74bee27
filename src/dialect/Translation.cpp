#include "dialect/Translation.h"

#include "core/Text.h"

namespace qv::dialect {

bool openLookUp(Translation& t, const QString& query) {
    db::DataSet& ds = t.frm.SQL2;
    ds.close();
    ds.setCommandText(t.literals.restore(query));
    ds.open();
    return !ds.eof();
}

QString textAfter(const QString& text, const QString& marker) {
    return replaceFirst(extract(text, pos(text, marker), text.size()), marker, QString());
}

}  // namespace qv::dialect
