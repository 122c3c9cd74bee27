#pragma once
// The backends on Qt SQL drivers, chosen by each connection request.

#include <memory>

#include "db/sql/Backend.h"

namespace qv::db {

std::shared_ptr<BackendFactory> qtBackendFactory();

}  // namespace qv::db
