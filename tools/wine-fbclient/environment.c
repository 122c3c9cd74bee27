/* Test equipment, never shipped: part of the Wine-side fbclient.dll (see forward.c).

   The Linux client reads the Linux environment of the Wine process, which a Windows program
   cannot change: what it sets for Firebird is copied there before each connection, its
   folders as their Unix paths. */

#include "environment.h"

#include <stdlib.h>
#include <windows.h>

#include "names.h"

static void copy_variable(const char* name, int is_folder) {
    char value[4096];
    char* unix_value = NULL;
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (!length || length >= sizeof value) return;
    if (is_folder) unix_value = linux_folder_name(value);
    setenv(name, unix_value ? unix_value : value, 1);
    free(unix_value);
}

void copy_firebird_environment(void) {
    copy_variable("FIREBIRD", 1);
    copy_variable("FIREBIRD_LOCK", 1);
    copy_variable("FIREBIRD_TMP", 1);
    copy_variable("FIREBIRD_MSG", 1);
    copy_variable("ISC_USER", 0);
    copy_variable("ISC_PASSWORD", 0);
}
