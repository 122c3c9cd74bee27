/* The Linux client's functions (Debian's libfbclient.so.2) as this library calls them: with
   Linux's calling convention and the widths the Linux build uses. ibase.h is not included, as
   it would give them the Windows convention here. ISC_LONG is 32 bits on both sides (long on
   Win64, int on LP64 Linux); ISC_STATUS is intptr_t and a handle unsigned int on both, so
   status vectors, XSQLDA and array descriptors pass through unchanged. */
#ifndef WINE_FBCLIENT_CLIENT_H
#define WINE_FBCLIENT_CLIENT_H

#include <stdint.h>

/* Pointer-wide, matching ISC_STATUS on both sides, so a status vector is an array of these. */
typedef intptr_t status_t;
/* Handles are passed by address so the client can write a new handle back. */
typedef unsigned int api_handle;
/* Fixed at 32 bits whatever width long has on the calling side. */
typedef int32_t isc_long;

/* Declared without WINAPI: this is the Linux convention, which callbacks.c's shutdown_trampoline
   follows before calling the program's Windows callback. */
typedef int (*shutdown_callback)(int reason, int mask, void* arg);
/* The client calls this on a thread of its own; callbacks.c's event_trampoline has this type and
   hands the copied bytes to a Wine thread. */
typedef void (*event_callback)(void* arg, unsigned short length, const unsigned char* updated);

/* What isc_start_multiple takes for each database of a transaction. */
typedef struct {
    /* A pointer to the database handle, so the client reads it from the caller's storage. */
    api_handle* database;
    int tpb_length;
    const char* tpb;
} transaction_part;

/* Takes the address of the status pointer, so the client can move it on from one message to the
   next. */
isc_long fb_interpret(char*, unsigned int, const status_t**);
status_t fb_cancel_operation(status_t*, api_handle*, unsigned short);
status_t fb_shutdown_callback(status_t*, shutdown_callback, int, void*);
int fb_shutdown(unsigned int, int);
void fb_sqlstate(char*, const status_t*);
/* Array descriptors and slices pass as void*, their layout being the same on both sides. */
status_t isc_array_get_slice(status_t*, api_handle*, api_handle*, void*, const void*, void*,
                             isc_long*);
status_t isc_array_lookup_bounds(status_t*, api_handle*, api_handle*, const char*, const char*,
                                 void*);
status_t isc_array_put_slice(status_t*, api_handle*, api_handle*, void*, const void*, void*,
                             isc_long*);
status_t isc_attach_database(status_t*, short, const char*, api_handle*, short, const char*);
status_t isc_blob_info(status_t*, api_handle*, short, const char*, short, char*);
status_t isc_cancel_blob(status_t*, api_handle*);
status_t isc_cancel_events(status_t*, api_handle*, isc_long*);
status_t isc_close_blob(status_t*, api_handle*);
status_t isc_commit_retaining(status_t*, api_handle*);
status_t isc_commit_transaction(status_t*, api_handle*);
status_t isc_create_blob2(status_t*, api_handle*, api_handle*, api_handle*, void*, short,
                          const char*);
status_t isc_create_database(status_t*, short, const char*, api_handle*, short, const char*, short);
status_t isc_database_info(status_t*, api_handle*, short, const char*, short, char*);
/* The date and time structures are typed void*, so no struct type from either side is named here. */
void isc_decode_sql_date(const int*, void*);
void isc_decode_sql_time(const unsigned int*, void*);
void isc_decode_timestamp(const void*, void*);
status_t isc_detach_database(status_t*, api_handle*);
status_t isc_drop_database(status_t*, api_handle*);
status_t isc_dsql_allocate_statement(status_t*, api_handle*, api_handle*);
/* XSQLDA is passed as void*, unchanged between the two sides. */
status_t isc_dsql_describe(status_t*, api_handle*, unsigned short, void*);
status_t isc_dsql_describe_bind(status_t*, api_handle*, unsigned short, void*);
status_t isc_dsql_exec_immed2(status_t*, api_handle*, api_handle*, unsigned short, const char*,
                              unsigned short, const void*, const void*);
status_t isc_dsql_execute(status_t*, api_handle*, api_handle*, unsigned short, const void*);
status_t isc_dsql_execute2(status_t*, api_handle*, api_handle*, unsigned short, const void*,
                           const void*);
status_t isc_dsql_execute_immediate(status_t*, api_handle*, api_handle*, unsigned short,
                                    const char*, unsigned short, const void*);
status_t isc_dsql_fetch(status_t*, api_handle*, unsigned short, const void*);
status_t isc_dsql_free_statement(status_t*, api_handle*, unsigned short);
status_t isc_dsql_prepare(status_t*, api_handle*, api_handle*, unsigned short, const char*,
                          unsigned short, void*);
status_t isc_dsql_sql_info(status_t*, api_handle*, short, const char*, short, char*);
void isc_encode_sql_date(const void*, int*);
void isc_encode_sql_time(const void*, unsigned int*);
void isc_encode_timestamp(const void*, void*);
/* Variadic: the event names follow the count and are passed with the Linux convention. */
isc_long isc_event_block(unsigned char**, unsigned char**, unsigned short, ...);
/* The count array uses uint32_t, fixing the width at 32 bits on both sides. */
void isc_event_counts(uint32_t*, short, unsigned char*, const unsigned char*);
isc_long isc_free(char*);
status_t isc_get_segment(status_t*, api_handle*, unsigned short*, unsigned short, char*);
status_t isc_open_blob2(status_t*, api_handle*, api_handle*, api_handle*, void*, unsigned short,
                        const unsigned char*);
int64_t isc_portable_integer(const unsigned char*, short);
status_t isc_put_segment(status_t*, api_handle*, unsigned short, const char*);
/* callbacks.c passes event_trampoline here with a notice as its argument, or a null callback when
   delivery could not start. */
status_t isc_que_events(status_t*, api_handle*, isc_long*, short, const unsigned char*,
                        event_callback, void*);
status_t isc_rollback_retaining(status_t*, api_handle*);
status_t isc_rollback_transaction(status_t*, api_handle*);
isc_long isc_sqlcode(const status_t*);
void isc_sql_interprete(short, char*, short);
/* The void* argument is an array of transaction_part, one entry for each database in the count. */
status_t isc_start_multiple(status_t*, api_handle*, short, void*);
status_t isc_transaction_info(status_t*, api_handle*, short, const char*, short, char*);
isc_long isc_vax_integer(const char*, short);

#endif
