#include "db/QtBackend.h"

#include <QSqlDatabase>

#include "db/QtDrivers.h"
#include "db/QtSqlBackend.h"
#include "db/firebird/FirebirdBackend.h"

namespace qv::db {

namespace {

QtDriverChoice choiceFor(const ConnectionRequest& request) {
    const NativeDrivers installed{QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")),
                                  QSqlDatabase::isDriverAvailable(QStringLiteral("QDB2"))};
    return qtDriverFor(request, installed);
}

class QtBackendFactory final : public BackendFactory {
  public:
    std::unique_ptr<Backend> create(const ConnectionRequest& request) override {
        const QtDriverChoice choice = choiceFor(request);
        if (choice.kind == DatabaseKind::Firebird)
            return std::make_unique<firebird::FirebirdBackend>();
        return std::make_unique<QtSqlBackend>(choice);
    }

    QString describe(const ConnectionRequest& request) const override {
        return driverDescription(choiceFor(request));
    }
};

}  // namespace

std::shared_ptr<BackendFactory> qtBackendFactory() {
    return std::make_shared<QtBackendFactory>();
}

}  // namespace qv::db
