/* Test equipment, never shipped: part of the Wine-side fbclient.dll (see forward.c).

   Windows and Linux pass variable arguments differently: the Windows list is read here and
   handed on in fixed form. */

#include <stdarg.h>
#include <windows.h>

#include "client.h"

/* The client's own limits. */
enum { most_events = 15, most_databases = 16 };

isc_long WINAPIV win_isc_event_block(unsigned char** events, unsigned char** results,
                                     unsigned short count, ...) {
    const char* names[most_events] = {0};
    __ms_va_list list;
    unsigned short i;
    if (count > most_events) count = most_events;
    __ms_va_start(list, count);
    for (i = 0; i < count; ++i) names[i] = va_arg(list, const char*);
    __ms_va_end(list);
    return isc_event_block(events, results, count, names[0], names[1], names[2], names[3], names[4],
                           names[5], names[6], names[7], names[8], names[9], names[10], names[11],
                           names[12], names[13], names[14]);
}

/* For each database: its handle's address, the length of its parameter block, the block. */
status_t WINAPIV win_isc_start_transaction(status_t* status, api_handle* transaction, short count,
                                           ...) {
    transaction_part parts[most_databases];
    __ms_va_list list;
    short i;
    if (count < 0 || count > most_databases) count = most_databases;
    __ms_va_start(list, count);
    for (i = 0; i < count; ++i) {
        parts[i].database = va_arg(list, api_handle*);
        parts[i].tpb_length = va_arg(list, int);
        parts[i].tpb = va_arg(list, const char*);
    }
    __ms_va_end(list);
    return isc_start_multiple(status, transaction, count, parts);
}
