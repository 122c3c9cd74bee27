#pragma once
// The backends on Qt SQL drivers, chosen by the driver library name of each profile.

#include <memory>

#include "db/sql/Backend.h"

namespace qv::db {

std::shared_ptr<BackendFactory> qtBackendFactory();

}  // namespace qv::db
