/*
 * Builds database backends from connection profiles. Each request checks which native Qt drivers
 * (QOCI, QDB2) are installed and maps the profile's driver library to a driver choice. A Firebird
 * choice gets its own backend, and every other kind gets a QtSqlBackend.
 */
#include "db/QtBackend.h"

#include <QSqlDatabase>

#include "db/QtDrivers.h"
#include "db/QtSqlBackend.h"
#include "db/firebird/FirebirdBackend.h"

namespace qv::db {

namespace {

QtDriverChoice choiceFor(const DriverProfile& profile) {
    const NativeDrivers installed{QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")),
                                  QSqlDatabase::isDriverAvailable(QStringLiteral("QDB2"))};
    return qtDriverFor(profile, installed);
}

class QtBackendFactory final : public BackendFactory {
  public:
    std::unique_ptr<Backend> create(const DriverProfile& profile) override {
        const QtDriverChoice choice = choiceFor(profile);
        if (choice.kind == DatabaseKind::Firebird)
            return std::make_unique<firebird::FirebirdBackend>();
        return std::make_unique<QtSqlBackend>(choice);
    }

    // This is for display only, so a library that maps to no driver shows the profile's own driver
    // name instead of raising the Error.
    QString describe(const DriverProfile& profile) const override {
        try {
            return driverDescription(choiceFor(profile));
        } catch (const Error&) {
            return profile.driverName;
        }
    }
};

}  // namespace

std::shared_ptr<BackendFactory> qtBackendFactory() {
    return std::make_shared<QtBackendFactory>();
}

}  // namespace qv::db
