/* Test equipment, never shipped in the Windows package.

   fbclient.dll for Windows programs run under Wine: a winelib library (winegcc, wine64-tools)
   that forwards the Firebird client API to Debian's Linux client, libfbclient.so.2, so the
   Windows build of our programs and of Qt's qsqlibase.dll reach a real database, through the
   embedded engine or a server. Each export takes the Windows calling convention and calls the
   Linux function. What differs between the two sides is converted: Windows paths in database
   names (names.c), struct tm (dates.c), callbacks (callbacks.c), variable argument lists
   (varargs.c). scripts/windows builds it and points Wine at it. */

#include <stdlib.h>
#include <windows.h>

#include "client.h"
#include "environment.h"
#include "names.h"

/* Defines an export named win_ followed by the client function, with the Windows calling
   convention. Its body passes every argument unchanged and returns the Linux function's result, so
   params and args must list the same names in the same order. For example, FORWARD(int,
   fb_shutdown, (unsigned int t, int r), (t, r)) gives int WINAPI win_fb_shutdown(unsigned int t,
   int r) { return fb_shutdown(t, r); }. */
#define FORWARD(type, name, params, args) \
    type WINAPI win_##name params {       \
        return name args;                 \
    }

/* The exports below pass their buffers, status vectors and handle pointers through exactly as they
   stand, and nothing in them is converted. */
FORWARD(isc_long, fb_interpret, (char* b, unsigned int n, const status_t** v), (b, n, v))
FORWARD(status_t, fb_cancel_operation, (status_t * s, api_handle* d, unsigned short o), (s, d, o))
FORWARD(int, fb_shutdown, (unsigned int t, int r), (t, r))
FORWARD(isc_long, isc_sqlcode, (const status_t* s), (s))
FORWARD(isc_long, isc_vax_integer, (const char* p, short n), (p, n))
FORWARD(int64_t, isc_portable_integer, (const unsigned char* p, short n), (p, n))
FORWARD(isc_long, isc_free, (char* p), (p))

void WINAPI win_fb_sqlstate(char* state, const status_t* s) {
    /* In C, a function returning void may not return an expression, so FORWARD cannot produce this
       export and its body is written by hand. */
    fb_sqlstate(state, s);
}

/* The Windows program's buffer and its length are handed straight to the Linux client, which
   writes the message text into it. */
void WINAPI win_isc_sql_interprete(short code, char* buffer, short length) {
    isc_sql_interprete(code, buffer, length);
}

/* Returns void like fb_sqlstate, so it too is written without FORWARD. */
void WINAPI win_isc_event_counts(uint32_t* counts, short length, unsigned char* before,
                                 const unsigned char* after) {
    isc_event_counts(counts, length, before, after);
}

/* Attachments and transactions. */
FORWARD(status_t, isc_detach_database, (status_t * s, api_handle* d), (s, d))
FORWARD(status_t, isc_drop_database, (status_t * s, api_handle* d), (s, d))
FORWARD(status_t, isc_database_info,
        (status_t * s, api_handle* d, short n, const char* i, short m, char* o), (s, d, n, i, m, o))
FORWARD(status_t, isc_start_multiple, (status_t * s, api_handle* t, short n, void* v), (s, t, n, v))
FORWARD(status_t, isc_commit_transaction, (status_t * s, api_handle* t), (s, t))
FORWARD(status_t, isc_commit_retaining, (status_t * s, api_handle* t), (s, t))
FORWARD(status_t, isc_rollback_transaction, (status_t * s, api_handle* t), (s, t))
FORWARD(status_t, isc_rollback_retaining, (status_t * s, api_handle* t), (s, t))
FORWARD(status_t, isc_transaction_info,
        (status_t * s, api_handle* t, short n, const char* i, short m, char* o), (s, t, n, i, m, o))

/* Statements. */
FORWARD(status_t, isc_dsql_allocate_statement, (status_t * s, api_handle* d, api_handle* h),
        (s, d, h))
FORWARD(status_t, isc_dsql_describe, (status_t * s, api_handle* h, unsigned short v, void* x),
        (s, h, v, x))
FORWARD(status_t, isc_dsql_describe_bind, (status_t * s, api_handle* h, unsigned short v, void* x),
        (s, h, v, x))
FORWARD(status_t, isc_dsql_execute,
        (status_t * s, api_handle* t, api_handle* h, unsigned short v, const void* x),
        (s, t, h, v, x))
FORWARD(status_t, isc_dsql_execute2,
        (status_t * s, api_handle* t, api_handle* h, unsigned short v, const void* in,
         const void* out),
        (s, t, h, v, in, out))
FORWARD(status_t, isc_dsql_fetch, (status_t * s, api_handle* h, unsigned short v, const void* x),
        (s, h, v, x))
FORWARD(status_t, isc_dsql_free_statement, (status_t * s, api_handle* h, unsigned short o),
        (s, h, o))
FORWARD(status_t, isc_dsql_prepare,
        (status_t * s, api_handle* t, api_handle* h, unsigned short n, const char* q,
         unsigned short v, void* x),
        (s, t, h, n, q, v, x))
FORWARD(status_t, isc_dsql_sql_info,
        (status_t * s, api_handle* h, short n, const char* i, short m, char* o), (s, h, n, i, m, o))

/* Blobs and arrays. */
FORWARD(status_t, isc_create_blob2,
        (status_t * s, api_handle* d, api_handle* t, api_handle* b, void* id, short n,
         const char* p),
        (s, d, t, b, id, n, p))
FORWARD(status_t, isc_open_blob2,
        (status_t * s, api_handle* d, api_handle* t, api_handle* b, void* id, unsigned short n,
         const unsigned char* p),
        (s, d, t, b, id, n, p))
FORWARD(status_t, isc_get_segment,
        (status_t * s, api_handle* b, unsigned short* got, unsigned short n, char* o),
        (s, b, got, n, o))
FORWARD(status_t, isc_put_segment, (status_t * s, api_handle* b, unsigned short n, const char* p),
        (s, b, n, p))
FORWARD(status_t, isc_close_blob, (status_t * s, api_handle* b), (s, b))
FORWARD(status_t, isc_cancel_blob, (status_t * s, api_handle* b), (s, b))
FORWARD(status_t, isc_blob_info,
        (status_t * s, api_handle* b, short n, const char* i, short m, char* o), (s, b, n, i, m, o))
FORWARD(status_t, isc_array_get_slice,
        (status_t * s, api_handle* d, api_handle* t, void* id, const void* desc, void* o,
         isc_long* n),
        (s, d, t, id, desc, o, n))
FORWARD(status_t, isc_array_put_slice,
        (status_t * s, api_handle* d, api_handle* t, void* id, const void* desc, void* o,
         isc_long* n),
        (s, d, t, id, desc, o, n))
FORWARD(status_t, isc_array_lookup_bounds,
        (status_t * s, api_handle* d, api_handle* t, const char* table, const char* column,
         void* desc),
        (s, d, t, table, column, desc))
FORWARD(status_t, isc_cancel_events, (status_t * s, api_handle* d, isc_long* id), (s, d, id))

/* What names a database file: the Windows path becomes the Linux one. */
status_t WINAPI win_isc_attach_database(status_t* s, short length, const char* name, api_handle* d,
                                        short dpb_length, const char* dpb) {
    /* Copied before every attach, because the Linux client reads only its own environment and the
       Windows program may have changed its variables since the last call. */
    copy_firebird_environment();
    /* A length of zero or less becomes 0, which linux_database_name reads as a zero-terminated
       name. For example, a length of -1 goes in as 0, and the name is then measured with strlen. */
    char* linux_name = linux_database_name(name, length > 0 ? (size_t)length : 0);
    /* A converted name is a fresh zero-terminated string, so it goes in with length 0. A NULL
       result means the name stays, and then the caller's name and length go through untouched. */
    status_t result = linux_name ? isc_attach_database(s, 0, linux_name, d, dpb_length, dpb)
                                 : isc_attach_database(s, length, name, d, dpb_length, dpb);
    /* free does nothing on NULL, so this one call covers both branches. */
    free(linux_name);
    return result;
}

/* Follows the same steps as win_isc_attach_database, and the database type goes through as given. */
status_t WINAPI win_isc_create_database(status_t* s, short length, const char* name, api_handle* d,
                                        short dpb_length, const char* dpb, short type) {
    /* The environment is copied here too, because creating a database also makes a connection. */
    copy_firebird_environment();
    char* linux_name = linux_database_name(name, length > 0 ? (size_t)length : 0);
    status_t result = linux_name ? isc_create_database(s, 0, linux_name, d, dpb_length, dpb, type)
                                 : isc_create_database(s, length, name, d, dpb_length, dpb, type);
    free(linux_name);
    return result;
}

/* Rewrites only a CREATE DATABASE or CREATE SCHEMA statement whose quoted name is a local Windows
   path. Every other statement reaches the Linux client unchanged. */
status_t WINAPI win_isc_dsql_execute_immediate(status_t* s, api_handle* d, api_handle* t,
                                               unsigned short length, const char* sql,
                                               unsigned short dialect, const void* x) {
    copy_firebird_environment();
    /* length is unsigned, so no clamp is needed, and 0 again means zero-terminated. For example,
       CREATE DATABASE 'C:\data\x.fdb' USER 'SYSDBA' comes back with only the quoted name replaced
       by its Unix path, any quote inside it doubled, and the rest of the statement kept byte for
       byte. */
    char* linux_sql = linux_create_database(sql, length);
    /* The rewritten statement is zero-terminated, so its length is passed as 0. */
    status_t result = linux_sql ? isc_dsql_execute_immediate(s, d, t, 0, linux_sql, dialect, x)
                                : isc_dsql_execute_immediate(s, d, t, length, sql, dialect, x);
    /* free does nothing on NULL, so the statement is released on both branches. */
    free(linux_sql);
    return result;
}

/* Works like win_isc_dsql_execute_immediate, with the input and output descriptors passed through
   as given. */
status_t WINAPI win_isc_dsql_exec_immed2(status_t* s, api_handle* d, api_handle* t,
                                         unsigned short length, const char* sql,
                                         unsigned short dialect, const void* in, const void* out) {
    copy_firebird_environment();
    char* linux_sql = linux_create_database(sql, length);
    /* As above, a rewritten statement goes in with length 0 and an unrewritten one keeps the
       caller's length. */
    status_t result = linux_sql ? isc_dsql_exec_immed2(s, d, t, 0, linux_sql, dialect, in, out)
                                : isc_dsql_exec_immed2(s, d, t, length, sql, dialect, in, out);
    free(linux_sql);
    return result;
}
