/* Test equipment, never shipped: part of the Wine-side fbclient.dll (see forward.c).

   A Windows struct tm holds nine ints; glibc's adds tm_gmtoff and tm_zone, 20 bytes that the
   Linux client would write past the end of the Windows program's struct. */

#include <string.h>
#include <time.h>
#include <windows.h>

#include "client.h"

typedef struct {
    int fields[9];
} windows_tm;

static void to_windows(const struct tm* from, windows_tm* to) {
    memcpy(to->fields, from, sizeof to->fields);
}

static void to_linux(const windows_tm* from, struct tm* to) {
    memset(to, 0, sizeof *to);
    memcpy(to, from->fields, sizeof from->fields);
}

void WINAPI win_isc_decode_sql_date(const int* date, windows_tm* out) {
    struct tm linux_tm;
    isc_decode_sql_date(date, &linux_tm);
    to_windows(&linux_tm, out);
}

void WINAPI win_isc_decode_sql_time(const unsigned int* time, windows_tm* out) {
    struct tm linux_tm;
    isc_decode_sql_time(time, &linux_tm);
    to_windows(&linux_tm, out);
}

void WINAPI win_isc_decode_timestamp(const void* timestamp, windows_tm* out) {
    struct tm linux_tm;
    isc_decode_timestamp(timestamp, &linux_tm);
    to_windows(&linux_tm, out);
}

void WINAPI win_isc_encode_sql_date(const windows_tm* in, int* date) {
    struct tm linux_tm;
    to_linux(in, &linux_tm);
    isc_encode_sql_date(&linux_tm, date);
}

void WINAPI win_isc_encode_sql_time(const windows_tm* in, unsigned int* time) {
    struct tm linux_tm;
    to_linux(in, &linux_tm);
    isc_encode_sql_time(&linux_tm, time);
}

void WINAPI win_isc_encode_timestamp(const windows_tm* in, void* timestamp) {
    struct tm linux_tm;
    to_linux(in, &linux_tm);
    isc_encode_timestamp(&linux_tm, timestamp);
}
