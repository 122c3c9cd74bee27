#include "dialect/Catalog.h"

#include "db/sql/Backend.h"

namespace qv::dialect {

bool SessionCatalog::lookUp(const QString& query) {
    lookUps_.close();
    lookUps_.setCommandText(query);
    lookUps_.open();
    return !lookUps_.eof();
}

db::Field SessionCatalog::field(const QString& name) const {
    return lookUps_.fieldByName(name);
}

void SessionCatalog::releaseCursors() {
    connection_.closeDataSets();
}

// As an empty result would answer: it has no columns.
db::Field EmptyCatalog::field(const QString& name) const {
    throw Error(ErrorCode::FieldNotFound, {name});
}

}  // namespace qv::dialect
