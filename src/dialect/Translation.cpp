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

bool containsAll(const QString& text, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (indexOfExact(text, w) < 0) return false;
    return true;
}

bool containsAny(const QString& text, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (indexOfExact(text, w) >= 0) return true;
    return false;
}

}  // namespace qv::dialect
