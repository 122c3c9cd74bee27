#pragma once
// The database system a session talks to and a translation writes for. Firebird stands for
// InterBase and Firebird alike; the values are the ones the settings files store.

namespace qv {

enum class DatabaseKind : int { Firebird = 0, Oracle = 1, Db2 = 2, SqlServer = 3 };

}  // namespace qv
